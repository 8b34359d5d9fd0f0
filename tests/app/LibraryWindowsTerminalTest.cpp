// The library windows from the navigator of the running terminal, and a script editor that a saved
// desktop brings back.
#include "TerminalFixture.h"

#include "alerts/ui/LibraryWindows.h"
#include "alerts/ui/ScriptEditorWindow.h"
#include "shell/NavigatorMenus.h"
#include "shell/NavigatorWindow.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QTreeWidget>

using namespace korvane;
using namespace korvane::test;

TEST_F(Terminal, LibraryWindowsOpenFromToolsAndAnEditorComesBackWithTheDesktop) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    StartAndLogInAsDemo(terminal);
    TLeftToolWindow& navigator = *terminal.NavigatorWindow();
    QAction* studies = navigator.Menus().Find("IndikatorBuilderTBItem");
    QAction* systems = navigator.Menus().Find("TradingSystems");
    ASSERT_TRUE(studies && systems);
    ASSERT_TRUE(studies->isEnabled() && systems->isEnabled());
    systems->trigger();
    ASSERT_NE(GetModelessTradingSystemsList(), nullptr);
    EXPECT_TRUE(GetModelessTradingSystemsList()->isVisible());
    studies->trigger();
    TModelessExpertListWindows& list = *GetModelessExpertList();
    EXPECT_TRUE(WindowManager().IsRegistered(&list));
    ASSERT_GT(list.ExpertsListBox->topLevelItemCount(), 0) << "the shipped studies";

    // "Edit" opens the first study; the desktop names it and brings it back after a close-all.
    const std::string id = list.Selected()->ID;
    list.EditButtonClick();
    ASSERT_NE(FindScriptEditorWindow(id), nullptr);
    pugi::xml_document desktop;
    WindowManager().BuildDesktopDocument(desktop);
    WindowManager().CloseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(FindScriptEditorWindow(id), nullptr);
    WindowManager().LoadDesktopDocument(desktop);
    TScriprEditorWindow* restored = FindScriptEditorWindow(id);
    ASSERT_NE(restored, nullptr);
    EXPECT_FALSE(restored->TradingSystemFlag());
    EXPECT_TRUE(PumpUntil([restored] { return restored->isVisible(); }, 2000));
}
