// The mouse on a pane: grabbing, selection by click, Ctrl+click and rubber band, dragging the
// selection, the zoom rectangle, hover cursors, deleting with the linked-orders question, and
// the geometry helpers of the modes.
#include "chartwin/PaneMouse.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/ObjectGroup.h"
#include "chart/OrtLine.h"
#include "chart/PolyLine.h"
#include "chart/PositionLines.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/DragAutoScroll.h"
#include "chartwin/PaneCursors.h"
#include "chartwin/PaneLookDialogs.h"
#include "chartwin/PaneMenu.h"
#include "chartwin/PaneMouseGeometry.h"
#include "chartwin/PaneObjectPopup.h"
#include "chartwin/ToolSelector.h"
#include "core/Seam.h"
#include "core/ui/ImageListContainer.h"
#include "support/DialogTestKit.h"

#include "PricePaneFixture.h"
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSet>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

using namespace korvane;

namespace {

// A chart body with one price pane showing prices 1.2 to 1.3 over times 0 to 800.
class PaneMouseTest : public ::testing::Test {
protected:
    // The time axis is taken off auto-fit and set to one unit per pixel from origin 0, so a pixel
    // x in the chart area equals the time x. Objects placed at times 100 or 500 can then be hit at
    // those pixels.
    PaneMouseTest() {
        pane = test::ShowWithPricePane(body, 1.2, 1.3);
        TGridDescriptor& time = body.TimeAxis();
        time.SetAutoFit(false);
        time.SetUnitsPerPixel(1.0);
        time.SetOrigin(0);
    }
    TGraphicsSet& Set() { return *pane->FirstGraphicsSet(); }
    TPaneMouse& Mouse() { return pane->Mouse(); }
    Tgroup& Objects() { return Set().UserObjects(); }
    Tgroup& Selection() { return Set().WorkingObjects(); }
    // Makes a horizontal line at the price and adds it to the user objects, which hold it from
    // then on. The returned pointer is for checks only.
    TOrtLine* Line(double price) {
        TChartObjectContext context{nullptr, nullptr, &body.TimeAxis(), &Set().PriceAxis(), nullptr, nullptr};
        auto line = NewChartObject<TOrtLine>(context, 0.0, price);
        TOrtLine* raw = line.release();
        Objects().Add(raw);
        return raw;
    }
    // Rows are read from the set's price axis, so they follow any scrolling or zoom.
    int Row(double price) { return Set().PriceAxis().ValueToPixel(price); }
    // The handler is copied before the call because the current mode may replace OnMouseDown
    // during it. With no handler nothing happens. The LeftHeld bit is always added, even for a
    // right button.
    void Down(int x, int y, uint8_t keys = 0, int button = mousebutton::Left) {
        auto handler = Mouse().OnMouseDown;
        if (handler)
            handler(button, keys | keystate::LeftHeld, x, y);
    }
    // Every move is sent with LeftHeld, so hover checks also go through the drag move handler of
    // the current mode.
    void Move(int x, int y) {
        auto handler = Mouse().PaneMoveHandler;
        if (handler)
            handler(keystate::LeftHeld, x, y);
    }
    // The release carries no key state.
    void Up(int x, int y) {
        auto handler = Mouse().OnMouseUp;
        if (handler)
            handler(mousebutton::Left, 0, x, y);
    }
    // A press and a release at the same point, with no move between them.
    void Click(int x, int y, uint8_t keys = 0) {
        Down(x, y, keys);
        Up(x, y);
    }
    TGrFrameSet body{nullptr, 0};
    TGrFrame* pane = nullptr;
};

} // namespace

// Real Qt events reach the mode through the chart area widget. A press on empty space with nothing
// selected starts a grab with the HandMove cursor, and the release ends it and restores the
// default cursor.
TEST_F(PaneMouseTest, RealMouseEventsReachTheSlots) {
    QWidget* area = pane->ChartArea();
    ASSERT_GT(area->width(), 100);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), area->mapToGlobal(QPointF(50, 50)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &press);
    EXPECT_TRUE(Mouse().GrabActive());
    EXPECT_EQ(Mouse().Cursor(), chartcursor::HandMove);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(50, 50), area->mapToGlobal(QPointF(50, 50)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(area, &release);
    EXPECT_FALSE(Mouse().GrabActive());
    EXPECT_EQ(Mouse().Cursor(), chartcursor::Default);
}

TEST_F(PaneMouseTest, EmptySpaceGrabsWithNothingSelectedAndStartsTheBandOtherwise) {
    // With no selection, a press on empty space grabs the chart.
    Down(100, 100);
    EXPECT_TRUE(Mouse().GrabActive());
    EXPECT_FALSE(Mouse().RubberBand().Active) << "a grab draws no band";
    Up(100, 100);

    TOrtLine* line = Line(1.25);
    // A click on the line's row selects it. The selection lives in the working objects, apart from
    // the user objects.
    Click(300, Row(1.25));
    ASSERT_EQ(Selection().Count(), 1);
    EXPECT_EQ(Selection().Items(0), line);

    // With the line selected, a press on empty space clears the selection and starts the band.
    Down(100, 20);
    // With a selection, the same press clears it and starts the band instead of a grab.
    EXPECT_FALSE(Mouse().GrabActive());
    EXPECT_TRUE(Mouse().RubberBand().Active);
    EXPECT_EQ(Selection().Count(), 0);
    Up(100, 20);
    EXPECT_EQ(Selection().Count(), 0) << "a zero-size band selects nothing";
}

