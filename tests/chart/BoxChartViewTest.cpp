// Point & figure, Renko and Kagi charts built from the store's one-minute candles, and rebuilt
// when a live rate changes them.
#include "chart/BoxChartView.h"
#include "chart/BoxItems.h"
#include "chart/ChartObjectClasses.h"
#include "chart/ChartPens.h"
#include "chart/ChartTestCanvas.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/VGridDescr.h"
#include "core/ChartUpdateFlags.h"
#include "market/HistoryFixture.h"
#include "script/DataContainers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace korvane;
using namespace korvane::test;

namespace {

// Casts the view's item at index to the item type the chart kind builds; dynamic_cast on a
// reference throws if the item is of another kind.
template <class Item> const Item& ItemOf(const TGraphicsView& view, int index) {
    return dynamic_cast<const Item&>(*view.GetCandle(index));
}

struct BoxCharts : HistoryTest {
    // A one-minute holder whose candles close at the given prices, one a minute from 10:00,
    // and a view of that chart type on it.
    // Without closes, a second view on the holder already there.
    std::unique_ptr<TBoxChartView> Chart(TChartGraphType type, const std::vector<double>& closes) {
        // Only the first close makes a candle directly, 10:00 to 10:01 with all four prices equal.
        // The holder is marked DataReady so the view can build from it.
        if (!closes.empty()) {
            const std::string first = std::to_string(closes.front());
            OpenCandles(OpenCandle(1, 1, At(10, 0), At(10, 1), first, first, first, first));
            ReadyHolder(1, 1, TQuoteSide::Bid).SetState(chartflag::DataReady);
        }
        TDataHolder& holder = *storage.FindHolder(1, 1, TQuoteSide::Bid);
        auto view = std::make_unique<TBoxChartView>(context, storage);
        view->SetName("S");
        view->InstrumentId = 1;
        view->SetInterVal(1);
        view->SetChartType(type);
        view->BoxSize = 0.0010;
        view->ReversalAmount = 3;
        view->PriceField = 0;
        // Clearing the pending-defaults flags keeps the box sizes set here from being replaced by
        // defaults.
        view->BoxDefaultsPending = view->RenkoDefaultsPending = view->KagiDefaultsPending = false;
        view->RenkoBoxSize = 0.0010;
        view->KagiReversal = 0.0020;
        // Each later close arrives as a tick 30 seconds into minute i, which opens that minute's
        // candle, so four closes give four candles. The ticks come after AttachToStorage, so the
        // view extends itself as each one arrives.
        view->AttachToStorage(&storage);
        for (size_t i = 1; i < closes.size(); ++i) // each rate opens the next minute's candle
            storage.ProcessNewTick(1, TQuoteSide::Bid, At(10, int(i), 30), closes[i]);
        if (!closes.empty()) {
            EXPECT_EQ(holder.Count(), int(closes.size()));
        }
        return view;
    }
    TLayerSet layers;
    TChartObjectContext context{nullptr, nullptr, nullptr, nullptr, &layers.Items(0), &layers};
};

} // namespace

TEST_F(BoxCharts, PointAndFigureReversesIntoAFallingColumn) {
    // The box is 0.0010 and the reversal 3 boxes. The rise to 1.2044 fills boxes up to 1.2040, and
    // 1.2001 lies 0.0039 below that, past the 0.0030 reversal. A falling column therefore starts
    // one box down at 1.2030 and fills 1.2030, 1.2020 and 1.2010.
    auto view = Chart(TChartGraphType::PointAndFigure, {1.2005, 1.2031, 1.2044, 1.2001});
    ASSERT_EQ(view->CandleCount(), 2);
    const auto& first = ItemOf<TBoxX0Column>(*view, 0);
    EXPECT_TRUE(first.Stale) << "the first column is not drawn";
    EXPECT_NEAR(first.FirstPrice, 1.2000, 1e-9);
    EXPECT_NEAR(first.LastPrice, 1.2040, 1e-9);
    const auto& falling = ItemOf<TBoxX0Column>(*view, 1);
    EXPECT_FALSE(falling.Stale);
    EXPECT_FALSE(falling.Rising);
    EXPECT_NEAR(falling.FirstPrice, 1.2030, 1e-9);
    EXPECT_NEAR(falling.LastPrice, 1.2010, 1e-9);
    EXPECT_EQ(falling.BoxCount, 3);
    EXPECT_EQ(view->SeriesGroup().Count(), 2) << "one drawing object per column";
}

