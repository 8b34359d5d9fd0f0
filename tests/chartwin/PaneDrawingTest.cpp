// Every tool of a chart's selector draws its object with the mouse on a live chart: picked from
// the selector, driven by mouse events on the price pane's chart area.
#include "chartwin/PaneDrawing.h"
#include "chart/AndrewsPitchFork.h"
#include "chart/AngledFibonachi.h"
#include "chart/ChartSymbols.h"
#include "chart/DeviationChannels.h"
#include "chart/EquidistantChannel.h"
#include "chart/FibonacciArcFan.h"
#include "chart/FibonachiTools.h"
#include "chart/GannFan.h"
#include "chart/GannGrid.h"
#include "chart/GannLine.h"
#include "chart/OrtLine.h"
#include "chart/PlainText.h"
#include "chart/PolyLine.h"
#include "chart/RegrLine.h"
#include "chartwin/LiveChart.h"
#include "chartwin/ObjectPropertiesDialogs.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/ToolSelector.h"
#include "core/Seam.h"
#include "support/DialogTestKit.h"

#include <QMouseEvent>
#include <QToolButton>

#include <cmath>

using namespace korvane;

namespace {

// Sixty bars: a rise, a pull-back and a second rise, with the mouse on the price pane.
struct TDrawingChart : test::TLiveChart {
    // Sixty bars, each changing by +4e-4 while the index is below 25, by -3e-4 from 25 to 39 and
    // by +3.5e-4 from 40 on: the rise, pull-back and second rise of the comment above.
    TDrawingChart() : test::TLiveChart(60, [](int i) { return i < 25 ? 4e-4 : i < 40 ? -3e-4 : 3.5e-4; }, 7) {}

    // The tool picked in the selector, as the user picks it.
    void Pick(const char* tool) {
        // FindTool's result is dereferenced, so the name must be one the selector knows. The click
        // goes through ItemClick, the same path as a user's click.
        TtoolsContainer_TTB& tools = Body().ToolsContainer();
        tools.ItemClick(tools.FindTool(tool)->Item);
    }
    const std::string& Tool() { return Body().ToolsContainer().Current(); }
    // A bar index becomes its time with At, then the pixel column of that time.
    int X(int bar) { return Body().TimeAxis().ValueToPixel(At(bar)); }
    int Y(double price) { return Set().PriceAxis().ValueToPixel(price); }
    // The unrounded price at a row, so the comparisons can use a 1e-9 tolerance.
    double PriceAt(int y) { return Set().PriceAxis().PixelToValueF(y); }
    // The event carries both local and global positions and goes through QApplication::sendEvent,
    // so the chart area has handled it before Send returns.
    void Send(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(x, y), Pane().ChartArea()->mapToGlobal(QPointF(x, y)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(Pane().ChartArea(), &event);
    }
    void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        // A press reports its own button as the only one held.
        Send(QEvent::MouseButtonPress, x, y, button, button);
    }
    void Move(int x, int y, Qt::MouseButtons held = Qt::LeftButton) {
        // A move reports no button of its own, only the held set, left by default.
        Send(QEvent::MouseMove, x, y, Qt::NoButton, held);
    }
    void Release(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        // After a release no button is held.
        Send(QEvent::MouseButtonRelease, x, y, button, Qt::NoButton);
    }
    // A drag in three steps.
    void Drag(TPoint from, TPoint to) {
        // Press, one move to the midpoint (integer division), one move to the end, then release at
        // the end.
        Press(from.x, from.y);
        Move((from.x + to.x) / 2, (from.y + to.y) / 2);
        Move(to.x, to.y);
        Release(to.x, to.y);
    }
    TPaneDrawing& Drawing() { return Pane().Mouse().Drawing(); }
    Tgroup& Objects() { return Set().UserObjects(); }
    // Returns the newest user object, or null when there are none.
    TBg* Last() { return Objects().Count() ? Objects().Items(Objects().Count() - 1) : nullptr; }
};

// Fills the comment with the text given, or cancels.
class TScriptedEditor : public IObjectPropertiesDialogs {
public:
    // Always refuses, so the regression line keeps its settings.
    bool EditRegressionLine(TGrFrame&, TRegrLine&) override { return false; }
    // Counts each opening and records whether the comment's own look was on while the editor was
    // open. With ok false it cancels and leaves the text untouched; otherwise it writes `text` and
    // confirms.
    bool EditComment(TGrFrameSet*, TplainText& comment) override {
        ++opened;
        ownLookWhileOpen = comment.GetOwnLook();
        if (!ok)
            return false;
        comment.Text = text;
        return true;
    }
    bool ok = true;
    std::string text;
    int opened = 0;
    bool ownLookWhileOpen = false;
};

// A dynamic-type check that can be stored as a plain function pointer in the case tables.
template <class T> bool Is(TBg* object) {
    return dynamic_cast<T*>(object) != nullptr;
}

} // namespace

