// The navigator's chart buttons follow the active chart window through its small state
// interface; a list window takes the chart toolbars away.
#include "shell/ChartActionState.h"
#include "core/MessageBox.h"
#include "core/ui/ImageListContainer.h"
#include "market/CandleIntervals.h"
#include "settings/ProgramOptions.h"
#include "shell/DesktopFile.h"
#include "shell/DesktopManager.h"
#include "shell/NavigatorChartCommands.h"
#include "shell/NavigatorToolbars.h"
#include "shell/NavigatorWindow.h"
#include "shell/TestWindows.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QMenu>
#include <QSet>
#include <QToolBar>
#include <QToolButton>

#include <cstring>
#include <functional>
#include <map>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

class ChartActionStateTest : public ::testing::Test {
protected:
    // The desktop manager must exist before the navigator, and posted events run after show so
    // that the toolbars are laid out.
    void SetUp() override {
        CreateDesktopManager();
        navigator = std::make_unique<TLeftToolWindow>();
        navigator->show();
        ProcessPosted();
    }
    void TearDown() override { navigator.reset(); }
    // Registers and activates the window, then refreshes the navigator's buttons from it; tests
    // that change chart fields afterwards call UpdateActions themselves.
    void Activate(IManagedWindow* window) {
        WindowManager().RegisterWindow(window);
        WindowManager().ActivateManagedWindow(window);
        navigator->UpdateActions();
    }
    bool Checked(const char* name) { return navigator->ActionByName(name)->isChecked(); }
    bool Enabled(const char* name) { return navigator->ActionByName(name)->isEnabled(); }
    std::unique_ptr<TLeftToolWindow> navigator;
};

TEST_F(ChartActionStateTest, ButtonsFollowTheIntervalTheToolAndThePanes) {
    TChartDouble chart;
    // Interval code 0 is the tick interval, whose button is tickTBItem.
    chart.interval = 0;
    chart.tool = "FibArc";
    Activate(&chart);
    EXPECT_TRUE(Checked("tickTBItem"));
    EXPECT_FALSE(Checked("M60ActionTBItem"));
    // At the tick interval the candle, bar and Renko types are disabled.
    for (const char* type : {"CVCandle_ActionTBItem", "CVBarActionTBItem", "CVRenkoAction_TBItem"})
        EXPECT_FALSE(Enabled(type)) << type;
    EXPECT_TRUE(Checked("FibonacciArcTBItem"));
    EXPECT_FALSE(Checked("ArrowTBItem"));
    EXPECT_FALSE(Enabled("FrameUpAction")) << "a lone price pane moves nowhere";
    EXPECT_FALSE(Enabled("FrameDownAction"));
    EXPECT_TRUE(Checked("FitToY_ActionTBItem"));

    // Code 240 checks the four-hour button, and a price pane in the middle of three panes can move
    // both up and down.
    chart.interval = 240;
    chart.pricePane = 1;
    chart.panes = 3;
    navigator->UpdateActions();
    EXPECT_TRUE(Checked("Hour4TBItem"));
    EXPECT_FALSE(Checked("tickTBItem"));
    EXPECT_TRUE(Enabled("CVCandle_ActionTBItem"));
    EXPECT_TRUE(Enabled("FrameUpAction"));
    EXPECT_TRUE(Enabled("FrameDownAction"));
}

TEST_F(ChartActionStateTest, AListWindowHidesTheChartToolbarsAndTheChartBringsThemBack) {
    TChartDouble chart;
    TListWindow log("TMessagesWindow");
    Activate(&chart);
    const char* toolbars[] = {"drawingTBToolbar", "chartTBToolbar", "IntervalToolbar", "ChartTypeToolbar"};
    // Records the chart's own toolbar visibility, so that what comes back can be compared with it
    // rather than with all toolbars shown.
    std::vector<bool> shown;
    for (const char* name : toolbars)
        shown.push_back(navigator->Toolbar(name)->isVisible());
    Activate(&log);
    for (const char* name : toolbars)
        EXPECT_FALSE(navigator->Toolbar(name)->isVisible()) << name;
    Activate(&chart);
    // The chart brings back exactly what it had before the list window hid the toolbars.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(navigator->Toolbar(toolbars[i])->isVisible(), shown[i]) << toolbars[i];
}

