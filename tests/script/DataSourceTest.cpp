// Calculation data sources: the worker's cycles, the change counter, the hand-over, the view's
// mailboxes, shutdown, and a compiled definition computing incrementally on the worker.
#include "script/DataSource.h"
#include "core/ChartUpdateFlags.h"
#include "core/KOInternalMessageHolder.h"
#include "core/MainThread.h"
#include "script/BuiltinCatalogue.h"
#include "script/PriceArrays.h"
#include "script/ScriptTestSupport.h"
#include "script/Signal.h"
#include "script/SignalPointList.h"
#include "support/PumpMainThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>

using namespace korvane;
using namespace std::chrono_literals;

namespace {

// Pumps the main thread's queue while waiting, since each cycle's PublishResults runs on the main
// thread and would never run without it.
bool WaitFor(const std::function<bool()>& done) {
    return test::PumpUntil(done);
}

// An instance that records where each step ran and can be held inside its calculation.
struct TRecordingHolder : IDataSourceHolder {
    // Guards the fields that the accessors below read across threads; steps and the two flags are
    // atomic because the worker writes them while the test reads them directly.
    std::mutex lock;
    std::condition_variable changed;
    // While true, CalculateOn blocks inside the calculation until Release, so a test can act while
    // a cycle is in progress.
    bool holdCalculation = false;
    bool inCalculation = false;
    int calculations = 0;
    int published = 0;
    int resets = 0;
    std::atomic<int> steps{0};
    bool failStep = false;
    // Both start true and are ANDed with each observation, so one calculation on the main thread
    // or one publish off it turns them false for good.
    std::atomic<bool> calculatedOffMain{true};
    std::atomic<bool> publishedOnMain{true};
    std::vector<int64_t> stamps;
    std::vector<int> counts;

    void CalculateOn(TSHDataSource& source) override {
        std::unique_lock guard(lock);
        calculatedOffMain = calculatedOffMain && !IsMainThread();
        stamps.push_back(source.Stamp());
        counts.push_back(source.Count());
        inCalculation = true;
        // Wakes WaitInCalculation before this call blocks on holdCalculation.
        changed.notify_all();
        changed.wait(guard, [this] { return !holdCalculation; });
        inCalculation = false;
        ++calculations;
    }
    void PublishResults() override {
        std::lock_guard guard(lock);
        publishedOnMain = publishedOnMain && IsMainThread();
        ++published;
    }
    void ResetCalculation() override { ++resets; }
    void RunTradingSystemStep() override {
        ++steps;
        // Throws so a test can check that the source carries on with its other holders.
        if (failStep)
            throw std::runtime_error("step failed");
    }
    void Release() {
        std::lock_guard guard(lock);
        holdCalculation = false;
        changed.notify_all();
    }
    bool WaitInCalculation() {
        std::unique_lock guard(lock);
        // Gives up after 10 s and returns false instead of hanging the test.
        return changed.wait_for(guard, 10s, [this] { return inCalculation; });
    }
    int Published() {
        std::lock_guard guard(lock);
        return published;
    }
    int Calculations() {
        std::lock_guard guard(lock);
        return calculations;
    }
    std::vector<int64_t> Stamps() {
        std::lock_guard guard(lock);
        return stamps;
    }
};

struct TStandInView : IDataSourceView {
    bool HasChartWindow() const override { return withWindow; }
    // Instrument 7 and interval 60 are the pair that the notification test binds its one matching
    // message to.
    int32_t InstrumentId() const override { return 7; }
    int32_t IntervalCode() const override { return 60; }
    bool withWindow = true;
};

struct TCandleStore {
    std::vector<std::unique_ptr<Tcandle>> items;
    Tcandle* Make(double open, double high, double low, double close, double volume) {
        // Each candle's time is one unit after the one before, starting at 46000, and links to its
        // predecessor through Prev for the Heikin-Ashi calculation.
        auto c = std::make_unique<Tcandle>(46000.0 + static_cast<double>(items.size()));
        if (!items.empty())
            c->Prev = items.back().get();
        Set(*c, open, high, low, close, volume);
        items.push_back(std::move(c));
        return items.back().get();
    }
    static void Set(Tcandle& c, double open, double high, double low, double close, double volume) {
        c.Open = open;
        c.High = high;
        c.Low = low;
        c.Close = close;
        c.Volume = volume;
        // Recomputes Heikin-Ashi after the prices change, so a bar edited in place stays
        // consistent.
        c.CalcHeikinAshi();
    }
};

} // namespace