// For each tool: exactly one new object of the expected class in the named layer, an alert only
// where the table says, nothing left pending, and the selector back on Selection.
TEST(PaneDrawing, EveryToolOfTheSelectorDrawsItsObject) {
    TDrawingChart chart;
    ASSERT_TRUE(chart.window.ChartShown());
    struct TCase {
        const char* tool;
        bool (*isClass)(TBg*);
        const char* layer;
        bool alert; // carries the chart's instrument, side and interval
    };
    const TCase cases[] = {
        {"Trandline", Is<TPolyLine>, "TrendLines", true},
        {"EquidistantChannel", Is<TEquidistantChannel>, "EquidistantChannels", true},
        {"HorizontalLine", Is<TOrtLine>, "HorizontalLines", true},
        {"FibVertical", Is<TVerticalFibonachi>, "FibonacciVertical", false},
        {"FibHorizontal", Is<THorizontalFibonachi>, "FibonacciHorizontal", true},
        {"FibArc", Is<TFibonacciArc>, "FibonacciArcs", false},
        {"FibFan", Is<TFibFans>, "FibonacciFans", true},
        {"FibAngled", Is<TAngledFibonachi>, "FibonacciAngled", true},
        {"AndrewsPitchFork", Is<TAndrewsPitchFork>, "AndrewsPitchfork", false},
        {"RegrLine", Is<TRegrLine>, "LinearRegressionLines", false},
        {"StdDevChannels", Is<TStandardDeviationChannel>, "StandardDeviationChannels", true},
        {"StdErrChannels", Is<TStandardErrorChannel>, "StandardErrorChannels", true},
        {"RaffRegrChannels", Is<TRaffRegressionChannel>, "RaffRegressionChannels", true},
    };
    // One drag, up and to the right, from bar 5 at 1.2030 to bar 20 at 1.2090, reused for every
    // tool.
    const TPoint from{chart.X(5), chart.Y(1.2030)}, to{chart.X(20), chart.Y(1.2090)};
    // The selector button's tooltip is read before the first pick. After each drawing it must read
    // the same again.
    const auto shownTool = [&] { return static_cast<QToolButton*>(chart.Body().ToolsButton())->toolTip(); };
    const QString selection = shownTool();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.tool);
        chart.Pick(c.tool);
        ASSERT_EQ(chart.Tool(), c.tool);
        const int before = chart.Objects().Count();
        chart.Drag(from, to);
        // The object count is taken before each drag, so each tool must add exactly one object,
        // even though earlier tools' objects stay on the chart.
        ASSERT_EQ(chart.Objects().Count(), before + 1);
        TBg* object = chart.Last();
        EXPECT_TRUE(c.isClass(object));
        ASSERT_TRUE(object->Layer());
        EXPECT_EQ(object->Layer()->Name(), c.layer);
        auto* withAlert = dynamic_cast<TBgWithAlert*>(object);
        // Armed only when the object has an alert part and that alert exists.
        const bool armed = withAlert && withAlert->Alert();
        EXPECT_EQ(armed, c.alert);
        if (armed) {
            // The instrument 1, Bid side and interval 1 that the live chart's alerts are expected
            // to carry.
            EXPECT_EQ(withAlert->AlertInstrumentId, 1);
            EXPECT_EQ(withAlert->AlertSide, TQuoteSide::Bid);
            EXPECT_EQ(withAlert->AlertInterval, 1);
        }
        EXPECT_EQ(chart.Drawing().Pending(), nullptr);
        EXPECT_EQ(chart.Tool(), "Selection") << "\"setAutoPick\" is on unless the options say otherwise";
        EXPECT_EQ(shownTool(), selection) << "the selector shows it";
    }
    // The equidistant channel's line starts 20 pixels above the main line and follows it.
    chart.Pick("EquidistantChannel");
    chart.Drag(from, to);
    auto* channel = dynamic_cast<TEquidistantChannel*>(chart.Last());
    ASSERT_TRUE(channel);
    // For both vertices, the channel line's pixel row is exactly 20 above the main line's row at
    // the same index.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(chart.Y(channel->ChannelLine().Vertices[i].y), chart.Y(channel->Vertices[i].y) - 20) << i;
    // The trend line runs from the press to the release.
    chart.Pick("Trandline");
    chart.Drag(from, to);
    auto* line = dynamic_cast<TPolyLine*>(chart.Last());
    ASSERT_TRUE(line);
    // The second vertex lands on the release column exactly, and its price matches the release row
    // to 1e-9.
    EXPECT_EQ(chart.Body().TimeAxis().ValueToPixel(line->Vertices[1].x), to.x);
    EXPECT_NEAR(line->Vertices[1].y, chart.PriceAt(to.y), 1e-9);
}

