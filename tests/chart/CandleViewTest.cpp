// Price views on the history store: bar positions on the gap-free axis, refused bars, live
// rates against the store's own candles, and the price range with the current rates.
#include "chart/CandleView.h"
#include "chart/Layers.h"
#include "core/ChartUpdateFlags.h"
#include "market/DealingRatesContainer.h"
#include "market/SettingsContainer.h"
#include "market/HistoryFixture.h"
#include "script/DataContainers.h"
#include "support/DayFractions.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

using korvane::test::Minute;

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

struct CandleView : HistoryTest {
    std::unique_ptr<TGraphicsView> View(int interval) {
        auto view = std::make_unique<TGraphicsView>(context);
        view->SetName("S");
        view->InstrumentId = 1;
        view->SetInterVal(interval);
        view->SetChartType(TChartGraphType::FilledCandles);
        return view;
    }
    TLayerSet layers;
    TChartObjectContext context{nullptr, nullptr, nullptr, nullptr, &layers.Items(0), &layers};
};

const Tcandle& Bar(const TGraphicsView& view, int index) {
    return static_cast<const Tcandle&>(*view.GetCandle(index));
}

} // namespace

TEST_F(CandleView, BarsSitOnTheGapFreeAxis) {
    auto view = View(5);
    view->AddCandle(true, 1.2, 1.21, 1.22, 1.19, At(10, 5), At(10, 5), 3);
    view->AddCandle(true, 1.21, 1.22, 1.23, 1.2, At(13, 0), At(13, 0), 4); // after a gap
    view->AddCandle(true, 1.19, 1.2, 1.21, 1.18, At(9, 0), At(9, 0), 5);   // older: in front
    ASSERT_EQ(view->CandleCount(), 3);
    EXPECT_EQ(Bar(*view, 1).AxisTime, TGraphicsView::FirstAxisTime);
    EXPECT_NEAR(Bar(*view, 2).AxisTime, TGraphicsView::FirstAxisTime + 5 * Minute, 1e-12);
    EXPECT_NEAR(Bar(*view, 0).AxisTime, TGraphicsView::FirstAxisTime - 5 * Minute, 1e-12);
    EXPECT_EQ(Bar(*view, 2).Prev, view->GetCandle(1));
    EXPECT_EQ(Bar(*view, 0).Next, view->GetCandle(1));
    EXPECT_NEAR(Bar(*view, 1).Duration, 5 * Minute, 1e-12);
    EXPECT_EQ(Bar(*view, 2).Volume, 4);
    EXPECT_EQ(view->SeriesGroup().Count(), 3);
    EXPECT_EQ(view->FindNearestItem(TGraphicsView::FirstAxisTime + 4 * Minute), view->GetCandle(2));

    view->CollectVisibleObjects(TGraphicsView::FirstAxisTime, TGraphicsView::FirstAxisTime + Minute);
    ASSERT_EQ(view->PaintGroup().Count(), 1);
    EXPECT_EQ(static_cast<TGRcandle*>(view->PaintGroup().Items(0))->PaintGroup(), &view->PaintGroup());
}

