// Price views with calculation data: the data source sees exactly the view's bars through
// history, live rates, inserts, removals and clearing; trading-system views feed their
// systems without drawing.
#include "chart/PriceView.h"
#include "chart/Layers.h"
#include "core/ChartUpdateFlags.h"
#include "core/MainThread.h"
#include "market/DataHolder.h"
#include "market/HistoryFixture.h"
#include "market/TicCandleStorage.h"
#include "script/DataContainers.h"
#include "support/PumpMainThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <tuple>

using namespace korvane;
using namespace korvane::test;
using namespace std::chrono_literals;

namespace {

using TBarRow = std::tuple<TDateTime, double, double, double, double, double>;

TBarRow Row(const TData& item) {
    const auto& c = static_cast<const Tcandle&>(item);
    return {c.Time, c.Open, c.High, c.Low, c.Close, c.Volume};
}

// An instance that copies the source's bars, inside its section, on every calculation.
struct TSnapshotHolder : IDataSourceHolder {
    std::mutex lock;
    std::vector<TBarRow> seen;
    std::atomic<int> steps{0};

    void CalculateOn(TSHDataSource& source) override {
        source.EnterSection();
        std::vector<TBarRow> rows;
        for (int i = 0; i < source.Count(); ++i)
            rows.push_back(Row(*source.Item(i)));
        source.LeaveSection();
        std::lock_guard guard(lock);
        seen = std::move(rows);
    }
    void PublishResults() override {}
    void ResetCalculation() override {}
    void RunTradingSystemStep() override { ++steps; }
    std::vector<TBarRow> Seen() {
        std::lock_guard guard(lock);
        return seen;
    }
};

std::vector<TBarRow> Rows(const TGraphicsView& view) {
    std::vector<TBarRow> rows;
    for (int i = 0; i < view.CandleCount(); ++i)
        rows.push_back(Row(*view.GetCandle(i)));
    return rows;
}

struct PriceView : HistoryTest {
    void SetUp() override {
        HistoryTest::SetUp();
        OpenCandles(OpenCandle(1, 5, At(10, 0), At(10, 5), "1.2000", "1.2010", "1.1990", "1.2020"));
        // Attaching sends the candles at once.
        ReadyHolder(1, 5, TQuoteSide::Bid).SetState(chartflag::DataReady);
    }
    std::unique_ptr<TSSGraphicsView> View() {
        auto view = std::make_unique<TSSGraphicsView>(context, storage);
        view->SetName("S");
        view->InstrumentId = 1;
        view->SetInterVal(5);
        view->SetChartType(TChartGraphType::FilledCandles);
        view->AttachToStorage(&storage);
        return view;
    }
    // The worker computes again and sees what the view holds.
    static bool SourceMatches(TSHDataSource& source, TSnapshotHolder& holder, const TGraphicsView& view) {
        source.WakeWorker();
        return PumpUntil([&] { return holder.Seen() == Rows(view); });
    }
    TLayerSet layers;
    TChartObjectContext context{nullptr, nullptr, nullptr, nullptr, &layers.Items(0), &layers};
};

} // namespace

