// The looks of the drawing tools that follow the defaults come from their option keys.
#include "chart/ClassLooks.h"
#include "settings/DrawingGlobals.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// The drawing tables as a test found them, put back when it ends.
class ClassLooks : public ::testing::Test {
protected:
    ~ClassLooks() override {
        ChartObjectColors = colors_;
        ChartObjectPenWidths = ints_;
        ChartObjectFonts = fonts_;
    }

private:
    decltype(ChartObjectColors) colors_ = ChartObjectColors;
    decltype(ChartObjectPenWidths) ints_ = ChartObjectPenWidths;
    decltype(ChartObjectFonts) fonts_ = ChartObjectFonts;
};

} // namespace

TEST_F(ClassLooks, EachToolReadsTheKeysOfItsClass) {
    // By the keys' places in the tables: "TrendLineColor" 10, "RLColor" 45, "Comments_TxtBkClr" 60,
    // "Symbols_Color" 61; "TrendLineWidth" 4, "TrendLinePS" 34, "TrendLineExtendBegin" 133,
    // "TrendLineExtendEnd" 134, "alertTrendLine" 235, "RLWidth" 28, "RLPS" 40, "RLPriceField" 9,
    // "Comments_isTransparent" 49, "Comments_Aligment" 50, "Symbols_Size" 51; "Comments_Font" 27.
    ChartObjectColors[10] = 0x00FFFF;
    ChartObjectColors[45] = 0x123456;
    ChartObjectColors[60] = 0xABCDEF;
    ChartObjectColors[61] = 0x0000FF;
    ChartObjectPenWidths[4] = 2;
    ChartObjectPenWidths[34] = 9; // out of range: the last style
    ChartObjectPenWidths[133] = 1;
    ChartObjectPenWidths[134] = 0;
    ChartObjectPenWidths[235] = 2;
    ChartObjectPenWidths[28] = 3;
    ChartObjectPenWidths[40] = 2;
    ChartObjectPenWidths[9] = 4;
    ChartObjectPenWidths[49] = 1;
    ChartObjectPenWidths[50] = 2;
    ChartObjectPenWidths[51] = 3;
    TFontDesc font;
    font.Name = "Comment face";
    font.Size = 11;
    ChartObjectFonts[27] = &font;

    const TTrendLineLook trend = TrendLineLook();
    EXPECT_EQ(trend.Color, 0x00FFFFu);
    EXPECT_EQ(trend.Width, 2);
    EXPECT_EQ(trend.Style, TPenStyle::InsideFrame);
    EXPECT_TRUE(trend.RayBegin);
    EXPECT_FALSE(trend.RayEnd);
    EXPECT_EQ(trend.AlertMode, 2);

    const TRegressionLook regression = RegressionLook();
    EXPECT_EQ(regression.Color, 0x123456u);
    EXPECT_EQ(regression.Width, 3);
    EXPECT_EQ(regression.Style, TPenStyle::Dot);
    EXPECT_EQ(regression.PriceField, 4);

    const TCommentLook comment = CommentLook();
    EXPECT_EQ(comment.Background, 0xABCDEFu);
    EXPECT_EQ(comment.Font, font);
    EXPECT_TRUE(comment.Transparent);
    EXPECT_EQ(comment.Alignment, 2);

    const TSymbolLook symbol = SymbolLook();
    EXPECT_EQ(symbol.Color, 0x0000FFu);
    EXPECT_EQ(symbol.SizeClass, 3);
}
