// The navigator's menus: recent entries, the desktop template submenu, the tray's copies, the
// window-opening actions and the Tools commands.
#include "shell/NavigatorMenus.h"
#include "core/ActivityLogSink.h"
#include "core/DateTime.h"
#include "core/Dictionarys.h"
#include "core/GlobalVar.h"
#include "core/MessageBox.h"
#include "core/Seam.h"
#include "core/UrlOpener.h"
#include "market/MarketFixture.h"
#include "market/ReportContainer.h"
#include "server/ServerList.h"
#include "settings/ProgramOptions.h"
#include "shell/ActivityLogUploadCommand.h"
#include "shell/AutoTradingConfirmation.h"
#include "shell/DesktopManager.h"
#include "shell/NavigatorWindow.h"
#include "shell/NetworkDiagnostics.h"
#include "shell/ShellFlags.h"
#include "shell/TestWindows.h"
#include "shell/TrayItemList.h"
#include "shell/UserState.h"
#include "support/DialogTestKit.h"
#include "support/ScopedSeam.h"
#include "support/TestHome.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QMenu>
#include <QUrl>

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

TEST_F(NavigatorMenusTest, WindowActionsOpenTheirClass) {
    TListWindow positions("TOpenPositionsWindow");
    navigator->ActionByName("OpenPositionsWindowAction")->trigger();
    EXPECT_TRUE(positions.isVisible());
    EXPECT_TRUE(WindowManager().IsRegistered(&positions));
    EXPECT_EQ(WindowManager().ActiveWindow(), &positions);
    EXPECT_TRUE(navigator->ActionByName("ClosedPositionWindowAction")->isEnabled());
    EXPECT_TRUE(navigator->ActionByName("SummaryByAllAccountsWindowAction")->isEnabled());
    EXPECT_TRUE(navigator->ActionByName("SpreadSheetAction")->isEnabled());
}

// The upload window as the side services show it: a modal dialog.
struct TRecordedUpload final : IActivityLogUpload {
    int Shown = 0;
    void ShowActivityLogUpload() override {
        ++Shown;
        QDialog window;
        window.setObjectName("TActivityLogUploadFm");
        window.exec();
    }
};

TEST_F(NavigatorMenusTest, ActivityLogUploadOpensItsWindowFromHelpAndFromTheDefaultTrayMenu) {
    TRecordedUpload upload;
    ScopedSeam<IActivityLogUpload> bound(&upload);
    TTrayItemList items;
    items.Reset();
    QMenu tray;
    navigator->FillTrayMenu(tray, items.Names());
    QAction* copy = nullptr;
    for (QAction* a : tray.actions())
        if (a->objectName() == "ActivityLogUploadTBItem")
            copy = a;
    ASSERT_NE(copy, nullptr);
    for (QAction* item : {navigator->ActionByName("ActivityLogUploadTBItem"), copy}) {
        EXPECT_TRUE(item->isEnabled());
        std::string opened;
        RunModal(
            [&] {
                item->trigger();
                return 0;
            },
            [&](QDialog* d) {
                opened = d->objectName().toStdString();
                d->reject();
            });
        EXPECT_EQ(opened, "TActivityLogUploadFm");
    }
    EXPECT_EQ(upload.Shown, 2);
}

// The hidden File and Help items, as a trader's tray menu shows them.
class HiddenItems : public NavigatorMenusTest {
protected:
    void SetUp() override {
        NavigatorMenusTest::SetUp();
        options = ProgramOptions() ? ProgramOptions() : CreateProgramOptions(nullptr);
        savedRecent = options->MRUFilesList();
        options->MRUFilesList().clear();
        navigator->FillTrayMenu(
            tray, {"openTBItem", "SaveTBItem", "saveAsTBItem", "ReopenMenuTBItem", "IDM_EmergencyContact"});
    }
    void TearDown() override {
        options->MRUFilesList() = savedRecent;
        ShellFlags().DesktopReady = false;
        NavigatorMenusTest::TearDown();
    }
    QAction* Item(const char* name) {
        for (QAction* a : tray.actions())
            if (a->objectName() == name)
                return a;
        ADD_FAILURE() << name << " is not in the tray menu";
        return nullptr;
    }
    // Triggers the item and picks the file in the file dialog it opens.
    static void ChooseFile(QAction* item, const std::string& file) {
        RunModal(
            [&] {
                item->trigger();
                return 0;
            },
            [&](QDialog* d) {
                auto* files = qobject_cast<QFileDialog*>(d);
                ASSERT_NE(files, nullptr);
                files->selectFile(QString::fromStdString(file));
                QMetaObject::invokeMethod(files, "accept");
            });
    }
    // The tray's copy of the recent templates submenu, filled as it opens.
    QList<QAction*> RecentTemplates() {
        QMenu* recent = Item("ReopenMenuTBItem")->menu();
        emit recent->aboutToShow();
        return recent->actions();
    }
    QMenu tray;
    TProgramOptions* options = nullptr;
    std::vector<std::string> savedRecent;
};

