/*
 * Checks the containers behind script results and charts. TSignalData rows take their low and high
 * only over as many entries as their holder reports outputs. The file also covers Heikin-Ashi
 * values of a bar and its Prev, the lows, highs and draw widths of candles, box columns and renko
 * bricks, and splitting a candle into equal open-to-close steps. Holder is a minimal
 * ISignalDataHolder whose output count the test sets.
 */
#include "script/DataContainers.h"
#include "script/ScriptTestSupport.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

struct Holder : ISignalDataHolder {
    int count;
    explicit Holder(int n) : count(n) {}
    int GetOutputCount() const override { return count; }
};

} // namespace

TEST(SignalData, LowAndHighOverTheHoldersOutputs) {
    // A new row of three entries starts with all of them undefined.
    TSignalData row(3);
    EXPECT_TRUE(row.IsUndefined());
    EXPECT_TRUE(row.GetLowValue().Undefined);
    row.Values = {2, 0, 5};
    row.UndefinedFlags = {false, true, false};
    // With two of the three entries defined the row no longer counts as undefined.
    EXPECT_FALSE(row.IsUndefined());

    // Without a holder only the first entry counts, and the value getters see nothing.
    EXPECT_EQ(row.GetLow(), 2);
    EXPECT_EQ(row.GetHigh(), 2);
    EXPECT_TRUE(row.GetHighValue().Undefined);

    Holder three(3);
    row.SetHolder(&three);
    EXPECT_EQ(row.GetLow(), 0); // the undefined entry counts with its stored number
    EXPECT_EQ(row.GetHigh(), 5);
    // The value getters skip undefined entries: GetLowValue gives 2, not the 0 that GetLow found.
    EXPECT_EQ(row.GetLowValue(), DefinedValue(2));
    EXPECT_EQ(row.GetHighValue(), DefinedValue(5));

    Holder two(2);
    // With two outputs only entries 0 and 1 count; entry 1 is undefined, so the highest defined
    // value is 2 and the 5 at index 2 is ignored.
    row.SetHolder(&two);
    EXPECT_EQ(row.GetHighValue(), DefinedValue(2));
    // A row with no entries counts as undefined.
    EXPECT_TRUE(TSignalData(0).IsUndefined());
}

TEST(Candle, HeikinAshiOfFirstAndFollowingBar) {
    Tcandle first;
    first.Open = 1.0;
    first.Close = 1.2;
    first.Low = 0.9;
    first.High = 1.3;
    first.CalcHeikinAshi();
    // HAClose averages the four prices: (1.0 + 1.3 + 0.9 + 1.2) / 4 = 1.1.
    EXPECT_DOUBLE_EQ(first.HAClose(), 1.1);
    EXPECT_DOUBLE_EQ(first.HAOpen, 1.1);
    EXPECT_DOUBLE_EQ(first.HAHigh(), 1.3);
    EXPECT_DOUBLE_EQ(first.HALow(), 0.9);
    EXPECT_DOUBLE_EQ(first.NextHAOpen(), 1.1);

    Tcandle second;
    second.Prev = &first;
    second.Open = 1.2;
    second.Close = 1.0;
    second.Low = 1.0;
    second.High = 1.2;
    second.CalcHeikinAshi();
    EXPECT_DOUBLE_EQ(second.HAOpen, 1.1); // taken over from the previous bar
    // (1.2 + 1.2 + 1.0 + 1.0) / 4 = 1.1; high and low stay the bar's own 1.2 and 1.0 because both
    // HA values lie between them.
    EXPECT_DOUBLE_EQ(second.HAClose(), 1.1);
    EXPECT_DOUBLE_EQ(second.HAHigh(), 1.2);
    EXPECT_DOUBLE_EQ(second.HALow(), 1.0);
}

TEST(DataItems, LowsHighsAndWidths) {
    Tcandle c(EncodeDateTime(2026, 12, 13));
    c.Open = 3;
    c.Close = 1;
    c.Low = 2; // a bar whose low field is not its lowest price
    c.High = 2.5;
    // Low and high are taken over open, close, low and high together, giving 1 and 3 here.
    EXPECT_EQ(c.GetLow(), 1);
    EXPECT_EQ(c.GetHigh(), 3);
    EXPECT_EQ(c.GetLowValue(), DefinedValue(1));
    EXPECT_EQ(c.DateParts().DayOfWeek, 7);
    // With no Duration set the width is two thirds of a minute in days (2/3/1440); with Duration
    // 0.3 it becomes 0.2, again two thirds.
    EXPECT_DOUBLE_EQ(c.GetDrawWidth(), 2.0 / 3.0 / 1440.0);
    c.Duration = 0.3;
    EXPECT_DOUBLE_EQ(c.GetDrawWidth(), 0.2);

    TBoxX0Column column;
    column.FirstPrice = 1.0;
    column.LastPrice = 1.5;
    column.BoxSize = 0.25;
    // The column reaches one box beyond its prices: 1.0 - 0.25 = 0.75 and 1.5 + 0.25 = 1.75.
    EXPECT_EQ(column.GetLow(), 0.75);
    EXPECT_EQ(column.GetHigh(), 1.75);
    // A new column starts out stale.
    EXPECT_TRUE(column.Stale);
    column.AddDetail(1.0, 5.0);
    column.AddDetail(1.25, 6.0);
    EXPECT_EQ(column.DetailCount(), 2);
    EXPECT_EQ(column.GetDetail(1).Price, 1.25);
    column.ClearDetails();
    EXPECT_EQ(column.DetailCount(), 0);

    TRenko brick;
    brick.Low = 1.5;
    brick.High = 1.75;
    EXPECT_EQ(brick.GetHigh(), 1.75);
    EXPECT_EQ(brick.HighText(), "1.75");
}

TEST(DataItems, SplitCandleIntoSteps) {
    Tcandle c;
    c.Open = 1;
    c.Close = 2;
    // Each of the 4 steps moves a quarter of the open-to-close range, 0.25: step k opens at 1 +
    // 0.25(k+1) and closes 0.25 higher, so the last ends at 2.25, past the close.
    const auto steps = SplitCandleIntoSteps(c, 4);
    ASSERT_EQ(steps->Count(), 4);
    const double expected[4][2] = {{1.25, 1.5}, {1.5, 1.75}, {1.75, 2.0}, {2.0, 2.25}};
    for (int k = 0; k < 4; ++k) {
        const auto* step = dynamic_cast<const TCloseOpenData*>(steps->GetItem(k));
        ASSERT_NE(step, nullptr);
        EXPECT_DOUBLE_EQ(step->Open, expected[k][0]);
        EXPECT_DOUBLE_EQ(step->Close, expected[k][1]);
    }
    // Zero or negative step counts give an empty list rather than failing.
    EXPECT_EQ(SplitCandleIntoSteps(c, 0)->Count(), 0);
    EXPECT_EQ(SplitCandleIntoSteps(c, -2)->Count(), 0);
}
