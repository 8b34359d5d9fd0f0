// A pane's chart settings: the window's own while in a body, the program-wide ones without,
// and the print rules for colours.
#include "chartwin/PaneChartProperties.h"
#include "support/ClearedDrawingGlobals.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

class PaneSettings : public ::testing::Test {
protected:
    // The program-wide tables are set first, then the holder reads the globals, then its entries
    // are overwritten so each index differs between the two sources. For example, colour 0 is
    // 0x0000FF in the holder and 0x00FF00 program-wide, and integer 1 is 5 against 3.
    PaneSettings() {
        ChartObjectColors[17] = 0x102030; // BackColor
        ChartObjectColors[20] = 0x112233; // RulesBackGround
        ChartObjectColors[0] = 0x00FF00;
        ChartObjectPenWidths[1] = 3;
        holder.CaptureGlobals();
        holder.Colors[0] = 0x0000FF;
        holder.Colors[17] = 0x405060;
        holder.Integers[1] = 5;
        holder.Fonts[4].Name = "Window Font";
        properties.SetHolder(&holder);
    }
    // Members are destroyed in reverse order, so the cleared globals are torn down after the
    // properties and the holder that use them.
    test::TClearedDrawingGlobals globals; // first: the tables are cleared before the holder reads them
    TChartsPropertyHolder holder;
    TPaneChartProperties properties;
};

} // namespace

// With a holder, reads and writes go to the holder. Index 500 lies outside the colour table and
// falls back to clBlack. Without a holder, reads come from the program-wide tables and writes are
// dropped.
TEST_F(PaneSettings, WindowValuesInABodyProgramWideValuesWithout) {
    EXPECT_EQ(properties.GetChartColor(0), 0x0000FFu);
    EXPECT_EQ(properties.GetChartInt(1), 5);
    EXPECT_EQ(properties.GetChartFont(4).Name, "Window Font");
    properties.SetChartInt(1, 7);
    EXPECT_EQ(holder.Integers[1], 7);
    EXPECT_EQ(properties.GetChartColor(500), clBlack) << "outside the table";

    properties.SetHolder(nullptr);
    EXPECT_EQ(properties.GetChartColor(0), 0x00FF00u);
    EXPECT_EQ(properties.GetChartInt(1), 3);
    properties.SetChartInt(1, 9);
    EXPECT_EQ(ChartObjectPenWidths[1], 3) << "a pane without a body changes nothing";
    EXPECT_EQ(properties.GetChartFont(4).Name, "") << "no program-wide font yet";
}

// Index 27 of the program-wide pen-width table acts as the white-background print flag. It only
// matters while printing, and then it turns only colours 17 and 20 white.
TEST_F(PaneSettings, PrintingFollowsTheProgramWidePrintOptions) {
    ChartObjectPenWidths[27] = 1; // whiteBackGround
    EXPECT_EQ(properties.GetChartColor(17), 0x405060u) << "on screen nothing changes";
    EXPECT_EQ(properties.PrintMode(), 0);

    properties.SetPrinting(true);
    EXPECT_EQ(properties.PrintMode(), 0) << "printing, but not in black and white";
    EXPECT_EQ(properties.GetChartColor(17), clWhite);
    EXPECT_EQ(properties.GetChartColor(20), clWhite);
    EXPECT_EQ(properties.GetChartColor(0), 0x0000FFu) << "only the backgrounds turn white";

    // The holder's 0 at index 30 is deliberately ignored; print mode 1 comes from the program-wide
    // table. The lists check which colour indices go white and which go black in that mode.
    holder.Integers[30] = 0;
    ChartObjectPenWidths[30] = 1; // BlackOrWhitePrint, read program-wide
    EXPECT_EQ(properties.PrintMode(), 1);
    for (int index : {5, 17, 24, 94})
        EXPECT_EQ(properties.ColorSetting(index), clWhite) << index;
    for (int index : {0, 4, 18, 23, 114})
        EXPECT_EQ(properties.ColorSetting(index), clBlack) << index;

    // Leaving print mode brings back the holder's own colour 0.
    properties.SetPrinting(false);
    EXPECT_EQ(properties.GetChartColor(0), 0x0000FFu);
}
