// SIGTERM, SIGINT and SIGHUP end the terminal as File > Exit does, whatever box it shows, and a
// second signal ends it at once.
#include "TerminationSignals.h"
#include "TerminalFixture.h"

#include "core/Dictionarys.h"
#include "core/ui/MessageBoxBinding.h"
#include "market/UserDataContainer.h"
#include "shell/DesktopManager.h"
#include "shell/NavigatorIni.h"
#include "shell/WindowManager.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <pugixml.hpp>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace korvane;
using namespace korvane::test;

TEST(TerminationSignals, EachSignalClosesTheModalBoxesAndAsksForTheExitUntilTheLoopEnds) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        int calls = 0;
        TTerminationSignals handler([&] { ++calls; }, 60);
        QDialog box;
        int result = -1;
        QTimer::singleShot(0, [&] { raise(signal); });
        result = box.exec(); // the signal comes while the box's own loop runs
        EXPECT_EQ(result, QDialog::Rejected) << signal;
        EXPECT_GE(calls, 1) << signal;
        PumpUntil([] { return false; }, 100);
        EXPECT_GT(calls, 1) << "asked again while the loop runs";
    }
}

TEST_F(Terminal, SigtermAfterLoginSavesTheDesktopAndTheOfflineSnapshot) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    ASSERT_TRUE(LogInToDesktop(terminal));
    const std::string desktop = TDesktopManager::DefaultDesktopFile();
    std::filesystem::remove(ProgramFolder() + "Offline.xml");

    ASSERT_TRUE(PumpUntil([] { return WindowManager().WindowCount() == 4; })); // three lists and a chart

    // The program's own event loop, as the executable runs it, ends with the exit.
    TTerminationSignals handler([&] { terminal.RequestExit(); }, 60);
    QTimer::singleShot(0, [] { raise(SIGTERM); });
    QTimer neverExits; // stops the loop of a terminal that never exits; gone with the test
    neverExits.setSingleShot(true);
    QObject::connect(&neverExits, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    neverExits.start(20000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(terminal.Application().Terminating());
    EXPECT_EQ(terminal.Shutdown(), 0);
    EXPECT_TRUE(std::filesystem::exists(ProgramFolder() + "Offline.xml"));
    // The desktop written at exit holds the grids' own parts, which the shipped one has not, and
    // every window that was open, the chart with its panes, as open.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(desktop.c_str()));
    std::map<std::string, std::string> visible;
    for (const pugi::xml_node window : doc.child("PandrixDoc").child("WindowsList").children("Window"))
        visible[window.attribute("WindowType").value()] = window.attribute("Visible").value();
    EXPECT_EQ(visible["TGraphBase_Window"], "YES");
    EXPECT_EQ(visible["TOpenPositionsWindow"], "YES");
    EXPECT_EQ(visible["TSpreadsheetWindow"], "YES");
    EXPECT_EQ(visible["TMessagesWindow"], "YES");
    const pugi::xml_node chart =
        doc.child("PandrixDoc").child("WindowsList").find_child_by_attribute("Window", "WindowType", "TGraphBase_Window");
    EXPECT_TRUE(chart.child("FrameList").child("Frames").first_child()) << "the chart's panes";
    EXPECT_NE(ReadFile(desktop).find("<TOpenPositionsFrame"), std::string::npos) << ReadFile(desktop);
}

// The simulated server holds the logout for longer than any exit may take.
class LateTerminal : public Terminal {
protected:
    LateTerminal()
        : Terminal(
              R"(<scenario><fault endpoint="doEndTradeSession" kind="stall" seconds="120"/></scenario>)") {}
};

// A first start without "Servers.ini" shows its box; a signal there ends the program before any
// desktop was shown, and the shipped desktop stays as it was.
TEST_F(Terminal, SigtermAtTheFirstStartsBoxKeepsTheShippedDesktop) {
    std::filesystem::remove(ServersFile());
    const std::string desktop = ProgramFolder() + "Settings/ENU/defaultKO.xml";
    const std::string shipped = ReadFile(desktop);
    ASSERT_NE(shipped.find("TOpenPositionsWindow"), std::string::npos);
    BindMessageBoxesToWidgets();
    TTerminalStartup terminal;
    TTerminalComposition composition;
    terminal.Logo().SetTimerInterval(1);
    TTerminationSignals handler([&] { terminal.RequestExit(); }, 60);
    bool sent = false;
    QTimer watch; // the box runs its own loop
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!sent && box && box->text().contains(QStringLiteral("Servers.ini"))) {
            sent = true;
            raise(SIGTERM);
        }
    });
    watch.start();
    QTimer neverExits;
    neverExits.setSingleShot(true);
    QObject::connect(&neverExits, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    neverExits.start(20000);
    terminal.Start();
    const int loop = terminal.Application().Terminating() ? 0 : QCoreApplication::exec();
    terminal.Shutdown();
    EXPECT_TRUE(sent);
    EXPECT_EQ(loop, 0);
    EXPECT_EQ(ReadFile(desktop), shipped);
}