// The band selects what it encloses and drops whatever was selected before.
TEST_F(PaneMouseTest, ARubberBandReplacesTheSelectionWithWhatLiesInside) {
    TOrtLine* low = Line(1.22);
    TOrtLine* high = Line(1.28);
    // Selecting the low line first shows that the band replaces the selection rather than adding
    // to it.
    Click(300, Row(1.22));
    ASSERT_EQ(Selection().Count(), 1);
    // The band runs from 10 pixels above the high line's row to 10 pixels below it, and from x 10
    // to 200. Its rectangle keeps the press and move corners as given.
    Down(10, Row(1.28) - 10);
    Move(200, Row(1.28) + 10);
    EXPECT_EQ(Mouse().RubberBand().Rect(), (TRect{10, Row(1.28) - 10, 200, Row(1.28) + 10}));
    Up(200, Row(1.28) + 10);
    ASSERT_EQ(Selection().Count(), 1);
    EXPECT_EQ(Selection().Items(0), high);
    EXPECT_TRUE(Objects().Contains(low)) << "selecting never removes objects";

    // Zero height selects nothing.
    Down(10, 15);
    // A band with equal top and bottom encloses nothing.
    Move(200, 15);
    Up(200, 15);
    EXPECT_EQ(Selection().Count(), 0);
}

TEST_F(PaneMouseTest, PressingASelectedObjectDragsTheSelectionAndCtrlClickAdds) {
    TOrtLine* a = Line(1.22);
    TOrtLine* b = Line(1.28);
    Click(300, Row(1.22));
    // With Ctrl held, the click adds b to the selection instead of replacing a.
    Click(300, Row(1.28), keystate::Ctrl);
    ASSERT_EQ(Selection().Count(), 2);
    const double a0 = a->Price, b0 = b->Price;
    // A press on an already selected line drags the whole selection. Moving 40 pixels up raises
    // both prices by the same amount, because rows grow downward.
    Down(300, Row(1.28));
    Move(300, Row(1.28) - 40);
    Up(300, Row(1.28) - 40);
    EXPECT_GT(a->Price, a0);
    EXPECT_NEAR(a->Price - a0, b->Price - b0, 1e-9) << "the whole selection moves";
    EXPECT_EQ(Selection().Count(), 2);
    EXPECT_EQ(Mouse().OnMouseDown != nullptr, true) << "back in the selection mode";
}

// Dragging a selection into a pane edge while moving toward that edge starts the scroll for that
// edge. The scroll shifts the price view and the dragged objects together, and a move back inside
// or the drop stops it.
TEST_F(PaneMouseTest, ASelectionDraggedIntoTheTopEdgeScrollsUpUntilItComesBackInside) {
    TChartObjectContext context{nullptr, nullptr, &body.TimeAxis(), &Set().PriceAxis(), nullptr, nullptr};
    // The trend runs from (100, 1.22) to (500, 1.28), so its midpoint (300, 1.25) is where
    // Down(300, Row(1.25)) lands on it.
    auto owned = NewChartObject<TPolyLine>(context, 100.0, 1.22);
    owned->Vertices[1] = {500.0, 1.28};
    TPolyLine* trend = owned.release();
    Objects().Add(trend);
    Selection().Add(trend);
    TDragAutoScroll& scroll = Mouse().AutoScroll();
    const int y = Row(1.25);
    Down(300, y);
    Move(300, 3); // into the top 5 pixels while moving up
    EXPECT_TRUE(scroll.UpRunning());
    EXPECT_FALSE(scroll.DownRunning());
    const double before = trend->Vertices[0].y, top = Set().PriceAxis().TopExtension();
    // One manual step of the upward scroll, taken instead of waiting for the timer. The view's top
    // extension and the line's price grow by the same amount.
    scroll.Step(true);
    EXPECT_GT(Set().PriceAxis().TopExtension(), top) << "prices above come into view";
    EXPECT_NEAR(trend->Vertices[0].y - before, Set().PriceAxis().TopExtension() - top, 1e-12)
        << "the line moves with the chart";
    const double x0 = trend->Vertices[0].x;
    Move(340, 2); // sideways only while the timer runs
    EXPECT_NEAR(trend->Vertices[0].y - before, Set().PriceAxis().TopExtension() - top, 1e-12);
    EXPECT_GT(trend->Vertices[0].x, x0);
    // Near the bottom edge (height - 2) the downward scroll starts, and the release stops every
    // timer.
    Move(340, 100); // back inside: both stop
    EXPECT_FALSE(scroll.Running());
    Move(340, pane->ChartArea()->height() - 2);
    EXPECT_TRUE(scroll.DownRunning());
    Up(340, pane->ChartArea()->height() - 2);
    EXPECT_FALSE(scroll.Running()) << "the drop stops the timers";

    // Reaching the edge while moving away from it starts nothing.
    Selection().Clear(false);
    Selection().Add(trend);
    Down(300, Row(1.25));
    Move(300, 2);
    // The scroll started by the move to row 2 is stopped by hand. The next move, to row 4, is
    // downward and away from the edge.
    scroll.Stop();
    Move(300, 4); // down, inside the top edge
    EXPECT_FALSE(scroll.Running());
    Up(300, 4);
}

