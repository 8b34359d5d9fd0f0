/*
 * Tests of TalertQueue and TIndicatorEventQueue. Events pushed from any thread wait until Signal;
 * the waiting events then reach the processor as one batch, which the test receives by pumping the
 * main thread with PumpUntil. At most 1025 events wait at once; the oldest are dropped and the
 * count is logged on the next delivery. The tests also cover a processor that throws and a queue
 * with no processor.
 */
#include "RecordingProcessor.h"
#include "alerts/IndicatorEventQueue.h"
#include "core/DetailedLog.h"
#include "support/PumpMainThread.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <thread>

using namespace korvane;
using korvane::test::PumpUntil;
using korvane::test::ReadFile;
using korvane::test::TRecordingProcessor;

namespace {

// The number n becomes the event's BarIndex, which the tests check for order. The concurrent test
// passes the producer number as the instance, so events can be grouped by producer.
TalertEventInfo NumberedEvent(int n, const std::string& instance = "20260101120000000") {
    return {instance, "SIG-1", "Out", TalertValue{false, n * 0.5}, n, false, false, -1};
}

} // namespace

TEST(AlertQueue, OverflowKeepsTheNewest1025AndOneSignalDeliversThemInOrder) {
    // Detailed logging is switched on so the drop notice is written to the ClientInternalError.log
    // read at the end.
    SetDailyLogFiles(false);
    SetDetailedLogging(true);
    TRecordingProcessor processor;
    TalertQueue queue(&processor, "TestQueue");
    // Pushing 1030 events against the 1025 limit drops the five oldest (0 to 4), so the kept
    // events run from BarIndex 5 to 1029.
    for (int i = 0; i < 1030; ++i)
        queue.Push(NumberedEvent(i));
    EXPECT_EQ(queue.WaitingCount(), 1025);
    EXPECT_TRUE(processor.Batches.empty()); // a push alone never delivers

    queue.Signal();
    ASSERT_TRUE(PumpUntil([&] { return !processor.Batches.empty(); }));
    ASSERT_EQ(processor.Batches.size(), 1u);
    const auto& batch = processor.Batches[0];
    ASSERT_EQ(batch.size(), 1025u);
    for (size_t i = 0; i < batch.size(); ++i)
        ASSERT_EQ(batch[i].BarIndex, static_cast<int>(i) + 5) << i;
    EXPECT_EQ(queue.WaitingCount(), 0);

    // The next delivery after the drops says how many were lost.
    FlushDetailedLog();
    // The log is flushed first because the check reads the file itself.
    EXPECT_NE(
        ReadFile(DetailedLogFolder() + "ClientInternalError.log").find("TestQueue: 5 waiting events dropped"),
        std::string::npos);
}

TEST(AlertQueue, SignalWithNothingWaitingDeliversAnEmptyBatch) {
    TRecordingProcessor processor;
    TalertQueue queue(&processor, "TestQueue");
    // Signal delivers even with nothing waiting; the processor then gets one empty batch.
    queue.Signal();
    ASSERT_TRUE(PumpUntil([&] { return !processor.Batches.empty(); }));
    EXPECT_TRUE(processor.Batches[0].empty());
}

TEST(AlertQueue, ProcessorThatThrowsStillGetsTheNextBatch) {
    TRecordingProcessor processor;
    // The recording processor records its first batch and then throws.
    processor.ThrowOnBatch = 1;
    TalertQueue queue(&processor, "TestQueue");
    queue.Push(NumberedEvent(1));
    queue.Signal();
    ASSERT_TRUE(PumpUntil([&] { return processor.Batches.size() == 1; }));
    queue.Push(NumberedEvent(2));
    queue.Push(NumberedEvent(3));
    queue.Signal();
    ASSERT_TRUE(PumpUntil([&] { return processor.Batches.size() == 2; }));
    // The failed batch was freed, not handed over again.
    ASSERT_EQ(processor.Batches[1].size(), 2u);
    EXPECT_EQ(processor.Batches[1][0].BarIndex, 2);
    EXPECT_EQ(processor.Batches[1][1].BarIndex, 3);
}