// A signal while the main thread is busy (a large batch) is handled after that turn; the exit then
// writes every user file before it logs out, so a logout that outlasts the deadline ends the
// process with the files saved. The test program runs this test again as a child of its own (a
// fresh process, which the deadline ends).
TEST_F(LateTerminal, SigtermDuringALongTurnSavesEveryUserFileBeforeTheLogout) {
    if (std::getenv("KORVANE_EXIT_CHILD")) {
        // Longer than the deadline: the logout would hold the exit past it.
        WriteFile(ServersFile(), "[SRV1]\nAlias=Demo\nAddress=127.0.0.1\nPort=" +
                                     std::to_string(server.HttpPort) + "\nTimeOut=60\n");
        TTerminalStartup terminal;
        TTerminalComposition composition;
        if (!LogInToDesktop(terminal) || !PumpUntil([] {
                return WindowManager().WindowCount() == 4 && !UserDataContainer().Path().empty();
            }))
            _exit(2);
        // Every file the exit writes, made old so that the parent sees which were written.
        const std::string files[] = {ProgramFolder() + LanguageDataDir() + "properies.xml",
                                     TDesktopManager::DefaultDesktopFile(),
                                     TDesktopManager::IndexFile(),
                                     UserDataContainer().Path(),
                                     ProgramFolder() + NavigatorIniFileName,
                                     ProgramFolder() + "Offline.xml",
                                     ProgramFolder() + "AccountsTr.xml",
                                     ProgramFolder() + LanguageDataDir() + "IconMenu.xml",
                                     ProgramFolder() + "MRUList.dat"};
        // The parent removes what the deadline leaves behind.
        std::string list = ProgramFolder() + "\n" + std::to_string(server.ProcessId()) + "\n";
        for (const std::string& file : files) {
            if (std::filesystem::exists(file))
                std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() -
                                                           std::chrono::hours(1));
            list += file + "\n";
        }
        WriteFile(std::getenv("KORVANE_EXIT_LIST"), list);
        TTerminationSignals handler([&] { terminal.RequestExit(); }, 8);
        QTimer::singleShot(0, [] {
            raise(SIGTERM);
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            while (std::chrono::steady_clock::now() < end) {
            }
        });
        QCoreApplication::exec();
        _exit(terminal.Shutdown());
    }
    const std::string listFile = MakeTempDir() + "files";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORVANE_EXIT_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("KORVANE_EXIT_LIST"), QString::fromStdString(listFile));
    env.remove(QStringLiteral("KORVANE_HOME"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral(
                    "--gtest_filter=LateTerminal.SigtermDuringALongTurnSavesEveryUserFileBeforeTheLogout")});
    ASSERT_TRUE(child.waitForFinished(120000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 128 + SIGTERM) << "ended by the deadline, during the logout";
    std::istringstream lines(ReadFile(listFile));
    std::string home, serverPid;
    ASSERT_TRUE(std::getline(lines, home) && std::getline(lines, serverPid)) << "the child did not log in";
    ::kill(static_cast<pid_t>(std::stoi(serverPid)), SIGKILL);
    const auto now = std::filesystem::file_time_type::clock::now();
    for (std::string file; std::getline(lines, file);) {
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        EXPECT_GT(std::filesystem::last_write_time(file), now - std::chrono::minutes(5))
            << file << " not saved";
    }
    std::filesystem::remove_all(home); // the deadline left the child no time to
    std::filesystem::remove_all(std::filesystem::path(listFile).parent_path());
}

namespace {

// The program itself in a program folder of its own, showing the start-up box of a damaged
// "Korvane.ini" (set aside, then the box). Answers once the box is up.
struct ProgramWithABox {
    std::string home = MakeTempDir();
    QProcess program;

    bool Start() {
        WriteFile(home + "Korvane.ini", ""); // names no language file: damaged
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KORVANE_HOME"), QString::fromStdString(home));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("KORVANE_FIRST_PAINT_FD"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(KORVANE_PROGRAM), {});
        if (!program.waitForStarted(30000))
            return false;
        for (int i = 0; i < 6000 && !std::filesystem::exists(home + "Korvane.ini.unreadable"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(700)); // the box's loop runs
        return program.state() == QProcess::Running;
    }
    ~ProgramWithABox() {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
        std::filesystem::remove_all(home);
    }
};

} // namespace

TEST(TerminationSignals, TheProgramEndsWithinFiveSecondsWhateverBoxItShows) {
    ProgramWithABox p;
    ASSERT_TRUE(p.Start());
    const auto sent = std::chrono::steady_clock::now();
    ::kill(static_cast<pid_t>(p.program.processId()), SIGTERM);
    ASSERT_TRUE(p.program.waitForFinished(10000));
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(5));
    EXPECT_EQ(p.program.exitStatus(), QProcess::NormalExit);
}

// In a child of its own whose main thread never returns to its loop, so that the orderly exit the
// first signal asks for cannot end the process before the second signal arrives.
TEST(TerminationSignals, ASecondSignalEndsTheProgramAtOnce) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TTerminationSignals handler([] {}, 60);
        raise(SIGTERM);
        raise(SIGINT);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
}
