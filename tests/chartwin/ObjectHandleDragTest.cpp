// The mouse dragging objects and their handles on a live chart: regression lines and channels
// move their range border from bar to bar, Gann tools move by whole bars, comment frames turn
// about their centre and resize by an edge, showing what a handle does under the pointer.
#include "chart/DeviationChannels.h"
#include "chart/GannFan.h"
#include "chart/GannLine.h"
#include "chart/PlainText.h"
#include "chart/RegrLine.h"
#include "chartwin/LiveChart.h"
#include "chartwin/PaneCursors.h"
#include "chartwin/PaneDrawing.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/PaneRegression.h"

#include <QMouseEvent>

#include <cmath>
#include <numbers>

using namespace korvane;

namespace {

// A chart of 40 rising then falling bars; the mouse is driven by events on the price pane.
class ObjectHandleDragTest : public ::testing::Test {
protected:
    // Bars 0–19 rise and bars 20–39 fall; the time scale is zoomed in three times. At(i) gives the
    // axis time of bar i.
    test::TLiveChart chart{40, [](int i) { return i < 20 ? 3e-4 : -2e-4; }, 3};

    TGrFrame& Pane() { return chart.Pane(); }
    Tgroup& Objects() { return chart.Set().UserObjects(); }
    Tgroup& Selection() { return chart.Set().WorkingObjects(); }
    // These series members are the items that SetDataRange indexes, so a bar index in a test names
    // the same candle in both.
    const std::vector<TBg*>& Bars() { return Pane().GetGraphicsView()->SeriesGroup().Members(); }
    // Column, Row and Pixel map times and prices through the axes the pane paints with. PriceAt is
    // the inverse of Row.
    int Column(int bar) { return chart.Body().TimeAxis().ValueToPixel(chart.At(bar)); }
    int Row(double price) { return chart.Set().PriceAxis().ValueToPixel(price); }
    double PriceAt(int row) { return chart.Set().PriceAxis().PixelToValue(row); }
    TPoint Pixel(TFPoint v) { return {chart.Body().TimeAxis().ValueToPixel(v.x), Row(v.y)}; }
    // The object joins the pane's objects as its only selected one.
    template <class T> T* Place(std::unique_ptr<T> object) {
        // Objects takes the raw pointer. The selection is cleared first, so the new object is the
        // only selected one.
        T* raw = object.release();
        Objects().Add(raw);
        Selection().Clear(false);
        Selection().Add(raw);
        return raw;
    }

