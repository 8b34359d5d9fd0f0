// The terminal as a trader meets it: the logo, the login form driven offscreen against the
// simulated server, and the shut-down's files.
#include "TerminalFixture.h"
#include "core/ActivityLog.h"
#include "core/GlobalVar.h"
#include "core/MainThread.h"
#include "core/MessageBox.h"
#include "core/ui/MainThreadBinding.h"
#include "core/ui/QuestionDialogs.h"
#include "core/ui/SelfSizingControls.h"
#include "market/InstrumentContainer.h"
#include "platform/IniFile.h"
#include "platform/InternetState.h"
#include "server/TradingSession.h"
#include "shell/LoginThreads.h"
#include "core/Seam.h"
#include "shell/NetworkDiagnostics.h"
#include "shell/ShellFlags.h"
#include "shell/ShutdownProcedure.h"
#include "shell/TrayItemList.h"
#include "support/UpdateServerFile.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <thread>

using namespace korvane;
using namespace korvane::test;

// The program shows its logo before it connects the subsystems; the start-up that the logo's
// timer runs finds them connected, whichever of the first paint and the timer comes first.
TEST_F(Terminal, SubsystemsAreConnectedOnceTheLogoHasPainted) {
    // The composition is created only inside the after-first-paint callback, which shows that
    // start-up reaches it after the logo has painted.
    TTerminalStartup terminal;
    std::unique_ptr<TTerminalComposition> composition;
    int runs = 0;
    bool logoFirst = false;
    terminal.SetAfterFirstPaint([&] {
        ++runs;
        // This is taken at the moment the callback runs: the logo must be showing and the login
        // form not yet made.
        logoFirst = terminal.Logo().isVisible() && terminal.LoginForm() == nullptr;
        composition = std::make_unique<TTerminalComposition>();
    });
    StartAndLogInAsDemo(terminal);
    // The callback must run exactly once, whichever of the first paint and the logo's timer comes
    // first.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(logoFirst);
    // Result 1 is QDialog's Accepted, given by a successful login.
    ASSERT_EQ(terminal.LoginForm()->result(), 1);
    ASSERT_NE(terminal.NavigatorWindow(), nullptr);
    EXPECT_TRUE(terminal.NavigatorWindow()->isVisible());
    EXPECT_EQ(terminal.Shutdown(), 0);
}

// Unlike the helper, this writes the registry seed itself, so the drive can check the prefilled
// login and take screenshots.
TEST_F(Terminal, DemoUserLogsInAndTheShutDownSavesEverything) {
    // The run command's seed: the last login and server, as it writes them.
    WriteFile(ProgramFolder() + "config/registry.reg",
              "; Korvane user registry\n[Software\\Morvex\\Korvane\\Servers]\n\"LastServer\"=\"127.0.0.1:" +
                  std::to_string(server.HttpPort) + "\"\n\"LastLogin\"=\"demo\"\n\"Login0\"=\"demo\"\n");
    TTerminalStartup terminal;
    TTerminalComposition composition;
    EXPECT_EQ(terminal.Logo().VersionText(), "Build 1.8.6.1 - 2007090600");
    terminal.Logo().grab().save(QStringLiteral("/tmp/korvane-logo.png"));
    StartAndLogin(terminal, [](QDialog* form) {
        // The login field is prefilled from the seed's LastLogin.
        EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("LoginMaskEdit"))->text(),
                  QStringLiteral("demo"));
        form->findChild<QLineEdit*>(QStringLiteral("PasswordMaskEdit"))->setText(QStringLiteral("demo"));
        form->grab().save(QStringLiteral("/tmp/korvane-login.png"));
        Click(form, "OKButton");
    });
    ASSERT_EQ(terminal.LoginForm()->result(), 1);
    EXPECT_TRUE(ShellFlags().LoggedIn);
    EXPECT_GT(InstrumentContainer().Count(), 0);
    EXPECT_TRUE(TradingSession()->LoggedIn());
    EXPECT_FALSE(terminal.Logo().isVisible());
    ASSERT_NE(terminal.NavigatorWindow(), nullptr);
    EXPECT_TRUE(terminal.NavigatorWindow()->isVisible());
    EXPECT_TRUE(ShellFlags().DesktopReady);
    terminal.NavigatorWindow()->grab().save(QStringLiteral("/tmp/korvane-navigator.png"));

    // A zero from Shutdown after a login means it saved the offline, account, icon menu and
    // properties files. It also ended the trading session, which the server saw as a
    // doEndTradeSession request.
    EXPECT_EQ(terminal.Shutdown(), 0);
    EXPECT_TRUE(std::filesystem::exists(ProgramFolder() + "Offline.xml"));
    EXPECT_TRUE(std::filesystem::exists(ProgramFolder() + "AccountsTr.xml"));
    EXPECT_TRUE(std::filesystem::exists(IconMenuFile()));
    EXPECT_TRUE(std::filesystem::exists(ProgramFolder() + "Settings/ENU/properies.xml"));
    // The set-up wrote the level as "warn", and the shut-down writes it back in capitals.
    EXPECT_EQ(TIniFile(ProgramFolder() + "Korvane.ini").ReadString("COMMON", "LogLevel", ""), "WARN");
    EXPECT_FALSE(TradingSession()->LoggedIn());
    EXPECT_FALSE(server.RequestsFor("doEndTradeSession").empty());
    // A second request is refused.
    EXPECT_FALSE(RunShutdown({}).has_value());
}