TEST(DataSource, PendingCandlesMoveInOneCycleAndCountOneChange) {
    TSHDataSource source;
    TRecordingHolder holder;
    TCandleStore candles;
    for (int i = 0; i < 3; ++i)
        source.AddPending(candles.Make(1, 2, 0.5, 1.5, 1));
    // Pending candles alone do not start the worker.
    EXPECT_FALSE(source.WorkerStarted());
    source.WakeWorker();
    EXPECT_FALSE(source.WorkerStarted()); // no instance, no worker
    EXPECT_EQ(source.Count(), 0);

    // The first holder starts the worker, and its first cycle moves in all three pending candles.
    source.AddHolder(&holder);
    source.AddHolder(&holder); // once only
    EXPECT_EQ(source.HolderCount(), 1);
    ASSERT_TRUE(WaitFor([&] { return source.CycleCount() == 1; }));
    EXPECT_EQ(source.Count(), 3);
    // The three candles moved in one cycle count as one change.
    EXPECT_EQ(source.Stamp(), 1);
    EXPECT_EQ(holder.Stamps(), std::vector<int64_t>{1});
    EXPECT_EQ(holder.Published(), 1);
    EXPECT_TRUE(holder.calculatedOffMain);
    EXPECT_TRUE(holder.publishedOnMain);

    source.RequestRecalc(); // a change without a candle
    ASSERT_TRUE(WaitFor([&] { return source.CycleCount() == 2; }));
    EXPECT_EQ(source.Stamp(), 2);
    EXPECT_EQ(source.Count(), 3);

    // Without instances the worker keeps running.
    source.RemoveHolder(&holder);
    EXPECT_TRUE(source.WorkerStarted());
    source.AddPending(candles.Make(1, 2, 0.5, 1.5, 1));
    source.WakeWorker();
    ASSERT_TRUE(WaitFor([&] { return source.CycleCount() == 3; }));
    EXPECT_EQ(source.Count(), 4);
    // Still 2: the third cycle ran with no holder attached.
    EXPECT_EQ(holder.Calculations(), 2);

    source.AddHolder(&holder);
    // ResetHolders calls ResetCalculation on each holder, and the wait below shows that it also
    // brings one more cycle.
    source.ResetHolders();
    EXPECT_EQ(holder.resets, 1);
    ASSERT_TRUE(WaitFor([&] { return source.CycleCount() == 4; }));
    // Clear sets the change counter and the candle count back to zero.
    source.Clear();
    EXPECT_EQ(source.Stamp(), 0);
    EXPECT_EQ(source.Count(), 0);
    source.RemoveHolder(&holder);
}

TEST(DataSource, WakeUpsDuringACycleGiveExactlyOneMoreCycle) {
    TSHDataSource source;
    TRecordingHolder holder;
    holder.holdCalculation = true;
    source.AddHolder(&holder);
    // The first cycle is held inside CalculateOn, so all five wake-ups below arrive during it.
    ASSERT_TRUE(holder.WaitInCalculation());
    for (int i = 0; i < 5; ++i)
        source.WakeWorker();
    holder.Release();
    // The five wake-ups collapse into a single further cycle.
    ASSERT_TRUE(WaitFor([&] { return source.CycleCount() == 2; }));
    // One more wake-up proves the worker went idle after the second cycle.
    source.WakeWorker();
    ASSERT_TRUE(WaitFor([&] { return source.CycleCount() == 3; }));
    EXPECT_TRUE(WaitFor([&] { return holder.Published() == 3; }));
    EXPECT_EQ(holder.Calculations(), 3);
    source.RemoveHolder(&holder);
}

