// The navigator: its layouts, its desktop node, and a session with the simulated server from
// login through a lost connection to logout.
#include "core/MainThread.h"
#include "core/MessageBox.h"
#include "core/XMLUtils.h"
#include "core/ui/WindowFrame.h"
#include "market/OpenPositionContainer.h"
#include "market/OrderListContainer.h"
#include "market/TicCandleStorage.h"
#include "platform/InternetState.h"
#include "server/ServerList.h"
#include "settings/ProgramOptions.h"
#include "shell/LoginProcedure.h"
#include "shell/NavigatorAutoHide.h"
#include "shell/NavigatorWindow.h"
#include "shell/ShellFlags.h"
#include "shell/TestWindows.h"
#include "shell/TradingSystemsReset.h"
#include "support/DemoServerFixture.h"
#include "support/DialogTestKit.h"
#include "support/ScopedSeam.h"
#include "support/SoundLog.h"

#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include <thread>

namespace korvane {
namespace {

TEST(Navigator, StartsCollapsedWithEveryLampNotLoggedIn) {
    CreateDesktopManager();
    TLeftToolWindow navigator;
    EXPECT_TRUE(navigator.Collapsed());
    EXPECT_EQ(navigator.width(), navigator.CollapsedWidth());
    // The collapsed width equals the chart toolbar's size hint, so a collapsed navigator is
    // exactly one column of toolbar buttons.
    EXPECT_EQ(navigator.CollapsedWidth(), navigator.Toolbar("chartTBToolbar")->sizeHint().width());
    EXPECT_LT(navigator.CollapsedWidth(), 40) << "a column of buttons";
    // For services 0, 1 and 2 the logged-out pictures are 3, 7 and 11. The session test expects
    // the same values again after logout.
    for (int service = 0; service < 3; ++service)
        EXPECT_EQ(navigator.LampPicture(service), 4 * service + 3);
    EXPECT_EQ(navigator.windowTitle(), "KO Navigator");
    navigator.show();
    EXPECT_FALSE(navigator.ActionByName("LogoutAction")->isEnabled());
    EXPECT_TRUE(navigator.ActionByName("LoginAction")->isEnabled());
    // In the collapsed, logged-out state all four toolbars stay hidden.
    for (const char* name : {"drawingTBToolbar", "chartTBToolbar", "IntervalToolbar", "ChartTypeToolbar"})
        EXPECT_TRUE(navigator.Toolbar(name)->isHidden()) << name;
}

// The previous session's trading systems go before the login form asks for the user.
TEST(Navigator, ALoginClearsTheTradingSystemsFirst) {
    // Counts calls to ClearTradingSystems, so the login form hook can read the count at the moment
    // it runs.
    struct TRecordingReset : ITradingSystemsReset {
        int Clears = 0;
        void ClearTradingSystems() override { ++Clears; }
    } systems;
    // The recorder is bound as the ITradingSystemsReset seam for this test's scope, before the
    // navigator is built.
    test::ScopedSeam<ITradingSystemsReset> bound(&systems);
    CreateDesktopManager();
    int clearsAtForm = -1;
    TLeftToolWindow::Hooks hooks;
    // The form hook captures the clear count when it is asked for the user. Returning Closed ends
    // the login there, so a count of 1 proves the clear ran once before the form.
    hooks.RunLoginForm = [&](bool) {
        clearsAtForm = systems.Clears;
        return LoginOutcome::Closed;
    };
    TLeftToolWindow navigator(hooks);
    navigator.LoginActionExecute();
    EXPECT_EQ(clearsAtForm, 1);
}

// Each case is (current width, remembered previous width, expected remembered width). Widths 300
// and 51 replace whatever was remembered. A width of 40 keeps a remembered 260, but turns a
// remembered 50 into 230, so a narrow previous width is not kept either.
TEST(Navigator, CollapsingRemembersTheWidthOnlyOfAWideNavigator) {
    const struct {
        int width, previous, expected;
    } cases[] = {{300, 230, 300}, {40, 260, 260}, {40, 50, 230}, {51, 10, 51}};
    for (const auto& c : cases)
        EXPECT_EQ(TLeftToolWindow::PreviousWidthAfterCollapse(c.width, c.previous), c.expected)
            << c.width << " " << c.previous;
}

TEST(Navigator, DesktopNodeRoundTripAndDefaults) {
    TLeftToolWindow navigator;
    navigator.SetCollapsed(false);
    // The 260 width placed here is what the saved node's Width attribute must report.
    PlaceFrame(navigator, {0, 10, 260, 600});
    pugi::xml_document doc;
    pugi::xml_node list = doc.append_child("WindowsList");
    // The save appends one Window child under the WindowsList node, and its attributes are checked
    // below.
    navigator.SaveNavigatorPlacement(list);
    const pugi::xml_node node = list.child("Window");
    EXPECT_STREQ(node.attribute("WindowType").value(), "TLeftToolWindow");
    // After SetCollapsed(false) above, the node says to expand after the first show and that the
    // window is not hidden.
    EXPECT_EQ(node.attribute("expandAfterFirstShow").as_int(), 1);
    EXPECT_STREQ(node.attribute("WindowHided").value(), "N");
    EXPECT_EQ(node.attribute("Width").as_int(), 260);
    EXPECT_STREQ(node.child("Toolbars").child("WindowTBToolbar").attribute("dock").value(), "RightTBDock");

    // This node has all four bounds but no PreviousWidth. Loading it takes Width 300 into Saved()
    // and sets PreviousWidth to 210. Its expandAfterFirstShow of 0 is what makes DesktopLoaded
    // collapse the navigator.
    pugi::xml_document other;
    other.load_string(
        R"(<Window expandAfterFirstShow="0" Top="5" Left="0" Height="500" Width="300" WindowHided="y"/>)");
    navigator.LoadNavigatorPlacement(other.first_child());
    EXPECT_EQ(navigator.PreviousWidth(), 210) << "no PreviousWidth";
    EXPECT_EQ(navigator.Saved().Width, 300);
    navigator.DesktopLoaded();
    EXPECT_TRUE(navigator.Collapsed());
    // This node has no Width, so the whole load is skipped. Saved().Width stays 300, and the 99 is
    // ignored. The expected 300 matches the 300-wide placement that was collapsed just before.
    other.load_string(R"(<Window Top="5" Left="0" Height="500" PreviousWidth="99"/>)");
    navigator.LoadNavigatorPlacement(other.first_child());
    EXPECT_EQ(navigator.Saved().Width, 300) << "without all four bounds nothing changes";
    EXPECT_EQ(navigator.PreviousWidth(), 300) << "PreviousWidth is read only with the bounds";
}

// The desktop holds the navigator's outer bounds; placing it by them and saving it again gives
// the same bounds, however many times the trader logs out and in.
TEST(Navigator, SavedBoundsComeBackUnchangedThroughEveryLoadAndSave) {
    CreateDesktopManager();
    TLeftToolWindow navigator;
    navigator.show();
    pugi::xml_document doc;
    // The outer bounds are top 0, left 0, 700 high and 300 wide, expanded after the first show.
    doc.load_string(R"(<Window expandAfterFirstShow="1" Top="0" Left="0" Height="700" Width="300"/>)");
    pugi::xml_node node = doc.first_child();
    // Each round loads the node the previous round saved. Any drift between what a load applies
    // and what a save writes would therefore compound and show by the third round.
    for (int round = 0; round < 3; ++round) {
        navigator.LoadNavigatorPlacement(node);
        navigator.DesktopLoaded();
        pugi::xml_document saved;
        navigator.SaveNavigatorPlacement(saved.append_child("WindowsList"));
        const pugi::xml_node again = saved.first_child().child("Window");
        EXPECT_EQ(again.attribute("Top").as_int(), 0) << "round " << round;
        EXPECT_EQ(again.attribute("Left").as_int(), 0);
        EXPECT_EQ(again.attribute("Width").as_int(), 300);
        EXPECT_EQ(again.attribute("Height").as_int(), 700);
        // frameGeometry includes the title bar, so a top-left of (0, 0) means the outer frame, not
        // the client area, sits at the saved Top and Left.
        EXPECT_EQ(navigator.frameGeometry().topLeft(), QPoint(0, 0)) << "its title bar on the screen";
        // reset(saved) copies the saved document into doc, so node points into a document that
        // outlives this round's saved.
        doc.reset(saved);
        node = doc.first_child().child("Window");
    }
}

TEST(Navigator, AltWithTheFirstLetterOpensEachMenu) {
    TLeftToolWindow navigator;
    const std::pair<const char*, Qt::Key> menus[] = {{"FileMenu", Qt::Key_F},
                                                     {"ToolsMenu", Qt::Key_T},
                                                     {"WindowMenu", Qt::Key_W},
                                                     {"HelpMenu", Qt::Key_H}};
    for (const auto& [name, key] : menus) {
        const QMenu* menu = navigator.findChild<QMenu*>(name);
        ASSERT_NE(menu, nullptr) << name;
        // QKeySequence::mnemonic reads the ampersand-marked letter of a title, so each menu must
        // answer Alt plus its first letter.
        EXPECT_EQ(QKeySequence::mnemonic(menu->title()), QKeySequence(Qt::ALT | key)) << name;
    }
}

TEST(Navigator, ADesktopSavedWhileAutoHiddenHidesItAgainAtItsFirstShow) {
    // The test uses existing options or creates them. It remembers AutoHideLeftWindow and restores
    // it at the end, so other tests see the value they set.
    TProgramOptions* options = ProgramOptions() ? ProgramOptions() : CreateProgramOptions(nullptr);
    const bool savedOption = options->GetBool("AutoHideLeftWindow");
    options->SetBool("AutoHideLeftWindow", true);
    QTemporaryDir dir;
    const std::string file = dir.filePath("desktop.xml").toStdString();
    // The test runs once with the navigator auto-hidden when the desktop is saved, and once with
    // it visible. The inner scope destroys that navigator before the file is read back.
    for (const bool hidden : {true, false}) {
        {
            TLeftToolWindow before;
            before.show();
            // Posted work from show() runs before the navigator is hidden or the desktop is saved.
            test::ProcessPosted();
            if (hidden)
                before.findChild<TNavigatorAutoHide*>()->HideNow();
            ASSERT_EQ(before.isVisible(), !hidden);
            ASSERT_TRUE(WindowManager().SaveDesktop(file));
        }
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(file.c_str()));
        // The saved node records the hidden state in WindowHided as "Y" or "N".
        EXPECT_STREQ(doc.select_node("//Window[@WindowType='TLeftToolWindow']").node().attribute("WindowHided").value(),
                     hidden ? "Y" : "N");

        // A second navigator loads the same file. The saved hidden state applies only once it is
        // shown after DesktopLoaded.
        TLeftToolWindow navigator;
        WindowManager().LoadDesktop(file);
        navigator.DesktopLoaded();
        navigator.show();
        test::ProcessPosted();
        auto* autoHide = navigator.findChild<TNavigatorAutoHide*>();
        EXPECT_EQ(navigator.isVisible(), !hidden) << hidden;
        EXPECT_EQ(autoHide->AutoHidden(), hidden);
        EXPECT_EQ(autoHide->Strip().isVisible(), hidden) << "the strip brings it back";
        if (hidden) {
            autoHide->AutoShowFired(); // the strip was touched
            ASSERT_TRUE(navigator.isVisible());
            // After the strip has brought the navigator back, loading that desktop again must hide
            // it once more.
            WindowManager().LoadDesktop(file);
            navigator.DesktopLoaded();
            EXPECT_FALSE(navigator.isVisible()) << "a later load of that desktop hides it too";
        }
    }
    options->SetBool("AutoHideLeftWindow", savedOption);
}

TEST(Navigator, ShowsAManagedWindowRegisteredAndBackFromMinimised) {
    TLeftToolWindow navigator;
    test::TListWindow orders("TOrderListWindow");
    WindowManager().RegisterWindow(&orders);
    // close then showMinimized leaves the registered window minimised. ShowManagedWindow must
    // restore it to normal and keep it registered.
    orders.close();
    orders.showMinimized();
    navigator.ShowManagedWindow(&orders);
    EXPECT_TRUE(orders.isVisible());
    EXPECT_FALSE(orders.isMinimized());
    EXPECT_TRUE(WindowManager().IsRegistered(&orders));
}

TEST(Navigator, ALostConnectionOpensTheReconnectBalloonByDefault) {
    TLeftToolWindow navigator;
    navigator.show();
    // LoggedIn is set directly, because the navigator ignores a loss while logged out.
    ShellFlags().LoggedIn = true;
    // Without an OpenReconnectNotice hook, the notice is a top-level TBalloonForm, which is
    // searched for once posted events have run.
    navigator.WMConnectionLost();
    EXPECT_TRUE(navigator.NoticeOpen());
    test::ProcessPosted();
    bool shown = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &navigator && w->isVisible() && w->inherits("korvane::TBalloonForm")) {
            shown = true;
            test::Shot(w, "reconnect_balloon");
        }
    EXPECT_TRUE(shown);
    // Reporting the balloon's result closes the notice.
    navigator.ReconnectBalloonDone(TReconnectNoticeResult::brConnectionRestored);
    EXPECT_FALSE(navigator.NoticeOpen());
}

