// A chart window of the running terminal: a desktop node opens it after the login against the
// simulated server, its history request reaches the server, the bars replace the loading label
// and saving writes the chart's attributes back.
#include "ChartWindowNode.h"
#include "TerminalFixture.h"

#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/Layers.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartWindow.h"
#include "core/XMLUtils.h"
#include "core/ui/WindowFrame.h"
#include "settings/ProgramOptions.h"
#include "shell/DesktopFile.h"
#include "shell/NavigatorTree.h"
#include "shell/NavigatorWindow.h"
#include "shell/WindowManager.h"

#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTreeWidget>

#include <cmath>

using namespace korvane;
using namespace korvane::test;

namespace {
// The default desktop has a chart of its own: this one is looked for among all windows.
bool Listed(const TGraphBase_Window* window) {
    for (int i = 0; i < WindowManager().WindowCount(); ++i)
        if (dynamic_cast<TGraphBase_Window*>(WindowManager().GetWindow(i)) == window)
            return true;
    return false;
}
// A logged-in terminal with a five-minute chart opened from a desktop node and listed.
class ChartTerminal : public Terminal {
protected:
    // Returns null if the login fails, if the window manager makes no chart, or if the chart is
    // never listed before PumpUntil gives up. Callers therefore need only one ASSERT_NE. The
    // interval is always 5.
    TGraphBase_Window* OpenListedChart(TTerminalStartup& terminal, const char* side) {
        if (!LogInToDesktop(terminal))
            return nullptr;
        TGraphBase_Window* chart = OpenChartFromNode(5, side);
        // The && short-circuits, so a null chart skips the pumping. Otherwise the event loop runs
        // until Listed finds the chart among the managed windows.
        return chart && PumpUntil([&] { return Listed(chart); }) ? chart : nullptr;
    }
};
} // namespace

TEST_F(Terminal, ADesktopChartNodeOpensAFiveMinuteBidChartWithItsHistory) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    ASSERT_TRUE(LogInToDesktop(terminal));

    TGraphBase_Window* window = OpenChartFromNode(5, "b");
    ASSERT_NE(window, nullptr);
    // The chart is listed only once it has been shown, so the events are pumped until Listed sees
    // it.
    ASSERT_TRUE(PumpUntil([&] { return Listed(window); })) << "listed once shown";
    EXPECT_EQ(window->Interval(), 5);
    EXPECT_EQ(window->Side(), TQuoteSide::Bid);
    // Waits until the simulated server has recorded at least one getHistory request from the new
    // chart.
    ASSERT_TRUE(PumpUntil([&] { return !server.RequestsFor("getHistory").empty(); }));
    // Allows up to 20000 for the bars. On failure the loading label's text is printed, to show how
    // far loading got.
    ASSERT_TRUE(PumpUntil([&] { return window->ChartShown(); }, 20000)) << window->LoadingText();
    EXPECT_GT(window->ChartModel()->ActiveView()->CandleCount(), 0);
    // The caption joins the instrument, the interval in minutes and the side.
    EXPECT_NE(window->WindowCaption().find("EUR/USD 5 min BID"), std::string::npos)
        << window->WindowCaption();

    pugi::xml_document saved;
    // Saves into a fresh WindowsList, so each attribute can be compared with the value
    // OpenChartFromNode wrote.
    pugi::xml_node back = window->SavePlacementToXML(saved.append_child("WindowsList"));
    EXPECT_EQ(back.attribute("CurrentInstrument").as_int(), 1);
    EXPECT_EQ(back.attribute("CurrentTimeInterval").as_int(), 5);
    EXPECT_STREQ(back.attribute("ChartBuySell").value(), "S");
    EXPECT_EQ(back.attribute("CurrentGraphType").as_int(), 0);
    // The frame id must survive the save exactly. It is compared as a double, not within a
    // tolerance.
    EXPECT_EQ(back.attribute("CandleFrameUniqueID").as_double(), 46000.5);

    // The server's quotes move the chart: the caption's rate and time follow them.
    const std::string first = window->WindowCaption();
    // The caption carries the latest rate and time, so any change to it shows that server quotes
    // reached the chart. The loop waits up to 20000.
    EXPECT_TRUE(PumpUntil([&] { return window->WindowCaption() != first; }, 20000)) << first;

    // A screenshot is taken only when the variable is set, and its value is used as the file path.
    if (const char* shot = std::getenv("KORVANE_CHART_SHOT")) {
        window->resize(900, 560);
        // The predicate is never true, so this simply pumps events for the full 3000.
        PumpUntil([] { return false; }, 3000); // a few quotes move the chart
        window->grab().save(shot);
    }
    EXPECT_EQ(terminal.Shutdown(), 0);
}