TEST_F(CandleView, ABarOfTheLastBarsTimeIsRefusedAndLoggedTwice) {
    auto view = View(1);
    for (int m : {1, 2, 3})
        view->AddCandle(true, 1.2, 1.2, 1.2, 1.2, At(10, m), At(10, m), 1);
    view->AddCandle(true, 1.3, 1.3, 1.3, 1.3, At(10, 3), At(10, 3), 1);
    EXPECT_EQ(view->CandleCount(), 3);
    const std::string log = DetailedLogText("BadAddCandleLog");
    EXPECT_NE(log.find(" Try add equal candle: bad timestamp condition: Interval 1 LastD.tick.DateTimeValue "
                       "=2026.03.04 10:03:00:0  FirstD.tick.DateTimeValue =<NULL>  C.tick.DateTimeValue "
                       "=2026.03.04 10:03:00:0"),
              std::string::npos)
        << log;
    EXPECT_NE(
        log.find(" * Bad timestamp condition: Interval 1 LastD.tick.DateTimeValue =2026.03.04 10:03:00:0  "
                 "FirstD.tick.DateTimeValue =2026.03.04 10:01:00:0"),
        std::string::npos)
        << log;

    // Ticks of one time are both kept while "SOSF" is on.
    auto ticks = View(0);
    ticks->AddCandle(true, 1.2, 1.2, 1.2, 1.2, At(10, 0), At(10, 0), 1);
    ticks->AddCandle(true, 1.3, 1.3, 1.3, 1.3, At(10, 0), At(10, 0), 1);
    EXPECT_EQ(ticks->CandleCount(), 2);
    SetSameSecondTicksKept(false);
    ticks->AddCandle(true, 1.4, 1.4, 1.4, 1.4, At(10, 0), At(10, 0), 1);
    EXPECT_EQ(ticks->CandleCount(), 2);
    SetSameSecondTicksKept(true);
}

TEST_F(CandleView, LiveRatesFollowTheStoresCandles) {
    OpenCandles(OpenCandle(1, 5, At(10, 0), At(10, 5), "1.2000", "1.2010", "1.1990", "1.2020"));
    TDataHolder& holder = ReadyHolder(1, 5, 'S');
    holder.SetState(chartflag::DataReady); // attaching sends the stored candles at once
    auto view = View(5);
    view->AttachToStorage(&storage);
    ASSERT_TRUE(view->Loaded);
    ASSERT_EQ(view->CandleCount(), 1);

    const struct {
        TDateTime time;
        double rate;
    } rates[] = {{At(10, 3, 20), 1.2030}, {At(10, 5), 1.1980}, {At(10, 7), 1.2050},
                 {At(10, 8, 30), 1.2040}, {At(10, 4), 1.1000}, {At(10, 12), 1.2060}};
    for (const auto& r : rates) {
        storage.ProcessNewTick(1, 'S', r.time, r.rate);
        view->ProcessNewTick(1, r.time, r.rate);
    }
    ASSERT_EQ(view->CandleCount(), holder.Count());
    for (int i = 0; i < holder.Count(); ++i) {
        const TCandleInStorage& stored = holder.Candles()[size_t(i)];
        const Tcandle& bar = Bar(*view, i);
        SCOPED_TRACE(i);
        EXPECT_EQ(bar.Time, stored.EndTime);
        EXPECT_EQ(bar.Open, stored.Open);
        EXPECT_EQ(bar.High, stored.High);
        EXPECT_EQ(bar.Low, stored.Low);
        EXPECT_EQ(bar.Close, stored.Close);
        EXPECT_EQ(bar.Volume, stored.TickCount);
    }
    EXPECT_EQ(FormatDateTime("hh:nn", Bar(*view, 1).Time), "10:10");
    const std::string log = DetailedLogText("OutCandles");
    EXPECT_EQ(Count(log, "TGraphicsView.ProcessNewTick(1/5)-->"), 1) << log;
    EXPECT_EQ(Count(log, "TDataHolder.ProcessNewTick(1/5)-->"), 1) << log;
    EXPECT_EQ(view->CurrentValue(), 1.2010) << "until the batch ends";
    view->RefreshLastValue();
    EXPECT_EQ(view->CurrentValue(), 1.2060) << "the last close";
    view->DetachFromStorage();
}