// With Shift, a press on a selected object asks the SegmentCopy hook for a copy. A returned object
// is added to the pane, becomes the only selected object and follows the drag, while the original
// stays put.
TEST_F(PaneMouseTest, ShiftPressOnTheSelectedLineDragsOffACopyOfItsSegment) {
    TOrtLine* line = Line(1.25);
    Selection().Add(line);
    TOrtLine* copy = nullptr;
    // This hook copies only the test's line and returns null for anything else.
    Mouse().Hooks.SegmentCopy = [&](TBg* object, int, int) -> TBg* {
        if (object != line)
            return nullptr;
        TChartObjectContext context{nullptr, nullptr, &body.TimeAxis(), &Set().PriceAxis(), nullptr, nullptr};
        copy = NewChartObject<TOrtLine>(context, 0.0, line->Price).release();
        return copy;
    };
    Down(300, Row(1.25), keystate::Shift);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(Objects().Contains(copy));
    ASSERT_EQ(Selection().Count(), 1);
    EXPECT_EQ(Selection().Items(0), copy);
    Move(300, Row(1.25) - 40);
    Up(300, Row(1.25) - 40);
    EXPECT_GT(copy->Price, 1.25) << "the copy follows the pointer";
    EXPECT_DOUBLE_EQ(line->Price, 1.25) << "the original stays";

    // Off the family (no copy): the press starts the rubber band as before.
    Mouse().ClearSelection();
    Selection().Add(line);
    // A hook that returns null adds nothing, and the Shift press falls back to the rubber band.
    Mouse().Hooks.SegmentCopy = [](TBg*, int, int) -> TBg* { return nullptr; };
    const int before = Objects().Count();
    Down(300, Row(1.25), keystate::Shift);
    EXPECT_EQ(Objects().Count(), before);
    EXPECT_TRUE(Mouse().RubberBand().Active);
    Up(300, Row(1.25));
}