TEST_F(BoxCharts, RenkoBricksNeedAFullBoxBeyondTheFarEnd) {
    // The rise from 1.2000 lays bricks 1.2000–1.2010 and 1.2010–1.2020, and neither 1.2025 nor
    // 1.2012 completes another. A falling brick needs the price a full box below the last brick's
    // low of 1.2010; 1.1995 is below 1.2000, so one brick from 1.2010 down to 1.2000 follows.
    auto view = Chart(TChartGraphType::Renko, {1.2000, 1.2025, 1.2012, 1.1995});
    ASSERT_EQ(view->CandleCount(), 3);
    const struct {
        bool falling;
        double low, high;
    } bricks[] = {{false, 1.2000, 1.2010}, {false, 1.2010, 1.2020}, {true, 1.2000, 1.2010}};
    for (int i = 0; i < 3; ++i) {
        const auto& brick = ItemOf<TRenko>(*view, i);
        EXPECT_EQ(brick.Falling, bricks[i].falling) << i;
        EXPECT_NEAR(brick.Low, bricks[i].low, 1e-9) << i;
        EXPECT_NEAR(brick.High, bricks[i].high, 1e-9) << i;
        EXPECT_EQ(brick.Index, i);
    }
    EXPECT_EQ(view->SeriesGroup().Count(), 3) << "one drawing object per brick";
    // A larger box makes fewer bricks: the surplus goes, with its drawing objects.
    view->RenkoBoxSize = 0.0020;
    view->BuildRenko();
    EXPECT_EQ(view->CandleCount(), 1);
    EXPECT_EQ(view->SeriesGroup().Count(), 1);
    EXPECT_EQ(view->GetCandle(0)->Next, nullptr);
}

TEST_F(BoxCharts, KagiThinSegmentTurnsThickPastTheSwitchPrice) {
    // With a 0.0020 reversal, the fall from 1.2010 to 1.2000 is the first segment. The rise to
    // 1.2025 is 0.0025, enough to reverse, and it passes the previous high 1.2010, which becomes
    // its switch price.
    auto view = Chart(TChartGraphType::Kagi, {1.2010, 1.2000, 1.2025});
    ASSERT_EQ(view->CandleCount(), 2);
    const auto& down = ItemOf<TKagi>(*view, 0);
    EXPECT_FALSE(down.Rising);
    EXPECT_EQ(down.Thickness, 2);
    const auto& up = ItemOf<TKagi>(*view, 1);
    EXPECT_TRUE(up.Rising);
    EXPECT_NEAR(up.Low, 1.2000, 1e-9);
    EXPECT_NEAR(up.High, 1.2025, 1e-9);
    EXPECT_EQ(up.Thickness, 1);
    EXPECT_NEAR(up.SwitchPrice, 1.2010, 1e-9);
}

TEST_F(BoxCharts, KagiReversesBothWaysAndStaysThick) {
    // The rise to 1.2030 is followed by a fall to 1.2005 (0.0025), which reverses down, and then a
    // rise to 1.2040 (0.0035), which reverses up again.
    auto view = Chart(TChartGraphType::Kagi, {1.2000, 1.2010, 1.2030, 1.2005, 1.2040});
    ASSERT_EQ(view->CandleCount(), 3);
    EXPECT_NEAR(ItemOf<TKagi>(*view, 0).High, 1.2030, 1e-9);
    EXPECT_EQ(ItemOf<TKagi>(*view, 0).Vertices.size(), 4u) << "candle 1 taken again, then 1.2030";
    EXPECT_FALSE(ItemOf<TKagi>(*view, 1).Rising);
    EXPECT_NEAR(ItemOf<TKagi>(*view, 1).Low, 1.2005, 1e-9);
    EXPECT_TRUE(ItemOf<TKagi>(*view, 2).Rising);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ItemOf<TKagi>(*view, i).Thickness, 0) << i;
}