TEST(AlertQueue, WithoutProcessorBatchesAreFreedUndelivered) {
    // With no processor, a signalled batch is still taken off the queue, so the waiting count
    // falls to 0.
    TalertQueue queue(nullptr, "TestQueue");
    queue.Push(NumberedEvent(1));
    queue.Signal();
    EXPECT_TRUE(PumpUntil([&] { return queue.WaitingCount() == 0; }));
}

TEST(AlertQueue, IndicatorEventsArePushedInOrderThenSignalledOnce) {
    TRecordingProcessor processor;
    TIndicatorEventQueue queue(&processor);
    // Each tuple is instance, bar number, last-value sweep, closed bar, bar index, value, output
    // name and signal id; the checks below confirm that mapping and that the pair arrives as one
    // batch.
    queue.QueueIndicatorEvents({
        {"20260101120000001", 41, false, true, 7, 1.25, "Upper", "DEF-A"},
        {"20260101120000001", -1, true, false, 8, -2.5, "Upper", "DEF-A"},
    });
    ASSERT_TRUE(PumpUntil([&] { return !processor.Batches.empty(); }));
    ASSERT_EQ(processor.Batches.size(), 1u);
    const auto& batch = processor.Batches[0];
    ASSERT_EQ(batch.size(), 2u);
    EXPECT_EQ(batch[0].InstanceId, "20260101120000001");
    EXPECT_EQ(batch[0].SignalId, "DEF-A");
    EXPECT_EQ(batch[0].OutputName, "Upper");
    EXPECT_FALSE(batch[0].Value.Empty);
    EXPECT_EQ(batch[0].Value.Number, 1.25);
    EXPECT_EQ(batch[0].BarIndex, 7);
    EXPECT_TRUE(batch[0].ClosedBar);
    EXPECT_FALSE(batch[0].LastValueSweep);
    EXPECT_EQ(batch[0].BarNumber, 41);
    EXPECT_EQ(batch[1].BarIndex, 8);
    EXPECT_EQ(batch[1].Value.Number, -2.5);
    EXPECT_TRUE(batch[1].LastValueSweep);
    EXPECT_FALSE(batch[1].ClosedBar);
    EXPECT_EQ(batch[1].BarNumber, -1);
}

// Eight producers at once, signalling as they go: each one's events arrive in its push order,
// every event exactly once (fewer than the limit in all, so none is dropped).
TEST(AlertQueue, ConcurrentProducersKeepTheirOrderAndLoseNothing) {
    // 8 × 120 = 960 events in all, below the 1025 limit, so nothing may be dropped.
    constexpr int Producers = 8;
    constexpr int PerProducer = 120;
    TRecordingProcessor processor;
    TalertQueue queue(&processor, "TestQueue");
    std::vector<std::thread> threads;
    for (int p = 0; p < Producers; ++p)
        threads.emplace_back([&queue, p] {
            for (int i = 0; i < PerProducer; ++i) {
                queue.Push(NumberedEvent(i, std::to_string(p)));
                // Each producer signals after every tenth push, so batches arrive while other
                // producers are still pushing and their events interleave.
                if (i % 10 == 9)
                    queue.Signal();
            }
        });
    size_t received = 0;
    // The count is redone from zero on each poll because batches keep arriving; the wait ends at
    // 960 events.
    ASSERT_TRUE(PumpUntil([&] {
        received = 0;
        for (const auto& b : processor.Batches)
            received += b.size();
        return received >= Producers * PerProducer;
    }));
    // The producers are joined only after all events have arrived, so the processor side is
    // checked while they may still be running.
    for (auto& t : threads)
        t.join();
    std::map<std::string, int> next;
    for (const auto& batch : processor.Batches)
        for (const TalertEventInfo& e : batch) {
            // The map holds the next BarIndex each producer must deliver; any gap, repeat or
            // reordering fails the ASSERT.
            int& expected = next[e.InstanceId];
            ASSERT_EQ(e.BarIndex, expected) << "producer " << e.InstanceId;
            ++expected;
        }
    ASSERT_EQ(next.size(), static_cast<size_t>(Producers));
    for (const auto& [producer, count] : next)
        EXPECT_EQ(count, PerProducer) << producer;
    EXPECT_EQ(received, static_cast<size_t>(Producers * PerProducer));
}