// Without a test hook, the pane's own SegmentCopy copies a selected polyline, and the copy is what
// the drag moves.
TEST_F(PaneMouseTest, ThePaneCopiesTheSegmentOfASelectedTrendLine) {
    TChartObjectContext context{nullptr, nullptr, &body.TimeAxis(), &Set().PriceAxis(), nullptr, nullptr};
    auto owned = NewChartObject<TPolyLine>(context, 100.0, 1.22);
    owned->Vertices[1] = {500.0, 1.28};
    TPolyLine* trend = owned.release();
    Objects().Add(trend);
    Selection().Add(trend);
    const int before = Objects().Count();
    Down(300, Row(1.25), keystate::Shift); // the pane's own hook, on the middle of the line
    ASSERT_EQ(Objects().Count(), before + 1);
    // The copy becomes the first item of the selection, and the original is no longer in it.
    auto* copy = dynamic_cast<TPolyLine*>(Selection().Items(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, trend);
    Move(300, Row(1.25) - 40);
    Up(300, Row(1.25) - 40);
    // A 40-pixel move up raises the copy's first vertex above 1.22.
    EXPECT_GT(copy->Vertices[0].y, 1.22) << "the copy follows the pointer";
    EXPECT_DOUBLE_EQ(trend->Vertices[0].y, 1.22) << "the original stays";
}

// The hand shows on a hit line. Forty pixels off the line, the cursor goes back to the arrow.
TEST_F(PaneMouseTest, HoverOverALineShowsTheHandAndEmptySpaceTheArrow) {
    Line(1.25);
    Move(300, Row(1.25));
    EXPECT_EQ(Mouse().Cursor(), chartcursor::Hand);
    Move(300, Row(1.25) + 40);
    EXPECT_EQ(Mouse().Cursor(), chartcursor::Default);
}

// A position label shows the hand and the model's chart hint while hovered. Off the label both are
// cleared. While the pane's ObjectsDragging flag is set, the hand still shows but the hint stays
// empty.
TEST_F(PaneMouseTest, HoverOverATradeLabelShowsItsHintUnlessObjectsAreDragged) {
    TChartObjectContext context{nullptr, nullptr, &body.TimeAxis(), &Set().PriceAxis(), nullptr, nullptr};
    auto trade = std::make_shared<TOpenPositionModel>();
    trade->TradeId = "7";
    trade->ChartHint = "Buy 2 lots at 1.2200";
    auto position = NewChartObject<TPosition>(context, 0.0, 1.22);
    position->SetModel(trade);
    // The label spans (10, 20) to (90, 34), so (50, 27) is inside it and (500, 27) is well
    // outside.
    position->Label().Rect = {10, 20, 90, 34};
    Objects().Add(position.release());

    Move(50, 27);
    EXPECT_EQ(Mouse().Cursor(), chartcursor::Hand);
    EXPECT_EQ(Mouse().Hint(), "Buy 2 lots at 1.2200");
    Move(500, 27);
    EXPECT_EQ(Mouse().Cursor(), chartcursor::Default);
    EXPECT_EQ(Mouse().Hint(), "");
    pane->ObjectsDragging = true;
    Move(50, 27);
    EXPECT_EQ(Mouse().Cursor(), chartcursor::Hand);
    EXPECT_EQ(Mouse().Hint(), "");
    pane->ObjectsDragging = false;
}

// A press on a trade label drags that label alone. A drop inside the chart keeps the new place,
// and a drop partly outside puts the label back where the drag began.
TEST_F(PaneMouseTest, ATradeLabelDraggedHalfOutOfTheChartGoesBackWhereItWas) {
    TChartObjectContext context{nullptr, nullptr, &body.TimeAxis(), &Set().PriceAxis(), nullptr, nullptr};
    auto trade = std::make_shared<TOpenPositionModel>();
    trade->TradeId = "8";
    auto owned = NewChartObject<TPosition>(context, 0.0, 1.24);
    owned->SetModel(trade);
    TPosition* position = owned.release();
    Objects().Add(position);
    T_o_Label& label = position->Label();
    // The label spans (100, 60) to (180, 74), and the press at (140, 67) is inside it.
    label.Rect = {100, 60, 180, 74};

    Down(140, 67);
    ASSERT_TRUE(label.Dragged);
    EXPECT_EQ(Selection().Count(), 0) << "the label moves alone";
    // The move is 60 pixels right and 30 down, so Left goes from 100 to 160.
    Move(200, 97);
    EXPECT_EQ(label.Rect.Left, 160);
    Up(200, 97);
    EXPECT_FALSE(label.Dragged);
    EXPECT_FALSE(label.DefaultPlace) << "dropped inside: it stays where it went";

    const TRect placed = label.Rect;
    const TPoint centre{(placed.Left + placed.Right) / 2, (placed.Top + placed.Bottom) / 2};
    Down(centre.x, centre.y);
    ASSERT_TRUE(label.Dragged);
    // The pointer moves left by placed.Left + 30, so Left goes from placed.Left to -30.
    Move(centre.x - placed.Left - 30, centre.y); // its left part out of the chart area
    EXPECT_EQ(label.Rect.Left, -30);
    Up(centre.x - placed.Left - 30, centre.y);
    EXPECT_EQ(label.Rect.Left, placed.Left) << "back where it was";
    EXPECT_EQ(label.Rect.Top, placed.Top);
    EXPECT_TRUE(Mouse().OnMouseDown != nullptr) << "back in the selection mode";
}

// With Alt held, the dragged end of a selected trend line slides along the line's original
// direction to the pointer's distance from the fixed end. Without Alt the end follows the pointer.
TEST_F(PaneMouseTest, AltDraggingATrendLineEndKeepsItsDirection) {
    TChartObjectContext context{nullptr, nullptr, &body.TimeAxis(), &Set().PriceAxis(), nullptr, nullptr};
    // The line runs from time 100 to time 300, and from 1.22 to 1.28.
    auto owned = NewChartObject<TPolyLine>(context, 100.0, 1.22);
    owned->Vertices[1] = {300.0, 1.28};
    TPolyLine* trend = owned.release();
    Objects().Add(trend);
    Selection().Add(trend);
    // Converts a vertex to floating pixel coordinates, so slopes and distances are measured on
    // screen.
    const auto pixel = [&](int v) {
        return TFPoint{body.TimeAxis().ValueToPixelF(trend->Vertices[v].x),
                       Set().PriceAxis().ValueToPixelF(trend->Vertices[v].y)};
    };
    const TFPoint fixed = pixel(0), end = pixel(1);
    const double slope = (end.y - fixed.y) / (end.x - fixed.x);
    // The press lands on the rounded pixel of the second vertex, which grabs that end.
    Down(int(std::lround(end.x)), int(std::lround(end.y)));
    // The move handler is read after the press, because the press switches to the end-drag mode
    // with its own handler.
    auto move = Mouse().PaneMoveHandler;
    ASSERT_TRUE(move);
    // The pointer moves 120 pixels right and 90 down, off the line. The end must keep the slope
    // within 0.01 and match the pointer's distance from the fixed end within 1.5 pixels.
    move(keystate::LeftHeld | keystate::Alt, int(end.x) + 120, int(end.y) + 90); // off the line
    Up(int(end.x) + 120, int(end.y) + 90);
    const TFPoint moved = pixel(1);
    EXPECT_GT(moved.x, end.x) << "further along the line, toward the pointer";
    EXPECT_NEAR((moved.y - fixed.y) / (moved.x - fixed.x), slope, 0.01) << "the direction is kept";
    EXPECT_NEAR(std::hypot(moved.x - fixed.x, moved.y - fixed.y),
                std::hypot(end.x + 120 - fixed.x, end.y + 90 - fixed.y), 1.5)
        << "as far from the fixed end as the pointer";

    // Without Alt the end follows the pointer.
    const TFPoint now = pixel(1);
    // This time the end is dropped at (250, 40) without Alt and lands within a pixel of that
    // point.
    Down(int(std::lround(now.x)), int(std::lround(now.y)));
    Mouse().PaneMoveHandler(keystate::LeftHeld, 250, 40);
    Up(250, 40);
    EXPECT_NEAR(pixel(1).x, 250, 1);
    EXPECT_NEAR(pixel(1).y, 40, 1);

    // Table of the helper: a pointer behind the fixed end takes the other side of the line.
    EXPECT_EQ(KeepDirection({0, 0}, {10, 0}, {-5, 3}), (TPoint{-6, 0}));
    EXPECT_EQ(KeepDirection({0, 0}, {0, 10}, {4, 3}), (TPoint{0, 5}));
}

// The zoom tool sets the Zoom cursor, tool state 17 and the selector entry "HRtool". After one
// rectangle it hands back to Selection, state 0, whether the rectangle zoomed or not.
TEST_F(PaneMouseTest, ZoomRectangle) {
    const int width = pane->ChartArea()->width();
    TGridDescriptor& time = body.TimeAxis();
    body.StartZoomTool();
    EXPECT_EQ(Mouse().Cursor(), chartcursor::Zoom);
    EXPECT_EQ(Mouse().ToolStateNumber(), 17);
    EXPECT_EQ(body.ToolsContainer().Current(), "HRtool");
    Down(100, 100);
    Move(102, 150);
    Up(102, 150);
    EXPECT_DOUBLE_EQ(time.TimeScale(), 1.0) << "2 x 50 pixels zoom nothing";
    EXPECT_EQ(body.ToolsContainer().Current(), "Selection");
    EXPECT_EQ(Mouse().ToolStateNumber(), 0);

    body.StartZoomTool();
    // A rectangle a quarter of the area wide sets the time scale to rectWidth / width. Its left
    // edge, time 100 at one unit per pixel from origin 0, becomes the new origin.
    const int rectWidth = width / 4;
    Down(100, 50);
    Move(100 + rectWidth, 150);
    Up(100 + rectWidth, 150);
    EXPECT_NEAR(time.TimeScale(), double(rectWidth) / width, 1e-9);
    EXPECT_NEAR(time.Origin(), 100.0, 1e-6) << "the time at the left edge moves to the left edge";
    EXPECT_EQ(body.ToolsContainer().Current(), "Selection");
}

// The rectangle is 200 pixels on an 800-pixel area, so the scale is 200 / 800 = 0.5. The time
// under pixel 120, which is 240 at two units per pixel, moves to pixel 0.
TEST_F(PaneMouseTest, ZoomFactorOfA200PixelRectangleOnAn800PixelArea) {
    pane->ChartArea()->setFixedWidth(800);
    TGridDescriptor& time = body.TimeAxis();
    time.SetUnitsPerPixel(2.0);
    const double left = time.PixelToValueF(120);
    Mouse().ZoomToRect({120, 10, 320, 110});
    EXPECT_NEAR(time.TimeScale(), 0.5, 1e-12);
    EXPECT_NEAR(time.PixelToValueF(0), left, 1e-6);
}

// Deleting a selection that holds an indicator line asks the Confirm hook, with the indicator's
// name in the question. Cancel keeps the indicator, but the other selected objects are still
// deleted and the selection is emptied. OK hands the indicator's instance to RemoveIndicators.
TEST_F(PaneMouseTest, DeletingAnIndicatorWithOrdersAsksAndCancelKeepsIt) {
    // A minimal object that reports the IndicatorLine kind. It is never added to the user objects,
    // so the test deletes it itself.
    struct TLine : TBg {
        using TBg::TBg;
        TChartObjectKind Kind() const override { return TChartObjectKind::IndicatorLine; }
    };
    TChartObjectContext context;
    auto* indicator = new TLine(context);
    TOrtLine* line = Line(1.25);
    Selection().Add(line);
    Selection().Add(indicator);
    const int instance = 7;
    std::string caption, text;
    std::vector<const void*> removed;
    bool answer = false;
    // Only the test's indicator maps to a reference. It carries &instance and the name "MA(14)",
    // which appears in the question's text.
    Mouse().Hooks.IndicatorOfLine = [&](TBg* object) -> std::optional<TPaneMouseHooks::TIndicatorRef> {
        if (object != indicator)
            return std::nullopt;
        return TPaneMouseHooks::TIndicatorRef{&instance, "MA(14)", true};
    };
    // The hook records the caption and text, and its answer stands for the user's choice: false is
    // Cancel.
    Mouse().Hooks.Confirm = [&](const std::string& c, const std::string& t) {
        caption = c;
        text = t;
        return answer;
    };
    // Receives the instance pointers of the indicators to remove.
    Mouse().Hooks.RemoveIndicators = [&](const std::vector<const void*>& list) { removed = list; };
    Mouse().DeleteSelectedObjects();
    EXPECT_EQ(caption, "Attention");
    EXPECT_EQ(text, "This indicator (MA(14)) has linked orders ! Do you really want to delete it ?");
    EXPECT_TRUE(removed.empty()) << "Cancel keeps the indicator";
    EXPECT_FALSE(Objects().Contains(line)) << "the other selected objects still go";
    EXPECT_EQ(Selection().Count(), 0);

    answer = true;
    Selection().Add(indicator);
    Mouse().DeleteSelectedObjects();
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0], &instance);
    // The selection is cleared before the delete so that it holds no pointer to the freed object.
    Selection().Clear(false);
    delete indicator;
}