TEST_F(ChartActionStateTest, TheToolbarMenuHidesAToolbarAndTheChartKeepsItHidden) {
    TChartDouble chart;
    TListWindow log("TMessagesWindow");
    Activate(&chart);
    // The menu is owned here once created. `item` searches whichever menu is current, so it
    // follows the later resets.
    std::unique_ptr<QMenu> menu(navigator->CreateToolbarMenu(navigator->Toolbar("drawingTBToolbar")));
    auto item = [&](const char* name) { return menu->findChild<QAction*>(name); };
    ASSERT_NE(item("drawTBVisibilityToggleItem"), nullptr);
    EXPECT_TRUE(item("CustomizeTBItem")->isVisible()) << "opened on a chart toolbar";
    EXPECT_TRUE(item("drawTBVisibilityToggleItem")->isChecked());
    EXPECT_TRUE(item("LineTBVisibilityToggleItem")->isChecked());
    // Both toggles hide their toolbars at once.
    item("drawTBVisibilityToggleItem")->trigger();
    item("LineTBVisibilityToggleItem")->trigger();
    EXPECT_FALSE(navigator->Toolbar("drawingTBToolbar")->isVisible());
    EXPECT_FALSE(navigator->Toolbar("lineTBToolbar")->isVisible());
    Activate(&log);
    Activate(&chart);
    EXPECT_FALSE(navigator->Toolbar("drawingTBToolbar")->isVisible()) << "the trader hid it";
    EXPECT_TRUE(navigator->Toolbar("chartTBToolbar")->isVisible());

    menu.reset(navigator->CreateToolbarMenu(navigator->Toolbar("WindowTBToolbar")));
    EXPECT_TRUE(item("CustomizeTBItem")->isVisible()) << "the window toolbar has a layout";
    menu.reset(navigator->CreateToolbarMenu(navigator->Toolbar("lineTBToolbar")));
    // The line toolbar gets no Customize item, and its toggles show that both toolbars hidden
    // above are still hidden.
    EXPECT_FALSE(item("CustomizeTBItem")->isVisible());
    EXPECT_FALSE(item("drawTBVisibilityToggleItem")->isChecked());
    EXPECT_FALSE(item("LineTBVisibilityToggleItem")->isChecked());
    item("drawTBVisibilityToggleItem")->trigger();
    EXPECT_TRUE(navigator->Toolbar("drawingTBToolbar")->isVisible());
    const bool collapsed = navigator->Collapsed();
    // MinMaxWndTBItem flips the navigator between collapsed and expanded.
    item("MinMaxWndTBItem")->trigger();
    EXPECT_NE(navigator->Collapsed(), collapsed);
}

TEST_F(ChartActionStateTest, AutoHideIsCheckedWhileTheNavigatorHidesItselfAndSwitchesTheOption) {
    // Uses the program options that already exist or creates them; the option is restored at the
    // end because those options are shared.
    TProgramOptions* options = ProgramOptions() ? ProgramOptions() : CreateProgramOptions(nullptr);
    const bool saved = options->GetBool("AutoHideLeftWindow");
    options->SetBool("AutoHideLeftWindow", false);
    navigator->UpdateActions();
    EXPECT_FALSE(Checked("Action_AutoHideTBItem")) << "shown as General properties shows the option";
    EXPECT_FALSE(Checked("AutoHideTBItem"));
    // Either button flips the option, and both buttons follow it.
    navigator->ActionByName("AutoHideTBItem")->trigger();
    EXPECT_TRUE(options->GetBool("AutoHideLeftWindow"));
    EXPECT_TRUE(Checked("Action_AutoHideTBItem"));
    EXPECT_TRUE(Checked("AutoHideTBItem"));
    navigator->ActionByName("Action_AutoHideTBItem")->trigger();
    EXPECT_FALSE(options->GetBool("AutoHideLeftWindow"));
    EXPECT_FALSE(Checked("AutoHideTBItem"));
    options->SetBool("AutoHideLeftWindow", saved);
}

