// Restore Default Arrangement and Just Chart in the running terminal: each closes the windows and
// loads its shipped desktop, the navigator staying where it is.
#include "TerminalFixture.h"

#include "core/ui/WindowFrame.h"
#include "shell/DesktopFile.h"
#include "shell/NavigatorWindow.h"
#include "shell/WindowManager.h"

#include <QAction>

using namespace korvane;
using namespace korvane::test;

namespace {

std::vector<std::string> OpenClasses() {
    std::vector<std::string> classes;
    for (int i = 0; i < WindowManager().WindowCount(); ++i)
        classes.push_back(WindowManager().GetWindow(i)->WindowClassName());
    std::sort(classes.begin(), classes.end());
    return classes;
}

} // namespace

TEST_F(Terminal, RestoreDefaultArrangementAndJustChartLoadTheirDesktops) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    StartAndLogInAsDemo(terminal);
    ASSERT_TRUE(
        PumpUntil([] { return WindowManager().WindowCount() == 4; })); // three lists and the EUR/USD chart
    TLeftToolWindow& navigator = *terminal.NavigatorWindow();
    // The expanded bounds the navigator keeps are its outer bounds, frame included.
    const TLeftToolWindow::SavedBounds& saved = navigator.Saved();
    const QRect navigatorBefore(saved.Left, saved.Top, saved.Width, saved.Height);
    EXPECT_EQ(FrameBounds(navigator), navigatorBefore);

    QAction* arrange = navigator.ActionByName("ArangebyDefaultTBItem");
    ASSERT_TRUE(arrange && arrange->isEnabled());
    arrange->trigger();
    ASSERT_TRUE(PumpUntil([] { return WindowManager().WindowCount() == 4; }));
    EXPECT_EQ(OpenClasses(), (std::vector<std::string>{"TMessagesWindow", "TOpenPositionsWindow",
                                                       "TOrderListWindow", "TSpreadsheetWindow"}));
    EXPECT_EQ(FrameBounds(navigator), navigatorBefore);

    navigator.ActionByName("JustChartTBItem")->trigger();
    ASSERT_TRUE(PumpUntil([] { return OpenClasses() == std::vector<std::string>{ChartWindowType}; }));
    EXPECT_EQ(terminal.Shutdown(), 0);
}
