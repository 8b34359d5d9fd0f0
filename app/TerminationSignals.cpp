#include "TerminationSignals.h"

#include "core/DetailedLog.h"

#include <QSocketNotifier>

#include <array>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace korvane {

namespace {

constexpr std::array<int, 3> Signals = {SIGTERM, SIGINT, SIGHUP};
int pipeFds[2] = {-1, -1};
struct sigaction previous[Signals.size()];

extern "C" void OnTerminationSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a wake-up; nothing else may be done in a signal handler.
    [[maybe_unused]] const ssize_t n = write(pipeFds[1], &byte, 1);
    errno = saved;
}

} // namespace

TTerminationSignals::TTerminationSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        LogLevelMessage("No pipe for termination signals; they end the process directly", LogName::InternalError,
                        LogLevel::Error);
        return;
    }
    notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Readable(); });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < Signals.size(); ++i)
        sigaction(Signals[i], &action, &previous[i]);
}

TTerminationSignals::~TTerminationSignals() {
    if (!notifier_)
        return;
    for (size_t i = 0; i < Signals.size(); ++i)
        sigaction(Signals[i], &previous[i], nullptr);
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
    if (onSignal_)
        onSignal_();
}

} // namespace korvane
