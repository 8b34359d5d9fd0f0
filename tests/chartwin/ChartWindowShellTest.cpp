// A real chart window as the shell sees it: the navigator's chart buttons read from it, the
// wheel hook pages its time axis, the one-second tick writes the server time on its status bar,
// and the indicator-events flag reaches its body.
#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/PaneMenu.h"
#include "core/ChartUpdateFlags.h"
#include "core/DateTime.h"
#include "market/MarketFixture.h"
#include "shell/ChartActionState.h"
#include "shell/ShellFlags.h"
#include "shell/WheelHook.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace korvane;

namespace {
class ChartWindowShellTest : public ::testing::Test {
protected:
    ChartWindowShellTest() { test::LoadPairs(test::StandardPairs()); }
    void TearDown() override {
        QApplication::setActiveWindow(nullptr);
        WindowManager().Reset();
        ShellFlags().LoggedIn = false;
    }

    // A shown chart window that is the active window of the manager and of the screen.
    std::unique_ptr<TGraphBase_Window> ActiveChart() {
        auto window = std::make_unique<TGraphBase_Window>();
        window->InitChart(1, 60, TQuoteSide::Bid, 0);
        window->resize(600, 400);
        window->show();
        WindowManager().RegisterWindow(window.get()); // as the manager opens a chart
        WindowManager().ActivateManagedWindow(window.get());
        QApplication::setActiveWindow(window.get());
        return window;
    }
};

void TurnWheel(QWidget* over, int delta, quint64 timestamp) {
    QWheelEvent wheel(QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    wheel.setTimestamp(timestamp);
    QApplication::sendEvent(over, &wheel);
    QCoreApplication::sendPostedEvents();
}
} // namespace

TEST_F(ChartWindowShellTest, NavigatorButtonsFollowTheRealChart) {
    auto chart = ActiveChart();
    std::map<std::string, std::unique_ptr<QAction>> actions;
    for (const char* name : {"M60ActionTBItem", "M5_ActionTBItem", "CVCandle_ActionTBItem", "ArrowTBItem",
                             "FrameUpAction", "FrameDownAction", "FrameDelAction", "Grid_ActionTBItem",
                             "AutoScroll_ActionTBItem", "FitToY_ActionTBItem", "ZoomTBItem"})
        actions[name] = std::make_unique<QAction>();
    const auto find = [&](const char* name) -> QAction* {
        auto it = actions.find(name);
        return it == actions.end() ? nullptr : it->second.get();
    };
    auto* state = dynamic_cast<IChartWindowState*>(WindowManager().ActiveWindow());
    ASSERT_EQ(state, chart.get());
    ApplyChartActionState(*state, find);
    EXPECT_TRUE(find("M60ActionTBItem")->isChecked());
    EXPECT_FALSE(find("M5_ActionTBItem")->isChecked());
    EXPECT_TRUE(find("CVCandle_ActionTBItem")->isEnabled());
    EXPECT_TRUE(find("ArrowTBItem")->isChecked());
    // The price pane is the only pane: no moves, no deletion.
    EXPECT_EQ(state->PricePanePosition(), 0);
    EXPECT_EQ(state->PaneCount(), 1);
    EXPECT_FALSE(find("FrameUpAction")->isEnabled());
    EXPECT_FALSE(find("FrameDownAction")->isEnabled());
    EXPECT_FALSE(find("FrameDelAction")->isEnabled());
    EXPECT_TRUE(find("Grid_ActionTBItem")->isChecked());
    EXPECT_TRUE(find("AutoScroll_ActionTBItem")->isChecked());
    EXPECT_EQ(find("FitToY_ActionTBItem")->isChecked(), chart->Body()->GetPricePane()->IsAutoSize());

    chart->Body()->ToggleGrid();
    chart->Body()->SetAutoScroll(false);
    ApplyChartActionState(*state, find);
    EXPECT_FALSE(find("Grid_ActionTBItem")->isChecked());
    EXPECT_FALSE(find("AutoScroll_ActionTBItem")->isChecked());
    EXPECT_FALSE(WindowManager().AnyTradingSystemRunning());

    // The navigator's tool buttons follow the chart's tool selector.
    chart->Body()->StartZoomTool();
    EXPECT_EQ(state->MouseToolName(), "HRtool");
    ApplyChartActionState(*state, find);
    EXPECT_TRUE(find("ZoomTBItem")->isChecked());
    EXPECT_FALSE(find("ArrowTBItem")->isChecked());
    chart->Body()->StartSelectionTool();
    ApplyChartActionState(*state, find);
    EXPECT_TRUE(find("ArrowTBItem")->isChecked());
}

TEST_F(ChartWindowShellTest, WheelOverAnyControlScrollsTheChartInTime) {
    TMouseWheelHook hook;
    auto chart = ActiveChart();
    ASSERT_EQ(dynamic_cast<IChartWindowState*>(WindowManager().ActiveWindow())->ChartBody(), chart->Body());
    TSSGraphicsView& view = *chart->ChartModel()->CandleView();
    for (int i = 0; i < 600; ++i) {
        const TDateTime t = EncodeDateTime(2026, 3, 4, 0, 0, 0, 0) + i / 24.0;
        view.AddCandle(true, 1.2, 1.2005, 1.201, 1.199, t, t, 1);
    }
    chart->WMChartUpdate(chartflag::NewRates | chartflag::Relayout);
    TGrFrameSet& body = *chart->Body();
    body.SetAutoScroll(false);
    const TGridDescriptor& axis = body.TimeAxis();
    const double newest = axis.Origin();
    // Over a pane's chart area, not the body itself: back in time, then forward again.
    QWidget* over = body.GetPricePane()->ChartArea();
    TurnWheel(over, 120, 5000);
    const double back = axis.Origin();
    EXPECT_LT(back, newest);
    TurnWheel(over, 120, 5001);
    EXPECT_LT(axis.Origin(), back);
    TurnWheel(over, -120, 5002);
    EXPECT_DOUBLE_EQ(axis.Origin(), back);
    // A turn with no vertical delta moves nothing.
    TChartWheelEvent sideways(QPoint(120, 0), QPointF(), Qt::NoModifier, Qt::NoButton);
    QApplication::sendEvent(&body, &sideways);
    EXPECT_DOUBLE_EQ(axis.Origin(), back);
}

TEST_F(ChartWindowShellTest, TickWritesServerTimeAndFlagsReachTheBody) {
    auto chart = ActiveChart();
    ShellFlags().LoggedIn = true;
    WindowManager().UpdateServerTimeOnCharts();
    const std::string shown = chart->ServerTimeText();
    EXPECT_EQ(shown.size(), std::string("12/31 23:59:59").size()) << shown;
    auto* panel = chart->findChild<QLabel*>("ServerTimePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->text().toStdString(), shown);
    ShellFlags().LoggedIn = false;
    WindowManager().UpdateServerTimeOnCharts();
    EXPECT_EQ(chart->ServerTimeText(), "");

    WindowManager().SetIndicatorEventsFlagOnCharts(1);
    EXPECT_EQ(chart->Body()->IndicatorEventsFlag, 1);
    WindowManager().SetIndicatorEventsFlagOnCharts(0);
    EXPECT_EQ(chart->Body()->IndicatorEventsFlag, 0);
}

TEST_F(ChartWindowShellTest, AnyClosedPopupTakesThePaneMenuLineAway) {
    auto window = ActiveChart();
    TGrFrame* pane = window->Body()->GetPricePane();
    std::unique_ptr<QMenu> menu = BuildPaneMenu(*pane, QPoint(20, 30));
    ASSERT_EQ(window->findChildren<QWidget*>("PaneMenuLine").size(), 1);
    // Another popup of the program closed; the pane's own menu is still there.
    WindowManager().StopChartMenuLines();
    EXPECT_TRUE(window->findChildren<QWidget*>("PaneMenuLine").isEmpty());
    menu.reset(); // its own close finds no line left
}