// The result lies at the distance between the first two points (hypot(3, 4) = 5) from Q (10, 10),
// perpendicular to the base p1 to p2, on the side of A (0, 0). For a horizontal base it is 5 down
// toward A, at (10, 5); for a vertical base it is (5, 10).
TEST(PaneMouseGeometry, PerpendicularPoint) {
    struct {
        TFPoint p1, p2, expected;
    } cases[] = {
        {{0, 20}, {50, 20}, {10, 5}}, // horizontal base: along y toward A
        {{20, 0}, {20, 50}, {5, 10}}, // vertical base: along x toward A
    };
    for (const auto& c : cases) {
        const TFPoint r = PerpendicularPoint({0, 0}, {3, 4}, {10, 10}, c.p1, c.p2);
        EXPECT_DOUBLE_EQ(r.x, c.expected.x);
        EXPECT_DOUBLE_EQ(r.y, c.expected.y);
    }
    // A slanted base: at distance 5 from Q, perpendicular to it, on A's side.
    const TFPoint r = PerpendicularPoint({0, 0}, {3, 4}, {10, 10}, {0, 0}, {10, 20});
    EXPECT_NEAR(std::hypot(r.x - 10, r.y - 10), 5.0, 1e-9);
    EXPECT_NEAR((r.x - 10) * 10 + (r.y - 10) * 20, 0.0, 1e-9);
    EXPECT_LT(r.y + r.x, 20.0) << "toward A";
}

