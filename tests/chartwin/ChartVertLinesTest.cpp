// The chart's own vertical lines: drawn with the vertical-line tool on one pane, shown on every
// pane, and kept with the chart body when it is saved and read back.
#include "ThreePanes.h"
#include "chart/ChartObjectClasses.h"
#include "chart/ChartObjectReaders.h"
#include "chart/ObjectGroup.h"
#include "chart/OrtLine.h"
#include "chartwin/PaneCursors.h"
#include "chartwin/PaneMouse.h"
#include "support/ClearedDrawingGlobals.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <tuple>

using namespace korvane;

namespace {

// Uses the same byte order that Pixel builds: a pixel qRgb(0, 0xC0, 0) becomes 0 | 0xC0 << 8 | 0
// << 16 = 0x00C000, so the comparisons match exactly.
constexpr TColor LineColor = 0x00C000;

// Builds the global position from the local point. sendEvent delivers the event synchronously, so
// the chart's state can be checked right after the call.
void SendMouse(QWidget* area, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(p), QPointF(area->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(area, &event);
}

// Reads the pane's off-screen chart buffer rather than the screen, so FullRepaint alone is enough
// before a check. It converts Qt's RGB value into TColor order with red in the low byte.
TColor Pixel(TGrFrame& pane, int x, int y) {
    const QRgb c = pane.ChartBuffer().pixel(x, y);
    return TColor(qRed(c) | qGreen(c) << 8 | qBlue(c) << 16);
}

// `body` is declared before `panes`, so the body already exists when ShowWithThreePanes runs in
// the member initialiser.
struct TThreePanes {
    TGrFrameSet body{nullptr, 0};
    std::vector<TGrFrame*> panes = test::ShowWithThreePanes(body);
};

// The `globals` member is built before the constructor body runs. The colours and the pen width
// set there therefore apply on top of whatever that member clears, and the classes are registered
// last.
class ChartVertLines : public ::testing::Test {
protected:
    ChartVertLines() {
        // The line colour and the white background differ, so a pixel check can tell whether a
        // line is present.
        ChartObjectColors[ChartColorSlot::OrtLineColor] = LineColor;
        ChartObjectColors[ChartColorSlot::BackColor] = 0xFFFFFF;
        // A pen one pixel wide means the line lies only at the column the time axis maps its time
        // to, which the pixel checks read.
        ChartObjectPenWidths[ChartIntSlot::OrtLineWidth] = 1;
        RegisterChartObjectClasses();
    }
    ~ChartVertLines() override { ClearChartObjectReaders(); }
    test::TClearedDrawingGlobals globals;
};

} // namespace

TEST_F(ChartVertLines, ALineDrawnOnOnePaneShowsOnEveryPaneAndIsSavedWithTheChart) {
    TThreePanes chart;
    TGrFrameSet& body = chart.body;
    body.StartVerticalLineTool();
    QWidget* area = chart.panes[1]->ChartArea();
    // Press at x=300, drag, release at x=320. The line's time comes from the release point: x maps
    // back to 320 within one pixel of rounding.
    SendMouse(area, QEvent::MouseButtonPress, {300, 40}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(area, QEvent::MouseMove, {310, 45}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(body.VertLines().Count(), 0) << "placed only on the release";
    SendMouse(area, QEvent::MouseButtonRelease, {320, 50}, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(body.VertLines().Count(), 1);
    auto* line = dynamic_cast<TOrtLine*>(body.VertLines().Items(0));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->Vertical());
    // The line stores a time rather than a pixel, so its column is computed back through the
    // body's shared time axis.
    const int x = body.TimeAxis().ValueToPixel(line->Time);
    EXPECT_NEAR(x, 320, 1);
    // Each pane is checked, including the two that were not drawn on, near the top and the bottom
    // of its area. A column 40 pixels to the right must not be coloured.
    for (TGrFrame* pane : chart.panes) {
        pane->FullRepaint();
        EXPECT_EQ(Pixel(*pane, x, 10), LineColor);
        EXPECT_EQ(Pixel(*pane, x, pane->ChartArea()->height() - 5), LineColor);
        EXPECT_NE(Pixel(*pane, x + 40, 10), LineColor);
    }

    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("FrameList");
    // The lines are saved under "vertLines", one "OrtLineVert" child per line, in the node the
    // body writes.
    body.SaveToXML(node);
    ASSERT_TRUE(node.child("vertLines").child("OrtLineVert"));
    TThreePanes reopened;
    // A fresh three-pane chart that reads the saved node must bring back the same single vertical
    // line at the same time.
    reopened.body.LoadFromXML(node);
    ASSERT_EQ(reopened.body.VertLines().Count(), 1);
    auto* back = dynamic_cast<TOrtLine*>(reopened.body.VertLines().Items(0));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->Vertical());
    EXPECT_DOUBLE_EQ(back->Time, line->Time);
    // Drawn on the third pane, which took no part in placing the line.
    reopened.panes[2]->FullRepaint();
    EXPECT_EQ(Pixel(*reopened.panes[2], reopened.body.TimeAxis().ValueToPixel(back->Time), 10), LineColor);

    // Without a "vertLines" child the node stands for an older save, and loading it must give no
    // lines rather than fail.
    node.remove_child("vertLines");
    TThreePanes older; // a chart saved before it had lines of its own
    older.body.LoadFromXML(node);
    EXPECT_EQ(older.body.VertLines().Count(), 0);
}

namespace {

// Places a line with the tool at x on the pane; the chart is back in the selection mode after.
TOrtLine& PlaceLine(TThreePanes& chart, int pane, int x) {
    // Press and release happen at one point with no move between them, so the line lands at x. The
    // returned line is the last item in the chart's group.
    chart.body.StartVerticalLineTool();
    QWidget* area = chart.panes[pane]->ChartArea();
    SendMouse(area, QEvent::MouseButtonPress, {x, 30}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(area, QEvent::MouseButtonRelease, {x, 30}, Qt::LeftButton, Qt::NoButton);
    Tgroup& lines = chart.body.VertLines();
    return *dynamic_cast<TOrtLine*>(lines.Items(lines.Count() - 1));
}

// A full left click with the given modifiers, sent as a press and then a release at the same
// point.
void Click(QWidget* area, QPoint p, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), QPointF(area->mapToGlobal(p)), Qt::LeftButton,
                      Qt::LeftButton, keys);
    QApplication::sendEvent(area, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), QPointF(area->mapToGlobal(p)), Qt::LeftButton,
                        Qt::NoButton, keys);
    QApplication::sendEvent(area, &release);
}

} // namespace