TEST_F(ChartActionStateTest, ZoomAndDrawingButtonsActOnTheActiveChartAlone) {
    TChartDouble chart;
    TListWindow log("TMessagesWindow");
    Activate(&chart);
    // Nine buttons, each paired with the command it must deliver to the active chart.
    const std::pair<const char*, TChartToolbarCommand> commands[] = {
        {"ZoomPlusX_ActionTBItem", TChartToolbarCommand::ZoomInTime},
        {"ZoomMinusXActionTBItem", TChartToolbarCommand::ZoomOutTime},
        {"ZoomPlusY_ActionTBItem", TChartToolbarCommand::ZoomInPrice},
        {"ZoomMinusY_ActionTBItem", TChartToolbarCommand::ZoomOutPrice},
        {"UndoZoomTBItem", TChartToolbarCommand::UndoZoom},
        {"AutoScroll_ActionTBItem", TChartToolbarCommand::AutoScroll},
        {"FitToY_ActionTBItem", TChartToolbarCommand::FitToY},
        {"Grid_ActionTBItem", TChartToolbarCommand::Grid},
        {"CrossHair_TBItem", TChartToolbarCommand::CrossHair},
    };
    std::vector<TChartToolbarCommand> expected;
    for (const auto& [button, command] : commands) {
        navigator->ActionByName(button)->trigger();
        expected.push_back(command);
    }
    // The commands reach the chart once each, in the order the buttons were pressed.
    EXPECT_EQ(chart.commands, expected);
    EXPECT_TRUE(Checked("CrossHair_TBItem")) << "the buttons follow the chart after a command";

    // Each drawing button starts its tool; the chart's tool checks the button.
    for (const TChartToolButton& tool : ChartToolButtons()) {
        navigator->ActionByName(tool.Button)->trigger();
        EXPECT_EQ(chart.tool, tool.Tool) << tool.Button;
    }
    // The chart's tool "Trandline" checks the trend line button and unchecks the arrow.
    navigator->ActionByName("TrendLineTBItem")->trigger();
    EXPECT_TRUE(Checked("TrendLineTBItem"));
    EXPECT_FALSE(Checked("ArrowTBItem"));

    int deletes = 0;
    // Delete does not act by itself: it triggers the chart window's own DelElementAction.
    QObject::connect(chart.Action("DelElementAction"), &QAction::triggered, [&] { ++deletes; });
    navigator->ActionByName("Delete_ActionTBItem")->trigger();
    EXPECT_EQ(deletes, 1);

    // With another kind of window active nothing reaches the chart.
    Activate(&log);
    navigator->ActionByName("ZoomPlusX_ActionTBItem")->trigger();
    navigator->ActionByName("ArrowTBItem")->trigger();
    navigator->ActionByName("Delete_ActionTBItem")->trigger();
    EXPECT_EQ(chart.commands.size(), expected.size());
    // The tool stays at the trend line chosen before the list window came to the front.
    EXPECT_EQ(chart.tool, "Trandline");
    EXPECT_EQ(deletes, 1);
}

