#pragma once
#include <QDialog>
#include <QTimer>

#include <functional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace korvane {

// The modal connection-lost dialog: Reconnect, Work offline or Exit, with a countdown of
// "AutoReconnectTimer" minutes after which it reconnects by itself while "Auto reconnect" is
// ticked, and which ends at once when the connection comes back. Main thread.
class TFormConnectionToServerLostMsgWindow : public QDialog {
    Q_OBJECT
public:
    // How the dialog ended.
    enum Result { Reconnect = 1, WorkOffline = 2, Exit = 3, ConnectionRestored = 4 };

    explicit TFormConnectionToServerLostMsgWindow(QWidget* owner = nullptr);

    // Reads the options, runs the countdown and the modal loop, and writes the check box's state
    // back to "AutoReconnect".
    int ShowModal();

    // The session's connection state (the trading session's by default); 2 while it is lost.
    void SetConnectionState(std::function<int()> state) { connectionState_ = std::move(state); }
    // The one-second tick; tests shorten its interval.
    QTimer& Timer() { return timer_; }
    // One tick of the countdown.
    void TimerTimer();
    void Localize();

    bool AutoReconnect() const { return autoReconnect_; }
    int Count() const { return count_; }
    int Limit() const { return limit_; }

private:
    void StartCountdown();
    void StopCountdown();

    QLabel* image_ = nullptr;
    QLabel* message_ = nullptr;
    QCheckBox* autoBox_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* reconnect_ = nullptr;
    QPushButton* offline_ = nullptr;
    QPushButton* exit_ = nullptr;
    QTimer timer_;
    std::function<int()> connectionState_;
    int limit_ = 600;
    int count_ = 0;
    bool autoReconnect_ = true;
};

} // namespace korvane