TEST_F(ChartVertLines, ALineClickedOnAnyPaneIsDraggedOnEveryPaneAndDeletedFromTheSave) {
    TThreePanes chart;
    TGrFrameSet& body = chart.body;
    TOrtLine& line = PlaceLine(chart, 0, 300);
    // Placing a line leaves nothing selected.
    ASSERT_EQ(body.VertLineSelection().Count(), 0);

    QWidget* area = chart.panes[2]->ChartArea();
    TPaneMouse& mouse = chart.panes[2]->Mouse();
    // The cursor shows the hand only within reach of the line. At x=360, 60 pixels away, it is
    // back to the default.
    mouse.SelectModeMouseMove(0, 300, 20);
    EXPECT_EQ(mouse.Cursor(), chartcursor::Hand) << "over the line";
    mouse.SelectModeMouseMove(0, 360, 20);
    EXPECT_EQ(mouse.Cursor(), chartcursor::Default) << "off the line";

    // A press on the line selects it, even on a pane other than the one it was drawn on. The moves
    // then drag it, and the release leaves it at x=420.
    SendMouse(area, QEvent::MouseButtonPress, {300, 20}, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(body.VertLineSelection().Count(), 1);
    EXPECT_EQ(body.VertLineSelection().Items(0), &line);
    SendMouse(area, QEvent::MouseMove, {350, 60}, Qt::NoButton, Qt::LeftButton);
    SendMouse(area, QEvent::MouseMove, {420, 80}, Qt::NoButton, Qt::LeftButton);
    SendMouse(area, QEvent::MouseButtonRelease, {420, 80}, Qt::LeftButton, Qt::NoButton);
    // The drag changed the line's time, so every pane redraws it at the new column and none at
    // 300.
    const int x = body.TimeAxis().ValueToPixel(line.Time);
    EXPECT_NEAR(x, 420, 1);
    for (TGrFrame* pane : chart.panes) {
        pane->FullRepaint();
        EXPECT_EQ(Pixel(*pane, x, pane->ChartArea()->height() / 3), LineColor);
        EXPECT_NE(Pixel(*pane, 300, pane->ChartArea()->height() / 3), LineColor) << "gone from the old place";
    }
    EXPECT_EQ(body.VertLineSelection().Count(), 1) << "still selected after the drag";

    // Deleting removes the line and empties the selection. The saved node then has no line
    // children.
    body.DeleteSelectedObjects();
    EXPECT_EQ(body.VertLines().Count(), 0);
    EXPECT_EQ(body.VertLineSelection().Count(), 0);
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("FrameList");
    body.SaveToXML(node);
    EXPECT_FALSE(node.child("vertLines").first_child());
    // The indicator panes had no views and went with the delete: the price pane is left.
    chart.panes[0]->FullRepaint();
    // Only the price pane is checked here; the comment above says the indicator panes went with
    // the delete.
    EXPECT_NE(Pixel(*chart.panes[0], x, 20), LineColor);
}

TEST_F(ChartVertLines, CtrlAndTheRubberBandSelectLinesAndAPlainClickOnEmptySpaceClearsThem) {
    TThreePanes chart;
    TGrFrameSet& body = chart.body;
    TOrtLine& first = PlaceLine(chart, 0, 200);
    PlaceLine(chart, 1, 500);
    QWidget* area = chart.panes[0]->ChartArea(); // the delete takes the empty indicator panes

    // A plain click on the line at 200 selects it. Ctrl adds the line at 500, and a second Ctrl
    // click on it does not add it twice or remove it.
    Click(area, {200, 40});
    ASSERT_EQ(body.VertLineSelection().Count(), 1);
    Click(area, {500, 40}, Qt::ControlModifier);
    EXPECT_EQ(body.VertLineSelection().Count(), 2);
    Click(area, {500, 40}, Qt::ControlModifier);
    EXPECT_EQ(body.VertLineSelection().Count(), 2) << "a selected line is there once";
    // A plain click on an already selected line reduces the selection to the lines under the
    // point, here only the one at 500.
    Click(area, {500, 40});
    ASSERT_EQ(body.VertLineSelection().Count(), 1) << "a plain click keeps only the lines under it";
    EXPECT_NE(body.VertLineSelection().Items(0), &first);
    // x=350 lies between the lines, so a plain click there clears the selection.
    Click(area, {350, 40});
    EXPECT_EQ(body.VertLineSelection().Count(), 0);

    body.DeleteSelectedObjects();
    EXPECT_EQ(body.VertLines().Count(), 2) << "nothing selected, nothing deleted";

    // A rubber band (Ctrl on empty space) selects the lines it crosses.
    for (auto [type, p, button, buttons] :
         {std::tuple{QEvent::MouseButtonPress, QPoint(150, 20), Qt::LeftButton,
                     Qt::MouseButtons(Qt::LeftButton)},
          {QEvent::MouseMove, QPoint(550, 60), Qt::NoButton, Qt::MouseButtons(Qt::LeftButton)},
          {QEvent::MouseButtonRelease, QPoint(550, 60), Qt::LeftButton, Qt::MouseButtons(Qt::NoButton)}}) {
        // Each of the three events carries Ctrl. The band runs from x=150 to x=550, which crosses
        // both lines at 200 and 500.
        QMouseEvent event(type, QPointF(p), QPointF(area->mapToGlobal(p)), button, buttons,
                          Qt::ControlModifier);
        QApplication::sendEvent(area, &event);
    }
    EXPECT_EQ(body.VertLineSelection().Count(), 2);
    // Clears the selection so that the next click selects only the line at 500. Deleting it leaves
    // `first`.
    Click(area, {350, 40});

    Click(area, {500, 40});
    body.DeleteSelectedObjects();
    ASSERT_EQ(body.VertLines().Count(), 1);
    EXPECT_EQ(body.VertLines().Items(0), &first);
}

TEST_F(ChartVertLines, TheClassDefaultsReachTheChartsLinesAsTheyReachThePanes) {
    TThreePanes chart;
    TOrtLine& line = PlaceLine(chart, 1, 300);
    line.SetOwnLook(true);
    // The class name is matched without regard to case: "tortline" reaches the line, while
    // "TPolyLine" does not, and applying it clears the line's own look.
    chart.body.ApplyClassDefaults("TPolyLine");
    EXPECT_TRUE(line.GetOwnLook()) << "another class";
    chart.body.ApplyClassDefaults("tortline");
    EXPECT_FALSE(line.GetOwnLook());
}

namespace {

// Right-clicks the point; the menu that opens is read and closed: its items' enabled and visible
// states, by name (empty when no menu opened).
std::map<std::string, std::pair<bool, bool>> RightClickMenu(QWidget* area, QPoint p,
                                                            std::function<void(QMenu&)> shown = {}) {
    std::map<std::string, std::pair<bool, bool>> items;
    // Queued before the click, the zero-delay timer fires inside the menu's own event loop while
    // the menu is open. It reads the menu, then closes it, which lets the click return. `items` is
    // captured by reference, which holds because the function waits for the timer before it
    // returns.
    QTimer::singleShot(0, [&items, shown] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            if (shown)
                shown(*menu);
            for (QAction* a : menu->actions())
                if (!a->objectName().isEmpty())
                    items[a->objectName().toStdString()] = {a->isEnabled(), a->isVisible()};
            menu->close();
        }
    });
    SendMouse(area, QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
    SendMouse(area, QEvent::MouseButtonRelease, p, Qt::RightButton, Qt::NoButton);
    // When no menu opened, the timer is still pending. This runs it, so it finds no popup and
    // returns nothing.
    QApplication::processEvents(); // a timer left over when no menu opened
    return items;
}

} // namespace