// The store and a view take the same quotes by one rule, so their bars agree at every interval:
// quotes within a bar, on its end, opening the next ones, two of one time, and a late one.
TEST_F(CandleView, TheStoreAndAViewMakeTheSameBarsOfTheSameQuotes) {
    const TDateTime day = EncodeDateTime(2026, 3, 4);
    const struct Case {
        int interval;
        TDateTime start, end; // the open candle the store starts from (none for ticks)
        // A late quote: the store appends it to its ticks where the view finds no place for it,
        // and the day bar counts from its last quote in the view, from its start in the store.
        bool late;
    } cases[] = {
        {0, 0, 0, false},
        {1, At(10, 0), At(10, 1), true},
        {5, At(10, 0), At(10, 5), true},
        {60, At(10, 0), At(11, 0), true},
        {7, day - 2, day + 5, true},
        {31, day - 3, EncodeDateTime(2026, 4, 1), true},
        {24, day, At(9, 0), false}, // an open day candle ends at its last quote
    };
    const struct {
        TDateTime time;
        double rate;
    } quotes[] = {{At(10, 0, 20), 1.2030}, {At(10, 1), 1.1980},  {At(10, 1, 0, 400), 1.1985},
                  {At(10, 3, 10), 1.2050}, {At(10, 3, 10), 1.2045}, {At(10, 7, 30), 1.2040},
                  {At(11, 0, 30), 1.2060}, {At(13, 15), 1.2070}, {day + 9.5, 1.2080},
                  {EncodeDateTime(2026, 4, 2, 9, 0), 1.2090}};
    const double lateQuote = 1.1000;
    std::string candles;
    for (const Case& c : cases)
        if (c.interval != 0)
            candles += OpenCandle(1, c.interval, c.start, c.end, "1.2000", "1.2010", "1.1990", "1.2020");
    OpenCandles(candles);
    for (const Case& c : cases) {
        SCOPED_TRACE("interval " + std::to_string(c.interval));
        TDataHolder& holder = ReadyHolder(1, c.interval, 'S');
        auto view = View(c.interval);
        holder.SendContent(view.get());
        ASSERT_TRUE(view->Loaded);
        for (const auto& q : quotes) {
            storage.ProcessNewTick(1, 'S', q.time, q.rate);
            view->ProcessNewTick(1, q.time, q.rate);
        }
        if (c.late) {
            storage.ProcessNewTick(1, 'S', At(10, 2), lateQuote);
            view->ProcessNewTick(1, At(10, 2), lateQuote);
        }
        ASSERT_EQ(view->CandleCount(), holder.Count());
        ASSERT_GE(holder.Count(), c.interval == 24 ? 1 : 2) << "the quotes open bars but a day";
        for (int i = 0; i < holder.Count(); ++i) {
            SCOPED_TRACE(i);
            const Tcandle& bar = Bar(*view, i);
            if (c.interval == 0) {
                const TTicInStorage& tick = holder.Ticks()[size_t(i)];
                EXPECT_EQ(bar.Time, tick.EndTime);
                EXPECT_EQ(bar.Close, tick.Rate);
                EXPECT_EQ(bar.Volume, tick.TickCount);
                continue;
            }
            const TCandleInStorage& stored = holder.Candles()[size_t(i)];
            EXPECT_EQ(bar.Time, c.interval == 24 ? stored.LastTickTime : stored.EndTime);
            EXPECT_EQ(bar.Open, stored.Open);
            EXPECT_EQ(bar.High, stored.High);
            EXPECT_EQ(bar.Low, stored.Low);
            EXPECT_EQ(bar.Close, stored.Close);
            EXPECT_EQ(bar.Volume, stored.TickCount);
        }
    }
}