TEST_F(HiddenItems, DesktopFilesAreSavedOpenedAndListedAmongTheRecentTemplates) {
    for (QAction* a : tray.actions())
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    TListWindow orders("TOrderListWindow");
    // Desktop files hold outer bounds, frame included, inside the 800-pixel test screen.
    orders.SetBounds(TWinRect{100, 120, 500, 250});
    orders.show();
    WindowManager().RegisterWindow(&orders);
    const std::string folder = MakeTempDir();
    const std::string morning = folder + "Morning.xml";
    ChooseFile(Item("saveAsTBItem"), morning);
    ASSERT_TRUE(std::filesystem::exists(morning));
    EXPECT_EQ(options->MRUFilesList(), std::vector<std::string>{morning});

    // Opening closes the windows and lays the file's desktop out.
    orders.setGeometry(10, 10, 300, 200);
    ChooseFile(Item("openTBItem"), morning);
    ProcessPosted();
    EXPECT_TRUE(orders.isVisible());
    EXPECT_EQ(orders.Bounds(), (TWinRect{100, 120, 500, 250}));

    // A file that is gone leaves the list when chosen; an opened one comes to its top.
    const std::string gone = folder + "Gone.xml";
    options->MRUFilesList() = {gone, morning};
    QList<QAction*> recent = RecentTemplates();
    ASSERT_EQ(recent.size(), 2);
    EXPECT_EQ(recent[0]->text().toStdString(), "&0 " + gone);
    EXPECT_EQ(recent[1]->text().toStdString(), "&1 " + morning);
    recent[0]->trigger();
    EXPECT_EQ(options->MRUFilesList(), std::vector<std::string>{morning});
    options->MRUFilesList() = {gone, morning};
    orders.setGeometry(10, 10, 300, 200);
    RecentTemplates()[1]->trigger();
    EXPECT_EQ(orders.Bounds(), (TWinRect{100, 120, 500, 250}));
    EXPECT_EQ(options->MRUFilesList(), (std::vector<std::string>{morning, gone}));
    EXPECT_TRUE(boxes.empty());

    // A desktop that cannot be written says so and lists nothing.
    WriteFile(folder + "plain.txt", "x");
    ChooseFile(Item("saveAsTBItem"), folder + "plain.txt/Evening.xml");
    EXPECT_EQ(boxes, std::vector<std::string>{"The desktop could not be saved"});
    EXPECT_EQ(options->MRUFilesList().size(), 2u);
    std::filesystem::remove_all(folder);
}

// The trader's user state, saved on request; it fails when told to.
struct TRecordedUserState final : IUserState {
    int Saved = 0;
    bool Fail = false;
    void Load() override {}
    void Save() override {
        if (Fail)
            throw std::runtime_error("the disk is full");
        ++Saved;
    }
};

TEST_F(HiddenItems, SaveDesktopTemplateWritesTheOptionsTheDesktopAndTheUserStateAndShowsEachFailure) {
    TRecordedUserState userState;
    ScopedSeam<IUserState> bound(&userState);
    const std::string properties = ProgramFolder() + LanguageDataDir() + "properies.xml";
    const std::string desktop = TDesktopManager::DefaultDesktopFile();
    std::filesystem::remove(properties);
    std::filesystem::remove(desktop);
    ShellFlags().DesktopReady = false;
    QAction* save = Item("SaveTBItem");
    save->trigger();
    EXPECT_FALSE(std::filesystem::exists(desktop)) << "nothing before the desktop is laid out";
    EXPECT_EQ(userState.Saved, 0);

    ShellFlags().DesktopReady = true;
    save->trigger();
    EXPECT_TRUE(std::filesystem::exists(properties));
    EXPECT_TRUE(std::filesystem::exists(desktop));
    EXPECT_EQ(userState.Saved, 1);
    EXPECT_TRUE(boxes.empty());

    // Every file that cannot be written is shown; none stops the others or leaves the handler.
    std::filesystem::remove(desktop);
    std::filesystem::create_directories(desktop);
    userState.Fail = true;
    std::filesystem::remove(properties);
    save->trigger();
    EXPECT_TRUE(std::filesystem::exists(properties));
    EXPECT_EQ(boxes, (std::vector<std::string>{"The desktop could not be saved",
                                               "The user state could not be saved: the disk is full"}));
    std::filesystem::remove_all(desktop);
}