TEST_F(ChartVertLines, ARightClickOnOverlappingLinesSelectsBothWithoutAMenuAndOnOneLineShowsIt) {
    TThreePanes chart;
    TGrFrameSet& body = chart.body;
    TOrtLine& first = PlaceLine(chart, 0, 300);
    // Two lines at x=300 on different panes overlap on every pane. A right click there selects
    // both and opens no menu.
    PlaceLine(chart, 1, 300);
    TOrtLine& single = PlaceLine(chart, 1, 500);
    QWidget* area = chart.panes[2]->ChartArea();

    EXPECT_TRUE(RightClickMenu(area, {300, 20}).empty());
    EXPECT_EQ(body.VertLineSelection().Count(), 2);

    // With KORVANE_SHOTS set, a picture of the chart with the menu open.
    auto items = RightClickMenu(area, {500, 20}, [&body](QMenu& menu) {
        if (const char* dir = std::getenv("KORVANE_SHOTS")) {
            QImage shot = body.grab().toImage();
            QPainter painter(&shot);
            painter.drawPixmap(body.mapFromGlobal(menu.mapToGlobal(QPoint(0, 0))), menu.grab());
            painter.end();
            shot.save(QString::fromUtf8(dir) + "/vertical-lines-menu.png");
        }
    });
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(body.VertLineSelection().Count(), 1);
    // The "set default" item is enabled only when the line has a look of its own, as the next
    // click shows.
    EXPECT_FALSE(items["SetdefaultProp"].first) << "the line follows the defaults";
    EXPECT_TRUE(items["DeleteAllGrObjects"].second) << "a TOrtLine";
    EXPECT_TRUE(items["DelObj"].first);

    single.SetOwnLook(true);
    items = RightClickMenu(area, {500, 20});
    EXPECT_TRUE(items["SetdefaultProp"].first) << "a look of its own";

    // A right click on empty space leaves the lines to the pane.
    RightClickMenu(area, {400, 20});
    EXPECT_EQ(body.VertLineSelection().Count(), 0);
    EXPECT_TRUE(body.VertLines().Contains(&first));

    // "Delete all" on one line takes every vertical line of the chart.
    RightClickMenu(area, {500, 20}, [](QMenu& menu) {
        for (QAction* a : menu.actions())
            if (a->objectName() == "DeleteAllGrObjects" && a->isEnabled())
                a->trigger();
    });
    EXPECT_EQ(body.VertLines().Count(), 0);
    EXPECT_EQ(body.VertLineSelection().Count(), 0);
}