TEST_F(CandleView, PriceRangeFallsBackOnTheCurrentRates) {
    auto view = View(5);
    EXPECT_FALSE(view->GetPriceRangeIn(0, 1e9)) << "no bars";
    view->AddCandle(true, 1.2, 1.21, 1.22, 1.19, At(10, 5), At(10, 5), 1);
    auto range = view->GetPriceRangeIn(0, 1e9);
    ASSERT_TRUE(range);
    EXPECT_EQ(*range, std::make_pair(1.19, 1.22));
    EXPECT_FALSE(view->GetPriceRangeIn(0, 1)) << "nothing in range and no rates yet";

    TDealingRatesModel* rates = DealingRatesContainer().FindByCurrencies("EUR", "USD");
    ASSERT_NE(rates, nullptr);
    rates->SellRate = rates->BuyRate = 1.2;
    view->SetCurrentValue(1.21);
    range = view->GetPriceRangeIn(0, 1);
    ASSERT_TRUE(range);
    EXPECT_NEAR(range->first, 1.199995, 1e-12);
    EXPECT_NEAR(range->second, 1.200005, 1e-12);
    EXPECT_EQ(view->CurrentRateLine().LabelText, "1.2000") << "the instrument's four digits";
    view->ShowCurrentRateLine = false;
    EXPECT_FALSE(view->GetPriceRangeIn(0, 1));

    EXPECT_THROW(view->GetPrevLast(), std::runtime_error);
}

TEST_F(CandleView, BoxChartParametersAreKeptInTheDesktop) {
    auto view = View(5);
    view->SetChartType(TChartGraphType::Renko);
    view->RenkoBoxSize = 0.0015;
    pugi::xml_document doc;
    view->SaveParams(doc.append_child("Chart"));
    pugi::xml_node params = doc.child("Chart").child("TGraphicsView");
    EXPECT_STREQ(params.child("RenkoParam").attribute("BoxSize").value(), "0.0015");

    auto loaded = View(5);
    loaded->SetChartType(TChartGraphType::Renko);
    loaded->LoadParams(params);
    EXPECT_EQ(loaded->RenkoBoxSize, 0.0015);
    EXPECT_FALSE(loaded->RenkoDefaultsPending) << "a stored box is not replaced by the defaults";
    EXPECT_TRUE(loaded->BoxDefaultsPending);
    view->AddCandle(true, 1.2, 1.2, 1.2, 1.2, At(10, 5), At(10, 5), 1);
    EXPECT_EQ(view->CandleCount(), 0) << "box charts keep no bars";
}

TEST_F(CandleView, ADailyViewGrowsItsDayAndOpensTheNextOnlyWithTheTradingDay) {
    auto view = View(24);
    view->AddCandle(true, 1.2, 1.21, 1.22, 1.19, At(9, 0), At(9, 0), 5);
    view->EndOfData();
    view->ProcessNewTick(1, At(8, 0), 1.5);
    EXPECT_EQ(Bar(*view, 0).High, 1.22) << "older than the day's last tick: ignored";
    view->ProcessNewTick(1, At(12, 0), 1.25);
    ASSERT_EQ(view->CandleCount(), 1) << "rates never open a day";
    EXPECT_EQ(Bar(*view, 0).High, 1.25);
    EXPECT_EQ(Bar(*view, 0).Volume, 6);

    LoadSettings(R"(<settings><setting name="TRADING_DAY_STATUS" value="1"/></settings>)");
    SettingsContainer().Waiters().NotifyByName("TRADING_DAY_STATUS");
    EXPECT_EQ(view->CandleCount(), 1);
    LoadSettings(R"(<settings><setting name="TRADING_DAY_STATUS" value="0"/></settings>)");
    SettingsContainer().Waiters().NotifyByName("TRADING_DAY_STATUS");
    ASSERT_EQ(view->CandleCount(), 2);
    const Tcandle& day = Bar(*view, 1);
    EXPECT_EQ(day.Open, 1.25);
    EXPECT_EQ(day.High, 1.25);
    EXPECT_EQ(day.Volume, 0);
    EXPECT_NEAR(day.AxisTime, TGraphicsView::FirstAxisTime + 1.0, 1e-12);
}

// Shut-down frees the storage before a closed chart window's deferred deletion runs.
TEST_F(CandleView, AViewOutlivingItsStorageDoesNotTouchIt) {
    auto own = std::make_unique<TTicCandleStorage>();
    auto view = View(5);
    view->AttachToStorage(own.get());
    own.reset();
    view.reset(); // would detach from the freed storage
    SUCCEED();
}