TEST(PaneDrawing, AClickDrawsAHorizontalLineAtItsPrice) {
    TDrawingChart chart;
    ASSERT_TRUE(chart.window.ChartShown());
    // A click without moving: a horizontal line at the click price.
    chart.Pick("HorizontalLine");
    const int y = chart.Y(1.2050);
    // Press and release at one point, with no move in between.
    chart.Press(chart.X(10), y);
    chart.Release(chart.X(10), y);
    auto* level = dynamic_cast<TOrtLine*>(chart.Last());
    ASSERT_TRUE(level);
    EXPECT_FALSE(level->Vertical());
    EXPECT_NEAR(level->Price, chart.PriceAt(y), 1e-9);
}

TEST(PaneDrawing, OneClickWithAGannToolMakesAFinishedToolOnTheBars) {
    TDrawingChart chart;
    ASSERT_TRUE(chart.window.ChartShown());
    struct TCase {
        const char* tool;
        bool (*isClass)(TBg*);
        const char* layer;
    };
    const TCase cases[] = {{"GannLine", Is<TGannLine>, "GannLines"},
                           {"GannFan", Is<TGannFan>, "GannFans"},
                           {"GannGrid", Is<TGannGrid>, "GannGrids"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.tool);
        chart.Pick(c.tool);
        const int before = chart.Objects().Count();
        chart.Press(chart.X(20) + 2, chart.Y(1.205));
        // A Gann tool is complete as soon as the press happens, before any release.
        ASSERT_EQ(chart.Objects().Count(), before + 1) << "finished on the press";
        EXPECT_EQ(chart.Drawing().Pending(), nullptr);
        chart.Release(chart.X(20) + 2, chart.Y(1.205));
        // All three tools are cast to TGannLine, so the case passes only if each of them is one.
        auto* gann = dynamic_cast<TGannLine*>(chart.Last());
        ASSERT_TRUE(gann);
        EXPECT_TRUE(c.isClass(gann));
        EXPECT_EQ(gann->Layer()->Name(), c.layer);
        EXPECT_DOUBLE_EQ(gann->Vertices[0].x, chart.At(20)) << "on the bar under the pointer";
        // The second vertex is placed to the right of the first without any drag.
        EXPECT_GT(gann->Vertices[1].x, gann->Vertices[0].x);
        ASSERT_TRUE(gann->Alert());
        EXPECT_EQ(gann->AlertInstrumentId, 1);
        EXPECT_EQ(gann->AlertSide, TQuoteSide::Bid);
        EXPECT_EQ(chart.Tool(), "Selection");
    }
}