// ClampRateBox moves the box into a 400 by 300 area and keeps its size: the 115-wide box at 350
// shifts to 285..400, and (-20, -5) moves to (0, 0). A box taller than the area is pinned at top
// 0. ClipRateBox cuts the box at the area's edges instead.
TEST(PaneMouseGeometry, ClampAndClipTheRateBox) {
    EXPECT_EQ(ClampRateBox({350, 10, 465, 65}, 400, 300), (TRect{285, 10, 400, 65}));
    EXPECT_EQ(ClampRateBox({-20, -5, 80, 45}, 400, 300), (TRect{0, 0, 100, 50}));
    EXPECT_EQ(ClampRateBox({10, 50, 60, 400}, 400, 300).Top, 0) << "taller than the area";
    EXPECT_EQ(ClipRateBox({350, -10, 465, 65}, 400, 300), (TRect{350, 0, 400, 65}));
}

// For price panes the margin rises with screen height: 15 at 480, 20 at 600 and 768, 25 at 864 and
// 30 at 1080. The other kind passed as 1 gets no margin at 1080.
TEST(PaneMouseGeometry, BottomMarginByScreenHeightAndKind) {
    const std::pair<int, int> cases[] = {{480, 15}, {600, 20}, {768, 20}, {864, 25}, {1080, 30}};
    for (const auto& [height, margin] : cases)
        EXPECT_EQ(PaneBottomMargin(panekind::Price, height), margin) << height;
    EXPECT_EQ(PaneBottomMargin(1, 1080), 0);
}

// Once the time scroll bar is placed at the end of the data, each move left during a grab adds one
// to LocalcndlZazor. A move back right removes one.
TEST_F(PaneMouseTest, GrabbingLeftAtTheEndOfTheDataAddsOneEmptyBarPerMove) {
    TGrScrollBar& bar = body.TimeScrollBar();
    bar.SetParams(bar.Max(), bar.Min(), bar.Max());
    const int before = body.LocalcndlZazor;
    Down(400, 100);
    ASSERT_TRUE(Mouse().GrabActive());
    Move(390, 100);
    Move(380, 100);
    EXPECT_EQ(body.LocalcndlZazor, before + 2);
    Move(395, 100); // back to the right: one of them goes
    EXPECT_EQ(body.LocalcndlZazor, before + 1);
    Up(395, 100);
    EXPECT_FALSE(Mouse().GrabActive());
}

// While the pane keeps its own price scale, a grab scrolls the prices vertically and moving back
// restores them. A fitted scale stays still under the same drag.
TEST_F(PaneMouseTest, GrabbingAKeptPriceScaleScrollsItVertically) {
    pane->AutoSizeOff();
    ASSERT_FALSE(pane->IsAutoSize());
    // A quarter of the range in view, at the top.
    TVGridDescr& axis = Set().PriceAxis();
    // The scale shows a quarter of the 0.1 price range in the area's height: 0.1 / (4 × height)
    // per pixel.
    axis.SetUnitsPerPixel(0.1 / (4.0 * pane->ChartArea()->height()));
    pane->FitPriceAxis();
    pane->VertScrollBar().SetPosition(0);
    const double top = PanePriceAt(*pane, 0);
    Down(400, 200);
    ASSERT_TRUE(Mouse().GrabActive());
    Move(400, 100); // up: lower prices come into view
    const double lower = PanePriceAt(*pane, 0);
    EXPECT_LT(lower, top);
    Move(400, 200); // back down
    // The tolerance is two of the axis's units, so the step of the scroll bar does not fail the
    // check.
    EXPECT_NEAR(PanePriceAt(*pane, 0), top, axis.TimeScale() * 2);
    Up(400, 200);

    // A fitted scale does not move.
    pane->AutoSizeOn();
    const double fitted = PanePriceAt(*pane, 0);
    Down(400, 200);
    Move(400, 100);
    EXPECT_EQ(PanePriceAt(*pane, 0), fitted);
    Up(400, 100);
}

// Each tool of the selector shows its own picture: the tools list's image at its tool type, and no
// two tools alike. KORVANE_SHOTS=<folder> writes the open submenu to look at.
TEST_F(PaneMouseTest, ToolSelectorShowsEveryToolWithItsOwnPicture) {
    // Each of the 22 tools' icons must equal the ToolsImageList image at ToolNameToType of its
    // name. The hex of each icon's pixel bytes goes into a set, and 22 distinct entries mean no
    // two tools share a picture.
    TtoolsContainer_TTB& tools = body.ToolsContainer();
    const TImageList* list = ImageListContainer().List(QStringLiteral("ToolsImageList"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(tools.Count(), 22);
    QSet<QString> pictures;
    for (int i = 0; i < tools.Count(); ++i) {
        const Ttools& tool = tools.Tool(i);
        ASSERT_NE(tool.Item, nullptr) << tool.Name;
        const QImage shown = tool.Item->icon().pixmap(list->Size).toImage();
        ASSERT_FALSE(shown.isNull()) << tool.Name;
        const int index = ToolNameToType(tool.Name);
        ASSERT_LT(index, list->Count()) << tool.Name;
        EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32),
                  list->Images[index].toImage().convertToFormat(QImage::Format_ARGB32))
            << tool.Name;
        QByteArray bits(reinterpret_cast<const char*>(shown.constBits()), shown.sizeInBytes());
        pictures.insert(QString::fromLatin1(bits.toHex()));
    }
    EXPECT_EQ(pictures.size(), 22);
    // Only when KORVANE_SHOTS names a folder is the sized submenu grabbed and saved there as
    // tool-selector.png.
    if (const QByteArray folder = qgetenv("KORVANE_SHOTS"); !folder.isEmpty()) {
        QMenu* menu = tools.Submenu();
        menu->adjustSize();
        menu->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/tool-selector.png"));
    }
}