namespace {

// The chart as numbers: per item its kind's key fields.
std::vector<std::string> Shape(const TGraphicsView& view) {
    // Writes each item as text made of its kind's letter and key fields, so two views compare item
    // by item in one ASSERT_EQ and a mismatch prints readably. An item of any other kind gives an
    // empty string.
    std::vector<std::string> shape;
    for (int i = 0; i < view.CandleCount(); ++i) {
        const TData* item = view.GetCandle(i);
        char text[160] = "";
        if (const auto* c = dynamic_cast<const TBoxX0Column*>(item))
            std::snprintf(text, sizeof text, "X%d %d %.5f %.5f %d %zu %.6f", c->Stale, c->Rising,
                          c->FirstPrice, c->LastPrice, c->BoxCount, c->Boxes.size(), c->AxisTime);
        else if (const auto* r = dynamic_cast<const TRenko*>(item))
            std::snprintf(text, sizeof text, "R%d %.5f %.5f %.6f", r->Falling, r->Low, r->High, r->AxisTime);
        else if (const auto* k = dynamic_cast<const TKagi*>(item)) {
            std::snprintf(text, sizeof text, "K%d %d %.5f %.5f %.5f %zu", k->Rising, k->Thickness, k->Low,
                          k->High, k->SwitchPrice, k->Vertices.size());
        }
        shape.push_back(text);
    }
    return shape;
}

} // namespace

TEST_F(BoxCharts, ExtendingOnEachRateEqualsAFullRebuild) {
    for (TChartGraphType type :
         {TChartGraphType::PointAndFigure, TChartGraphType::Renko, TChartGraphType::Kagi}) {
        SCOPED_TRACE(int(type));
        // The live view grows with each tick, while rebuilt sits on the same holder and is rebuilt
        // in full after every tick, so any difference in the incremental extension shows at the
        // first rate that causes it.
        auto live = Chart(type, {1.2000, 1.2004});
        auto rebuilt = Chart(type, {});
        int rates = 0;
        for (int minute = 2; minute < 40; ++minute)
            for (int second : {5, 25, 45}) { // three rates a minute: the last candle changes in place
                // second / 20 is integer division, giving 0, 1 and 2 for seconds 5, 25 and 45.
                // Within a minute the rate thus steps up by 0.0007 on top of a sine of amplitude
                // 0.004.
                const double rate =
                    1.2 + 0.004 * std::sin(minute * 0.45 + second * 0.01) + 0.0007 * (second / 20);
                storage.ProcessNewTick(1, TQuoteSide::Bid, At(10, minute, second), rate);
                if (type == TChartGraphType::PointAndFigure)
                    rebuilt->BuildPointAndFigure(0);
                else if (type == TChartGraphType::Renko)
                    rebuilt->BuildRenko();
                else
                    rebuilt->BuildKagi();
                ASSERT_EQ(Shape(*live), Shape(*rebuilt)) << "after rate " << ++rates;
            }
        EXPECT_GT(live->CandleCount(), 3);
        // Clearing the storage gives the next chart kind a fresh holder.
        storage.Clear();
    }
}

// A box chart's items are no candles: its rate and time are those of the candles it is built
// from, as a candle chart of the same candles has them.
TEST_F(BoxCharts, BoxChartsReadTheRateAndTimeOfACandleChartOfTheSameCandles) {
    // The point-and-figure view here only creates the four candles; the candle chart on the same
    // holder ends at the last close, 1.2017.
    auto filled = Chart(TChartGraphType::PointAndFigure, {1.2005, 1.2031, 1.2044, 1.2017}); // the candles
    auto candles = Chart(TChartGraphType::FilledCandles, {});
    ASSERT_EQ(candles->CandleCount(), 4);
    EXPECT_EQ(candles->CurrentValue(), 1.2017);
    for (TChartGraphType type :
         {TChartGraphType::PointAndFigure, TChartGraphType::Renko, TChartGraphType::Kagi}) {
        SCOPED_TRACE(int(type));
        auto view = Chart(type, {});
        ASSERT_GT(view->CandleCount(), 0);
        EXPECT_EQ(view->CurrentValue(), candles->CurrentValue());
        ASSERT_TRUE(view->LastBar());
        EXPECT_EQ(view->LastBar()->Time, candles->LastBar()->Time);
    }
}

