// SIGTERM, SIGINT and SIGHUP end the terminal as File > Exit does, once.
#include "TerminationSignals.h"
#include "TerminalFixture.h"

#include "shell/DesktopManager.h"
#include "shell/ShellFlags.h"

#include <csignal>
#include <filesystem>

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

    TTerminationSignals handler([&] { terminal.RequestExit(); });
    raise(SIGTERM);
    ASSERT_TRUE(PumpUntil([&] { return terminal.Application().Terminating(); }, 5000));
    raise(SIGTERM); // during the shut-down: nothing more
    EXPECT_EQ(terminal.Shutdown(), 0);
    EXPECT_TRUE(std::filesystem::exists(ProgramFolder() + "Offline.xml"));
    // The desktop written at exit holds the grids' own parts, which the shipped one has not.
    EXPECT_NE(ReadFile(desktop).find("<TOpenPositionsFrame"), std::string::npos) << ReadFile(desktop);
}
