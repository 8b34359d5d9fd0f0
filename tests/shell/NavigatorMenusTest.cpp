// The navigator's menus: recent entries, the desktop template submenu, the tray's copies, the
// window-opening actions and the Tools commands.
#include "shell/NavigatorMenus.h"
#include "core/GlobalVar.h"
#include "core/Seam.h"
#include "core/MessageBox.h"
#include "settings/ProgramOptions.h"
#include "shell/AutoTradingConfirmation.h"
#include "shell/DesktopManager.h"
#include "shell/NavigatorWindow.h"
#include "shell/ShellFlags.h"
#include "shell/TestWindows.h"
#include "shell/TrayItemList.h"
#include "support/DialogTestKit.h"
#include "support/TestHome.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <filesystem>

namespace korvane::test {
namespace {

TEST(NavigatorMenus, RecentEntriesGetDigitsThenLettersThenNoShortcut) {
    struct Case {
        int index;
        std::string entry, caption;
    };
    const Case cases[] = {
        {0, "EUR,USD,60,B", "&0 EUR/USD 1 hour ASK"}, {9, "USD,JPY,0,S", "&9 USD/JPY ticks BID"},
        {10, "GBP,USD,240,B", "&A GBP/USD 4H ASK"},   {11, "EUR,USD,31,S", "&B EUR/USD 1 month BID"},
        {36, "EUR,USD,1,B", "EUR/USD 1 min ASK"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecentEntryCaption(c.index, RecentChartText(c.entry)), c.caption) << c.entry;
    for (const char* bad : {"EUR,USD,60", "EUR,USD,hour,B", "EUR,USD,60,B,extra"})
        EXPECT_EQ(RecentChartText(bad), "") << bad;
}

class NavigatorMenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateDesktopManager();
        navigator = std::make_unique<TLeftToolWindow>();
        SetMessageBoxHandler(
            [this](const std::string& text, const std::string&, TMsgDlgType) { boxes.push_back(text); });
    }
    void TearDown() override {
        SetMessageBoxHandler(nullptr);
        navigator.reset();
    }
    TNavigatorMenus& Menus() { return navigator->Menus(); }
    std::unique_ptr<TLeftToolWindow> navigator;
    std::vector<std::string> boxes;
};

TEST_F(NavigatorMenusTest, TrayFindsEveryDefaultItemAndCopiesCarryTheTagPlus10000) {
    TTrayItemList tray;
    tray.Reset();
    ASSERT_EQ(tray.Names().size(), 31u);
    for (const std::string& name : tray.Names()) {
        if (name != "SeparatorItem") {
            EXPECT_NE(navigator->ActionByName(name), nullptr) << name;
        }
    }
    QMenu menu;
    navigator->FillTrayMenu(menu, {"LoginTBItem", "SeparatorItem", "ExitTBItem"});
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_EQ(menu.actions()[0]->property("Tag").toInt(), 10000);
    EXPECT_EQ(menu.actions()[0]->text(), navigator->ActionByName("LoginTBItem")->text());
    EXPECT_TRUE(menu.actions()[1]->isSeparator());
}

TEST_F(NavigatorMenusTest, DesktopSubmenuChecksTheCurrentAndRemovesOnlyOthers) {
    Menus().RebuildDesktopMenu();
    auto desktopItems = [&] {
        std::vector<QAction*> items;
        for (QAction* a : Menus().DesktopMenu()->actions())
            if (a->isCheckable())
                items.push_back(a);
        return items;
    };
    ASSERT_EQ(desktopItems().size(), 1u);
    EXPECT_EQ(desktopItems()[0]->text(), "Default Desktop Template");
    EXPECT_TRUE(desktopItems()[0]->isChecked());
    EXPECT_FALSE(Menus().RemoveDesktopMenu()->isEnabled());

    for (const char* name : {"Alpha", "Beta", "Gamma"})
        ASSERT_TRUE(DesktopManager().SaveAs(name));
    ASSERT_TRUE(DesktopManager().LoadByIndex(1));
    Menus().RebuildDesktopMenu();
    const auto items = desktopItems();
    ASSERT_EQ(items.size(), 4u);
    for (QAction* a : items)
        EXPECT_EQ(a->isChecked(), a->property("Tag").toInt() == 2) << a->text().toStdString();
    EXPECT_EQ(items[2]->text(), QString::fromStdString(DesktopManager().GetName(1)));
    QStringList removable;
    for (QAction* a : Menus().RemoveDesktopMenu()->actions())
        removable << a->text();
    EXPECT_EQ(removable.size(), 2);
    EXPECT_FALSE(removable.contains(QString::fromStdString(DesktopManager().Current())));
    EXPECT_TRUE(Menus().RemoveDesktopMenu()->isEnabled());
}

TEST_F(NavigatorMenusTest, ImportingTwoDesktopFilesSaysHowMany) {
    ASSERT_TRUE(DesktopManager().SaveAs("Source"));
    const std::string source = TDesktopManager::DesktopFile("Source");
    const std::string outside = MakeTempDir();
    std::filesystem::copy_file(source, outside + "Morning.xml");
    std::filesystem::copy_file(source, outside + "Evening.xml");
    Menus().ImportDesktopFiles({outside + "Morning.xml", outside + "Evening.xml"});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "2 desktop template(s) imported.");
    EXPECT_TRUE(DesktopManager().Exists("Morning"));
    EXPECT_TRUE(DesktopManager().Exists("Evening"));
    std::filesystem::remove_all(outside);
}

