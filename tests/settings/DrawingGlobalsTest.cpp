/*
 * Tests that constructing TProgramOptions fills the program-wide drawing tables of colours, pen
 * widths, levels and fonts from option values. ApplyToDrawingGlobals pushes later option changes
 * into these tables and also sets the detailed-log switches. StoreDrawingGlobals copies table
 * edits back into the options. Every test builds a fresh TProgramOptions first, and the assertions
 * are compared against its defaults.
 */
#include "settings/DrawingGlobals.h"
#include "core/DetailedLog.h"
#include "settings/ProgramOptions.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(DrawingGlobals, FilledFromTheOptions) {
    TProgramOptions o(nullptr);
    EXPECT_EQ(ChartObjectColors[6], 0x4080FF);   // OrderColor
    EXPECT_EQ(ChartObjectColors[107], 0xC06000); // ChartLoadingColor
    EXPECT_EQ(ChartObjectColors[111], 0x000000); // apfLForkColor
    EXPECT_EQ(ChartObjectPenWidths[11], 15);     // HrulesSize
    EXPECT_EQ(ChartObjectPenWidths[59], 1);      // scrollpanelVisible
    EXPECT_EQ(ChartObjectPenWidths[37], 3);      // gannLineRun
    EXPECT_EQ(ChartObjectPenWidths[84], 0);      // fibVerticalChecked15
    EXPECT_EQ(ChartObjectPenWidths[81], 1);      // fibVerticalChecked12
    EXPECT_DOUBLE_EQ(ChartObjectLevels[4], 61.8);
    EXPECT_DOUBLE_EQ(ChartObjectLevels[48], 38.2);
    EXPECT_DOUBLE_EQ(ChartObjectLevels[80], 1);
    // Font slots point at the options' own font objects, so the test compares addresses. Slot 3
    // has no font and is null.
    EXPECT_EQ(ChartObjectFonts[0], &o.GetFont("RulesFont"));
    EXPECT_EQ(ChartObjectFonts[40], &o.GetFont("apfFont"));
    EXPECT_EQ(ChartObjectFonts[3], nullptr);
    EXPECT_EQ(o.BackgroundPixel, 0xFF000040u); // 0x400000 is dark blue
    EXPECT_EQ(o.Crosshair.LabelFont, &o.GetFont("crossLabelFont"));
    EXPECT_EQ(o.Crosshair.LabelBorderColor, 0xFF0000);

    o.SetColor("OrderColor", 0x0000FF);
    o.ApplyToDrawingGlobals();
    EXPECT_EQ(ChartObjectColors[6], 0x0000FF);
}

// After the store, pen width 60 set to 0 turns statusLineVisible off, and pen width 4 sets
// TrendLineWidth to 3. Level 97 sets apfPercent15 to 7.5. The size written through font slot 2
// shows up in EntrOrderFont. The edits to colour 61 and pen width 51 leave Symbols_Color at
// 0x0000FF and Symbols_Size at 1.
TEST(DrawingGlobals, StoreCopiesBackAllButTheSymbolSlots) {
    TProgramOptions o(nullptr);
    ChartObjectPenWidths[60] = 0;
    ChartObjectPenWidths[4] = 3;
    ChartObjectColors[61] = 0x123456;
    ChartObjectPenWidths[51] = 2;
    ChartObjectColors[3] = 0x654321; // unused slot
    ChartObjectLevels[97] = 7.5;
    ChartObjectFonts[2]->Size = 11;
    o.StoreDrawingGlobals();
    EXPECT_FALSE(o.GetBool("statusLineVisible"));
    EXPECT_EQ(o.GetInt("TrendLineWidth"), 3);
    EXPECT_EQ(o.GetColor("Symbols_Color"), 0x0000FF);
    EXPECT_EQ(o.GetInt("Symbols_Size"), 1);
    EXPECT_DOUBLE_EQ(o.GetFloat("apfPercent15"), 7.5);
    EXPECT_EQ(o.GetFont("EntrOrderFont").Size, 11);
    // Stored values are current and edited alike.
    o.OptionTree().FindByName("TrendLineWidth")->Property()->Cancel();
    EXPECT_EQ(o.GetInt("TrendLineWidth"), 3);
}

// Detailed logging starts off. Applying with EnableLogging set and EnableSplitDetailedLogs cleared
// turns DetailedLogging on and DailyLogFiles off.
TEST(DrawingGlobals, ApplySetsTheDetailedLogSwitches) {
    TProgramOptions o(nullptr);
    EXPECT_FALSE(DetailedLogging());
    o.SetBool("EnableLogging", true);
    o.SetBool("EnableSplitDetailedLogs", false);
    o.ApplyToDrawingGlobals();
    EXPECT_TRUE(DetailedLogging());
    EXPECT_FALSE(DailyLogFiles());
}

// The options are saved before and after the listed table slots are changed and stored. The two
// files must be byte-identical, so storing these slots writes no option.
TEST(DrawingGlobals, StoreTouchesNoOptionOutsideItsSlots) {
    const std::string dir = test::MakeTempDir();
    TProgramOptions o(nullptr);
    ASSERT_TRUE(o.SaveToFile(dir + "before.xml"));
    for (int unused : {3, 8, 9, 16, 25, 26, 38, 61, 112, 113, 114, 115})
        ChartObjectColors[unused] = 0x102030;
    for (int unused : {3, 18, 19, 33, 51, 236, 238})
        ChartObjectPenWidths[unused] = 2;
    o.StoreDrawingGlobals();
    ASSERT_TRUE(o.SaveToFile(dir + "after.xml"));
    EXPECT_EQ(test::ReadFile(dir + "before.xml"), test::ReadFile(dir + "after.xml"));
}
