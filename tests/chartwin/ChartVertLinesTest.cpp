// The chart's own vertical lines: drawn with the vertical-line tool on one pane, shown on every
// pane, and kept with the chart body when it is saved and read back.
#include "chart/ChartObjectClasses.h"
#include "chart/ChartObjectReaders.h"
#include "chart/ObjectGroup.h"
#include "chart/OrtLine.h"
#include "ThreePanes.h"
#include "support/ClearedDrawingGlobals.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace korvane;

namespace {

constexpr TColor LineColor = 0x00C000;

void Send(QWidget* area, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(p), QPointF(area->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(area, &event);
}

TColor Pixel(TGrFrame& pane, int x, int y) {
    const QRgb c = pane.ChartBuffer().pixel(x, y);
    return TColor(qRed(c) | qGreen(c) << 8 | qBlue(c) << 16);
}

struct TThreePanes {
    TGrFrameSet body{nullptr, 0};
    std::vector<TGrFrame*> panes = test::ShowWithThreePanes(body);
};

class ChartVertLines : public ::testing::Test {
protected:
    ChartVertLines() {
        ChartObjectColors[ChartColorSlot::OrtLineColor] = LineColor;
        ChartObjectColors[ChartColorSlot::BackColor] = 0xFFFFFF;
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
    Send(area, QEvent::MouseButtonPress, {300, 40}, Qt::LeftButton, Qt::LeftButton);
    Send(area, QEvent::MouseMove, {310, 45}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(body.VertLines().Count(), 0) << "placed only on the release";
    Send(area, QEvent::MouseButtonRelease, {320, 50}, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(body.VertLines().Count(), 1);
    auto* line = dynamic_cast<TOrtLine*>(body.VertLines().Items(0));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->Vertical());
    const int x = body.TimeAxis().ValueToPixel(line->Time);
    EXPECT_NEAR(x, 320, 1);
    for (TGrFrame* pane : chart.panes) {
        pane->FullRepaint();
        EXPECT_EQ(Pixel(*pane, x, 10), LineColor);
        EXPECT_EQ(Pixel(*pane, x, pane->ChartArea()->height() - 5), LineColor);
        EXPECT_NE(Pixel(*pane, x + 40, 10), LineColor);
    }

    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("FrameList");
    body.SaveToXML(node);
    ASSERT_TRUE(node.child("vertLines").child("OrtLineVert"));
    TThreePanes reopened;
    reopened.body.LoadFromXML(node);
    ASSERT_EQ(reopened.body.VertLines().Count(), 1);
    auto* back = dynamic_cast<TOrtLine*>(reopened.body.VertLines().Items(0));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->Vertical());
    EXPECT_DOUBLE_EQ(back->Time, line->Time);
    reopened.panes[2]->FullRepaint();
    EXPECT_EQ(Pixel(*reopened.panes[2], reopened.body.TimeAxis().ValueToPixel(back->Time), 10), LineColor);

    node.remove_child("vertLines");
    TThreePanes older; // a chart saved before it had lines of its own
    older.body.LoadFromXML(node);
    EXPECT_EQ(older.body.VertLines().Count(), 0);
}
