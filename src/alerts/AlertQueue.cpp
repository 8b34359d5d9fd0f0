/*
 * Runs one delivery thread per queue. Producers fill waiting_ under lock_, and Signal sets a flag
 * under wakeLock_. Run then moves the whole waiting list out and delivers it on the main thread.
 * The two mutexes are never held together, and delivery runs with neither held, so producers can
 * keep pushing while the main thread processes a batch.
 */
#include "alerts/AlertQueue.h"

#include "core/DetailedLog.h"
#include "core/MainThread.h"
#include "core/ServerClock.h"
#include "platform/AudioOutput.h"

#include <chrono>
#include <exception>

namespace korvane {

TalertQueue::TalertQueue(TalertProcessor* processor, std::string name)
    : processor_(processor), name_(std::move(name)) {
    // Started last, in the constructor body, after every member the thread reads has been
    // initialised.
    thread_ = std::thread([this] { Run(); });
}

TalertQueue::~TalertQueue() {
    // Events still waiting are discarded, not delivered.
    ClearWaiting();
    {
        std::lock_guard g(wakeLock_);
        stop_ = true;
    }
    wake_.notify_one();
    // A delivery in flight waits for the main thread: serve it while the thread ends.
    const bool mainThread = IsMainThread();
    std::unique_lock g(wakeLock_);
    while (!finished_) {
        g.unlock();
        if (mainThread)
            DrainMainThreadQueue();
        g.lock();
        // Waiting in 5 ms slices lets the loop go back to the main-thread queue, where Deliver's
        // RunOnMainThread call may be blocked, until Run sets finished_.
        wake_.wait_for(g, std::chrono::milliseconds(5), [this] { return finished_; });
    }
    g.unlock();
    thread_.join();
}

void TalertQueue::PushLocked(TalertEventInfo&& event) {
    // Checked before the push, so the deque reaches Limit + 1 before the oldest goes: at 1025
    // waiting, a push drops one and the count stays 1025.
    if (waiting_.size() > static_cast<size_t>(Limit)) {
        waiting_.pop_front();
        ++dropped_;
    }
    waiting_.push_back(std::move(event));
}

void TalertQueue::Push(TalertEventInfo event) {
    std::lock_guard g(lock_);
    PushLocked(std::move(event));
}

void TalertQueue::PushAll(std::vector<TalertEventInfo> events) {
    std::lock_guard g(lock_);
    for (TalertEventInfo& event : events)
        PushLocked(std::move(event));
}

void TalertQueue::Signal() {
    {
        std::lock_guard g(wakeLock_);
        signalled_ = true;
    }
    wake_.notify_one();
}

void TalertQueue::ClearWaiting() {
    std::lock_guard g(lock_);
    waiting_.clear();
}

int TalertQueue::WaitingCount() const {
    std::lock_guard g(lock_);
    return static_cast<int>(waiting_.size());
}

void TalertQueue::Run() {
    LowerCurrentThreadPriority();
    std::vector<TalertEventInfo> batch;
    for (;;) {
        {
            std::unique_lock g(wakeLock_);
            wake_.wait(g, [this] { return signalled_ || stop_; });
            // stop_ wins over a pending signal, so nothing more is delivered once the destructor
            // has set it.
            if (stop_)
                break;
            signalled_ = false;
        }
        int64_t dropped = 0;
        {
            std::lock_guard g(lock_);
            // The batch vector is reused across rounds and keeps its capacity.
            batch.assign(std::make_move_iterator(waiting_.begin()), std::make_move_iterator(waiting_.end()));
            waiting_.clear();
            dropped = dropped_;
            dropped_ = 0;
        }
        Deliver(batch, dropped);
        batch.clear();
    }
    std::lock_guard g(wakeLock_);
    finished_ = true;
    wake_.notify_all();
}

void TalertQueue::Deliver(std::vector<TalertEventInfo>& batch, int64_t dropped) {
    if (dropped > 0)
        // A full queue loses its oldest events; a lost trading signal must not pass unnoticed.
        WriteLog(name_ + ": " + std::to_string(dropped) + " waiting events dropped, the queue was full",
                 LogName::ClientInternalError, LogLevel::Always, ServerNow());
    if (!processor_)
        return;
    try {
        RunOnMainThread([&] { processor_->ProcessEvents(batch); });
    } catch (const std::exception& e) {
        WriteLog(name_ + ": processing a batch failed: " + e.what(), LogName::ClientInternalError,
                 LogLevel::Always, ServerNow());
    }
}

} // namespace korvane
