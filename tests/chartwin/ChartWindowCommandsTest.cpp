// The chart window's own commands: numeric-pad zoom keys, the maximise toggle, the window
// manager's options broadcast, the closing question, and the status bar's panels and lamps.
#include "RecordingTradingSystems.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartStatusBar.h"
#include "chartwin/ChartWindow.h"
#include "core/MainThread.h"
#include "core/ui/QuestionDialogs.h"
#include "core/ui/SelfSizingControls.h"
#include "market/CandleIntervals.h"
#include "market/MarketFixture.h"
#include "platform/InternetState.h"
#include "server/TradingSession.h"
#include "shell/ShellFlags.h"
#include "shell/WindowManager.h"
#include "support/DemoServerFixture.h"
#include "support/DialogTestKit.h"
#include "support/ScopedSeam.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include <gtest/gtest.h>

using namespace korvane;

namespace {

class ChartCommands : public ::testing::Test {
protected:
    // Each test gets one chart made by InitChart(1, 60, Bid, 0), whose caption begins "EUR/USD 1
    // hour BID". The destructor clears the logged-in flag, which ChartLamps sets.
    ChartCommands() {
        test::LoadPairs(test::StandardPairs());
        window.InitChart(1, 60, TQuoteSide::Bid, 0);
    }
    ~ChartCommands() override { ShellFlags().LoggedIn = false; }

    // Always adds the keypad modifier, so every press counts as a numeric-pad key, and sends the
    // event straight to the window.
    void Press(int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers | Qt::KeypadModifier);
        QApplication::sendEvent(&window, &event);
    }
    // The closing question's caption, text and buttons, answered with `button`; empty when
    // closing asked nothing.
    std::string CloseAnswering(const char* button) {
        std::string asked;
        auto answer = test::AnswerModalsInTurn({[&](QDialog* d) {
            auto* question = qobject_cast<TButtonListDialog*>(d);
            asked = d->windowTitle().toStdString() + ": " + question->MsgLabel->text().toStdString();
            for (const TlayoutBitBtn* b : question->Buttons())
                asked += " [" + b->text().toStdString() + "]";
            for (TlayoutBitBtn* b : question->Buttons())
                if (b->text() == QLatin1String(button))
                    b->click();
        }});
        window.close();
        return asked;
    }

    TGraphBase_Window window;
};

} // namespace

// A modifier combination not listed in a case yields None: Shift alone, any mouse button held, a
// key not on the numeric pad, or a key other than plus or minus. Minus with no modifier or with
// Ctrl+Shift zooms the time out.
TEST(ChartKeys, NumericPadPlusAndMinusZoomByTheKeysHeld) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        Qt::MouseButtons buttons;
        TChartKeyZoom expected;
    };
    const Qt::KeyboardModifiers pad = Qt::KeypadModifier;
    const Case cases[] = {
        {Qt::Key_Plus, pad | Qt::ControlModifier, Qt::NoButton, TChartKeyZoom::InTime},
        {Qt::Key_Minus, pad, Qt::NoButton, TChartKeyZoom::OutTime},
        {Qt::Key_Minus, pad | Qt::ControlModifier | Qt::ShiftModifier, Qt::NoButton, TChartKeyZoom::OutTime},
        {Qt::Key_Plus, pad | Qt::AltModifier, Qt::NoButton, TChartKeyZoom::InPrice},
        {Qt::Key_Minus, pad | Qt::AltModifier | Qt::ControlModifier, Qt::NoButton, TChartKeyZoom::OutPrice},
        {Qt::Key_Minus, pad | Qt::ShiftModifier, Qt::NoButton, TChartKeyZoom::None},
        {Qt::Key_Plus, pad, Qt::LeftButton, TChartKeyZoom::None},
        {Qt::Key_Plus, Qt::ControlModifier, Qt::NoButton, TChartKeyZoom::None}, // not the numeric pad
        {Qt::Key_Asterisk, pad, Qt::NoButton, TChartKeyZoom::None},
    };
    // A failure prints the key and the modifier and button flags as integers, identifying which
    // case failed.
    for (const Case& c : cases)
        EXPECT_EQ(ChartKeyZoom(c.key, c.modifiers, c.buttons), c.expected)
            << c.key << " " << c.modifiers.toInt() << " " << c.buttons.toInt();
}