// The selector of the body: the 22 tools in order, the modes they put the panes in.
TEST_F(PaneMouseTest, ToolSelectorListsTheToolsAndPutsEveryPaneInTheirMode) {
    // A trading-system pane is added to show that drawing tools leave its mode alone.
    TGrFrame* system =
        body.AddPaneWithNewId(panekind::TradingSystem, 0, std::make_unique<TLogicalLayerSet>());
    TtoolsContainer_TTB& tools = body.ToolsContainer();
    const QList<QAction*> items = tools.Submenu()->actions();
    ASSERT_EQ(items.size(), 22);
    EXPECT_EQ(items[0]->text(), "Selection");
    EXPECT_EQ(items[1]->text(), "Zoom");
    EXPECT_EQ(items[18]->text(), "Andrews Pitchfork");
    EXPECT_EQ(items[21]->text(), "Gann Grid");
    QAction* zoom = body.findChild<QAction*>("Zoom_TTBItemEh");
    ASSERT_NE(zoom, nullptr);

    // Each case gives the submenu index, the selector's current name, and the cursor, tool state
    // and drawing flag expected on the price pane.
    struct {
        int item;
        const char* name;
        int cursor, state;
        bool drawing;
    } cases[] = {
        {12, "HorizontalLine", chartcursor::HorLine, 8, true},
        {1, "HRtool", chartcursor::Zoom, 17, false},
        {3, "Trandline", chartcursor::TrendLine, 1, true},
        {7, "FibHorizontal", chartcursor::HorFib, 14, true},
        {18, "AndrewsPitchFork", chartcursor::Pitchfork, 1, true},
        {0, "Selection", chartcursor::Default, 0, false},
    };
    for (const auto& c : cases) {
        // The trading-system pane's cursor is read before each trigger, so the check compares it
        // with its own earlier value.
        const int systemCursor = system->Mouse().Cursor();
        items[c.item]->trigger();
        EXPECT_EQ(tools.Current(), c.name);
        EXPECT_EQ(Mouse().Cursor(), c.cursor) << c.name;
        EXPECT_EQ(Mouse().ToolStateNumber(), c.state) << c.name;
        EXPECT_EQ(Mouse().DrawingMode(), c.drawing) << c.name;
        // The separate Zoom action is checked only while the zoom tool is current.
        EXPECT_EQ(zoom->isChecked(), std::string(c.name) == "HRtool") << c.name;
        if (c.drawing) {
            EXPECT_FALSE(system->Mouse().DrawingMode()) << "a trading-system pane ignores " << c.name;
            EXPECT_EQ(system->Mouse().Cursor(), systemCursor) << "keeps its mode: " << c.name;
        }
    }

    // An unlisted line code changes the panes' mode but not the selector.
    body.StartLineTool(5);
    EXPECT_EQ(tools.Current(), "Selection");
    EXPECT_EQ(tools.Hint(), "Selection");
    EXPECT_TRUE(Mouse().DrawingMode());
    EXPECT_EQ(Mouse().DrawToolCode(), 5);

    // A cancelled symbol picker: the selector shows the previous tool again.
    body.StartHorizontalLineTool();
    // The modals are answered in turn: the first picker is cancelled, and the second chooses the
    // symbol 'J'.
    auto picking = test::AnswerModalsInTurn(
        {[](QDialog* d) { test::Click(d, "CancelButton"); }, test::ChooseSymbol('J')});
    // The cancelled picker leaves the selector on HorizontalLine, state 8, from
    // StartHorizontalLineTool. The second trigger is answered and switches to Symbol with the
    // Target cursor and state 12.
    items[6]->trigger();
    EXPECT_EQ(tools.Current(), "HorizontalLine");
    EXPECT_EQ(Mouse().ToolStateNumber(), 8);
    items[6]->trigger();
    EXPECT_EQ(tools.Current(), "Symbol");
    EXPECT_EQ(Mouse().Cursor(), chartcursor::Target);
    EXPECT_EQ(Mouse().ToolStateNumber(), 12);
}

