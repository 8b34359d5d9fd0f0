// The shared chart pens and hit tolerances, and their start-up from the screen size.
#include "chart/ChartObjectClasses.h"
#include "chart/ChartPens.h"
#include "chart/ChartTestCanvas.h"
#include "chart/Geometry.h"
#include "chart/ScreenConstants.h"
#include "settings/DrawingGlobals.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(ChartPens, TolerancesFollowTheScreenClass) {
    struct Case {
        int height, line, box, hit;
    } cases[] = {{600, 3, 4, 3}, {768, 3, 4, 4}, {769, 1, 3, 5}, {864, 1, 3, 5}, {865, 3, 4, 6}};
    for (const Case& c : cases) {
        InitChartDrawingGlobals({1280, c.height, 120});
        EXPECT_EQ(LineHitTolerance, c.line) << c.height;
        EXPECT_EQ(BoxHitTolerance, c.box) << c.height;
        EXPECT_EQ(ScrnConst().HitTolerance, c.hit) << c.height;
    }
    EXPECT_EQ(ScreenPixelsPerInch(), 120);
}

TEST(ChartPens, TakeTheDrawingColoursOfTheirStart) {
    ChartObjectColors[ChartColorSlot::OrderColor] = 0x3366CC;
    ChartObjectColors[ChartColorSlot::GridColor] = 0x00AA00;
    EXPECT_EQ(ChartObjectPens(), nullptr);
    InitChartDrawingGlobals({});
    const TChartObjectPens* pens = ChartObjectPens();
    ASSERT_NE(pens, nullptr);
    EXPECT_EQ(pens->HandlePen, (TPen{clBlack, TPenStyle::Solid, 3, TPenMode::NotXor}));
    EXPECT_EQ(pens->HandleBrush.Style, TBrushStyle::Solid);
    EXPECT_EQ(pens->GridXorPen.Color, 0x00AA00);
    EXPECT_EQ(pens->GridXorPen.Mode, TPenMode::NotXor);
    EXPECT_EQ(pens->ToolPenDepot.Pen()->Color, clBlack);
    EXPECT_EQ(pens->ObjectPenDepot.Pen()->Mode, TPenMode::NotXor);
    EXPECT_FALSE(pens->ObjectBrushDepot.Brush());
    EXPECT_EQ(pens->OrderLinePenDepot.Color, 0x3366CC);
    EXPECT_EQ(pens->OrderLabelFont.Color, 0x3366CC);
    EXPECT_EQ(pens->OrderLabelFont.Size, 8);
    // A later change of the option reaches the pens only at the next start.
    ChartObjectColors[ChartColorSlot::OrderColor] = 0x0000FF;
    EXPECT_EQ(ChartObjectPens()->OrderLinePenDepot.Color, 0x3366CC);
}

TEST(ChartPens, FrameHandleRestoresTheCanvasPenAndBrush) {
    InitChartDrawingGlobals({});
    korvane::test::TImageCanvas image(30, 30);
    TCanvas& canvas = image.Canvas();
    const TPen pen{0x0000FF, TPenStyle::Dash, 2, TPenMode::Copy};
    const TBrush brush{0x00FF00, TBrushStyle::Clear, {}};
    canvas.SetPen(pen);
    canvas.SetBrush(brush);
    FrameHandle(canvas, HandleSquare(15, 15));
    EXPECT_EQ(canvas.Pen(), pen);
    EXPECT_EQ(canvas.Brush(), brush);
    EXPECT_EQ(image.At(15, 15), clBlack) << "filled: not-xor of black over white";
    EXPECT_EQ(image.At(25, 25), clWhite);
}
