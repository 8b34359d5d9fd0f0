#include "shell/EverySecond.h"

#include "core/DetailedLog.h"
#include "core/MainThread.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>

namespace korvane {

namespace {

constexpr std::chrono::milliseconds Period(1000);
constexpr int CompactionCycles = 60;

TEverySecond* everySecond = nullptr;

} // namespace

// Shared with the main-thread steps still queued, so that a stop neither waits for them nor
// lets them run after the heartbeat is gone.
struct TEverySecond::StopState {
    std::mutex lock;
    std::condition_variable wake;
    bool stop = false;
    uint64_t finished = 0; // main-thread steps completed
};

TEverySecond::TEverySecond(Steps steps, bool start, Sleeper sleeper)
    : steps_(std::move(steps)), sleeper_(std::move(sleeper)), state_(std::make_shared<StopState>()) {
    if (!sleeper_)
        sleeper_ = [state = state_](std::chrono::milliseconds period) {
            std::unique_lock g(state->lock);
            return !state->wake.wait_for(g, period, [&] { return state->stop; });
        };
    if (start)
        thread_ = std::thread([this] { Run(); });
}

TEverySecond::~TEverySecond() {
    {
        std::lock_guard g(state_->lock);
        state_->stop = true;
    }
    state_->wake.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void TEverySecond::Run() {
    // Below normal priority (a nicer value for this thread alone); a failure keeps the normal one.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5);
    while (sleeper_(Period) && !Stopping()) {
        try {
            Cycle();
        } catch (const std::exception& e) {
            LogFailure("The one-second tick", e);
        }
    }
}

bool TEverySecond::Stopping() const {
    std::lock_guard g(state_->lock);
    return state_->stop;
}

void TEverySecond::Cycle() {
    if (compactionCounter_ == CompactionCycles - 1) {
        compactionCounter_ = 0;
        try {
            if (steps_.CompactHeap)
                steps_.CompactHeap();
        } catch (const std::exception& e) {
            LogFailure("Compacting the heap", e);
        }
    } else {
        ++compactionCounter_;
    }
    OnMainThread(steps_.UpdateTrayIcon, "Updating the tray icon");
    if (tradingTick_)
        OnMainThread(steps_.TradingSystemsTick, "The trading systems' tick");
    OnMainThread(steps_.LoadNextQueued, "Loading the next queued history");
    OnMainThread(steps_.UpdateServerTimeOnCharts, "Updating the server time on the charts");
    OnMainThread(steps_.RefreshHeapState, "Refreshing the heap window");
}

void TEverySecond::OnMainThread(const std::function<void()>& step, const char* name) {
    if (!step)
        return;
    auto guarded = [&step, name] {
        try {
            step();
        } catch (const std::exception& e) {
            LogFailure(name, e);
        }
    };
    if (IsMainThread()) {
        guarded();
        return;
    }
    const std::shared_ptr<StopState> state = state_;
    uint64_t target = 0;
    {
        std::lock_guard g(state->lock);
        if (state->stop)
            return;
        target = state->finished + 1;
    }
    // The step runs only while the heartbeat lives: the stop is checked under the lock the
    // destructor takes before it joins this thread, which waits below until the step is done.
    PostToMainThread([state, guarded] {
        std::unique_lock g(state->lock);
        if (state->stop)
            return;
        g.unlock();
        guarded();
        g.lock();
        ++state->finished;
        state->wake.notify_all();
    });
    std::unique_lock g(state->lock);
    state->wake.wait(g, [&] { return state->stop || state->finished >= target; });
}

void CompactProcessHeap() {
    malloc_trim(0);
}

TEverySecond* EverySecond() {
    return everySecond;
}

void SetEverySecond(TEverySecond* tick) {
    everySecond = tick;
}

} // namespace korvane
