// The drag line of order, alert and indicator-order lines: where a drop is allowed, and the
// cursor it shows and puts back.
#include "chart/DragLine.h"
#include "chart/ChartTestCanvas.h"
#include "chart/GridDescriptor.h"
#include "chart/VGridDescr.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

class TCursor : public IDragCursorView {
public:
    TDragCursor Cursor() const override { return cursor; }
    void SetCursor(TDragCursor c) override { cursor = c; }
    TDragCursor cursor = TDragCursor::Default;
};

struct DragLine : ::testing::Test {
    DragLine() {
        price.SetLength(200);
        price.SetOrigin(0);
    }
    TGridDescriptor time;
    TVGridDescr price; // one unit a pixel, 0 at pixel row 210
    TChartObjectContext context{nullptr, nullptr, &time, &price, nullptr, nullptr};
    TCursor cursor;
};

} // namespace

TEST_F(DragLine, AlertLinesTakeAnyPriceOrdersNeedTheirOrder) {
    {
        TOrtLine_mo alert(context, 0, 50, "", nullptr, &cursor, TOrtLine_mo::TDragged::Alert);
        alert.MoveByPixels({0, 160}, {0, 100});
        EXPECT_TRUE(alert.DropAllowed);
        EXPECT_EQ(alert.Price, 110);
        EXPECT_EQ(cursor.cursor, TDragCursor::Hand);
    }
    EXPECT_EQ(cursor.cursor, TDragCursor::Default) << "the cursor is put back";

    const struct {
        TOrtLine_mo::TDragged dragged;
        const char* id;
    } refused[] = {{TOrtLine_mo::TDragged::Order, "no-such-order"}, {TOrtLine_mo::TDragged::PAMOrder, ""}};
    for (const auto& c : refused) {
        TOrtLine_mo line(context, 0, 50, c.id, nullptr, &cursor, c.dragged);
        line.MoveByPixels({0, 160}, {0, 100});
        EXPECT_FALSE(line.DropAllowed);
        EXPECT_EQ(line.Price, 50);
    }
    TOrtLine_mo other(context, 0, 50, "", nullptr, nullptr, TOrtLine_mo::TDragged::Other);
    other.MoveByPixels({0, 160}, {0, 100});
    EXPECT_EQ(other.Price, 50);
}

TEST_F(DragLine, PaintsAcrossInTheBackgroundsComplement) {
    TOrtLine_mo line(context, 0, 50, "", nullptr, nullptr, TOrtLine_mo::TDragged::Alert);
    korvane::test::TImageCanvas image(100, 220);
    image.Image().fill(Qt::black);
    line.Paint(image.Canvas(), {TPenMode::Copy, 0, nullptr, clBlack});
    EXPECT_EQ(image.At(0, 160), clWhite);
    EXPECT_EQ(image.At(99, 160), clWhite);
    EXPECT_EQ(image.At(50, 159), clBlack);
}