TEST(PaneDrawing, AngledFibonacciAndPitchforkNeedASecondPoint) {
    TDrawingChart chart;
    ASSERT_TRUE(chart.window.ChartShown());
    for (const char* tool : {"FibAngled", "AndrewsPitchFork"}) {
        SCOPED_TRACE(tool);
        const int before = chart.Objects().Count();
        // Released on its press point: nothing is created, the tool is left pending and hidden.
        chart.Pick(tool);
        // A click without movement gives no base, so the object stays pending and is not added.
        chart.Press(chart.X(30), chart.Y(1.206));
        chart.Release(chart.X(30), chart.Y(1.206));
        EXPECT_EQ(chart.Objects().Count(), before);
        ASSERT_NE(chart.Drawing().Pending(), nullptr);
        // The next press takes its place; a right press starts one that a left release completes.
        chart.Press(chart.X(32), chart.Y(1.205), Qt::RightButton);
        chart.Move(chart.X(45), chart.Y(1.209), Qt::RightButton);
        chart.Release(chart.X(45), chart.Y(1.209), Qt::RightButton);
        EXPECT_EQ(chart.Objects().Count(), before) << "a right release completes nothing";
        chart.Release(chart.X(45), chart.Y(1.209));
        ASSERT_EQ(chart.Objects().Count(), before + 1);
        EXPECT_EQ(chart.Drawing().Pending(), nullptr);
    }
    // The third point: a base dragged straight right puts it straight above or below the
    // midpoint, on the side of the base turned about its first point.
    chart.Pick("FibAngled");
    // A horizontal base from bar 30 to bar 50 at one price.
    chart.Drag({chart.X(30), chart.Y(1.206)}, {chart.X(50), chart.Y(1.206)});
    auto* fib = dynamic_cast<TAngledFibonachi*>(chart.Last());
    ASSERT_TRUE(fib);
    const TGridDescriptor& time = chart.Body().TimeAxis();
    // StartX is where the test expects the midpoint, and EndX must lie in the same column within a
    // pixel.
    const double midX = time.ValueToPixelF(fib->StartX), endX = time.ValueToPixelF(fib->EndX);
    EXPECT_NEAR(endX, midX, 1.0);
    // Turned toward -y: as far from the midpoint as the turned point is.
    const double base = chart.X(50) - chart.X(30);
    EXPECT_NEAR(chart.Set().PriceAxis().ValueToPixelF(fib->EndY),
                chart.Y(1.206) - std::round(std::hypot(base / 2, base)), 1.5);
}