TEST(DataSource, NotifyingTheViewFlagsOnlyItsInstrumentAndInterval) {
    // The statics only provide four distinct addresses to key the messages by; their values are
    // never read.
    static const int bound = 0, otherInterval = 0, otherInstrument = 0, unbound = 0;
    TKOInternalMessageHolder& holder = KOInternalMessageHolder();
    // Only this message is bound to the view's instrument 7 and interval 60; the others differ in
    // one of the two or are not bound.
    holder.GetMessage(&bound, 1).Bind(7, 60);
    holder.GetMessage(&otherInterval, 1).Bind(7, 1);
    holder.GetMessage(&otherInstrument, 1).Bind(8, 60);
    holder.GetMessage(&unbound, 1);
    // Taking the flags first clears anything earlier tests left, so the checks below see only this
    // test's cycle.
    for (const void* target : {&bound, &otherInterval, &otherInstrument, &unbound})
        holder.GetMessage(target, 1).TakeFlags();

    TStandInView view;
    TSHDataSource source(&view);
    TRecordingHolder instance;
    source.AddHolder(&instance);
    ASSERT_TRUE(WaitFor([&] { return source.CycleCount() == 1; }));
    // Only the message matching both instrument and interval is flagged with IndicatorData.
    EXPECT_EQ(holder.GetMessage(&bound, 1).TakeFlags(), chartflag::IndicatorData);
    for (const void* target : {&otherInterval, &otherInstrument, &unbound})
        EXPECT_EQ(holder.GetMessage(target, 1).TakeFlags(), 0u);

    // A view whose chart has no window is not flagged.
    view.withWindow = false;
    source.WakeWorker();
    ASSERT_TRUE(WaitFor([&] { return source.CycleCount() == 2; }));
    EXPECT_EQ(holder.GetMessage(&bound, 1).TakeFlags(), 0u);
    source.RemoveHolder(&instance);
}

TEST(DataSource, DestroyingWhileTheWorkerWaitsInTheHandOverReturns) {
    TRecordingHolder holder;
    std::atomic<bool> queued = false;
    // The hook signals the test when a hand-over is queued for the main thread, and nothing here
    // drains that queue.
    SetMainThreadWakeup([&] { queued = true; });
    const auto start = std::chrono::steady_clock::now();
    {
        TSHDataSource source;
        source.AddHolder(&holder);
        // The hand-over is queued for the main thread, which does not drain it here.
        while (!queued && std::chrono::steady_clock::now() - start < 10s)
            std::this_thread::sleep_for(1ms);
        EXPECT_TRUE(queued);
        EXPECT_EQ(holder.Calculations(), 1);
        EXPECT_EQ(holder.Published(), 0);
    }
    // Restores the default wakeup so later tests pump normally.
    SetMainThreadWakeup(nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);
    EXPECT_EQ(holder.Published(), 1); // run by the shutdown's draining
}

TEST(DataSource, AFailingTradingSystemStepDoesNotStopTheOthers) {
    TTSdataSource source;
    TRecordingHolder failing, next;
    failing.failStep = true;
    source.AddHolder(&failing);
    source.AddHolder(&next);
    // Uses >= because the worker may run more cycles; the failing holder is added first, so next
    // still stepping shows the exception did not end the step loop.
    ASSERT_TRUE(WaitFor([&] { return source.CycleCount() >= 1 && next.steps >= 1; }));
    EXPECT_GE(failing.steps, 1);
    source.RemoveHolder(&failing);
    source.RemoveHolder(&next);

    TSignalDataSource computed;
    struct : ISignalDataHolder {
        int GetOutputCount() const override { return 3; }
    } instance;
    // AddComputed returns the new row's index; the row is sized to the holder's three outputs and
    // tied to it.
    EXPECT_EQ(computed.AddComputed(&instance, 46000.5), 0);
    EXPECT_EQ(computed.GetItem(0)->Values.size(), 3u);
    EXPECT_EQ(computed.GetItem(0)->GetHolder(), &instance);
    // Duration is one minute in days: 1/1440 × 24 × 60 = 1.
    EXPECT_DOUBLE_EQ(computed.GetItem(0)->Duration * 24 * 60, 1.0);
}