TEST_F(HiddenItems, EmergencyContactOpensThePageOfTheProgramFolder) {
    std::vector<std::string> opened;
    SetUrlOpenHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Item("IDM_EmergencyContact")->trigger();
    SetUrlOpenHandler(nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(QUrl(QString::fromStdString(opened[0])).toLocalFile().toStdString(),
              ProgramFolder() + "EmergencyContact.html");
}

// Chart windows the window manager opens, recorded as (instrument, interval, side, type).
class ChartOpening : public NavigatorMenusTest {
protected:
    void SetUp() override {
        NavigatorMenusTest::SetUp();
        LoadPairs(StandardPairs());
        options = ProgramOptions() ? ProgramOptions() : CreateProgramOptions(nullptr);
        savedRecent = options->MRUChartsList();
        WindowManager().SetChartWindowCreator(
            [this](int32_t id, int32_t interval, TQuoteSide side, int type) -> IManagedWindow* {
                created.push_back(std::to_string(id) + " " + std::to_string(interval) + " " +
                                  QuoteSideText(side) + " " + std::to_string(type));
                charts.push_back(std::make_unique<TChartDouble>());
                charts.back()->instrument = id;
                charts.back()->interval = interval;
                return charts.back().get();
            });
    }
    void TearDown() override {
        WindowManager().SetChartWindowCreator(nullptr);
        charts.clear();
        options->MRUChartsList() = savedRecent;
        InstrumentContainer().Clear();
        NavigatorMenusTest::TearDown();
    }
    static QStringList Captions(const QMenu* menu) {
        QStringList out;
        for (const QAction* a : menu->actions())
            out << a->text();
        return out;
    }
    TProgramOptions* options = nullptr;
    std::vector<std::string> savedRecent;
    std::vector<std::string> created;
    std::vector<std::unique_ptr<TChartDouble>> charts;
};

TEST_F(ChartOpening, OpenNewChartListsTheInstrumentsOnceAndOpensTheDefaultChart) {
    const int interval = options->GetIntDef("defInterval", 30),
              style = options->GetIntDef("defCandleStyle", 0);
    const bool eq = options->GetBool("CreateEqWindow");
    options->SetInt("defInterval", 240);
    options->SetInt("defCandleStyle", 7);
    options->SetBool("CreateEqWindow", false);

    Menus().FileMenuOpening();
    QMenu* menu = Menus().OpenChartMenu();
    ASSERT_EQ(Captions(menu), (QStringList{"EUR/USD", "USD/JPY", "GBP/USD"}));
    EXPECT_EQ(menu->actions()[1]->property("Tag").toInt(), 2);
    menu->actions()[1]->trigger();
    EXPECT_EQ(created, std::vector<std::string>{"2 240 S 7"});
    ASSERT_EQ(charts.size(), 1u);
    EXPECT_TRUE(charts[0]->isVisible());

    // The open chart of that pair and interval comes back, no longer minimised.
    charts[0]->showMinimized();
    menu->actions()[1]->trigger();
    EXPECT_EQ(created.size(), 1u);
    EXPECT_FALSE(charts[0]->isMinimized());
    options->SetBool("CreateEqWindow", true);
    menu->actions()[1]->trigger();
    EXPECT_EQ(created.size(), 2u) << "a new window each time";

    // Filled once: a pair that arrives later is not offered.
    LoadPairs("<pairs>" + PairXml({1, 1, "EUR", "USD", ".0001", "1.2002", "1.2000"}) +
              PairXml({4, 2, "EUR", "JPY", "0.01", "130.02", "130.00"}) + "</pairs>");
    Menus().FileMenuOpening();
    EXPECT_EQ(Captions(menu), (QStringList{"EUR/USD", "USD/JPY", "GBP/USD"}));

    options->SetInt("defInterval", interval);
    options->SetInt("defCandleStyle", style);
    options->SetBool("CreateEqWindow", eq);
}

TEST_F(ChartOpening, RecentChartsAreThereWhenTheFileMenuOpensAndOpenTheirChart) {
    options->MRUChartsList() = {"USD,JPY,60,B", "AAA,BBB,1,S", "GBP,USD,15,S"};
    Menus().FileMenuOpening();
    QMenu* recent = Menus().RecentChartsMenu();
    EXPECT_TRUE(recent->menuAction()->isEnabled());
    ASSERT_EQ(Captions(recent),
              (QStringList{"&0 USD/JPY 1 hour ASK", "&1 AAA/BBB 1 min BID", "&2 GBP/USD 15 min BID"}));
    recent->actions()[0]->trigger();
    recent->actions()[1]->trigger(); // no such instrument: nothing opens
    recent->actions()[2]->trigger();
    EXPECT_EQ(created, (std::vector<std::string>{"2 60 B 0", "3 15 S 0"}));

    options->MRUChartsList().clear();
    Menus().FileMenuOpening();
    EXPECT_FALSE(recent->menuAction()->isEnabled());
    EXPECT_TRUE(recent->actions().isEmpty());
}

TEST_F(NavigatorMenusTest, SaveDesktopTemplateAsSavesUnderTheNameAndMakesItCurrent) {
    QAction* saveAs = nullptr;
    for (QAction* a : Menus().DesktopMenu()->actions())
        if (a->objectName() == "SaveDesktopTemplateAsTBItem")
            saveAs = a;
    ASSERT_NE(saveAs, nullptr);
    ASSERT_TRUE(saveAs->isEnabled());
    RunModal(
        [&] {
            saveAs->trigger();
            return 0;
        },
        [](QDialog* d) {
            d->findChild<QComboBox*>("DesktopNameComboBox")->setCurrentText("Evening");
            Click(d, "ButtonOK");
        });
    EXPECT_EQ(DesktopManager().Current(), "Evening");
    EXPECT_TRUE(std::filesystem::exists(TDesktopManager::DesktopFile("Evening")));
    Menus().RebuildDesktopMenu();
    QStringList checked;
    for (QAction* a : Menus().DesktopMenu()->actions())
        if (a->isCheckable() && a->isChecked())
            checked << a->text();
    EXPECT_EQ(checked, QStringList{"Evening"});
}

TEST_F(NavigatorMenusTest, ReportsOpensTodaysStatementOfEveryAccountAndABrowserFailureIsLogged) {
    const TReportSession saved = ReportContainer().Session();
    ReportContainer().Session() = {[] { return true; },
                                   [] { return std::string("https://r.test/getClientReport"); },
                                   [] { return std::string("S7"); }};
    std::vector<std::string> opened;
    bool browserStarts = true;
    SetUrlOpenHandler([&](const std::string& url) {
        opened.push_back(url);
        return browserStarts;
    });
    struct Lines : IActivityLogSink {
        std::vector<std::string> texts;
        void AddMessage(MessageKind, uint8_t, const std::vector<std::string>& t, TDateTime) override {
            texts.insert(texts.end(), t.begin(), t.end());
        }
    };
    auto log = std::make_shared<Lines>();
    SetActivityLogSink(log);

    QAction* reports = navigator->ActionByName("ReportsWindowAction");
    ASSERT_TRUE(reports->isEnabled());
    reports->trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("https://r.test/getClientReport?ssi=S7&StartDate=" +
                                  FormatDateTime("mm/dd/yyyy", Now()) + "&EndDate=",
                              0),
              0u)
        << opened[0];
    EXPECT_EQ(opened[0].find("AccountID"), std::string::npos);
    EXPECT_TRUE(log->texts.empty());
    browserStarts = false;
    reports->trigger();
    EXPECT_EQ(log->texts, std::vector<std::string>{"Couldn't launch default browser"});

    SetActivityLogSink(nullptr);
    SetUrlOpenHandler(nullptr);
    ReportContainer().Session() = saved;
}

// What the navigator asks of the network diagnostics.
struct TRecordedDiagnostics final : INetworkDiagnostics {
    std::vector<std::string> Calls;
    void ShowTraceRoute(const std::string& host) override { Calls.push_back("trace " + host); }
    void ShowPingAndHeap() override { Calls.push_back("ping"); }
    void RefreshHeapState() override { Calls.push_back("heap"); }
};

TEST_F(NavigatorMenusTest, TraceRouteGoesToTheCurrentServerAndTheHiddenPingItemShowsPingAndHeap) {
    TRecordedDiagnostics diagnostics;
    BindSeam<INetworkDiagnostics>(&diagnostics);
    const std::string saved = CurrentServer().Address;
    CurrentServer().Address = "198.51.100.7";
    navigator->ActionByName("traceRoutTBItem")->trigger();
    navigator->ActionByName("PingBItem")->trigger();
    CurrentServer().Address = saved;
    BindSeam<INetworkDiagnostics>(nullptr);
    EXPECT_EQ(diagnostics.Calls, std::vector<std::string>({"trace 198.51.100.7", "ping"}));
    EXPECT_FALSE(navigator->ActionByName("PingBItem")->isVisible());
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
