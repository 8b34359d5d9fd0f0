#pragma once
#include <QObject>

#include <functional>

class QSocketNotifier;

namespace korvane {

// Turns SIGTERM, SIGINT and SIGHUP into one call of `onSignal` on the main thread: the handler
// only writes a byte to a pipe the event loop watches. The first signal calls it; later ones
// are swallowed, so a second signal during the shut-down starts nothing. One instance at a time;
// the previous handlers come back when it goes. Main thread.
class TTerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TTerminationSignals(std::function<void()> onSignal);
    ~TTerminationSignals() override;

    bool Received() const { return received_; }

private:
    void Readable();

    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
    bool received_ = false;
};

} // namespace korvane
