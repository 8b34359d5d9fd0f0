// Renko bricks and Kagi lines as the price pane paints and hit-tests them.
#include "chart/BoxItems.h"
#include "chart/ChartObjectClasses.h"
#include "chart/ChartPens.h"
#include "chart/ChartTestCanvas.h"
#include "chart/GridDescriptor.h"
#include "chart/ObjectGroup.h"
#include "chart/ScreenConstants.h"
#include "chart/StandInObjects.h"
#include "chart/VGridDescr.h"
#include "script/DataContainers.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// A minute as a fraction of a day, 1/1440.
constexpr double BrickMinute = 1.0 / 1440.0;

// A time axis of 60 pixels a minute with 14336.0 at pixel 300, and a price axis with price p
// at row 210 - p.
struct BoxItemAxes : ::testing::Test {
    // A unit per pixel of BrickMinute / 60 gives 60 pixels a minute, and an origin 300 pixels'
    // worth of time before 14336.0 puts that time at pixel 300.
    void SetUp() override {
        InitChartDrawingGlobals({});
        time.SetUnitsPerPixel(BrickMinute / 60);
        time.SetOrigin(14336.0 - 300 * BrickMinute / 60);
        price.SetLength(200);
        price.SetOrigin(0);
    }
    // The print slot is reset after each test, because the Renko test sets it and the globals
    // outlive the fixture.
    void TearDown() override { ChartObjectPenWidths[ChartIntSlot::BlackOrWhitePrint] = 0; }
    TGridDescriptor time;
    TVGridDescr price;
    TChartObjectContext context{nullptr, nullptr, &time, &price, nullptr, nullptr};
};

using BoxRenko = BoxItemAxes;
using BoxKagi = BoxItemAxes;

TEST_F(BoxRenko, AnItemWithoutWidthIsOneMinuteWideAndBothBricksAreOutlinedInTheDownColour) {
    Tgroup group(context);
    group.RenkoUpColor = 0x00C000;
    group.RenkoDownColor = 0x0000C0;
    TRenko up, down;
    // The up brick at 14336.0 is centred on pixel 300, spanning columns 270 to 330 and rows 110
    // (price 100) to 160 (price 50). The down brick, two minutes later, is centred on 420 and
    // spans columns 390 to 450.
    up.AxisTime = 14336.0;
    up.Low = 50;
    up.High = 100;
    down.AxisTime = 14336.0 + 2 * BrickMinute;
    down.Low = 50;
    down.High = 100;
    down.Falling = true;
    TGrRenko upItem(context), downItem(context);
    upItem.SetData(&up);
    downItem.SetData(&down);
    upItem.SetPaintGroup(&group);
    downItem.SetPaintGroup(&group);

    const TRect box = upItem.BrickRect();
    EXPECT_EQ(box.Right - box.Left, 60) << "one minute at 60 pixels a minute";
    EXPECT_EQ(box.Left, 270);
    EXPECT_EQ(box.Top, 110);
    EXPECT_EQ(box.Bottom, 160);

    test::TImageCanvas image(500, 220);
    upItem.Paint(image.Canvas(), {});
    downItem.Paint(image.Canvas(), {});
    // Both bricks' outlines use RenkoDownColor; only the up brick's fill uses RenkoUpColor.
    EXPECT_EQ(image.At(300, 130), 0x00C000) << "up fill";
    EXPECT_EQ(image.At(270, 130), 0x0000C0) << "up outline";
    EXPECT_EQ(image.At(300, 110), 0x0000C0);
    EXPECT_EQ(image.At(420, 130), 0x0000C0) << "down fill";
    EXPECT_EQ(image.At(390, 130), 0x0000C0) << "down outline";

    // A point inside the brick hits it, one beside it does not.
    EXPECT_EQ(upItem.HitTest({300, 130}), &upItem);
    // Column 269 and row 161 are one pixel outside the brick. The rectangle from column 320
    // overlaps it, while the one from 340 starts past its right edge at 330.
    EXPECT_EQ(upItem.HitTest({269, 130}), nullptr);
    EXPECT_EQ(upItem.HitTest({300, 161}), nullptr);
    EXPECT_EQ(upItem.HitTestRect({320, 150, 340, 170}, false), &upItem);
    EXPECT_EQ(upItem.HitTestRect({340, 150, 360, 170}, false), nullptr);

    // Printed in black and white, both colours are black.
    test::TPrintingPane printing(1);
    // With the printing pane as corrector and the print slot switched on, even the up brick's fill
    // comes out black. The corrector is detached again afterwards.
    group.SetCorrector(&printing);
    ChartObjectPenWidths[ChartIntSlot::BlackOrWhitePrint] = 1;
    test::TImageCanvas printed(500, 220);
    upItem.Paint(printed.Canvas(), {});
    EXPECT_EQ(printed.At(300, 130), clBlack);
    EXPECT_EQ(printed.At(270, 130), clBlack);
    group.SetCorrector(nullptr);
}