// What the login form asks of the network diagnostics.
struct TTraceRouteRequests final : INetworkDiagnostics {
    // Each host the login form asks to trace, in order.
    std::vector<std::string> Hosts;
    void ShowTraceRoute(const std::string& host) override { Hosts.push_back(host); }
    void ShowPingAndHeap() override {}
    void RefreshHeapState() override {}
};

TEST_F(Terminal, TraceRouteIsOfferedAfterAFailedLoginForTheServerTried) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    TTraceRouteRequests requests;
    // The fake is bound before start-up so the login form's trace route reaches it.
    BindSeam<INetworkDiagnostics>(&requests);
    bool disabledWhileRunning = false;
    StartAndLogin(terminal, [&](QDialog* form) {
        form->findChild<QLineEdit*>(QStringLiteral("LoginMaskEdit"))->setText(QStringLiteral("demo"));
        form->findChild<QLineEdit*>(QStringLiteral("PasswordMaskEdit"))->setText(QStringLiteral("wrong"));
        auto* trace = form->findChild<QPushButton*>(QStringLiteral("TraceRouteButton"));
        Click(form, "OKButton");
        // This is read right after OK, while the login is still running, when the button must be
        // disabled.
        disabledWhileRunning = !trace->isEnabled();
        EXPECT_TRUE(WaitForLine(form, QStringLiteral("Incorrect password.")));
        EXPECT_EQ(trace->text(), QStringLiteral("Trace route"));
        ASSERT_TRUE(trace->isEnabled());
        trace->click();
        Click(form, "Exit2_layoutBitBtn");
    });
    // The composition's own diagnostics are bound back so that nothing keeps the stack object
    // after the test.
    BindSeam<INetworkDiagnostics>(&composition.NetworkDiagnostics());
    EXPECT_TRUE(disabledWhileRunning);
    // Only the server the form tried, the address in the servers file, is traced.
    EXPECT_EQ(requests.Hosts, std::vector<std::string>({"127.0.0.1"}));
    EXPECT_EQ(terminal.Shutdown(), 0);
}

// No registry seed is written here, so the login field starts empty and is filled by the drive.
TEST_F(Terminal, WrongPasswordStaysOnTheFormAndExitSavesNoOptions) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    StartAndLogin(terminal, [](QDialog* form) {
        EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("LoginMaskEdit"))->text(), QString());
        form->findChild<QLineEdit*>(QStringLiteral("LoginMaskEdit"))->setText(QStringLiteral("demo"));
        form->findChild<QLineEdit*>(QStringLiteral("PasswordMaskEdit"))->setText(QStringLiteral("wrong"));
        Click(form, "OKButton");
        EXPECT_TRUE(WaitForLine(form, QStringLiteral("Incorrect password.")));
        form->grab().save(QStringLiteral("/tmp/korvane-login-failed.png"));
        Click(form, "Exit2_layoutBitBtn");
    });
    // The exit button closes the form with result 3, unlike the accepted 1.
    EXPECT_EQ(terminal.LoginForm()->result(), 3);
    // The exit sets SkipSaveOnExit, so the shut-down writes neither properties nor offline data;
    // the icon menu file still exists.
    EXPECT_TRUE(ShellFlags().SkipSaveOnExit);
    EXPECT_FALSE(ShellFlags().LoggedIn);
    EXPECT_EQ(terminal.Shutdown(), 0);
    EXPECT_FALSE(std::filesystem::exists(ProgramFolder() + "Settings/ENU/properies.xml"));
    EXPECT_FALSE(std::filesystem::exists(ProgramFolder() + "Offline.xml"));
    EXPECT_TRUE(std::filesystem::exists(IconMenuFile()));
}