TEST(PaneDrawing, RegressionToolsFitTheBarsUnderTheDrag) {
    TDrawingChart chart;
    ASSERT_TRUE(chart.window.ChartShown());
    chart.Pick("StdDevChannels");
    // One pixel right of bar 5: the border snaps to bar 5's index and column.
    chart.Press(chart.X(5) + 1, chart.Y(1.203));
    const TRegrBorder& border = chart.Drawing().Border();
    EXPECT_TRUE(border.Active);
    EXPECT_EQ(border.StartIndex, 5);
    EXPECT_EQ(border.StartX, chart.X(5)) << "on the nearest bar";
    chart.Move(chart.X(12), chart.Y(1.205));
    // One pixel left of bar 24 snaps to bar 24. PrevEndX keeps the end column of the previous
    // move, bar 12.
    chart.Move(chart.X(24) - 1, chart.Y(1.208));
    EXPECT_EQ(border.EndIndex, 24);
    EXPECT_EQ(border.PrevEndX, chart.X(12));
    auto* pending = dynamic_cast<TRegrLine*>(chart.Drawing().Pending());
    ASSERT_TRUE(pending);
    EXPECT_TRUE(pending->Valid()) << "fitted while the pointer moves";
    // Bars 5 through 24 inclusive give 20 items.
    EXPECT_EQ(pending->Items().size(), 20u);
    // The border's lines show over the picture while dragging.
    const QImage during = chart.Pane().ChartArea()->grab().toImage();
    chart.Release(chart.X(24), chart.Y(1.208));
    EXPECT_FALSE(border.Active);
    const QImage after = chart.Pane().ChartArea()->grab().toImage();
    int changed = 0;
    // Compares the column at bar 5 between the two images. More than half the rows changing means
    // the border's full-height start line is gone.
    for (int y = 0; y < during.height(); ++y)
        changed += during.pixel(chart.X(5), y) != after.pixel(chart.X(5), y);
    EXPECT_GT(changed, during.height() / 2) << "the start line, gone with the release";

    auto* channel = dynamic_cast<TStandardDeviationChannel*>(chart.Last());
    ASSERT_TRUE(channel);
    EXPECT_TRUE(channel->Valid());
    EXPECT_EQ(channel->Items().size(), 20u);
    // The fitted range begins on bar 5's column and ends on bar 24's.
    const auto [t0, t1] = channel->RangeTimes();
    EXPECT_EQ(chart.Body().TimeAxis().ValueToPixel(t0), chart.X(5));
    EXPECT_EQ(chart.Body().TimeAxis().ValueToPixel(t1), chart.X(24));
    // A press within one bar's column fits nothing: the line is kept but not valid.
    chart.Pick("RegrLine");
    // A one-pixel drag stays inside bar 30's column, so there is nothing to fit.
    chart.Drag({chart.X(30), chart.Y(1.2)}, {chart.X(30) + 1, chart.Y(1.21)});
    auto* single = dynamic_cast<TRegrLine*>(chart.Last());
    ASSERT_TRUE(single);
    EXPECT_FALSE(single->Valid());
}

TEST(PaneDrawing, ExportRangeShowsItsBorderWhileDragged) {
    TDrawingChart chart;
    ASSERT_TRUE(chart.window.ChartShown());
    chart.Pick("HCP");
    // Pressing at bar 40 and moving left to bar 33 keeps start 40 and end 33 in drag order, not
    // sorted.
    chart.Press(chart.X(40), chart.Y(1.2));
    chart.Move(chart.X(33), chart.Y(1.2));
    const TRegrBorder& border = chart.Drawing().Border();
    EXPECT_TRUE(border.Active);
    EXPECT_EQ(border.StartIndex, 40);
    EXPECT_EQ(border.EndIndex, 33);
    EXPECT_EQ(border.EndX, chart.X(33));
    // The release opens the save dialog; the range leaves with the selection mode.
    chart.Pick("Selection");
}