namespace {

// A compiled definition computing on the worker as a chart instance does: the whole series the
// first time, afterwards from the deepest look-back before the last computed bar.
struct TScriptHolder : IDataSourceHolder {
    TScriptHolder(TSHDataSource& source, const std::string& text) : points(&source) {
        definition.ShortName = "Under test";
        // Compiles against the source the list was built with, filling the definition's
        // parameters.
        points.Compile(text, definition.Parameters, nullptr, nullptr, definition);
    }
    void CalculateOn(TSHDataSource& source) override {
        // Starts from computed, which is -1 the first time and so gives a full run, and goes up to
        // the newest bar, which is then recorded as computed.
        points.CalculateIncrementally(computed, source.Count() - 1, source.ContextValue());
        computed = source.Count() - 1;
    }
    void PublishResults() override {}
    // Setting -1 makes the next CalculateOn a full run.
    void ResetCalculation() override { computed = -1; }

    TSignal definition;
    TSignalPointList points;
    int computed = -1;
};

} // namespace

TEST(DataSource, IncrementalRunsOnTheWorkerGiveTheFullRunsValues) {
    RegisterBuiltinFunctions();
    std::vector<double> closes;
    for (int i = 0; i < 40; ++i)
        closes.push_back(100 + 10 * std::sin(i * 0.7) + (i % 3));
    for (const std::string& text : IncrementalScripts()) {
        TPriceArrays all;
        TCandleStore candles;
        TSHDataSource source;
        for (size_t i = 0; i < closes.size(); ++i) {
            const double c = closes[i];
            all.AddCandle(c, c + 1, c - 1, c, 10);
            // Only the first 30 bars go to the source up front, while all holds every bar for the
            // reference run; the last 10 arrive one at a time below.
            if (i < 30)
                source.AddPending(candles.Make(c, c + 1, c - 1, c, 10));
        }
        // The reference: one full calculation over all 40 bars.
        TScriptRun full(all, text);
        full.CalculateAll();

        TScriptHolder instance(source, text);
        source.AddHolder(&instance);
        // The exact cycle count expected so far; each wait asserts it, so every step must give
        // exactly one cycle.
        int64_t cycles = 1;
        ASSERT_TRUE(WaitFor([&] { return source.CycleCount() == cycles; }));
        for (size_t i = 30; i < closes.size(); ++i) {
            const double c = closes[i];
            source.AddPending(candles.Make(c - 1, c, c - 2, c - 0.5, 10)); // a first tick
            source.WakeWorker();
            ++cycles;
            ASSERT_TRUE(WaitFor([&] { return source.CycleCount() == cycles; }));
            // The last bar changes in place while the worker is idle.
            TCandleStore::Set(*candles.items.back(), c, c + 1, c - 1, c, 10);
            // Counts a change without adding a candle, so the worker recomputes the bar edited
            // above.
            source.RequestRecalc();
            ++cycles;
            ASSERT_TRUE(WaitFor([&] { return source.CycleCount() == cycles; }));
        }
        ASSERT_EQ(source.Count(), static_cast<int>(closes.size()));
        TexprScript& script = *instance.points.Script();
        // Every statement's value on every bar must equal the reference, so no bar may keep the
        // value computed from its first tick.
        for (int k = 0; k < full.Script().StatementCount(); ++k)
            for (int bar = 0; bar < all.Count(); ++bar)
                EXPECT_EQ(script.StatementValueAt(k, bar), full.Script().StatementValueAt(k, bar))
                    << text << " statement " << k << " bar " << bar;
        source.RemoveHolder(&instance);
    }
}
