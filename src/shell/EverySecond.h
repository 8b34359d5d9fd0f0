#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace korvane {

// The application's one-second heartbeat: a low-priority thread that sleeps, compacts the heap on
// every 60th cycle and runs the per-second steps on the main thread, one after the other, each
// waiting for its completion: the tray icon, the trading systems' tick (only once a login has
// switched it on), the next queued history load, the charts' server time and the heap window. A step that fails is
// logged and the next one runs. The thread never touches windows itself. Created by start-up;
// stopping (the destructor) never waits on a main-thread step that has not started.
class TEverySecond {
public:
    struct Steps {
        std::function<void()> UpdateTrayIcon;
        std::function<void()> TradingSystemsTick;
        std::function<void()> LoadNextQueued;
        std::function<void()> UpdateServerTimeOnCharts;
        std::function<void()> RefreshHeapState;
        // Off the main thread; raises on failure.
        std::function<void()> CompactHeap;
    };
    // Waits the period between cycles; false when asked to stop meanwhile. Tests inject their own.
    using Sleeper = std::function<bool(std::chrono::milliseconds period)>;

    // `start` false: no thread; the test drives Cycle itself.
    explicit TEverySecond(Steps steps, bool start = true, Sleeper sleeper = {});
    ~TEverySecond();
    TEverySecond(const TEverySecond&) = delete;
    TEverySecond& operator=(const TEverySecond&) = delete;

    // A successful login switches the trading systems' tick on; it stays on.
    void EnableTradingSystemsTick() { tradingTick_ = true; }
    bool TradingSystemsTickEnabled() const { return tradingTick_; }

    // One cycle after the sleep: heap compaction, then the main-thread steps. Any thread.
    void Cycle();
    int CompactionCounter() const { return compactionCounter_; }

private:
    struct StopState;
    void Run();
    bool Stopping() const;
    void OnMainThread(const std::function<void()>& step, const char* name);

    Steps steps_;
    Sleeper sleeper_;
    std::shared_ptr<StopState> state_;
    std::atomic<bool> tradingTick_{false};
    int compactionCounter_ = 0;
    std::thread thread_;
};

// Gives freed heap memory back to the system.
void CompactProcessHeap();

// The running heartbeat, set by start-up (null before and after).
TEverySecond* EverySecond();
void SetEverySecond(TEverySecond* tick);

} // namespace korvane