    // The event carries the area-local point and its mapped global position. sendEvent delivers it
    // synchronously, so the pane's mouse state can be checked right after each call.
    void Send(QEvent::Type type, TPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
        QWidget* area = Pane().ChartArea();
        const QPointF at(p.x, p.y);
        QMouseEvent event(type, at, area->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(area, &event);
    }
    void Press(TPoint p) { Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
    // Move holds the left button and so drags, while Hover holds none.
    void Move(TPoint p) { Send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
    void Hover(TPoint p) { Send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }
    void Release(TPoint p) { Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }

    // Every test relies on these checks: all bars are on screen and more than 6 pixels apart, so a
    // 2-pixel offset from a bar's column stays on that bar.
    void SetUp() override {
        ASSERT_TRUE(chart.window.ChartShown());
        ASSERT_EQ(Bars().size(), 40u);
        ASSERT_GT(Column(0), 0) << "every bar on screen";
        ASSERT_GT(Column(1) - Column(0), 6);
    }
};

// The line fitted to the bars from one index to the other, for comparing vertices.
std::unique_ptr<TRegrLine> Fitted(const TChartObjectContext& context, const std::vector<TBg*>& bars, int a, int b) {
    // The reference line is fitted straight to the range; its vertices come from SetDataRange, not
    // from the zero start point.
    auto line = NewChartObject<TRegrLine>(context, 0.0, 0.0);
    line->SetDataRange(a, b, &bars);
    return line;
}

} // namespace

TEST_F(ObjectHandleDragTest, ARegressionEndHandleMovesItsBorderFromBarToBarWithinTheChartsBars) {
    struct Case {
        const char* name;
        bool channel;
        int handle;
        // handle is the vertex index dragged. first and last give the bar range expected after the
        // drop.
        int toBar; // -1: far right of the last bar
        int first, last;
    };
    const Case cases[] = {
        {"the right end onto a later bar", false, 1, 30, 10, 30},
        {"the left end past the right one", false, 0, 25, 20, 25},
        {"beyond the last bar it stops there", false, 1, -1, 10, 39},
        {"a channel's end onto an earlier bar", true, 1, 15, 10, 15},
    };
    // Each case places its own line and removes it at the end, so no case sees another's object.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TRegrLine> owned;
        if (c.channel)
            owned = NewChartObject<TStandardDeviationChannel>(chart.Context(), 0.0, 0.0);
        else
            owned = NewChartObject<TRegrLine>(chart.Context(), 0.0, 0.0);
        // Saving the range times lets the later refit find the same bars again.
        owned->SetDataRange(10, 20, &Bars());
        owned->SaveRangeTimes();
        TRegrLine* line = Place(std::move(owned));
        ASSERT_TRUE(line->Valid());

        const TPoint end = Pixel(line->Vertices[c.handle]);
        // The line covers bars 10–20, so the end not dragged sits on bar 20 when handle 0 moves,
        // and on bar 10 otherwise.
        const int otherBar = c.handle == 0 ? 20 : 10;
        // The drop lands 2 pixels into the target bar and 60 rows up, or 3 pixels in from the
        // area's right edge when toBar is -1.
        const TPoint to{c.toBar < 0 ? Pane().ChartArea()->width() - 3 : Column(c.toBar) + 2, end.y - 60};
        Press(end);
        EXPECT_TRUE(Pane().Mouse().RegressionBorder().Active);
        EXPECT_EQ(Pane().Mouse().RegressionBorder().StartX, Column(otherBar)) << "the other end's bar";
        Move({(end.x + to.x) / 2, end.y - 30});
        Move(to);
        // In these cases the dragged end lands on last. For example, the left end dragged past bar
        // 20 to bar 25 gives the range 20–25, with EndX on bar 25.
        EXPECT_EQ(Pane().Mouse().RegressionBorder().EndX, Column(c.last == otherBar ? c.first : c.last));
        Release(to);
        EXPECT_FALSE(Pane().Mouse().RegressionBorder().Active) << "the border goes with the drop";

        // The item count is inclusive, so bars 10–30 give 21 items.
        ASSERT_EQ(line->Items().size(), size_t(c.last - c.first + 1));
        EXPECT_EQ(line->Items().front(), Bars()[size_t(c.first)]);
        EXPECT_EQ(line->Items().back(), Bars()[size_t(c.last)]);
        const auto expected = Fitted(chart.Context(), Bars(), c.first, c.last);
        // Both vertices match a fresh fit to within 1e-9, although the pointer went 60 rows up.
        for (int v = 0; v < 2; ++v)
            EXPECT_NEAR(line->Vertices[v].y, expected->Vertices[v].y, 1e-9) << "fitted, not where the pointer went";
        // A later refit (new data) keeps the dragged range.
        RefitRegressionLine(Pane(), *line);
        // The refit must leave the dragged range in place.
        EXPECT_EQ(line->Items().front(), Bars()[size_t(c.first)]);
        EXPECT_EQ(line->Items().back(), Bars()[size_t(c.last)]);
        // The object is deselected before it is removed from the pane.
        Selection().Clear(false);
        Objects().Remove(line, true);
    }
}

TEST_F(ObjectHandleDragTest, ARegressionLineDraggedSidewaysShowsItsBorderOnTheNewBars) {
    auto owned = NewChartObject<TRegrLine>(chart.Context(), 0.0, 0.0);
    owned->SetDataRange(5, 15, &Bars());
    owned->SaveRangeTimes();
    TRegrLine* line = Place(std::move(owned));
    const TPoint a = Pixel(line->Vertices[0]), b = Pixel(line->Vertices[1]);
    const TPoint mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    // The pixel spacing of neighbouring bars; a move of 4 spacings plus 1 pixel shifts the range
    // by four bars.
    const int bar = Column(1) - Column(0);
    Press(mid);
    Move({mid.x + 4 * bar + 1, mid.y - 25});
    const TRegrBorder& border = Pane().Mouse().RegressionBorder();
    EXPECT_TRUE(border.Active);
    // The range 5–15 moved by four bars becomes 9–19 and keeps its 11 bars.
    EXPECT_EQ(border.StartX, Column(9));
    EXPECT_EQ(border.EndX, Column(19));
    Release({mid.x + 4 * bar + 1, mid.y - 25});
    // border refers to the mouse's own border, so this reads the state after the drop.
    EXPECT_FALSE(border.Active);
    EXPECT_EQ(line->Items().front(), Bars()[9]);
    EXPECT_EQ(line->Items().back(), Bars()[19]);
}

TEST_F(ObjectHandleDragTest, GannToolsMoveByWholeBarsAndTheirHandlesSnapToBars) {
    // The same body drag and handle drag run for a Gann line and for a Gann fan.
    for (const bool fan : {false, true}) {
        SCOPED_TRACE(fan ? "fan" : "line");
        std::unique_ptr<TGannLine> owned;
        if (fan)
            owned = NewGannTool<TGannFan>(chart.Context(), 1, 1, TQuoteSide::Bid, chart.At(10), 1.2030);
        else
            owned = NewGannTool<TGannLine>(chart.Context(), 1, 1, TQuoteSide::Bid, chart.At(10), 1.2030);
        // The click at bar 10's column snaps vertex 0 onto bar 10.
        owned->PlaceAtCandle(Column(10), Pane());
        TGannLine* gann = Place(std::move(owned));
        ASSERT_EQ(gann->Vertices[0].x, chart.At(10));
        const int run = gann->Run;
        // The body press below lies two bars along, inside a run that must cover at least three
        // bars.
        ASSERT_GE(run, 3);

        // The body: three bars on and down; a further move inside the same bar changes no time.
        const TPoint v0 = Pixel(gann->Vertices[0]);
        // The press point is two bar widths right of vertex 0 and the same number of pixels up.
        const int along = 2 * (Column(11) - Column(10)); // clear of the handles
        const TPoint press{v0.x + along, v0.y - along};
        ASSERT_EQ(gann->HitTest(press), gann);
        const TFPoint before0 = gann->Vertices[0], before1 = gann->Vertices[1];
        Press(press);
        // Three bar widths right moves vertex 0 from bar 10 to bar 13, and 30 rows down shifts
        // both prices by the same amount.
        const TPoint to{press.x + 3 * (Column(1) - Column(0)), press.y + 30};
        Move(to);
        EXPECT_EQ(gann->Vertices[0].x, chart.At(13));
        // A move keeps the time span between the vertices.
        EXPECT_NEAR(gann->Vertices[1].x - gann->Vertices[0].x, before1.x - before0.x, 1e-9);
        const double rise = PriceAt(to.y) - PriceAt(press.y);
        EXPECT_NEAR(gann->Vertices[0].y, before0.y + rise, 1e-9) << "prices follow the rows";
        // Two more pixels stay within bar 13, so no vertex changes its time.
        Move({to.x + 2, to.y});
        EXPECT_EQ(gann->Vertices[0].x, chart.At(13)) << "within the bar: no time change";
        Release({to.x + 2, to.y});
        EXPECT_NEAR(gann->Vertices[1].y - gann->Vertices[0].y, before1.y - before0.y, 1e-9);

        // Vertex 1's handle onto bar 25 at the pointer's row; the run follows.
        const TPoint end = Pixel(gann->Vertices[1]);
        // Confirms the press grabs vertex 1's handle rather than the body.
        ASSERT_EQ(gann->HitTestHandle(end), 1);
        Press(end);
        const TPoint target{Column(25) + 2, end.y + 40};
        Move(target);
        Release(target);
        EXPECT_EQ(gann->Vertices[1].x, chart.At(25));
        EXPECT_NEAR(gann->Vertices[1].y, PriceAt(target.y), 1e-12);
        // The run follows the handle: vertex 0 on bar 13 and vertex 1 on bar 25 give 12.
        EXPECT_EQ(gann->Run, 25 - 13);
        EXPECT_EQ(gann->Vertices[0].x, chart.At(13)) << "the other vertex stays";
        Selection().Clear(false);
        Objects().Remove(gann, true);
    }
}

TEST_F(ObjectHandleDragTest, ACommentTurnsByACornerHandleAndWrapsItsTextToAnEdgeHandle) {
    const auto place = [&] {
        // The comment is made as the comment tool makes it. It is given a 400-pixel frame and then
        // placed.
        std::unique_ptr<TBg> made = CreateToolObject(Pane(), drawtool::Comment, chart.At(15), 1.2060);
        std::unique_ptr<TplainText> comment(dynamic_cast<TplainText*>(made.release()));
        EXPECT_TRUE(comment);
        comment->Text = "alpha beta gamma delta";
        comment->PlaceByMouse(3, chart.At(15), 1.2060);
        comment->Frame().Width = 400;
        comment->Frame().NormaliseVertices();
        TplainText* raw = Place(std::move(comment));
        // The repaint lays the text out into Lines before the checks read them.
        chart.Shot("");
        return raw;
    };
    // A quarter turn clockwise of the pointer about the centre turns the frame with it.
    TplainText* comment = place();
    TtextPolyGone& frame = comment->Frame();
    ASSERT_EQ(comment->Lines.size(), 1u);
    // An unturned frame reports 3600 tenths.
    EXPECT_EQ(frame.AngleTenths(), 3600);
    const auto handles = frame.HandlePoints();
    // The centre is the midpoint of handles 0 and 2, rounded to whole pixels.
    const TFPoint centre{handles[0].x + std::round((handles[2].x - handles[0].x) / 2.0),
                         handles[0].y + std::round((handles[2].y - handles[0].y) / 2.0)};
    // Over its handles the pointer shows what they do.
    const std::pair<int, int> cursors[] = {{2, chartcursor::Rotate}, {4, chartcursor::SizeNS}, {5, chartcursor::SizeWE}};
    // Handle 2 shows the rotate cursor, handle 4 the vertical resize cursor and handle 5 the
    // horizontal one.
    for (const auto& [handle, cursor] : cursors) {
        Hover(handles[size_t(handle)]);
        EXPECT_EQ(Pane().Mouse().Cursor(), cursor) << handle;
    }
    // around(turn) gives the point on a 300-pixel circle about the centre, turned by that angle
    // from handle 2's direction.
    const double start = frame.AngleFromCentre(handles[2]);
    const double radius = 300;
    const auto around = [&](double turn) {
        return TPoint{int(std::lround(centre.x + radius * std::cos(start + turn))),
                      int(std::lround(centre.y + radius * std::sin(start + turn)))};
    };
    Press(handles[2]);
    // The pointer follows the arc in 30-degree steps up to 90 degrees rather than jumping there.
    for (int step = 0; step <= 3; ++step)
        Move(around(step * std::numbers::pi / 6));
    Release(around(std::numbers::pi / 2));
    // A quarter turn takes the frame from 3600 to 900 tenths; a tolerance of 5 tenths allows for
    // pixel rounding.
    EXPECT_NEAR(frame.AngleTenths(), 900, 5) << "corner 0 to 1 now points down the screen";
    EXPECT_NEAR(frame.RotateAngle, std::numbers::pi / 2, 0.01) << "the turn is kept for the file";
    Selection().Clear(false);
    Objects().Remove(comment, true);

    // The right edge pulled in: the text wraps to the narrower frame.
    comment = place();
    TtextPolyGone& narrow = comment->Frame();
    // Dropping the right handle width − 50 pixels to the left leaves a frame about 50 pixels wide.
    // The check allows up to 52.
    const double width = narrow.Width;
    const TPoint right = narrow.HandlePoints()[5];
    ASSERT_EQ(comment->HitTestHandle(right), 5);
    Press(right);
    Move({right.x - int(width) + 50, right.y});
    Release({right.x - int(width) + 50, right.y});
    chart.Shot("");
    EXPECT_LE(narrow.Width, 52);
    // "alpha beta gamma delta" no longer fits on one line at that width, so it wraps.
    EXPECT_GT(comment->Lines.size(), 1u);
    EXPECT_EQ(narrow.AngleTenths(), 3600) << "resizing never turns it";
}
