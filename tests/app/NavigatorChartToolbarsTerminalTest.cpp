// The navigator's zoom, drawing, interval and chart-type toolbars on the default desktop's chart of the
// running terminal, and what logging out leaves on that chart.
#include "ChartWindowNode.h"
#include "TerminalFixture.h"

#include "chart/GraphicsSet.h"
#include "chart/ObjectGroup.h"
#include "chart/PolyLine.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/ToolSelector.h"
#include "chartwin/TradeLineClass.h"
#include "dialogs/PrintPreview.h"
#include "shell/ChartActionState.h"
#include "shell/NavigatorWindow.h"
#include "shell/WindowManager.h"
#include "support/DialogTestKit.h"

#include <QAction>
#include <QMouseEvent>
#include <QPrinter>

using namespace korvane;
using namespace korvane::test;

namespace {

// Builds the event at a point in the chart area's own coordinates, maps the same point to global,
// and delivers it with sendEvent, so the pane has handled it before the call returns. `button` is
// the button that changed and `held` the buttons down after the event, so a release passes
// NoButton.
void Mouse(TGrFrame& pane, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), pane.ChartArea()->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(pane.ChartArea(), &event);
}

// Counts only the objects of the price pane's first graphics set whose trade-line class is not
// None; objects in other panes or sets are not counted.
int TradeLines(TGraphBase_Window& chart) {
    int lines = 0;
    for (TBg* object : chart.Body()->GetPricePane()->FirstGraphicsSet()->UserObjects().Members())
        lines += TradeLineClassOf(*object) != TTradeLineClass::None ? 1 : 0;
    return lines;
}

// Each test must call LogIn first: chart and navigator stay null until it has found the desktop
// chart and the navigator.
class NavigatorChartToolbars : public Terminal {
protected:
    void LogIn() {
        chart = LogInToDesktopChart(terminal);
        ASSERT_NE(chart, nullptr);
        // Loading can take a while, so this waits up to 20000 ms, and the failure message carries
        // the chart's loading text.
        ASSERT_TRUE(PumpUntil([&] { return chart->ChartShown(); }, 20000)) << chart->LoadingText();
        // A fixed size keeps the mouse points below, taken as fractions of the chart area, at
        // known places inside the pane.
        chart->resize(900, 600);
        WindowManager().ActivateManagedWindow(chart);
        QApplication::processEvents();
        navigator = terminal.NavigatorWindow();
        ASSERT_NE(navigator, nullptr);
    }
    TTerminalStartup terminal;
    TTerminalComposition composition;
    TGraphBase_Window* chart = nullptr;
    TLeftToolWindow* navigator = nullptr;
};

} // namespace

