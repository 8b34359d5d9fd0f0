#include "shell/ServiceThread.h"

#include "core/ActivityLog.h"

namespace korvane {

TServiceThread::TServiceThread(std::chrono::milliseconds period)
    : period_(period), thread_([this] { Run(); }) {}

TServiceThread::~TServiceThread() {
    {
        std::lock_guard g(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    ActivityLog().Flush(); // lines added since the last period
}

void TServiceThread::Run() {
    std::unique_lock g(lock_);
    while (!wake_.wait_for(g, period_, [this] { return stop_; })) {
        g.unlock();
        ActivityLog().Flush(); // never raises: a lost line never stops the thread
        g.lock();
    }
}

} // namespace korvane
