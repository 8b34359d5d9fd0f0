#include "TerminationSignals.h"

#include "core/DetailedLog.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <array>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace korvane {

namespace {

constexpr std::array<int, 3> Signals = {SIGTERM, SIGINT, SIGHUP};
int pipeFds[2] = {-1, -1};
struct sigaction previous[Signals.size()];
struct sigaction previousAlarm;
std::atomic<int> signalsSeen{0};
std::atomic<int> firstSignal{0};
unsigned deadline = 4;
static_assert(std::atomic<int>::is_always_lock_free, "used in a signal handler");

extern "C" void OnTerminationSignal(int signal) {
    // A second signal means now: the trader (or the system) will not wait for the orderly exit.
    if (signalsSeen.fetch_add(1) > 0)
        _exit(128 + signal);
    firstSignal = signal;
    alarm(deadline);
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a wake-up; nothing else may be done in a signal handler.
    [[maybe_unused]] const ssize_t n = write(pipeFds[1], &byte, 1);
    errno = saved;
}

// The orderly exit did not end the process in time: the main thread is held elsewhere.
extern "C" void OnExitDeadline(int) {
    _exit(128 + firstSignal.load());
}

} // namespace

void CloseModalBoxes() {
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            break; // it refused to close; the deadline ends the process
    }
}

TTerminationSignals::TTerminationSignals(std::function<void()> onSignal, unsigned deadlineSeconds)
    : onSignal_(std::move(onSignal)) {
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        LogLevelMessage("No pipe for termination signals; they end the process directly", LogName::InternalError,
                        LogLevel::Error);
        return;
    }
    signalsSeen = 0;
    deadline = deadlineSeconds;
    notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Readable(); });
    sweep_ = new QTimer(this);
    sweep_->setInterval(20);
    connect(sweep_, &QTimer::timeout, this, [this] { Sweep(); });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < Signals.size(); ++i)
        sigaction(Signals[i], &action, &previous[i]);
    struct sigaction alarmAction {};
    alarmAction.sa_handler = OnExitDeadline;
    sigemptyset(&alarmAction.sa_mask);
    sigaction(SIGALRM, &alarmAction, &previousAlarm);
}

TTerminationSignals::~TTerminationSignals() {
    if (!notifier_)
        return;
    for (size_t i = 0; i < Signals.size(); ++i)
        sigaction(Signals[i], &previous[i], nullptr);
    alarm(0);
    sigaction(SIGALRM, &previousAlarm, nullptr);
    delete notifier_;
    close(pipeFds[0]);
    close(pipeFds[1]);
    pipeFds[0] = pipeFds[1] = -1;
}

void TTerminationSignals::Readable() {
    char buffer[64];
    while (read(pipeFds[0], buffer, sizeof buffer) > 0) {
    }
    if (received_)
        return;
    received_ = true;
    LogLevelMessage("Termination signal: exiting as File > Exit does", LogName::InternalError, LogLevel::Info);
    sweep_->start();
    Sweep();
}

void TTerminationSignals::Sweep() {
    // The exit first: a window it closes (the login form) ends with its own outcome, not refused.
    if (onSignal_)
        onSignal_();
    CloseModalBoxes();
}

} // namespace korvane
