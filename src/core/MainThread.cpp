#include "core/MainThread.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace korvane {

namespace {

struct Queue {
    std::mutex lock;
    std::deque<std::function<void()>> items;
    std::deque<std::function<void()>> later; // for the next drain
    std::function<void()> wakeup;
    std::thread::id mainId;
    bool mainKnown = false;
};

Queue& TheQueue() {
    static Queue q;
    return q;
}

} // namespace

void MarkMainThread() {
    auto& q = TheQueue();
    std::lock_guard g(q.lock);
    q.mainId = std::this_thread::get_id();
    q.mainKnown = true;
}

bool IsMainThread() {
    auto& q = TheQueue();
    std::lock_guard g(q.lock);
    return q.mainKnown && q.mainId == std::this_thread::get_id();
}

void PostToMainThread(std::function<void()> work) {
    auto& q = TheQueue();
    std::function<void()> wakeup;
    {
        std::lock_guard g(q.lock);
        q.items.push_back(std::move(work));
        wakeup = q.wakeup;
    }
    if (wakeup)
        wakeup();
}

void PostToMainThreadLater(std::function<void()> work) {
    auto& q = TheQueue();
    std::function<void()> wakeup;
    {
        std::lock_guard g(q.lock);
        q.later.push_back(std::move(work));
        wakeup = q.wakeup;
    }
    if (wakeup)
        wakeup();
}

void RunOnMainThread(const std::function<void()>& work) {
    if (IsMainThread()) {
        work();
        return;
    }
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::exception_ptr error;
    PostToMainThread([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard g(m);
        done = true;
        cv.notify_one();
    });
    std::unique_lock g(m);
    cv.wait(g, [&] { return done; });
    if (error)
        std::rethrow_exception(error);
}

int DrainMainThreadQueue() {
    return DrainMainThreadQueueWithin(std::chrono::steady_clock::duration::max()).Ran;
}

TDrain DrainMainThreadQueueWithin(std::chrono::steady_clock::duration budget) {
    auto& q = TheQueue();
    const auto start = std::chrono::steady_clock::now();
    TDrain drain;
    const auto spent = [&] { return std::chrono::steady_clock::now() - start >= budget; };
    size_t due = 0; // the later items queued before this drain; those it queues wait for the next
    {
        std::lock_guard g(q.lock);
        due = q.later.size();
    }
    for (; due > 0; --due) {
        std::function<void()> item;
        {
            std::lock_guard g(q.lock);
            if (drain.Ran > 0 && spent()) {
                drain.Left = true;
                return drain;
            }
            item = std::move(q.later.front());
            q.later.pop_front();
        }
        item();
        ++drain.Ran;
    }
    for (;;) {
        std::function<void()> item;
        {
            std::lock_guard g(q.lock);
            if (q.items.empty()) {
                drain.Left = !q.later.empty();
                return drain;
            }
            if (drain.Ran > 0 && spent()) {
                drain.Left = true;
                return drain;
            }
            item = std::move(q.items.front());
            q.items.pop_front();
        }
        item();
        ++drain.Ran;
    }
}

void SetMainThreadWakeup(std::function<void()> wakeup) {
    auto& q = TheQueue();
    std::lock_guard g(q.lock);
    q.wakeup = std::move(wakeup);
}

} // namespace korvane