// A new login clears the storage, freeing its holders, while box charts stay open: they drop the
// old holder and the next build binds the new one.
TEST_F(BoxCharts, ChartsOutliveTheHoldersOfAClearedStorage) {
    // After Clear frees the holder the view was built on, a new holder with other closes is made.
    // Rebuilding view must bind that holder and give the same items as a view made fresh on it.
    for (TChartGraphType type :
         {TChartGraphType::PointAndFigure, TChartGraphType::Renko, TChartGraphType::Kagi}) {
        SCOPED_TRACE(int(type));
        auto view = Chart(type, {1.2000, 1.2031, 1.2044, 1.2001});
        storage.Clear();
        auto fresh = Chart(type, {1.2000, 1.2052, 1.2010});
        if (type == TChartGraphType::PointAndFigure)
            view->BuildPointAndFigure(0);
        else if (type == TChartGraphType::Renko)
            view->BuildRenko();
        else
            view->BuildKagi();
        EXPECT_EQ(Shape(*view), Shape(*fresh));
        storage.Clear();
    }
}

TEST(BoxItems, AKagiSegmentIsThickAboveItsSwitchPriceAndThinBelow) {
    InitChartDrawingGlobals({}); // box hit tolerance 4
    TGridDescriptor time;
    time.SetOrigin(14336.0 - 40); // one unit a pixel: the segment at pixel column 40
    TVGridDescr price;
    price.SetLength(200);
    price.SetOrigin(0); // price p at pixel row 210 - p
    TChartObjectContext context{nullptr, nullptr, &time, &price, nullptr, nullptr};
    // before stands at column 20. segment rises from 50 (row 160) to 150 (row 60), with its switch
    // price 100 at row 110.
    TKagi before, segment;
    before.AxisTime = 14336.0 - 20;
    segment.AxisTime = 14336.0;
    segment.Prev = &before;
    segment.Rising = true;
    segment.High = 150;
    segment.Low = 50;
    segment.Thickness = 1;
    segment.SwitchPrice = 100;
    TGrKagi item(context);
    item.SetData(&segment);
    korvane::test::TImageCanvas image(80, 220);
    item.Paint(image.Canvas(), {});
    // Counts the non-white pixels on row y over columns 30 to 49, which is the line's width at
    // that row.
    const auto painted = [&](int y) {
        int n = 0;
        for (int x = 30; x < 50; ++x)
            n += image.At(x, y) != clWhite;
        return n;
    };
    EXPECT_EQ(painted(80), 2) << "thick above the switch price";
    EXPECT_EQ(painted(140), 1) << "thin below it";
    EXPECT_NE(image.At(25, 160), clWhite) << "the turn from the segment before, at its low";
    // Column 41 is one pixel off the line and within the tolerance; column 50 is 10 off and
    // outside it.
    EXPECT_EQ(item.HitTest({41, 100}), &item);
    EXPECT_EQ(item.HitTest({50, 100}), nullptr);
}

// After the switch from Renko to Kagi no Renko item may remain: every item is a TKagi, and the
// drawing objects match the item count.
TEST_F(BoxCharts, AChartThatChangesItsTypeStartsOverWithItsOwnItems) {
    auto view = Chart(TChartGraphType::Renko, {1.2000, 1.2025, 1.2012, 1.1995});
    ASSERT_EQ(view->CandleCount(), 3);
    view->SetChartType(TChartGraphType::Kagi);
    view->BuildKagi();
    ASSERT_GT(view->CandleCount(), 0);
    for (int i = 0; i < view->CandleCount(); ++i)
        EXPECT_NE(dynamic_cast<const TKagi*>(view->GetCandle(i)), nullptr) << i;
    EXPECT_EQ(view->SeriesGroup().Count(), view->CandleCount());
}