TEST_F(Terminal, FailedStartUpShowsTheFatalBox) {
    // A dictionary file offering only an unknown locale makes the start-up fail.
    WriteFile(ProgramFolder() + "nolanguage.xml", R"(<locales><locale shortname="XYZ"/></locales>)");
    TIniFile(ProgramFolder() + "Korvane.ini").WriteString("COMMON", "DictionarysFile", "nolanguage.xml");
    TTerminalStartup terminal;
    TTerminalComposition composition;
    terminal.Logo().SetTimerInterval(1);
    std::string shown;
    QTimer closer;
    closer.setInterval(5);
    // Any modal box is closed at once. Its text is taken from the label that QMessageBox names
    // qt_msgbox_label.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            if (auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                shown = text->text().toStdString();
            box->close();
        }
    });
    closer.start();
    terminal.Start();
    // The wait lasts at most about 2 s of 5 ms turns and stops once the start-up records its fatal
    // error.
    for (int i = 0; i < 400 && terminal.FatalError().empty(); ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(shown.rfind("FATAL EXCEPTION ON INITIALIZATION: \r\n", 0), 0u) << shown;
    // After a failed start-up, the shut-down returns a non-zero code.
    EXPECT_NE(terminal.Shutdown(), 0);
}

// The update step's folders go to a temporary folder of the test's own.
class UpdatingTerminal : public Terminal {
protected:
    // TMPDIR points at a fresh folder for the test; TearDown restores the earlier value, or unsets
    // it if there was none.
    void SetUp() override {
        Terminal::SetUp();
        const char* old = std::getenv("TMPDIR");
        oldTmp = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("TMPDIR", MakeTempDir().c_str(), 1);
    }
    void TearDown() override {
        if (oldTmp)
            setenv("TMPDIR", oldTmp->c_str(), 1);
        else
            unsetenv("TMPDIR");
        Terminal::TearDown();
    }
    std::optional<std::string> oldTmp;
};

TEST_F(UpdatingTerminal, UpdateServerIsAskedBeforeTheLogin) {
    // The update server file names the simulated server's port, so the version request reaches the
    // same server as the login.
    WriteUpdateServer(server.HttpPort);
    TTerminalStartup terminal;
    TTerminalComposition composition;
    StartAndLogin(terminal, [](QDialog* form) { Click(form, "Exit2_layoutBitBtn"); });
    const auto requests = server.Requests();
    ASSERT_FALSE(requests.empty());
    // The version path is the first request the server saw, ahead of any login traffic.
    EXPECT_EQ(requests.front().Path, "/vazudez/trader-version");
    EXPECT_EQ(terminal.Shutdown(), 0);
}

TEST_F(UpdatingTerminal, ExitOnAnUnsupportedBuildEndsTheProgramBeforeTheLogin) {
    // A separate server answers the version check. Its scenario's minimum lies above the build the
    // logo shows, so the build is refused.
    TDemoServer update(TDemoServer::Options{
        R"(<scenario><trader-version min="2007090601" current="2007090700"/></scenario>)"});
    WriteUpdateServer(update.HttpPort);
    TTerminalStartup terminal;
    TTerminalComposition composition;
    terminal.Logo().SetTimerInterval(1);
    std::string asked;
    QTimer answerer;
    answerer.setInterval(5);
    // The question is answered only once, with its second button.
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        if (auto* question = qobject_cast<TQyeryWindow*>(QApplication::activeModalWidget());
            question && asked.empty()) {
            asked = question->windowTitle().toStdString();
            question->Buttons().at(1)->click(); // "Exit"
        }
    });
    answerer.start();
    terminal.Start();
    // The wait ends when the application starts terminating or after about 20 s.
    for (int i = 0; i < 4000 && !terminal.Application().Terminating(); ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(asked, "Version not supported");
    EXPECT_TRUE(terminal.Application().Terminating());
    EXPECT_FALSE(terminal.LoginForm()->isVisible());
    // The main server never saw an "interface" request, so the program ended before any login
    // contact.
    EXPECT_TRUE(server.RequestsFor("interface").empty());
    EXPECT_EQ(terminal.Shutdown(), 0);
}
