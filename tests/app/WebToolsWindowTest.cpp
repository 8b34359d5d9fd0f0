// The broker's web tools from the navigator of the running terminal: the simulated server lists
// "Pip calculator" at /tools/pips with a preferred size of 400 x 300.
#include "TerminalFixture.h"

#include "shell/DesktopFile.h"
#include "shell/NavigatorMenus.h"
#include "shell/NavigatorWindow.h"
#include "shell/WebToolsWindow.h"
#include "shell/WindowManager.h"

#include <QMenu>
#include <QShortcut>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTreeWidget>

using namespace korvane;
using namespace korvane::test;

namespace {

// Counts the top-level widgets that are web tool windows, so the tests can tell whether closing
// all windows destroyed them and how many a desktop restore created.
int WebToolWindowsAlive() {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        count += qobject_cast<TWebToolsWindow*>(w) != nullptr;
    return count;
}

// The tools list comes with the server's older document of bindings, so this server serves no
// service definitions.
class WebTools : public Terminal {
protected:
    WebTools() : Terminal(R"(<scenario><options interface="false"/></scenario>)") {}
};

} // namespace

TEST_F(WebTools, WebToolOpensSizedFetchesOnEveryShowAndOnF5) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    StartAndLogInAsDemo(terminal);
    TLeftToolWindow& navigator = *terminal.NavigatorWindow();

    // The Forex Resources submenu lists the tool after its first item.
    QMenu* resources = navigator.findChild<QMenu*>("ForexToolsTBSubItem");
    ASSERT_NE(resources, nullptr);
    // Rebuilding fills the Forex Resources submenu from the server's tool list; it must happen
    // before the actions are read, and it puts the tool at index 1, after the submenu's own first
    // item.
    navigator.Menus().RebuildWebTools();
    ASSERT_EQ(resources->actions().size(), 2);
    EXPECT_EQ(resources->actions()[1]->text(), "Pip calculator");
    resources->actions()[1]->trigger();

    TWebToolsWindow* window = TWebToolsWindow::GetToolWindow("Pip calculator");
    ASSERT_NE(window, nullptr);
    // The fetch completes while events are pumped, so the test waits for the first one before it
    // reads the page, the status text or the size, which must equal the server's preferred 400 x
    // 300.
    ASSERT_TRUE(PumpUntil([&] { return window->FetchesDone() == 1; }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(400, 300));
    EXPECT_EQ(window->windowTitle(), "Forex Resources: Pip calculator");
    EXPECT_TRUE(window->Browser()->toPlainText().contains("EUR/USD"));
    EXPECT_EQ(window->Status()->currentMessage(), "Press F5 To Refresh Page");
    EXPECT_EQ(window->Browser()->contextMenuPolicy(), Qt::NoContextMenu) << "right click shows no menu";
    // One fetch so far means exactly one request for the tool's path reached the simulated server.
    EXPECT_EQ(server.RequestsFor("pips").size(), 1u);

    // Opening the tool by name again returns the same window object, fetches a second time and
    // still shows the title with a single prefix.
    window->close();
    navigator.Menus().OpenWebTool("Pip calculator");
    EXPECT_EQ(TWebToolsWindow::GetToolWindow("Pip calculator"), window) << "one window per tool";
    ASSERT_TRUE(PumpUntil([&] { return window->FetchesDone() == 2; }));
    EXPECT_EQ(window->windowTitle(), "Forex Resources: Pip calculator") << "the title once";

    // Emitting activated on the window's first QShortcut acts as an F5 press here. Each refresh is
    // one more request, so three fetches give three requests.
    emit window->findChild<QShortcut*>()->activated(); // F5
    ASSERT_TRUE(PumpUntil([&] { return window->FetchesDone() == 3; }));
    EXPECT_EQ(server.RequestsFor("pips").size(), 3u);

    // The tree's Forex Resources branch lists the tool too.
    window->close();
    // The tree is expanded first, and findItems must find the branch, since first() is called on
    // its result.
    if (navigator.Collapsed())
        navigator.SetCollapsed(false);
    QTreeWidgetItem* branch = navigator.TradingTree()->findItems("Forex Resources", Qt::MatchExactly).first();
    ASSERT_EQ(branch->childCount(), 2);
    EXPECT_EQ(branch->child(1)->text(0), "Pip calculator");
    // A click on the tool's tree item shows the same window again and starts the fourth fetch.
    emit navigator.TradingTree()->itemClicked(branch->child(1), 0);
    ASSERT_TRUE(PumpUntil([&] { return window->isVisible() && window->FetchesDone() == 4; }));
    EXPECT_EQ(terminal.Shutdown(), 0);
}

TEST_F(WebTools, WebToolComesBackFromADesktopOnlyWhenTheServerOffersIt) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    StartAndLogInAsDemo(terminal);
    TLeftToolWindow& navigator = *terminal.NavigatorWindow();
    navigator.Menus().OpenWebTool("Pip calculator");
    TWebToolsWindow* window = TWebToolsWindow::GetToolWindow("Pip calculator");
    // window is tested inside the predicate as well, because GetToolWindow may return null.
    ASSERT_TRUE(PumpUntil([&] { return window && window->FetchesDone() == 1; }));

    pugi::xml_document doc;
    // The desktop document records each open window; the tool window is saved with its tool name
    // in ServiceName.
    WindowManager().BuildDesktopDocument(doc);
    pugi::xml_node saved = doc.child(DesktopRootName)
                               .child("WindowsList")
                               .find_child_by_attribute("Window", "WindowType", WebToolsWindowType);
    ASSERT_TRUE(saved);
    EXPECT_STREQ(saved.attribute("ServiceName").value(), "Pip calculator");
    // A second node naming a tool this server does not offer.
    pugi::xml_node unknown = doc.child(DesktopRootName).child("WindowsList").append_copy(saved);
    unknown.attribute("ServiceName") = "Margin calculator";

    WindowManager().CloseAll();
    EXPECT_EQ(WebToolWindowsAlive(), 0) << "closing all windows frees the tool windows";
    WindowManager().LoadDesktopDocument(doc);
    EXPECT_EQ(WebToolWindowsAlive(), 1);
    // The earlier pointer belongs to a window CloseAll destroyed, so the restored window is looked
    // up again; its fetch count starts over at one.
    window = TWebToolsWindow::GetToolWindow("Pip calculator");
    ASSERT_TRUE(PumpUntil([&] { return window->isVisible() && window->FetchesDone() == 1; }));
    EXPECT_EQ(WebToolWindowsAlive(), 1) << "the unknown tool restores no window";
    EXPECT_EQ(terminal.Shutdown(), 0);
}