TEST_F(ChartActionStateTest, IntervalChartTypeAndPaneButtonsActOnTheActiveChartAndCheckOnlyItsOwn) {
    TChartDouble chart;
    TListWindow log("TMessagesWindow");
    std::vector<std::string> boxes;
    SetMessageBoxHandler(
        [&](const std::string& text, const std::string&, TMsgDlgType) { boxes.push_back(text); });
    Activate(&chart);
    const auto checked = [&](const std::vector<TChartCodeButton>& buttons) {
        std::vector<std::string> names;
        for (const TChartCodeButton& b : buttons)
            if (Checked(b.Button))
                names.push_back(b.Button);
        return names;
    };
    for (const TChartCodeButton& button : IntervalButtons()) {
        // Code 3 is left out here because the three-minute button depends on an interval flag,
        // which is tested below.
        if (button.Code == 3)
            continue;
        navigator->ActionByName(button.Button)->trigger();
        EXPECT_EQ(chart.interval, button.Code) << button.Button;
        EXPECT_EQ(checked(IntervalButtons()), std::vector<std::string>{button.Button});
    }
    // Three minutes only where the charting service keeps them.
    navigator->ActionByName("M15ActionTBItem")->trigger();
    // With the flags cleared, three minutes is refused with a message, and both the chart and the
    // checked button stay at 15 minutes.
    ResetIntervalFlags(0);
    navigator->ActionByName("M3_ActionTBItem")->trigger();
    EXPECT_EQ(boxes, std::vector<std::string>{
                         "We apologize. This chart interval is not yet supported by the charting service."});
    EXPECT_EQ(chart.interval, 15);
    EXPECT_EQ(checked(IntervalButtons()), std::vector<std::string>{"M15ActionTBItem"});
    // Setting flag 3 allows the three-minute interval; the flags are cleared again so that later
    // tests start without it.
    SetIntervalFlag(3);
    navigator->ActionByName("M3_ActionTBItem")->trigger();
    EXPECT_EQ(chart.interval, 3);
    EXPECT_EQ(checked(IntervalButtons()), std::vector<std::string>{"M3_ActionTBItem"});
    ResetIntervalFlags(0);

    // Each chart type button sets its code and becomes the only checked type.
    for (const TChartCodeButton& button : ChartTypeButtons()) {
        navigator->ActionByName(button.Button)->trigger();
        EXPECT_EQ(chart.chartType, button.Code) << button.Button;
        EXPECT_EQ(checked(ChartTypeButtons()), std::vector<std::string>{button.Button});
    }

    // The pane moves run the window's own; a price pane that may not go is not deleted.
    chart.pricePane = 1;
    chart.panes = 3;
    navigator->UpdateActions();
    std::vector<std::string> moves;
    for (const char* own : {"UpFrame_Action", "DownFrame_Action", "DelFrame_Action"})
        QObject::connect(chart.Action(own), &QAction::triggered, [&moves, own] { moves.push_back(own); });
    for (const char* name : {"FrameUpAction", "FrameDownAction", "FrameDelAction"})
        navigator->ActionByName(name)->trigger();
    EXPECT_EQ(moves, (std::vector<std::string>{"UpFrame_Action", "DownFrame_Action"}));

    // With no chart in front nothing reaches the chart and no button stays checked.
    Activate(&log);
    for (const char* name : {"M5_ActionTBItem", "CVBarActionTBItem", "FrameUpAction"})
        navigator->ActionByName(name)->trigger();
    EXPECT_EQ(chart.interval, 3);
    // 8 is the code that the last chart type button in the loop above set.
    EXPECT_EQ(chart.chartType, 8);
    EXPECT_EQ(moves.size(), 2u);
    // With no chart active, the navigator checks neither interval buttons nor type buttons.
    EXPECT_FALSE(Checked("M5_ActionTBItem"));
    EXPECT_FALSE(Checked("CVBarActionTBItem"));
    SetMessageBoxHandler(nullptr);
}