TEST_F(BoxKagi, LinesAreBlackAndTheFirstHasNoJoin) {
    Tgroup group(context);
    // Every group colour is green, yet the lines below must paint black.
    group.RenkoUpColor = group.RenkoDownColor = 0x00C000;
    group.CandlGraphics = 0x00C000;
    TKagi first, second;
    // first stands at column 240 and spans rows 160 to 60. second falls from 150, row 60, at
    // column 300.
    first.AxisTime = 14336.0 - BrickMinute; // pixel 240
    first.Rising = true;
    first.Low = 50;
    first.High = 150;
    first.Thickness = 0;
    second.AxisTime = 14336.0; // pixel 300
    second.Prev = &first;
    second.Rising = false;
    second.Low = 80;
    second.High = 150;
    second.Thickness = 2;
    TGrKagi firstItem(context), secondItem(context);
    firstItem.SetData(&first);
    secondItem.SetData(&second);
    firstItem.SetPaintGroup(&group);
    secondItem.SetPaintGroup(&group);

    test::TImageCanvas image(500, 220);
    firstItem.Paint(image.Canvas(), {});
    EXPECT_EQ(image.At(240, 100), clBlack);
    // The first line has no Prev, so nothing is drawn left of it on its high row.
    for (int x = 200; x < 236; ++x) // nothing left of the first line: no join
        ASSERT_EQ(image.At(x, 60), clWhite) << x;
    secondItem.Paint(image.Canvas(), {});
    // The falling second line joins the first along row 60, its high, between columns 240 and 300.
    EXPECT_EQ(image.At(270, 60), clBlack) << "a falling line joins the one before on its high row";

    // The first line is hit only on its vertical line; the second on its join too.
    EXPECT_EQ(firstItem.HitTest({240, 100}), &firstItem);
    EXPECT_EQ(firstItem.HitTest({220, 60}), nullptr);
    EXPECT_EQ(firstItem.HitTest({220, 160}), nullptr);
    EXPECT_EQ(secondItem.HitTest({270, 60}), &secondItem);
    EXPECT_EQ(secondItem.HitTest({270, 130}), nullptr);
    EXPECT_EQ(firstItem.HitTestRect({200, 55, 230, 65}, false), nullptr);
    EXPECT_EQ(secondItem.HitTestRect({260, 55, 280, 65}, false), &secondItem);
}

TEST_F(BoxKagi, AKindOneLineIsPickedTwoPixelsAboveItsSwitchPriceAndOneBelow) {
    TKagi line;
    line.AxisTime = 14336.0; // pixel 300
    line.Low = 20;           // row 190
    line.High = 180;         // row 30
    line.SwitchPrice = 100;  // row 110
    line.Thickness = 1;
    TGrKagi item(context);
    item.SetData(&line);
    // Above the switch price (row 60), points 2 + allowance to either side hit and 3 + allowance
    // misses. Below it (row 160), 1 + allowance to the right hits and 2 + allowance to either side
    // misses.
    const int allowance = ScrnConst().HitTolerance;
    struct Case {
        int dx, y;
        bool hit;
    } cases[] = {
        {2 + allowance, 60, true},   {3 + allowance, 60, false}, {1 + allowance, 160, true},
        {2 + allowance, 160, false}, {-2 - allowance, 60, true}, {-2 - allowance, 160, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(item.HitTest({300 + c.dx, c.y}) != nullptr, c.hit) << c.dx << "," << c.y;
}

} // namespace