TEST_F(NavigatorChartToolbars, TrendLineThenTwoPointsDrawsALineAndTheZoomButtonsZoom) {
    LogIn();
    TGrFrameSet& body = *chart->Body();
    TGrFrame& pane = *body.GetPricePane();
    Tgroup& objects = pane.FirstGraphicsSet()->UserObjects();
    const int before = objects.Count();

    navigator->ActionByName("TrendLineTBItem")->trigger();
    // The tool's name is compared as it is spelled, "Trandline".
    EXPECT_EQ(body.ToolsContainer().Current(), "Trandline");
    EXPECT_TRUE(navigator->ActionByName("TrendLineTBItem")->isChecked());
    // Below the Sell/Buy box, which trades when pressed.
    const QPoint from(pane.ChartArea()->width() / 4, pane.ChartArea()->height() * 3 / 4);
    const QPoint to(pane.ChartArea()->width() / 2, pane.ChartArea()->height() / 2 + 40);
    // Press, two moves with the left button held, then release: the drag gives the trend line its
    // two points.
    Mouse(pane, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Mouse(pane, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    Mouse(pane, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Mouse(pane, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    // Exactly one object is added, and it is looked up at index `before`, the end of the group.
    ASSERT_EQ(objects.Count(), before + 1);
    EXPECT_NE(dynamic_cast<TPolyLine*>(objects.Items(before)), nullptr) << "a trend line";

    // The scale is read before zooming so that Undo can be checked to restore exactly this value.
    const double unitsPerPixel = body.TimeAxis().TimeScale();
    navigator->ActionByName("ZoomPlusX_ActionTBItem")->trigger();
    EXPECT_LT(body.TimeAxis().TimeScale(), unitsPerPixel) << "zoomed in: fewer seconds a pixel";
    navigator->ActionByName("UndoZoomTBItem")->trigger();
    EXPECT_DOUBLE_EQ(body.TimeAxis().TimeScale(), unitsPerPixel);

    // The grid button flips whatever state the body starts in, so the check compares against the
    // value read first.
    const bool grid = body.ShowGrid;
    navigator->ActionByName("Grid_ActionTBItem")->trigger();
    EXPECT_NE(body.ShowGrid, grid);
    EXPECT_EQ(navigator->ActionByName("Grid_ActionTBItem")->isChecked(), body.ShowGrid);
    navigator->ActionByName("CrossHair_TBItem")->trigger();
    EXPECT_TRUE(body.CrossHairOn());
}

TEST_F(NavigatorChartToolbars, LogoutTakesTheTradeLinesOffTheChart) {
    LogIn();
    // The demo accounts' positions put trade lines on the chart; logging out must take every one
    // of them away.
    ASSERT_TRUE(PumpUntil([&] { return TradeLines(*chart) > 0; })) << "the demo accounts trade EUR/USD";
    navigator->LogoutActionExecute(true);
    EXPECT_TRUE(PumpUntil([&] { return TradeLines(*chart) == 0; }));
    // After logout the chart shows no server time.
    EXPECT_EQ(chart->ServerTimeText(), "");
}

TEST_F(NavigatorChartToolbars, TheFileMenuPreviewsTheActiveChartAndOpensThePageSetup) {
    LogIn();
    // The actions' enabled states are refreshed from the active chart before they are read.
    navigator->UpdateActions();
    QAction* preview = navigator->ActionByName("PreviewTBItem");
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isEnabled());
    EXPECT_TRUE(navigator->ActionByName("PrintTBItem")->isEnabled());
    // The preview form is found among the top-level widgets; if several match, the last one wins.
    TPrint_prev* form = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<TPrint_prev*>(w))
            form = found;
    ASSERT_NE(form, nullptr);
    form->SetPrinter(nullptr);
    preview->trigger();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->Picture().isNull());
    form->hide();

    std::string caption;
    // The first lambda triggers the action that opens the modal dialog; the second records the
    // caption and cancels, so no setup is kept.
    RunModal(
        [&] {
            navigator->ActionByName("PrintSetupTBItem")->trigger();
            return 0;
        },
        [&](QDialog* d) {
            caption = d->windowTitle().toStdString();
            Click(d, "CancelButton");
        });
    EXPECT_EQ(caption, "Page setup");

    // Without a chart in front there is nothing to print.
    WindowManager().CloseAll();
    // Closing may not clear the active window at once, so events are pumped until none is active.
    ASSERT_TRUE(PumpUntil([] { return WindowManager().ActiveWindow() == nullptr; }));
    navigator->UpdateActions();
    EXPECT_FALSE(preview->isEnabled());
}

TEST_F(NavigatorChartToolbars, AnIntervalButtonRebuildsTheChartAndAChartTypeButtonRedrawsIt) {
    LogIn();
    // Picks an interval other than the current one, 15 when the chart is at 5 and 5 otherwise, so
    // the click always changes it.
    const int code = chart->Interval() == 5 ? 15 : 5;
    // The two buttons' names differ in form: "M5_ActionTBItem" has an underscore,
    // "M15ActionTBItem" has none.
    const char* button = code == 5 ? "M5_ActionTBItem" : "M15ActionTBItem";
    // Returns, in list order, the names of the given buttons whose actions are checked.
    const auto checked = [&](const std::vector<TChartCodeButton>& buttons) {
        std::vector<std::string> names;
        for (const TChartCodeButton& b : buttons)
            if (navigator->ActionByName(b.Button)->isChecked())
                names.push_back(b.Button);
        return names;
    };
    navigator->ActionByName(button)->trigger();
    TGraphBase_Window* rebuilt = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        // The new interval comes in a new window, so the test polls the active window instead of
        // using `chart`.
        rebuilt = dynamic_cast<TGraphBase_Window*>(WindowManager().ActiveWindow());
        return rebuilt && rebuilt->Interval() == code;
    })) << "a new window of the chart at that interval comes to the front";
    // The old window is no longer the chart under test, so the pointer is cleared.
    chart = nullptr;
    EXPECT_TRUE(PumpUntil([&] { return rebuilt->ChartShown(); }, 20000)) << rebuilt->LoadingText();
    // Exactly one interval button, the clicked one, must be checked.
    EXPECT_EQ(checked(IntervalButtons()), std::vector<std::string>{button});

    navigator->ActionByName("CVBarActionTBItem")->trigger();
    // The bar button sets chart type 1.
    EXPECT_EQ(rebuilt->ChartType(), 1);
    EXPECT_EQ(checked(ChartTypeButtons()), std::vector<std::string>{"CVBarActionTBItem"});
}