// A notice that records what the navigator asks of it.
struct TRecordedNotice : IReconnectNotice {
    // This points at the test's vector. Each override appends a tag, so the test can compare the
    // order of the navigator's requests.
    std::vector<std::string>* calls;
    void SetStatus(const std::string& text) override { calls->push_back("status " + text); }
    void SetErrorColour() override { calls->push_back("error colour"); }
    void ShowFatalTitle() override { calls->push_back("fatal"); }
    void MarkRestored() override { calls->push_back("restored"); }
    void SetTextRed() override { calls->push_back("red"); }
    // Reporting the auto-reconnect box as unchecked is why a later time-out leaves the session
    // logged in.
    bool AutoReconnectChecked() const override { return false; }
};

// The fixture creates the containers, candle storage and trading session that a login needs. It
// forces the internet state to connected and swallows message boxes, and TearDown undoes each of
// these.
class NavigatorSession : public ::testing::Test {
protected:
    void SetUp() override {
        SetInternetConnectedForTests(true);
        CreateOpenPositionContainers();
        CreateOrderListContainers();
        CreateTicCandleStorage();
        SetTradingSession(&session_);
        SetMessageBoxHandler([](const std::string&, const std::string&, TMsgDlgType) {});
        VersionCheckContainer().Reset();
        CreateDesktopManager();
        // The session works as without options even when another test created them.
        if (TProgramOptions* options = ProgramOptions()) {
            // The value is saved here and turned off for the session; TearDown puts it back.
            savedAutoSave_ = options->GetBool("AutoSaveDesktopOnLogin");
            options->SetBool("AutoSaveDesktopOnLogin", false);
        }
    }
    void TearDown() override {
        if (TProgramOptions* options = ProgramOptions())
            options->SetBool("AutoSaveDesktopOnLogin", savedAutoSave_);
        // Sound playback must finish before the output is detached, so the sound log holds every
        // sound that was played.
        WavPlayer().WaitIdle();
        WavPlayer().SetOutput(nullptr);
        // Services stop first, and then the main-thread queue is drained, so work they already
        // posted runs while the session is still bound.
        session_.StopServices();
        DrainMainThreadQueue();
        SetTradingSession(nullptr);
        // nullopt ends the connected state forced in SetUp.
        SetInternetConnectedForTests(std::nullopt);
        VersionCheckContainer().Reset();
        // LogIn writes into CurrentServer, so it is returned to a default descriptor.
        CurrentServer() = TserverDescriptor();
    }