TEST_F(Terminal, AChartNodeOfTheNavigatorOpensItsChartOrBringsItForward) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    StartAndLogInAsDemo(terminal);
    // After the demo login the desktop has four windows. The counts 5, 6 and 7 below are measured
    // from that.
    ASSERT_TRUE(PumpUntil([] { return WindowManager().WindowCount() == 4; }));
    TLeftToolWindow& navigator = *terminal.NavigatorWindow();
    QTreeWidget& tree = *navigator.TradingTree();
    // Takes the first child of the exact "Charts" item as the EUR/USD node. Among its children, it
    // looks at each one's first child and keeps the last whose interval role is 60.
    QTreeWidgetItem* eurUsd = tree.findItems("Charts", Qt::MatchExactly).first()->child(0);
    QTreeWidgetItem* hourly = nullptr;
    for (int i = 0; i < eurUsd->childCount(); ++i)
        if (eurUsd->child(i)->childCount() > 0 &&
            eurUsd->child(i)->child(0)->data(0, NavigatorIntervalRole).toInt() == 60)
            hourly = eurUsd->child(i)->child(0);
    ASSERT_NE(hourly, nullptr);

    TProgramOptions& options = *ProgramOptions();
    const bool createEqWas = options.GetBoolDef("CreateEqWindow", true);
    options.SetBool("CreateEqWindow", false);
    // Emitting the signal calls the connected slots directly, so the window count can be checked
    // straight afterwards.
    emit tree.itemClicked(hourly, 0);
    ASSERT_EQ(WindowManager().WindowCount(), 5);
    auto* chart = dynamic_cast<TGraphBase_Window*>(WindowManager().ActiveWindow());
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->InstrumentId(), hourly->data(0, NavigatorInstrumentRole).toInt());
    EXPECT_EQ(chart->IntervalCode(), 60);
    EXPECT_EQ(chart->Side(), TQuoteSide::Bid);
    // A new chart opens beside the navigator, two thirds of the work area there.
    // Bounds are outer bounds, frames included.
    const QRect area = navigator.screen()->availableGeometry();
    const QRect navigatorFrame = FrameBounds(navigator), frame = FrameBounds(*chart);
    // Example: with a work area of x 0..1919 and the navigator frame's right edge at 299, "beside"
    // starts at x 300 with width 1919-299=1620. The expected width is lround(1620*2/3.0)=1080. A
    // height of 1040 gives lround(693.33)=693.
    const QRect beside(navigatorFrame.right() + 1, area.top(), area.right() - navigatorFrame.right(),
                       area.height());
    EXPECT_TRUE(beside.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_EQ(frame.size(),
              QSize(std::lround(beside.width() * 2 / 3.0), std::lround(beside.height() * 2 / 3.0)));
    // The same node again brings that window forward; with "CreateEqWindow" on it makes another.
    emit tree.itemClicked(hourly, 0);
    // The second click with the option off adds no window and makes the existing chart active
    // again.
    EXPECT_EQ(WindowManager().WindowCount(), 5);
    EXPECT_EQ(WindowManager().ActiveWindow(), chart);
    options.SetBool("CreateEqWindow", true);
    emit tree.itemClicked(hourly, 0);
    // With the option on, the same click opens a second hourly chart.
    EXPECT_EQ(WindowManager().WindowCount(), 6);
    options.SetBool("CreateEqWindow", createEqWas);

    // The chart went to the front of the recent charts, whose entry opens it again.
    ASSERT_FALSE(options.MRUChartsList().empty());
    // The entry lists both currencies, the interval and the side. Bid is recorded as "S", the same
    // letter the saved attribute uses.
    EXPECT_EQ(options.MRUChartsList().front(), "EUR,USD,60,S");
    QMenu* recent = navigator.ActionByName("RecentlyViewedChartsTBSubmenuItem")->menu();
    ASSERT_NE(recent, nullptr);
    // Emitting aboutToShow lets whatever fills the menu on showing run before its actions are
    // read.
    emit recent->aboutToShow();
    ASSERT_FALSE(recent->actions().isEmpty());
    recent->actions().first()->trigger();
    // Triggering the recent entry opens one more window, making seven.
    EXPECT_EQ(WindowManager().WindowCount(), 7);
    auto* reopened = dynamic_cast<TGraphBase_Window*>(WindowManager().ActiveWindow());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->IntervalCode(), 60);
    EXPECT_EQ(reopened->ChartType(), 0);
}

