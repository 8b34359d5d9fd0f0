// The shut-down: what it saves under each flag, a failing save, a second request, and the tray
// item list it writes.
#include "shell/ShutdownProcedure.h"
#include "CountedUserState.h"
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

// Records what the shut-down asks of the navigator.
class TRecordingNavigator : public INavigator {
public:
    void ShowNavigator() override {}
    void SetNavigatorEnabled(bool enabled) override { calls.push_back(enabled ? "enable" : "disable"); }
    void LoginStateChanged(bool) override {}
    void HideAllManagedWindows() override { calls.push_back("hide all"); }
    void ActivateCurrentWindow() override {}
    bool LoadCurrentOrDefaultDesktop() override { return true; }
    void SaveCurrentDesktop() override { calls.push_back("save desktop"); }
    void SaveDesktopIndex() override { calls.push_back("save index"); }
    void FillTrayMenu(QMenu&, const std::vector<std::string>&) override {}
    std::vector<std::string> calls;
};

class Shutdown : public ::testing::Test {
protected:
    void SetUp() override {
        BindSeam<INavigator>(&navigator);
        CreateProgramOptions(nullptr);
        CreateAccountTRGroupContainer();
        BindSeam<IUserState>(&userState);
    }
    std::vector<std::string> Expected(bool withDesktop) const {
        std::vector<std::string> calls = {"hide all", "disable"};
        if (withDesktop)
            calls.push_back("save desktop");
        calls.push_back("save index");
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
    ASSERT_EQ(RunShutdown({}), 0);
    EXPECT_EQ(navigator.calls, Expected(true));
    EXPECT_EQ(userState.saves, 1);
    EXPECT_TRUE(std::filesystem::exists(options));
    EXPECT_TRUE(std::filesystem::exists(ProgramFolder() + "AccountsTr.xml"));
    EXPECT_TRUE(ShellFlags().ShuttingDown);
    EXPECT_FALSE(RunShutdown({}).has_value()); // a second request is refused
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
