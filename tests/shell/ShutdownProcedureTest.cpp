// The shut-down: what it saves under each flag, a failing save, a second request, and the tray
// item list it writes.
#include "shell/ShutdownProcedure.h"
#include "CountedUserState.h"
#include "RecordingNavigator.h"
#include "core/GlobalVar.h"
#include "core/Seam.h"
#include "market/AccountTRGroupContainer.h"
#include "settings/ProgramOptions.h"
#include "shell/KOApplication.h"
#include "shell/NavigatorInterface.h"
#include "shell/ShellFlags.h"
#include "shell/TrayItemList.h"
#include "support/TestHome.h"

#include <QDialog>
#include <QMenu>

#include <gtest/gtest.h>

#include <filesystem>

using namespace korvane;
using namespace korvane::test;

namespace {

class Shutdown : public ::testing::Test {
protected:
    void SetUp() override {
        BindSeam<INavigator>(&navigator);
        CreateProgramOptions(nullptr);
        CreateAccountTRGroupContainer();
        BindSeam<IUserState>(&userState);
    }
    // The files come before the slow part of the exit: the windows and the session.
    std::vector<std::string> Expected(bool withDesktop) const {
        std::vector<std::string> calls;
        if (withDesktop)
            calls.push_back("save desktop");
        calls.insert(calls.end(), {"save index", "hide all", "disable"});
        return calls;
    }

    TRecordingNavigator navigator;
    CountedUserState userState;
    const std::string options = ProgramFolder() + "properies.xml"; // no language selected
};

} // namespace

TEST_F(Shutdown, SavesTheDesktopOnlyWithAutoSaveAndALoadedDesktop) {
    ProgramOptions()->SetBool("AUTOSAVE", true);
    ShellFlags().DesktopReady = true;
    TShutdownActions actions;
    actions.StopSession = [&] {
        navigator.calls.push_back("stop session");
        EXPECT_EQ(userState.saves, 1);
        EXPECT_TRUE(std::filesystem::exists(options));
    };
    ASSERT_EQ(RunShutdown(actions), 0);
    std::vector<std::string> expected = Expected(true);
    expected.push_back("stop session");
    EXPECT_EQ(navigator.calls, expected);
    EXPECT_EQ(userState.saves, 1);
    EXPECT_TRUE(std::filesystem::exists(options));
    EXPECT_TRUE(std::filesystem::exists(ProgramFolder() + "AccountsTr.xml"));
    EXPECT_TRUE(ShellFlags().ShuttingDown);
    EXPECT_FALSE(RunShutdown({}).has_value()); // a second request is refused
}

TEST_F(Shutdown, FilesWrittenBeforeTheExitAreNotWrittenAgain) {
    ProgramOptions()->SetBool("AUTOSAVE", true);
    ShellFlags().DesktopReady = true;
    EXPECT_TRUE(SaveUserFiles({}));
    EXPECT_TRUE(SaveUserFiles({}));
    ASSERT_EQ(RunShutdown({}), 0);
    EXPECT_EQ(navigator.calls, Expected(true));
    EXPECT_EQ(userState.saves, 1);

    // A failure of the early save still makes the exit code.
    ShellFlags() = TShellFlags();
    userState.failure = "disk full";
    EXPECT_FALSE(SaveUserFiles({}));
    EXPECT_EQ(RunShutdown({}), 1);
}

TEST_F(Shutdown, AutoSaveOffKeepsTheDesktopButWritesTheIndex) {
    ProgramOptions()->SetBool("AUTOSAVE", false);
    ShellFlags().DesktopReady = true;
    ASSERT_EQ(RunShutdown({}), 0);
    EXPECT_EQ(navigator.calls, Expected(false));
}

TEST_F(Shutdown, QuitFromTheLoginFormSavesNoOptionsDesktopOrUserState) {
    ProgramOptions()->SetBool("AUTOSAVE", true);
    ShellFlags().DesktopReady = true;
    ShellFlags().SkipSaveOnExit = true;
    bool iconMenuSaved = false;
    ASSERT_EQ(RunShutdown({nullptr, [&] { iconMenuSaved = true; }, nullptr}), 0);
    EXPECT_EQ(navigator.calls, Expected(false));
    EXPECT_EQ(userState.saves, 0);
    EXPECT_FALSE(std::filesystem::exists(options));
    EXPECT_TRUE(std::filesystem::exists(ProgramFolder() + "AccountsTr.xml"));
    EXPECT_TRUE(iconMenuSaved);
    EXPECT_FALSE(std::filesystem::exists(ProgramFolder() + "Offline.xml")); // never logged in
}

TEST_F(Shutdown, AFailedSaveDoesNotStopTheOthersAndEndsWithAnError) {
    userState.failure = "disk full";
    bool iconMenuSaved = false;
    EXPECT_EQ(RunShutdown({nullptr, [&] { iconMenuSaved = true; }, nullptr}), 1);
    EXPECT_TRUE(iconMenuSaved);
    EXPECT_TRUE(std::filesystem::exists(ProgramFolder() + "AccountsTr.xml"));
}

TEST(TrayItems, IconMenuFileRules) {
    const std::string path = ProgramFolder() + "IconMenu.xml";
    TTrayItemList list;
    ASSERT_EQ(list.Names().size(), 31u);
    EXPECT_EQ(list.Names().back(), "ExitTBItem");

    WriteFile(path, "<icon_menu_list><other>x</other></icon_menu_list>");
    list.Load(path);
    EXPECT_EQ(list.Names().size(), 31u); // no "item": unchanged
    WriteFile(path, "<wrong><item>LoginTBItem</item></wrong>");
    list.Load(path);
    EXPECT_EQ(list.Names().size(), 31u);

    list.SetNames({"LoginTBItem", "SeparatorItem", "ExitTBItem"});
    list.Save(path);
    TTrayItemList back;
    back.Load(path);
    EXPECT_EQ(back.Names(), list.Names());
}

TEST(TrayItems, RightClickWhileAModalDialogIsOpenShowsNoMenu) {
    TKOApplication application;
    application.TrayMenu()->addAction("Exit");
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    EXPECT_FALSE(application.TrayContextRequested());
    EXPECT_FALSE(application.TrayMenu()->isVisible());
    dialog.hide();
    EXPECT_TRUE(application.TrayContextRequested());
    EXPECT_TRUE(application.TrayMenu()->isVisible());
    application.TrayMenu()->hide();
}

TEST(TrayItems, HintIsCutTo63Characters) {
    TKOApplication application;
    application.SetTrayHint(std::string(70, 'x'));
    EXPECT_EQ(application.TrayHint(), std::string(63, 'x'));
}