TEST_F(ChartTerminal, TheNavigatorsCrossHairButtonTogglesTheActiveChartsCrossHair) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    TGraphBase_Window* chart = OpenListedChart(terminal, "S");
    ASSERT_NE(chart, nullptr);
    WindowManager().ActivateManagedWindow(chart);
    QAction* button = terminal.NavigatorWindow()->ActionByName("CrossHair_TBItem");
    QAction* own = chart->Body()->findChild<QAction*>("ShowCrossHairTBItem");
    ASSERT_NE(own, nullptr);
    // The navigator button must start out matching the chart's current crosshair state.
    const bool was = chart->Body()->CrossHairOn();
    EXPECT_EQ(button->isChecked(), was);

    // The first pass toggles the crosshair to !was and the second toggles it back. Each pass
    // checks the body, the chart's own action and the navigator button, and the loop ends with the
    // state it began with.
    for (const bool on : {!was, was}) {
        button->trigger();
        EXPECT_EQ(chart->Body()->CrossHairOn(), on);
        EXPECT_EQ(own->isChecked(), on) << "the chart's own button shows it too";
        EXPECT_EQ(button->isChecked(), on);
    }
    EXPECT_EQ(terminal.Shutdown(), 0);
}

TEST_F(ChartTerminal, TheActiveChartListsItsLayersUnderTheNavigatorsLayersNode) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    TGraphBase_Window* chart = OpenListedChart(terminal, "S");
    ASSERT_NE(chart, nullptr);
    QTreeWidget& tree = *terminal.NavigatorWindow()->TradingTree();
    ASSERT_TRUE(tree.isVisible());
    QTreeWidgetItem* layers = tree.findItems("Layers", Qt::MatchExactly).first();
    const auto captions = [layers] {
        std::vector<std::string> texts;
        for (int i = 0; i < layers->childCount(); ++i)
            texts.push_back(layers->child(i)->text(0).toStdString());
        return texts;
    };

    WindowManager().ActivateManagedWindow(chart);
    const std::vector<std::string> shown = captions();
    const TLayerSet& own = chart->Body()->Layers();
    // The navigator skips the layer at index 0, the "Default" layer. Example: with Count()==3 it
    // shows two captions, which match Items(1) and Items(2).
    ASSERT_EQ(shown.size(), static_cast<size_t>(own.Count() - 1)) << "all but \"Default\"";
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], own.Items(static_cast<int>(i) + 1).Caption());

    // Activating null must empty the Layers node. Re-activating the chart must bring back exactly
    // the same captions.
    WindowManager().ActivateManagedWindow(nullptr);
    EXPECT_TRUE(captions().empty()) << "deactivated, the chart takes its layers away";
    WindowManager().ActivateManagedWindow(chart);
    EXPECT_EQ(captions(), shown);
    EXPECT_EQ(terminal.Shutdown(), 0);
}