// For each class name the table gives which popup items appear. With no comment yet, AddComment
// follows CommentItems and DeleteComment stays off. An existing comment turns that pair around,
// names match without regard to case, and TOrtLine's options key is "OrtLineColor".
TEST(PaneObjectPopup, ItemsByClass) {
    struct {
        const char* cls;
        bool comments, deleteAll, parallel;
    } cases[] = {
        {"TGannFan", true, true, false},
        {"TAndrewsPitchFork", false, false, false},
        {"TPolyLine", true, true, true},
        {"TEquidistantChannel", true, true, false},
        {"THorizontalFibonachi", true, true, false},
        {"TplainText", false, true, false},
        {"TGrAlert", true, false, false},
    };
    for (const auto& c : cases) {
        const TObjectPopupItems items = ObjectPopupItemsFor(c.cls, false);
        EXPECT_EQ(items.CommentItems, c.comments) << c.cls;
        EXPECT_EQ(items.AddComment, c.comments) << c.cls;
        EXPECT_FALSE(items.DeleteComment) << c.cls;
        EXPECT_EQ(items.DeleteAll, c.deleteAll) << c.cls;
        EXPECT_EQ(items.ParallelLine, c.parallel) << c.cls;
    }
    const TObjectPopupItems commented = ObjectPopupItemsFor("tgannfan", true);
    EXPECT_TRUE(commented.DeleteComment && !commented.AddComment) << "names compare without case";
    EXPECT_EQ(ObjectPopupItemsFor("TOrtLine", false).OptionsKey, "OrtLineColor");
}

TEST_F(PaneMouseTest, RightClickOnALineOpensItsPopupAndOnEmptySpaceThePanePopup) {
    TOrtLine* line = Line(1.25);
    // FixedElementPopup returns false, so no fixed element claims the click. Each empty-spot popup
    // is counted.
    struct TEmptySpots : IPanePopups {
        bool FixedElementPopup(int, int) override { return false; }
        void EmptySpotPopup(int, int) override { ++Count; }
        int Count = 0;
    } empty;
    TBg* popped = nullptr;
    // The hook records the object that the right press hit.
    Mouse().Hooks.ObjectPopup = [&](TBg* object, int, int) { popped = object; };
    Mouse().SetPopups(&empty);
    // A right press on the line goes to the object hook. Forty pixels off, it goes to the
    // empty-spot popup once. The popups are unbound afterwards so that the local object does not
    // stay bound.
    Down(300, Row(1.25), 0, mousebutton::Right);
    EXPECT_EQ(popped, line);
    Down(300, Row(1.25) + 40, 0, mousebutton::Right);
    Mouse().SetPopups(nullptr);
    EXPECT_EQ(empty.Count, 1);
    EXPECT_EQ(Selection().Count(), 0);
}

TEST_F(PaneMouseTest, AnObjectsMenuActsOnlyOnAnObjectThatIsStillThePanes) {
    // HasDialog is always true, so the Properties item is offered. Each EditObjectProperties call
    // is counted.
    struct TAskedDialogs : IPaneLookDialogs {
        bool HasDialog(const TBg&) const override { return true; }
        bool EditBarLook(TGrFrameSet&, TcAncestor&) override { return false; }
        bool EditInstanceProperties(TGrFrameSet&, TSignalHolder&, bool&) override { return false; }
        bool EditObjectProperties(TGrFrameSet&, TBg&) override {
            ++Asked;
            return false;
        }
        bool EditLayer(TGrFrameSet&, Tlayer&) override { return false; }
        int Asked = 0;
    } dialogs;
    // The stub is bound as the look dialogs for this test and unbound at its end.
    BindSeam<IPaneLookDialogs>(&dialogs);
    TOrtLine* line = Line(1.25);
    // While the menu is open the line leaves the pane (kept alive here, so that only the check
    // shows); then "Properties".
    for (const bool leaves : {false, true}) {
        SCOPED_TRACE(leaves ? "gone" : "still there");
        dialogs.Asked = 0;
        // The timer runs inside the event loop of the menu that PopupObjectMenu opens. In the
        // "gone" pass it takes the line out of the user objects before triggering Properties, so
        // the dialog is asked only while the line still belongs to the pane.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            if (leaves)
                Objects().Remove(line, false);
            if (QAction* properties = menu->findChild<QAction*>("InstanceProperties"))
                properties->trigger();
            menu->close();
        });
        PopupObjectMenu(Mouse(), line, 300, Row(1.25));
        EXPECT_EQ(dialogs.Asked, leaves ? 0 : 1);
    }
    BindSeam<IPaneLookDialogs>(nullptr);
    // The last pass removed the line from the group, so the test deletes it.
    delete line;
}

// A line with its own colour and width goes back to the window's horizontal-line colour and width
// from ChartObjectColors and ChartObjectPenWidths, and its own-look flag is cleared.
TEST_F(PaneMouseTest, SetDefaultGivesTheSelectedObjectsTheWindowsLookAgain) {
    TOrtLine* line = Line(1.25);
    line->SetOwnLook(true);
    line->Color = 0x123456;
    line->LineWidth = 4;
    Selection().Add(line);
    Mouse().SetDefaultLookOfSelection();
    EXPECT_FALSE(line->GetOwnLook());
    EXPECT_EQ(line->Color, ChartObjectColors[ChartColorSlot::HorLineColor]);
    EXPECT_EQ(line->LineWidth, ChartObjectPenWidths[ChartIntSlot::HorLineWidth]);
    Selection().Clear(false);
}

// ZoomToRect records one zoom state on the pane, and UndoZoom brings back the earlier time scale.
TEST_F(PaneMouseTest, AZoomRectangleCanBeUndone) {
    TGridDescriptor& time = body.TimeAxis();
    const double scale = time.TimeScale();
    Mouse().ZoomToRect({120, 10, 320, 110});
    EXPECT_NE(time.TimeScale(), scale);
    ASSERT_EQ(pane->ZoomStates().Count(), 1);
    pane->UndoZoom();
    EXPECT_DOUBLE_EQ(time.TimeScale(), scale);
}