TEST_F(ChartCommands, ChartTabKeysZoomTheTimeOrThePrices) {
    TGrFrameSet& body = *window.Body();
    TGrFrame& price = *body.GetPricePane();
    const double scale = body.TimeAxis().TimeScale();
    // Zooming the time in makes the scale value smaller. A price zoom leaves the time scale as it
    // was and adds one entry to the price pane's zoom states.
    Press(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_LT(body.TimeAxis().TimeScale(), scale) << "Ctrl + numpad plus: the time zoomed in";
    const double zoomed = body.TimeAxis().TimeScale();
    const int states = price.ZoomStates().Count();
    Press(Qt::Key_Minus, Qt::ShiftModifier);
    EXPECT_EQ(body.TimeAxis().TimeScale(), zoomed) << "Shift + numpad minus does nothing";
    EXPECT_EQ(price.ZoomStates().Count(), states);
    Press(Qt::Key_Minus, Qt::AltModifier);
    EXPECT_EQ(price.ZoomStates().Count(), states + 1) << "Alt + numpad minus: the prices zoomed out";
    EXPECT_EQ(body.TimeAxis().TimeScale(), zoomed);
    const bool fitted = price.IsAutoSize();
    // The action flips the price pane's auto-size in either direction, so the check compares with
    // the state before.
    window.Action("Fit_To_Y_Action")->trigger();
    EXPECT_NE(price.IsAutoSize(), fitted) << "the form's action toggles the price fit";
}

TEST_F(ChartCommands, MaximiseTwiceRestoresTheBounds) {
    const TWinRect before{130, 90, 420, 260};
    window.SetBounds(before);
    // Maximised, the window's top edge is the top of the screen's available area. The second
    // toggle restores exactly the bounds that were set.
    window.ToggleMaximized();
    EXPECT_TRUE(window.Maximized());
    EXPECT_NE(window.Bounds(), before);
    EXPECT_EQ(window.Bounds().Top, window.screen()->availableGeometry().top());
    window.ToggleMaximized();
    EXPECT_FALSE(window.Maximized());
    EXPECT_EQ(window.Bounds(), before);
}

TEST_F(ChartCommands, OptionsForTheChartBodiesMakeThemFollowTheDefaultsAndRedoTheOneToOneScale) {
    TGrFrameSet& body = *window.Body();
    TGrFrame& price = *body.GetPricePane();
    body.DefaultSettings = false;
    price.AutoSizeOff();
    // The class name is matched without regard to case. "tgrframeset" reaches the body, while
    // "TOrderListFrame" leaves it alone.
    window.ApplyOptions(0, "TOrderListFrame");
    EXPECT_FALSE(price.IsAutoSize()) << "another class: the chart is left alone";
    // With 0 the body keeps DefaultSettings false but has its prices fitted again. With 1, sent
    // through the window manager to the registered window, DefaultSettings becomes true.
    window.ApplyOptions(0, "tgrframeset");
    EXPECT_FALSE(body.DefaultSettings);
    EXPECT_TRUE(price.IsAutoSize()) << "no fixed 1:1 scale: the prices fit again";

    WindowManager().RegisterWindow(&window);
    WindowManager().ApplyOptionsToWindows(1, "TGrFrameSet");
    WindowManager().UnregisterWindow(&window, false);
    EXPECT_TRUE(body.DefaultSettings);
}

TEST_F(ChartCommands, ClosingAsksAndCancelKeepsTheChartAndItsTradingSystems) {
    // The recording fake stands in for IChartTradingSystems while `bound` lives. It lists the
    // systems removed and reports those set in `running`.
    test::TradingSystemsOnCharts systems;
    test::ScopedSeam<IChartTradingSystems> bound(&systems);
    window.Body()->GetPricePane()->TradingSystems().Attach("A", "sysA");
    window.Body()->GetPricePane()->TradingSystems().Attach("B", "sysB");
    window.show();
    // Cancel keeps the window open with both systems attached. Close removes them in reverse order
    // of attaching.
    EXPECT_EQ(CloseAnswering("Cancel"),
              "Close Confirmation: Are you sure you want to close this chart? [Close] [Cancel]");
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(systems.removed.empty());

    EXPECT_EQ(CloseAnswering("Close"), "Close Confirmation: Are you sure you want to close this chart? [Close] [Cancel]");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(systems.removed, (std::vector<std::string>{"B", "A"})) << "the last attached first";
}

TEST_F(ChartCommands, TheQuestionNamesTheChartAndItsAutoTradingSystems) {
    test::TradingSystemsOnCharts systems;
    test::ScopedSeam<IChartTradingSystems> bound(&systems);
    // The caption starts with the chart's name and two spaces. The question quotes only the name,
    // in its singular form for one running system and its plural form with one line per system.
    ASSERT_EQ(window.WindowCaption().rfind("EUR/USD 1 hour BID  ", 0), 0u) << window.WindowCaption();
    systems.running = {"MySys"};
    EXPECT_EQ(window.CloseQuestion(),
              "\r\nWarning! \"EUR/USD 1 hour BID\" chart contains trading system \"MySys\" running in Auto-Trade "
              "Mode.\r\n\r\nClosing this chart window will stop and delete the running trading system.\r\n\r\n"
              "Close this chart anyway?\r\n");
    systems.running = {"MySys", "Other"};
    EXPECT_EQ(window.CloseQuestion(),
              "\r\nWarning! \"EUR/USD 1 hour BID\" chart contains trading systems running in Auto-Trade Mode:"
              "\r\n\r\n\"MySys\"\r\n\"Other\"\r\n\r\nClosing this chart window will stop and delete the running "
              "trading systems.\r\n\r\nClose this chart anyway?\r\n");

    TGraphBase_Window ask;
    ask.InitChart(1, 60, TQuoteSide::Ask, 0);
    // The fake still reports two running systems, so the ASK chart's name appears twice, once for
    // each.
    EXPECT_EQ(ask.ListAutoTradingSystems().ChartNames, (std::vector<std::string>{"EUR/USD 1 hour ASK",
                                                                                 "EUR/USD 1 hour ASK"}));
}

TEST_F(ChartCommands, CloseAllAndARebuildAskNothingButStillStopTheTradingSystems) {
    test::TradingSystemsOnCharts systems;
    test::ScopedSeam<IChartTradingSystems> bound(&systems);
    window.Body()->GetPricePane()->TradingSystems().Attach("A", "sysA");
    window.show();
    // While the rebuild flag is set, closing shows no question, but the attached system is still
    // removed. The flag is reset right after so that later tests ask again.
    ChartWindowRebuilding = true;
    EXPECT_EQ(CloseAnswering("Cancel"), "");
    ChartWindowRebuilding = false;
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(systems.removed, (std::vector<std::string>{"A"}));

    TGraphBase_Window other;
    other.InitChart(2, 5, TQuoteSide::Bid, 0);
    other.Body()->GetPricePane()->TradingSystems().Attach("C", "sysC");
    WindowManager().RegisterWindow(&other);
    WindowManager().ActivateManagedWindow(&other);
    std::string asked;
    // The handler records the title of any dialog that CloseAll brings up. An empty `asked` means
    // no question came, while system C was still removed.
    auto answer = test::AnswerModalsInTurn({[&](QDialog* d) {
        asked = d->windowTitle().toStdString();
        d->reject();
    }});
    WindowManager().CloseAll();
    EXPECT_EQ(asked, "");
    EXPECT_EQ(systems.removed, (std::vector<std::string>{"A", "C"}));
}

TEST(ChartStatusBar, TheLampsKeepTheirWidthAndTheServerTimeShrinksFirst) {
    // Lamps: 19 × 1.3 = 24.7 → 25, three 14-pixel pictures and 3: 70.
    const TStatusPanelWidths roomy = StatusPanelWidths(600, 19, 14, {100, 60, 7});
    // Values take the rest: 600 − 70 − 67 − 107 = 356.
    EXPECT_EQ(roomy.Lamps, 70);
    EXPECT_EQ(roomy.ServerTime, 67);
    EXPECT_EQ(roomy.Pointer, 107);
    EXPECT_EQ(roomy.Values, 600 - 70 - 67 - 107);
    const TStatusPanelWidths narrow = StatusPanelWidths(400, 19, 14, {100, 900, 7});
    // At 400 wide the lamps keep their 70, the server time takes the remaining 330, and the
    // pointer and values panels get nothing.
    EXPECT_EQ(narrow.ServerTime, 330);
    EXPECT_EQ(narrow.Pointer, 0);
    EXPECT_EQ(narrow.Values, 0);
    // 10 × 1.3 = 13 exactly; 2.5-pixel halves go to the even neighbour.
    EXPECT_EQ(StatusPanelWidths(600, 10, 16, {}).Lamps, 13 + 48 + 3);
    EXPECT_EQ(StatusPanelWidths(600, 25, 16, {}).Lamps, 32 + 48 + 3) << "32.5 rounds to 32";
}

namespace {

// A session logged in to the simulated server behind the chart's lamps.
class ChartLamps : public ChartCommands {
protected:
    // Marks the network as connected, gives the session the demo credentials and a handler that
    // drops server messages, and installs it as the current trading session.
    void SetUp() override {
        SetInternetConnectedForTests(true);
        session.SetUserName("demo");
        session.SetPassword("demo");
        session.SetServerMessageHandler([](const TKOCommandResultPtr&) {}); // no batches wanted here
        SetTradingSession(&session);
    }
    // The session is uninstalled before its services stop. The main thread's queue is then drained
    // so that no posted work outlives the session, and the network state is returned to nullopt.
    void TearDown() override {
        SetTradingSession(nullptr);
        session.StopServices();
        DrainMainThreadQueue();
        SetInternetConnectedForTests(std::nullopt);
    }

    // Declared before `session`, so the server is built first and destroyed after it.
    test::TDemoServer server;
    TTradingSession session;
};

} // namespace

TEST_F(ChartLamps, TheLampsShowTheSessionsServicesOnlineAndTheirFourthPictureOffline) {
    TChartStatusPanels& panels = window.StatusPanels();
    ASSERT_EQ(session.GetInterfaceData(server.InterfaceUrl()), 200);
    ASSERT_EQ(session.Login(), LoginResult::Succeeded);
    ShellFlags().LoggedIn = true;
    panels.UpdateLamps();
    // One picture index per lamp. Before the services start, all three show their unavailable
    // pictures.
    EXPECT_EQ(panels.LampPictures(), (std::array<int, 3>{2, 6, 10}))
        << "unavailable until the services start";
    // Trading and messaging run; with no charts storage the charts service stays unavailable.
    session.StartServices();
    panels.UpdateLamps();
    EXPECT_EQ(panels.LampPictures(), (std::array<int, 3>{0, 4, 10}));
    ShellFlags().LoggedIn = false;
    // No UpdateLamps call follows, yet the lamps change to 3, 7 and 11, the fourth picture of each
    // lamp, so showing the server time also refreshes the lamps.
    window.ShowServerTime("12:00:01");
    EXPECT_EQ(panels.LampPictures(), (std::array<int, 3>{3, 7, 11}));
    EXPECT_EQ(window.ServerTimeText(), "12:00:01");
}

TEST_F(ChartCommands, HidingTheStatusLineHidesTheBarAndShowingItRestoresItsHeight) {
    window.resize(700, 400);
    window.show();
    window.StatusLine().SetVisible(true);
    // Lets the layout settle before the bar's height is read as the height to restore.
    QApplication::processEvents();
    ASSERT_TRUE(window.statusBar()->isVisible());
    const int height = window.statusBar()->height();
    window.StatusLine().SetVisible(false);
    EXPECT_FALSE(window.statusBar()->isVisible());
    window.StatusLine().SetVisible(true);
    QApplication::processEvents();
    EXPECT_TRUE(window.statusBar()->isVisible());
    EXPECT_EQ(window.statusBar()->height(), height);
    // The panels fill the bar, the lamps at its right end.
    const TChartStatusPanels& panels = window.StatusPanels();
    // The lamps panel ends at the panels' last pixel column.
    EXPECT_EQ(panels.Lamps()->geometry().right(), panels.width() - 1);
}

TEST_F(ChartCommands, TheServerTimePanelFollowsItsTextAndTheFont) {
    window.resize(700, 400);
    window.show();
    window.StatusLine().SetVisible(true);
    QApplication::processEvents();
    TChartStatusPanels& panels = window.StatusPanels();
    const auto shownWidth = [&](const std::string& text) {
        window.ShowServerTime(text);
        return panels.ServerTime()->width();
    };
    const int shortWidth = shownWidth("12:00");
    EXPECT_GT(shownWidth("2026.12.17 12:00:01"), shortWidth);
    EXPECT_EQ(shownWidth("12:00"), shortWidth);
    // A font has either a point size or a pixel size, and pointSize() is -1 for a pixel-sized
    // font, so whichever size is set is doubled.
    QFont larger = panels.font();
    if (larger.pointSize() > 0)
        larger.setPointSize(larger.pointSize() * 2);
    else
        larger.setPixelSize(larger.pixelSize() * 2);
    panels.setFont(larger);
    // Relayout measures the texts again with the new font. The width then exceeds the short width
    // measured with the old font.
    panels.Relayout();
    EXPECT_GT(panels.ServerTime()->width(), shortWidth) << "a new font measures the texts again";
}

TEST_F(ChartCommands, TheIntervalMenuOffersOnlyTheIntervalsWithHistory) {
    // Only interval codes 1, 5 and 60 are marked as having history. Emitting aboutToShow rebuilds
    // the submenu from those flags.
    ResetIntervalFlags(0);
    for (int code : {1, 5, 60})
        SetIntervalFlag(code);
    auto* submenu = window.Body()->findChild<QAction*>(QStringLiteral("interval_TBSubmenuItem"));
    ASSERT_TRUE(submenu && submenu->menu());
    emit submenu->menu()->aboutToShow();
    QStringList offered, checked;
    for (const QAction* item : submenu->menu()->actions()) {
        offered << item->text();
        if (item->isChecked())
            checked << item->text();
    }
    // "ticks" is offered as well as the three marked intervals. Only M60, the chart's own
    // interval, is checked and shown as the submenu's text.
    EXPECT_EQ(offered, (QStringList{"ticks", "M1", "M5", "M60"}));
    EXPECT_EQ(checked, QStringList{"M60"});
    EXPECT_EQ(submenu->text(), QStringLiteral("M60"));
}

// The window's pane actions, which the navigator's pane buttons run: the active pane moves or
// goes; the price pane never goes.
TEST_F(ChartCommands, ThePaneActionsMoveTheActivePaneAndDeleteOnlyAnIndicatorPane) {
    TGrFrameSet& body = *window.Body();
    TGrFrame* price = body.GetPricePane();
    ASSERT_NE(price, nullptr);
    // The new pane gets one graphics set on the body's time axis as its contents. It is added
    // after the price pane, at index 1.
    auto contents = std::make_unique<TLogicalLayerSet>();
    contents->AddGraphicsSet(std::make_unique<TGraphicsSet>(&body.TimeAxis(), nullptr, nullptr));
    TGrFrame* indicator = body.AddPaneWithNewId(panekind::Indicator, 0, std::move(contents));
    ASSERT_EQ(body.GetPaneCount(), 2);
    const auto run = [&](const char* action) { window.Action(action)->trigger(); };

    body.SetActivePane(indicator);
    // Moving up stops at index 0, and moving down brings the pane back to index 1.
    run("UpFrame_Action");
    EXPECT_EQ(body.IndexOfPane(indicator), 0);
    run("UpFrame_Action");
    EXPECT_EQ(body.IndexOfPane(indicator), 0) << "already the first";
    run("DownFrame_Action");
    EXPECT_EQ(body.IndexOfPane(indicator), 1);

    body.SetActivePane(price);
    // Deleting with the price pane active leaves both panes. With the indicator active, only the
    // indicator goes.
    run("DelFrame_Action");
    EXPECT_EQ(body.GetPaneCount(), 2) << "the price pane stays";
    body.SetActivePane(indicator);
    run("DelFrame_Action");
    EXPECT_EQ(body.GetPaneCount(), 1);
    EXPECT_EQ(body.GetPricePane(), price);
}

TEST_F(ChartCommands, TheGridItemShowsWhetherThePanesShowTheGrid) {
    auto* grid = window.Body()->findChild<QAction*>(QStringLiteral("ShowGridTBItem"));
    ASSERT_TRUE(grid && grid->isCheckable());
    // The item's check state is synchronised when the chart becomes the active window, so it is
    // read only after activation.
    window.ActivateManaged(); // as the chart becomes the active window
    EXPECT_EQ(grid->isChecked(), window.Body()->ShowGrid);
    const bool before = window.Body()->ShowGrid;
    grid->trigger();
    EXPECT_NE(window.Body()->ShowGrid, before);
    EXPECT_EQ(grid->isChecked(), window.Body()->ShowGrid);
    // Toggling from the pane's menu does not update the item right away. The item shows the
    // restored state only after the next activation.
    window.Body()->ToggleGrid(); // from the pane's menu
    window.ActivateManaged();
    EXPECT_EQ(grid->isChecked(), before);
}