    // Checks done() every 10 ms, running main-thread work and Qt events between checks, for at
    // most seconds*100 rounds; 30 seconds gives 3000. It tests done() once more at the end, so a
    // condition met in the last round still counts.
    template <class Done> bool Pump(Done done, int seconds) {
        for (int i = 0; i < seconds * 100 && !done(); ++i) {
            DrainMainThreadQueue();
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }

    // The login form's work without the form: the procedure run to its end.
    LoginOutcome LogIn(int port) {
        TserverDescriptor& server = CurrentServer();
        server.Alias = "Demo";
        server.Address = "127.0.0.1";
        server.Port = std::to_string(port);
        server.TimeOut = 5;
        std::optional<LoginOutcome> outcome;
        bool finished = false;
        // The third callback sets finished when the procedure reports it is no longer running. The
        // fourth records the outcome.
        TLoginProcedure procedure({[](const std::string&) {}, nullptr,
                                   [&](bool running) { finished = !running; },
                                   [&](LoginOutcome o) { outcome = o; }});
        // A refused submit, or a procedure still running after 30 seconds, counts as Closed, and
        // so does finishing without an outcome.
        if (!procedure.Submit("demo", "demo", server) || !Pump([&] { return finished; }, 30))
            return LoginOutcome::Closed;
        return outcome.value_or(LoginOutcome::Closed);
    }

    TTradingSession session_;
    bool savedAutoSave_ = true;
};

TEST_F(NavigatorSession, LoginShowsTheServerAndLampsAndALostConnectionOpensTheNotice) {
    // The program folder holds the shipped sound set, as a new user's does.
    auto sounds = std::make_shared<test::SoundLog>();
    // Sounds go to a log, so the test can check which sounds played.
    WavPlayer().SetOutput(sounds);
    WavPlayer().LoadTable();
    auto server = std::make_unique<test::TDemoServer>();
    const int port = server->HttpPort;
    std::vector<std::string> calls;
    int notices = 0;
    TLeftToolWindow::Hooks hooks;
    hooks.RunLoginForm = [&](bool) { return LogIn(port); };
    hooks.ExitApplication = [] {};
    // This replaces the real notice with a recorder. Each open counts as one notice and logs its
    // title and message joined by "|". The recorder then logs what the navigator asks of it.
    hooks.OpenReconnectNotice = [&](const TReconnectNoticeSpec& spec, ReconnectNoticeDone) {
        ++notices;
        calls.push_back("open " + spec.Title + "|" + spec.Message);
        auto notice = std::make_unique<TRecordedNotice>();
        notice->calls = &calls;
        return notice;
    };
    TLeftToolWindow navigator(hooks);
    test::TListWindow orders("TOrderListWindow");
    orders.SetBounds({300, 120, 400, 250});
    orders.show();
    WindowManager().RegisterWindow(&orders);
    // The default desktop file is saved with the orders window at these bounds, and then the
    // window is closed. The login must load that file to show it again.
    ASSERT_TRUE(WindowManager().SaveDesktop(TDesktopManager::DefaultDesktopFile()));
    orders.close();
    navigator.show();
    // Login runs through the hook, which drives LogIn to its end before returning.
    navigator.LoginActionExecute();
    ASSERT_TRUE(ShellFlags().LoggedIn);
    test::ProcessPosted();
    EXPECT_TRUE(orders.isVisible()) << "no current desktop: the default one is loaded";
    EXPECT_EQ(orders.Bounds(), (TWinRect{300, 120, 400, 250}));
    EXPECT_TRUE(navigator.DesktopReady());
    EXPECT_EQ(navigator.windowTitle(), "KO Navigator - 127.0.0.1");
    EXPECT_TRUE(navigator.ActionByName("LogoutAction")->isEnabled());
    EXPECT_FALSE(navigator.ActionByName("LoginAction")->isEnabled());
    // Waits up to 5 seconds for the trading lamp to reach picture 0.
    Pump([&] { return navigator.LampPicture(0) == 0; }, 5);
    EXPECT_EQ(navigator.LampPicture(0), 0) << "trading available";
    EXPECT_EQ(navigator.LampPicture(1), 4) << "messaging available";

    navigator.SetCollapsed(false);
    navigator.resize(260, 520);
    test::ProcessPosted();
    navigator.grab().save("/tmp/navigator_expanded.png");
    navigator.SetCollapsed(true);
    navigator.resize(navigator.CollapsedWidth(), 520);
    test::ProcessPosted();
    navigator.grab().save("/tmp/navigator_collapsed.png");

    // Destroying the server makes the session's polls fail. The test then waits up to 60 seconds
    // for the first notice.
    server.reset(); // the server goes away: the session's polls fail
    ASSERT_TRUE(Pump([&] { return notices > 0; }, 60));
    EXPECT_EQ(calls.front(), "open Alert|\nConnection Lost. If problem continues contact technical support.");
    EXPECT_TRUE(navigator.NoticeOpen());
    // A second loss while the notice is open must not open another one.
    navigator.WMConnectionLost();
    EXPECT_EQ(notices, 1) << "a second loss while the notice is open is ignored";
    EXPECT_NE(navigator.LampPicture(0), 0);

    // A time-out with AutoReconnectChecked false keeps the session logged in.
    navigator.ReconnectBalloonDone(TReconnectNoticeResult::brTimeOut);
    EXPECT_FALSE(navigator.NoticeOpen());
    EXPECT_TRUE(ShellFlags().LoggedIn) << "a time-out with the box off stays logged in";

    // After logout the title drops the server address, and the lamps return to 3, 7 and 11.
    navigator.LogoutActionExecute(false);
    EXPECT_FALSE(ShellFlags().LoggedIn);
    EXPECT_EQ(navigator.windowTitle(), "KO Navigator");
    for (int service = 0; service < 3; ++service)
        EXPECT_EQ(navigator.LampPicture(service), 4 * service + 3);
    navigator.WMConnectionLost();
    EXPECT_EQ(notices, 1) << "a loss while logged out is ignored";
    // Exactly one connectionlost sound plays, so the two ignored losses play nothing.
    EXPECT_EQ(sounds->Played(), std::vector<std::string>{"connectionlost"});
}

} // namespace
} // namespace korvane
