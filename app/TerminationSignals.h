#pragma once
#include <QObject>

#include <functional>

class QSocketNotifier;
class QTimer;

namespace korvane {

// Turns SIGTERM, SIGINT and SIGHUP into an orderly exit on the main thread: the handler only
// writes a byte to a pipe the event loop watches (any nested loop of a modal box included), and
// the main thread then closes every modal box as refused and calls `onSignal`, again every few
// milliseconds until the event loop ends (a box opened on the way out closes too, and the exit
// is asked for again once the boxes that held it are gone). Whatever keeps the main thread, the
// process ends `deadlineSeconds` after the first signal, and a second signal ends it at once
// (exit code 128 + the signal). One instance at a time; the previous handlers come back, and a
// running deadline is dropped, when it goes. Main thread.
class TTerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TTerminationSignals(std::function<void()> onSignal, unsigned deadlineSeconds = 4);
    ~TTerminationSignals() override;

    bool Received() const { return received_; }

private:
    void Readable();
    void Sweep();

    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* sweep_ = nullptr;
    bool received_ = false;
};

// Closes the modal boxes, innermost first, as refused (a dialog's result is Rejected): each runs
// an event loop of its own that would hold the program. Main thread.
void CloseModalBoxes();

} // namespace korvane
