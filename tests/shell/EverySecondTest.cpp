// The one-second heartbeat: which steps run in a cycle, heap compaction every 60th cycle, the
// trading systems' tick only after login, a failing step not stopping the next, and a running
// thread that stops without waiting on the main thread.
#include "shell/EverySecond.h"
#include "core/MainThread.h"
#include "support/PumpMainThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

using namespace korvane;
using namespace korvane::test;

namespace {

struct Recorder {
    std::vector<std::string> calls;
    int compactions = 0;
    TEverySecond::Steps Steps() {
        TEverySecond::Steps steps;
        steps.UpdateTrayIcon = [this] { calls.push_back("tray"); };
        steps.TradingSystemsTick = [this] { calls.push_back("trading"); };
        steps.LoadNextQueued = [this] { calls.push_back("history"); };
        steps.UpdateServerTimeOnCharts = [this] { calls.push_back("time"); };
        steps.RefreshHeapState = [this] { calls.push_back("heap"); };
        steps.CompactHeap = [this] { ++compactions; };
        return steps;
    }
};

TEST(EverySecond, TradingSystemsTickRunsOnlyAfterLogin) {
    Recorder r;
    TEverySecond tick(r.Steps(), false);
    tick.Cycle();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"tray", "history", "time", "heap"}));
    r.calls.clear();
    tick.EnableTradingSystemsTick();
    tick.Cycle();
    tick.Cycle();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"tray", "trading", "history", "time", "heap", "tray",
                                                 "trading", "history", "time", "heap"}));
}

TEST(EverySecond, HeapIsCompactedOnEverySixtiethCycle) {
    Recorder r;
    TEverySecond tick(r.Steps(), false);
    for (int i = 0; i < 59; ++i)
        tick.Cycle();
    EXPECT_EQ(r.compactions, 0);
    tick.Cycle();
    EXPECT_EQ(r.compactions, 1);
    for (int i = 0; i < 60; ++i)
        tick.Cycle();
    EXPECT_EQ(r.compactions, 2);
    // A failed compaction still starts the count again.
    Recorder failing;
    TEverySecond::Steps steps = failing.Steps();
    steps.CompactHeap = [&failing] {
        ++failing.compactions;
        throw std::runtime_error("no heap");
    };
    TEverySecond second(steps, false);
    for (int i = 0; i < 120; ++i)
        second.Cycle();
    EXPECT_EQ(failing.compactions, 2);
    EXPECT_EQ(failing.calls.size(), 120u * 4);
}

TEST(EverySecond, FailingStepDoesNotStopTheNextOne) {
    Recorder r;
    TEverySecond::Steps steps = r.Steps();
    steps.UpdateTrayIcon = [] { throw std::runtime_error("tray gone"); };
    steps.LoadNextQueued = [] { throw std::runtime_error("history broken"); };
    TEverySecond tick(steps, false);
    tick.EnableTradingSystemsTick();
    tick.Cycle();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"trading", "time", "heap"}));
}

TEST(EverySecond, ThreadRunsStepsOnTheMainThreadAndStopsWhileOneWaits) {
    std::atomic<int> cycles{0};
    std::atomic<int> offMain{0};
    TEverySecond::Steps steps;
    steps.UpdateTrayIcon = [&] {
        if (!IsMainThread())
            ++offMain;
        ++cycles;
    };
    auto tick = std::make_unique<TEverySecond>(steps, true, [&](std::chrono::milliseconds period) {
        EXPECT_EQ(period.count(), 1000);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    });
    ASSERT_TRUE(PumpUntil([&] { return cycles >= 3; }));
    EXPECT_EQ(offMain, 0);
    // The thread now waits for its next step, which the main thread never runs: stopping ends it.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    tick.reset();
    const int before = cycles;
    DrainMainThreadQueue(); // the queued step finds the heartbeat gone
    EXPECT_EQ(cycles, before);
}

} // namespace
