// SIGTERM, SIGINT and SIGHUP end the terminal as File > Exit does, once.
#include "TerminationSignals.h"
#include "TerminalFixture.h"

#include "shell/DesktopManager.h"
#include "shell/ShellFlags.h"
#include "shell/WindowManager.h"

#include <QCoreApplication>
#include <QTimer>

#include <pugixml.hpp>

#include <csignal>
#include <filesystem>
#include <map>

using namespace korvane;
using namespace korvane::test;

TEST(TerminationSignals, EachSignalAsksOnceAndLaterOnesAreSwallowed) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        int calls = 0;
        TTerminationSignals handler([&] { ++calls; });
        raise(signal);
        raise(SIGTERM);
        EXPECT_TRUE(PumpUntil([&] { return calls > 0; }, 2000)) << signal;
        PumpUntil([] { return false; }, 50);
        EXPECT_EQ(calls, 1) << signal;
    }
}

TEST_F(Terminal, SigtermAfterLoginSavesTheDesktopAndTheOfflineSnapshot) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    StartAndLogInAsDemo(terminal);
    ASSERT_TRUE(PumpUntil([] { return ShellFlags().DesktopReady; }));
    const std::string desktop = TDesktopManager::DefaultDesktopFile();
    std::filesystem::remove(ProgramFolder() + "Offline.xml");

    ASSERT_TRUE(PumpUntil([] { return WindowManager().WindowCount() == 4; })); // three lists and a chart

    // The program's own event loop, as the executable runs it, ends with the exit.
    TTerminationSignals handler([&] { terminal.RequestExit(); });
    QTimer::singleShot(0, [] { raise(SIGTERM); });
    QTimer neverExits; // stops the loop of a terminal that never exits; gone with the test
    neverExits.setSingleShot(true);
    QObject::connect(&neverExits, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    neverExits.start(20000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(terminal.Application().Terminating());
    raise(SIGTERM); // during the shut-down: nothing more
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