TEST(PaneDrawing, CommentsAndSymbols) {
    TDrawingChart chart;
    ASSERT_TRUE(chart.window.ChartShown());
    TScriptedEditor editor;
    BindSeam<IObjectPropertiesDialogs>(&editor);
    // A click: the editor opens with the comment's own look on, and the frame takes the text's size.
    editor.text = "breakout\r\nwatch";
    chart.Pick("Comments");
    const int before = chart.Objects().Count();
    chart.Press(chart.X(10), chart.Y(1.205));
    chart.Release(chart.X(10), chart.Y(1.205));
    EXPECT_EQ(editor.opened, 1);
    EXPECT_TRUE(editor.ownLookWhileOpen);
    ASSERT_EQ(chart.Objects().Count(), before + 1);
    auto* comment = dynamic_cast<TplainText*>(chart.Last());
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->Text, "breakout\r\nwatch");
    EXPECT_GT(comment->Frame().Width, 20);
    EXPECT_GT(comment->Frame().Height, 15) << "two lines";
    // Cancelled or left empty, a new comment goes again.
    for (bool ok : {false, true}) {
        editor.ok = ok;
        editor.text = " \r\n ";
        chart.Pick("Comments");
        chart.Drag({chart.X(20), chart.Y(1.205)}, {chart.X(28), chart.Y(1.203)});
        EXPECT_EQ(chart.Objects().Count(), before + 1);
    }
    // Without an editor the comment has no text and goes too.
    BindSeam<IObjectPropertiesDialogs>(nullptr);
    chart.Pick("Comments");
    chart.Drag({chart.X(20), chart.Y(1.205)}, {chart.X(28), chart.Y(1.203)});
    EXPECT_EQ(chart.Objects().Count(), before + 1);

    // A symbol is centred on the click.
    auto picking = test::AnswerModalsInTurn({test::ChooseSymbol('J')});
    chart.Pick("Symbol");
    const TPoint click{chart.X(15), chart.Y(1.207)};
    // A press alone places the symbol; no release is sent.
    chart.Press(click.x, click.y);
    auto* symbol = dynamic_cast<TGrSymbol*>(chart.Last());
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->Text, "J");
    EXPECT_EQ(symbol->Layer()->Name(), "Symbols");
    // Corners 0 and 2 are opposite, so their midpoint is the frame's centre, which must be within
    // 2 pixels of the click.
    const TPoint a = symbol->Frame().Corner(0), c = symbol->Frame().Corner(2);
    EXPECT_GT(c.x - a.x, 4);
    EXPECT_NEAR((a.x + c.x) / 2.0, click.x, 2.0);
    EXPECT_NEAR((a.y + c.y) / 2.0, click.y, 2.0);
    EXPECT_EQ(chart.Tool(), "Selection");
}

TEST(PaneDrawing, AHalfDrawnObjectIsKeptWhenThePaneGoesInactive) {
    TDrawingChart chart;
    ASSERT_TRUE(chart.window.ChartShown());
    chart.Pick("Trandline");
    const int before = chart.Objects().Count();
    chart.Press(chart.X(5), chart.Y(1.2));
    chart.Move(chart.X(15), chart.Y(1.205));
    // Deactivating the pane during a drag finishes the half-drawn trend line as it stands. The
    // release afterwards adds nothing further.
    chart.Pane().SetActive(false);
    EXPECT_EQ(chart.Objects().Count(), before + 1);
    EXPECT_EQ(chart.Drawing().Pending(), nullptr);
    chart.Release(chart.X(15), chart.Y(1.205));
    EXPECT_EQ(chart.Objects().Count(), before + 1);
}

TEST(PaneDrawing, RegressionLinesRefitToTheirRangeWhenTheDataChanges) {
    TDrawingChart chart;
    ASSERT_TRUE(chart.window.ChartShown());
    // As read from a file: placed but not fitted; the end border lies beyond the newest bar.
    auto line = NewChartObject<TRegrLine>(chart.Context(), chart.At(50), 1.2);
    // The end lies five bar spacings past bar 59, beyond the data.
    line->Vertices[1] = {chart.At(59) + 5 * (chart.At(1) - chart.At(0)), 1.21};
    // The range times are stored while the line has not been fitted, so its item list starts
    // empty.
    line->SaveRangeTimes();
    TRegrLine* stored = line.get();
    chart.Objects().Add(line.release());
    EXPECT_TRUE(stored->Items().empty());
    // After Shot the line fits itself to the bars inside its stored range, clipped to the newest
    // bar: 50 to 59, ten items.
    chart.Shot("KORVANE_NONE");
    EXPECT_TRUE(stored->Valid());
    EXPECT_EQ(stored->Items().size(), 10u) << "bars 50 to 59";
}