// A toolbar too long for the navigator opens out past its chevron; choosing a button there closes
// it, so that it no longer covers the toolbar below.
TEST_F(ChartActionStateTest, AChoiceInAnOpenedOutToolbarClosesIt) {
    TChartDouble chart;
    Activate(&chart);
    // A height of 180 is too short for the chart type toolbar, so its last buttons go behind the
    // extension button.
    navigator->resize(navigator->width(), 180);
    ProcessPosted();
    QToolBar* types = navigator->Toolbar("ChartTypeToolbar");
    // "qt_toolbar_ext_button" is the object name Qt gives a toolbar's extension button.
    auto* chevron = types->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_TRUE(chevron && chevron->isVisible()) << "the chart types do not fit";
    QAction* last = types->actions().back();
    QWidget* button = types->widgetForAction(last);
    ASSERT_FALSE(button->isVisible()) << "the last type lies past the chevron";
    // The main window may move its toolbars with an animation.
    const auto within = [](const std::function<bool()>& done) {
        const QDeadlineTimer deadline(5000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    };
    chevron->click();
    ASSERT_TRUE(within([&] { return button->isVisible(); })) << "opened out";
    qobject_cast<QToolButton*>(button)->click();
    // The expected chart type is the code of whichever type the last button stands for.
    for (const TChartCodeButton& b : ChartTypeButtons())
        if (last->objectName() == QLatin1String(b.Button))
            EXPECT_EQ(chart.chartType, b.Code) << b.Button;
    // Choosing the button unchecks the chevron, which closes the opened-out toolbar.
    EXPECT_FALSE(chevron->isChecked());
    EXPECT_TRUE(within([&] { return !button->isVisible(); })) << "closed again";
}

// An interval button shows the picture of the interval it sets (so the checked one reads the chart's).
TEST_F(ChartActionStateTest, IntervalButtonsShowThePictureOfTheIntervalTheySet) {
    const TImageList* pictures = ImageListContainer().List(QStringLiteral("intervalsTBImageList"));
    ASSERT_NE(pictures, nullptr);
    // The pictures read T, 1, 3, 5, 10, 15, 30, 60, 2H, 4H, D, W, M; codes are minutes, or 24, 7, 31.
    const std::map<int, int> pictureOfCode = {{0, 0},   {1, 1},  {3, 2},  {5, 3},   {10, 4},
                                              {15, 5},  {30, 6}, {60, 7}, {120, 8}, {240, 9},
                                              {24, 10}, {7, 11}, {31, 12}};
    // There are 13 pictures, one for each interval button.
    ASSERT_EQ(IntervalButtons().size(), pictureOfCode.size());
    for (const TChartCodeButton& button : IntervalButtons()) {
        // Both pictures are taken at 16 by 16 and converted to the same 32-bit format, so they
        // compare pixel by pixel.
        const QImage shown = navigator->ActionByName(button.Button)
                                 ->icon()
                                 .pixmap(16, 16)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        const QImage picture =
            pictures->Images[pictureOfCode.at(button.Code)].toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown, picture) << button.Button;
    }
}

// Every button of the zoom and drawing toolbars shows its own picture of the tools' image list
// (a drawing tool the one of the chart's tool menu) and its hint as tooltip.
TEST_F(ChartActionStateTest, ZoomAndDrawingButtonsShowTheirPictureAndHint) {
    const TImageList* pictures = ImageListContainer().List(QStringLiteral("ToolsImageList"));
    ASSERT_NE(pictures, nullptr);
    QSet<QString> seen;
    int buttons = 0;
    for (const TNavigatorToolbarDef& def : NavigatorToolbarDefs()) {
        if (std::strcmp(def.Name, "drawingTBToolbar") != 0 && std::strcmp(def.Name, "chartTBToolbar") != 0)
            continue;
        for (const TNavigatorToolbarItem& item : def.Items) {
            ++buttons;
            QAction* action = navigator->ActionByName(item.Name);
            ASSERT_NE(action, nullptr) << item.Name;
            EXPECT_EQ(action->toolTip().toStdString(), item.Default) << item.Name;
            // ChartButtonImage gives the button's index into ToolsImageList, and that index must
            // lie within the list.
            const int index = ChartButtonImage(item.Name);
            ASSERT_GE(index, 0) << item.Name;
            ASSERT_LT(index, pictures->Count()) << item.Name;
            const QImage shown =
                action->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
            EXPECT_EQ(shown, pictures->Images[index].toImage().convertToFormat(QImage::Format_ARGB32))
                << item.Name;
            // The pixels in hex are the keys of the set, so two buttons with identical pictures
            // would count only once.
            seen.insert(QString::fromLatin1(
                QByteArray(reinterpret_cast<const char*>(shown.constBits()), shown.sizeInBytes()).toHex()));
        }
    }
    // The two toolbars hold 32 buttons, and every one of them has a picture of its own.
    EXPECT_EQ(buttons, 32);
    EXPECT_EQ(seen.size(), buttons) << "no two buttons alike";
    // The trend line button uses the index of the tool type for "Trandline", the same picture that
    // the tool menu shows.
    EXPECT_EQ(ChartButtonImage("TrendLineTBItem"), ToolNameToType("Trandline"));
    EXPECT_EQ(navigator->ActionByName("TrendLineTBItem")->toolTip().toStdString(), "Trend Line");
    // The buttons act on the active chart, so the hints show while the navigator is not active
    // (Qt shows them there only for a window with that attribute).
    EXPECT_TRUE(navigator->testAttribute(Qt::WA_AlwaysShowToolTips));
}

} // namespace
} // namespace korvane::test