TEST_F(NavigatorMenusTest, WindowActionsOpenTheirClassAndLaterOnesStayDisabled) {
    TListWindow positions("TOpenPositionsWindow");
    navigator->ActionByName("OpenPositionsWindowAction")->trigger();
    EXPECT_TRUE(positions.isVisible());
    EXPECT_TRUE(WindowManager().IsRegistered(&positions));
    EXPECT_EQ(WindowManager().ActiveWindow(), &positions);
    EXPECT_TRUE(navigator->ActionByName("ClosedPositionWindowAction")->isEnabled());
    EXPECT_TRUE(navigator->ActionByName("SummaryByAllAccountsWindowAction")->isEnabled());
    EXPECT_FALSE(navigator->ActionByName("PingBItem")->isEnabled());
    EXPECT_TRUE(navigator->ActionByName("SpreadSheetAction")->isEnabled());
}

TEST_F(NavigatorMenusTest, DeletingTheHistoryCacheKeepsOtherFiles) {
    const std::string cache = ProgramFolder() + "HistoryCache/";
    WriteFile(cache + "EURUSD_60.xml", "<h/>");
    WriteFile(cache + "USDJPY_1.XML", "<h/>");
    WriteFile(cache + "notes.txt", "keep");
    Menus().DeleteCachedHistory();
    EXPECT_FALSE(std::filesystem::exists(cache + "EURUSD_60.xml"));
    EXPECT_FALSE(std::filesystem::exists(cache + "USDJPY_1.XML"));
    EXPECT_TRUE(std::filesystem::exists(cache + "notes.txt"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              "All cached history data has been deleted.\nYou must restart Korvane to download new chart "
              "history data. \n\nNote: Clicking [OK] will NOT automatically restart Korvane.");
}

TEST_F(NavigatorMenusTest, ExportToAnUnwritableFolderSaysSo) {
    TProgramOptions options(nullptr);
    // A folder that cannot be made: its parent is a file.
    WriteFile(ProgramFolder() + "plain.txt", "x");
    TNavigatorMenus::ExportPropertiesTo(options, ProgramFolder() + "plain.txt/props.xml");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Can't write properties to disk");
}

} // namespace
} // namespace korvane::test

namespace korvane::test {
namespace {

class TwoSystemsInOneWindow : public IAutoTradingSystems {
public:
    std::vector<TAutoTradingEntry> AutoTradingSystems() const override { return systems; }
    std::vector<TAutoTradingEntry> systems{{"EUR/USD 1 hour BID - Candle", "Trend"},
                                           {"EUR/USD 1 hour BID - Candle", "Breakout"}};
};

TEST(AutoTradingConfirmation, HeaderFollowsTheCommandAndTheCount) {
    TwoSystemsInOneWindow two;
    EXPECT_EQ(AutoTradingConfirmationText(two.systems, "Logout anyway?", false),
              "\nThese windows contain trading systems running in Auto-Trade Mode:\n\n"
              "EUR/USD 1 hour BID: \"Trend\"\nEUR/USD 1 hour BID: \"Breakout\"\n\nLogout anyway?\n");
    EXPECT_EQ(AutoTradingConfirmationText(two.systems, "Arrange anyway?", true)
                  .rfind("\nChart window(s) contain trading system(s) running in Auto-Trade Mode:\n", 0),
              0u);
    EXPECT_EQ(AutoTradingConfirmationText({two.systems[0]}, "Exit anyway?", false)
                  .rfind("\nThis window contains trading systems running in Auto-Trade Mode:\n", 0),
              0u);
}

TEST(AutoTradingConfirmation, AsksOnlyWhenLoggedInWithASystemRunning) {
    TwoSystemsInOneWindow two;
    BindSeam<IAutoTradingSystems>(&two);
    ShellFlags().LoggedIn = false;
    EXPECT_TRUE(ConfirmWithAutoTrading("Logout Confirmation", "Logout anyway?", false, "Logout", nullptr));
    ShellFlags().LoggedIn = true;
    two.systems.clear();
    EXPECT_TRUE(ConfirmWithAutoTrading("Logout Confirmation", "Logout anyway?", false, "Logout", nullptr));
    two.systems = {{"USD/JPY 5 min ASK", "Scalper"}};
    std::string asked;
    const bool answer = [&] {
        bool result = true;
        RunModal(
            [&] {
                result =
                    ConfirmWithAutoTrading("Logout Confirmation", "Logout anyway?", false, "Logout", nullptr);
                return 0;
            },
            [&](QDialog* d) {
                asked = d->windowTitle().toStdString();
                d->reject();
            });
        return result;
    }();
    EXPECT_EQ(asked, "Logout Confirmation");
    EXPECT_FALSE(answer);
    BindSeam<IAutoTradingSystems>(nullptr);
    ShellFlags().LoggedIn = false;
}

} // namespace
} // namespace korvane::test
