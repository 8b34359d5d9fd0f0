// A double click on a pane: what lies under the point decides, in the fixed order of the tests.
#include "chartwin/PaneDoubleClick.h"
#include "PricePaneFixture.h"
#include "chart/GraphicsSet.h"
#include "chart/ObjectGroup.h"
#include "chart/PolyLine.h"
#include "chart/PositionLines.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "market/OpenPositionModel.h"
#include "support/ClearedDrawingGlobals.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// Members are initialised in declaration order, so the globals are cleared first and the body
// exists before its price pane is shown in it.
struct PaneDoubleClick : ::testing::Test {
    TGraphicsSet& Set() { return *pane->FirstGraphicsSet(); }
    TChartObjectContext Context() {
        return {nullptr, nullptr, &body.TimeAxis(), &Set().PriceAxis(), nullptr, nullptr};
    }
    // Converts a time and a price to the pane's pixel point through the two axes.
    TPoint At(double time, double price) {
        return {body.TimeAxis().ValueToPixel(time), Set().PriceAxis().ValueToPixel(price)};
    }
    test::TClearedDrawingGlobals globals;
    TGrFrameSet body{nullptr, 0};
    TGrFrame* pane = test::ShowWithPricePane(body, 1.20, 1.30);
};

// The line runs from (t0, 1.22) to (t1, 1.26), taken at pixels 200 and 500. A double click on the
// second handle returns false, switches on Ray1 and gives the line its own look; a second double
// click there clears Ray1. The first handle switches Ray0 instead.
TEST_F(PaneDoubleClick, TheSecondHandleOfATrendLineSwitchesItsRayAndASecondClickRestoresIt) {
    const double t0 = body.TimeAxis().PixelToValue(200), t1 = body.TimeAxis().PixelToValue(500);
    auto owned = NewChartObject<TPolyLine>(Context(), t0, 1.22);
    owned->Vertices[1] = {t1, 1.26};
    TPolyLine& line = *owned;
    Set().UserObjects().Add(owned.release());

    const TPoint end = At(t1, 1.26);
    EXPECT_FALSE(HandleDoubleClick(*pane, end.x, end.y));
    EXPECT_TRUE(line.Ray1);
    EXPECT_FALSE(line.Ray0);
    EXPECT_TRUE(line.GetOwnLook());
    HandleDoubleClick(*pane, end.x, end.y);
    EXPECT_FALSE(line.Ray1);

    const TPoint start = At(t0, 1.22);
    HandleDoubleClick(*pane, start.x, start.y);
    EXPECT_TRUE(line.Ray0);
    EXPECT_FALSE(line.Ray1);
}

// Clicking at (140, 27), inside the label's rect of 100..180 by 20..34, returns true. The line's
// row and a point 60 px below it both return false.
TEST_F(PaneDoubleClick, APositionLineAndItsLabelOpenNothing) {
    auto trade = std::make_shared<TOpenPositionModel>();
    trade->TradeId = "7";
    auto owned = NewChartObject<TPosition>(Context(), 0.0, 1.24);
    owned->SetModel(trade);
    TPosition& position = *owned;
    position.Label().Rect = {100, 20, 180, 34};
    Set().UserObjects().Add(owned.release());

    // A dialog would hold the test: nothing modal may open.
    EXPECT_TRUE(HandleDoubleClick(*pane, 140, 27)) << "the label takes the click";
    const int row = Set().PriceAxis().ValueToPixel(1.24); // the repaint laid the label out again
    EXPECT_FALSE(HandleDoubleClick(*pane, 600, row)) << "the line: an object";
    EXPECT_FALSE(HandleDoubleClick(*pane, 600, row + 60)) << "empty space";
}

} // namespace
