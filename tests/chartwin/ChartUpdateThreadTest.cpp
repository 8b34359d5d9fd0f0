// The chart update thread: one message per window per pass with the union of its 64 bits, nothing
// lost or doubled under concurrent producers, nothing delivered to a removed window.
#include "chartwin/ChartWindowList.h"
#include "core/ChartUpdateFlags.h"
#include "core/KOInternalMessageHolder.h"
#include "core/MainThread.h"
#include "support/PumpMainThread.h"

#include <gtest/gtest.h>

#include <atomic>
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
