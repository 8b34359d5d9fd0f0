// The chart update thread: one message per window per pass with the union of its 64 bits, nothing
// lost or doubled under concurrent producers, nothing delivered to a removed window, no pass
// while nothing is pending.
#include "chartwin/ChartWindowList.h"
#include "core/ChartUpdateFlags.h"
#include "core/KOInternalMessageHolder.h"
#include "core/MainThread.h"
#include "support/PumpMainThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace korvane;

namespace {

struct RecordingWindow : IChartStateTarget {
    std::vector<uint64_t> Received;
    void WMChartUpdate(uint64_t flags) override { Received.push_back(flags); }
};

class ChartUpdateThreadTest : public ::testing::Test {
protected:
    ~ChartUpdateThreadTest() override {
        thread.Stop();
        DrainMainThreadQueue();
    }
    TKOInternalMessageHolder mailboxes;
    TGraphBase_WindowList list;
    TGraphBase_WindowThread thread{list, mailboxes};
};

} // namespace

TEST_F(ChartUpdateThreadTest, BitsOfOnePassArriveAsOneMessage) {
    RecordingWindow window, idle;
    list.Add(&window);
    list.Add(&window);
    list.Add(&idle);
    EXPECT_EQ(list.Count(), 2);
    std::thread a([&] { mailboxes.PostTo(chartflag::NewRates, &window, 0); });
    std::thread b([&] { mailboxes.PostTo(chartflag::PriceAlerts, &window, 0); });
    a.join();
    b.join();
    thread.RunPass();
    DrainMainThreadQueue();
    ASSERT_EQ(window.Received.size(), 1u);
    EXPECT_EQ(window.Received[0], 0x21u);
    EXPECT_TRUE(idle.Received.empty()) << "an empty mailbox gets no message";

    mailboxes.PostTo(uint64_t{1} << 32 | 1, &window, 0);
    thread.RunPass();
    DrainMainThreadQueue();
    ASSERT_EQ(window.Received.size(), 2u);
    EXPECT_EQ(window.Received[1], uint64_t{1} << 32 | 1) << "all 64 bits arrive";
    list.Remove(&window);
    list.Remove(&idle);
}

TEST_F(ChartUpdateThreadTest, AMessageQueuedForARemovedWindowDoesNothing) {
    RecordingWindow window;
    list.Add(&window);
    mailboxes.PostTo(chartflag::NewRates, &window, 0);
    thread.RunPass();
    list.Remove(&window);
    list.Add(&window); // listed again: a new registration, not the old one
    DrainMainThreadQueue();
    EXPECT_TRUE(window.Received.empty());
    list.Remove(&window);
}

TEST_F(ChartUpdateThreadTest, RunningThreadLosesAndDoublesNoBit) {
    RecordingWindow window;
    list.Add(&window);
    thread.Start();
    std::thread producer([&] {
        for (int i = 0; i < 2000; ++i)
            mailboxes.PostTo(uint64_t{1} << (i % 21), &window, 0);
    });
    producer.join();
    // Raised once after the producer is done: it must arrive, exactly once.
    mailboxes.PostTo(chartflag::DrawingToolAlerts, &window, 0);
    auto countSentinel = [&] {
        int n = 0;
        for (uint64_t f : window.Received)
            n += (f & chartflag::DrawingToolAlerts) ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(test::PumpUntil([&] { return countSentinel() == 1; }));
    thread.Stop();
    DrainMainThreadQueue();
    EXPECT_EQ(countSentinel(), 1);
    uint64_t all = 0;
    for (uint64_t f : window.Received)
        all |= f;
    EXPECT_EQ(all, 0x3FFFFFu) << "every bit arrived";
    list.Remove(&window);
}

// With nothing pending the thread makes no passes at all; a raised bit wakes it at once, and
// once a pass finds nothing it sleeps again. A window listed after its bits were raised still
// gets them.
TEST_F(ChartUpdateThreadTest, QuietThreadSleepsUntilABitIsRaised) {
    RecordingWindow window, late;
    list.Add(&window);
    thread.Start();
    ASSERT_TRUE(test::PumpUntil([&] { return thread.Passes() >= 1; }));
    const auto settled = [&] {
        uint64_t before;
        do {
            before = thread.Passes();
            std::this_thread::sleep_for(std::chrono::milliseconds(80));
        } while (thread.Passes() != before);
        return before;
    };
    const uint64_t idle = settled();
    EXPECT_LE(idle, 2u);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(thread.Passes(), idle) << "no pass while no mailbox has bits";

    mailboxes.PostTo(chartflag::NewRates, &window, 0);
    ASSERT_TRUE(test::PumpUntil([&] { return window.Received.size() == 1; }, 2000));
    EXPECT_EQ(window.Received[0], chartflag::NewRates);
    // The pass that took the bit and one that found nothing; then asleep again.
    EXPECT_LE(settled(), idle + 3);

    mailboxes.PostTo(chartflag::PriceAlerts, &late, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    list.Add(&late);
    ASSERT_TRUE(test::PumpUntil([&] { return late.Received.size() == 1; }, 2000));
    EXPECT_EQ(late.Received[0], chartflag::PriceAlerts);
    thread.Stop();
    list.Remove(&window);
    list.Remove(&late);
}