TEST_F(PriceView, TheDataSourceHoldsExactlyTheViewsBars) {
    auto view = View();
    ASSERT_EQ(view->CandleCount(), 1);
    TSnapshotHolder holder;
    view->DataSource().AddHolder(&holder);
    ASSERT_TRUE(SourceMatches(view->DataSource(), holder, *view));

    // A rate inside the last bar changes it in place and counts one change without a new item.
    const int64_t before = view->DataSource().Stamp();
    view->ProcessNewTick(1, At(10, 3, 20), 1.2030);
    EXPECT_EQ(view->DataSource().Stamp(), before + 1);
    EXPECT_EQ(view->DataSource().Count(), 1);
    view->RefreshLastValue(); // the end of the batch wakes the worker
    ASSERT_TRUE(PumpUntil([&] { return holder.Seen() == Rows(*view); }));

    // New bars are queued, an out-of-order rate changes nothing, an older bar goes in front.
    for (const auto& [time, rate] :
         {std::pair{At(10, 7), 1.2050}, {At(10, 8, 30), 1.2040}, {At(10, 4), 1.1000}, {At(10, 12), 1.2060}})
        view->ProcessNewTick(1, time, rate);
    view->AddCandle(true, 1.19, 1.2, 1.21, 1.18, At(9, 55), At(9, 55), 2);
    ASSERT_EQ(view->CandleCount(), 4);
    view->RefreshLastValue();
    ASSERT_TRUE(PumpUntil([&] { return holder.Seen() == Rows(*view); }));
    EXPECT_EQ(view->CandleData().Count(), 4);
    EXPECT_EQ(view->CandleData().GetItem(0), view->GetCandle(0));

    // Removed bars leave the source, queued ones too; clearing empties it.
    view->ProcessNewTick(1, At(10, 17), 1.2070); // queued, not yet taken
    const double last = view->GetCandle(4)->AxisTime;
    const auto removed = view->RemoveRange(last - 1e-9, last + 1e-9);
    ASSERT_EQ(removed.size(), 1u);
    ASSERT_TRUE(SourceMatches(view->DataSource(), holder, *view));
    const auto more = view->RemoveRange(0, view->GetCandle(1)->AxisTime + 1e-9);
    ASSERT_EQ(more.size(), 2u);
    ASSERT_TRUE(SourceMatches(view->DataSource(), holder, *view));
    view->Clear();
    EXPECT_EQ(view->DataSource().Count(), 0);
    EXPECT_EQ(view->DataSource().Stamp(), 0);
    view->DataSource().RemoveHolder(&holder);
}

TEST_F(PriceView, ABoxChartTakesTheCandlesOutOfTheDataSource) {
    auto view = View();
    TSnapshotHolder holder;
    view->DataSource().AddHolder(&holder);
    storage.ProcessNewTick(1, TQuoteSide::Bid, At(10, 7), 1.2050);
    view->ProcessNewTick(1, At(10, 7), 1.2050);
    ASSERT_TRUE(SourceMatches(view->DataSource(), holder, *view)); // one bar taken, one more
    storage.ProcessNewTick(1, TQuoteSide::Bid, At(10, 12), 1.2080);
    view->ProcessNewTick(1, At(10, 12), 1.2080); // queued only
    ASSERT_EQ(view->CandleCount(), 3);

    view->SetChartType(TChartGraphType::Renko);
    view->RenkoBoxSize = 0.0010;
    view->BuildRenko();
    ASSERT_GT(view->CandleCount(), 0);
    ASSERT_NE(dynamic_cast<TRenko*>(view->GetCandle(0)), nullptr);
    EXPECT_EQ(view->DataSource().Count(), 0) << "the freed candles are gone from the source";
    view->DataSource().WakeWorker();
    ASSERT_TRUE(PumpUntil([&] { return holder.Seen().empty(); })) << "and from its queue";
    view->DataSource().RemoveHolder(&holder);
}

TEST_F(PriceView, ATradingSystemViewFeedsItsSystemsWithoutDrawing) {
    TTSGraphicsView view(storage, 1, 5, "S");
    EXPECT_EQ(view.Name(), "S");
    EXPECT_TRUE(view.PriceView);
    EXPECT_FALSE(view.TickView);
    ASSERT_TRUE(view.Loaded) << "attached to the store at once";
    ASSERT_EQ(view.CandleCount(), 1);
    EXPECT_EQ(view.SeriesGroup().Count(), 0);

    TSnapshotHolder system;
    view.DataSource().AddHolder(&system);
    view.ProcessNewTick(1, At(10, 7), 1.2050);
    view.RefreshLastValue();
    ASSERT_TRUE(PumpUntil([&] { return system.Seen() == Rows(view) && system.steps >= 1; }));
    EXPECT_EQ(view.CandleCount(), 2);
    EXPECT_EQ(view.SeriesGroup().Count(), 0);
    view.DataSource().RemoveHolder(&system);

    TTSGraphicsView ticks(storage, 1, 0, "B");
    EXPECT_TRUE(ticks.TickView);
    EXPECT_EQ(ticks.GetSide(), TQuoteSide::Ask);
}
