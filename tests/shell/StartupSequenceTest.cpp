// The object-creation step, the update rule, the service thread and what the login result leads to.
#include "shell/StartupSequence.h"
#include "CountedUserState.h"
#include "RecordingNavigator.h"
#include "chart/ChartPens.h"
#include "core/ActivityLog.h"
#include "core/DetailedLog.h"
#include "core/Dictionarys.h"
#include "core/GlobalVar.h"
#include "core/MessageBox.h"
#include "core/Seam.h"
#include "market/TicCandleStorage.h"
#include "platform/IniFile.h"
#include "platform/InternetState.h"
#include "platform/ProgramHome.h"
#include "script/BuiltinCatalogue.h"
#include "script/SignalList.h"
#include "server/ServerList.h"
#include "server/TradingSession.h"
#include "settings/DrawingGlobals.h"
#include "settings/ProgramOptions.h"
#include "shell/NavigatorIni.h"
#include "shell/ServiceThread.h"
#include "shell/ShellFlags.h"
#include "shell/WindowManager.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

using namespace korvane;
using namespace korvane::test;

namespace {

struct TShownBox {
    std::string text, caption;
};

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessageBoxHandler([this](const std::string& text, const std::string& caption, TMsgDlgType) {
            boxes.push_back({text, caption});
        });
    }
    void TearDown() override { SetInternetConnectedForTests(std::nullopt); }

    TStartupSequence::Callbacks Counting() {
        TStartupSequence::Callbacks c;
        c.ProcessMessages = [this] { ++pumps; };
        c.CreateReusableForms = [this] { formsCreatedWithSession = TradingSession() != nullptr; };
        return c;
    }
    void WriteServers() { WriteFile(ServersFile(), "[SRV1]\nAlias=Demo\nAddress=127.0.0.1\nPort=8080\n"); }

    std::vector<TShownBox> boxes;
    int pumps = 0;
    bool formsCreatedWithSession = false;
};

} // namespace

TEST_F(Startup, CreatesTheGlobalObjectsInOrder) {
    WriteServers();
    WriteFile(StdIndicatorsFolder() + "Mine.zeded",
              "<KOIndictor ID=\"x\" SaveVersion=\"20030206\"><Indicator ID=\"x\" ShortName=\"MINE\" "
              "TickCompatible=\"True\" SignalValueType=\"0\"><SigName><TXT>Mine</TXT></SigName></Indicator>"
              "</KOIndictor>");
    TIniFile ini(ProgramFolder() + "Korvane.ini");
    ini.WriteString("NetOptions", "ConnectionProbeURL", "http://127.0.0.1:1/");
    ini.WriteString("COMMON", "LogLevel", "info");
    ini.WriteString("COMMON", "LogON", "y");
    TStartupSequence startup(Counting());
    startup.CreateMainObjects();
    const std::vector<std::string> expected = {"service thread",  "navigator settings",  "expression library",
                                               "reusable forms",  "chart intervals",     "account groups",
                                               "reports",         "program options",     "row colours",
                                               "chart drawing pens", "data containers",  "shut-down procedure",
                                               "snapshot receiver", "indicator list",    "list windows"};
    EXPECT_EQ(startup.Steps(), expected);
    // The shared chart pens, sized by the (offscreen) screen and coloured by the loaded options.
    ASSERT_NE(ChartObjectPens(), nullptr);
    EXPECT_GT(LineHitTolerance, 0);
    EXPECT_GT(BoxHitTolerance, 0);
    EXPECT_EQ(ChartObjectPens()->OrderLinePenDepot.Color, ChartObjectColors[ChartColorSlot::OrderColor]);
    EXPECT_TRUE(formsCreatedWithSession);
    EXPECT_GT(pumps, 0); // the logo keeps painting
    EXPECT_EQ(ServerList().Count(), 1u);
    ASSERT_NE(Dictionarys().Current(), nullptr);
    EXPECT_EQ(Dictionarys().Current()->shortName, "ENU");
    EXPECT_NE(ProgramOptions(), nullptr);
    EXPECT_NE(TicCandleStorage(), nullptr);
    // The expression library: built-ins, then the definitions of the library folders.
    EXPECT_NE(BuiltinFunctions().FindFunction("abs"), nullptr);
    ASSERT_NE(IndicatorLibrary(), nullptr);
    // The shipped standard studies and the user's own, by name.
    int shipped = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ShippedDefaultsFolder() + "stdIndicators"))
        shipped += entry.path().extension() == ".zeded";
    ASSERT_EQ(IndicatorLibrary()->Count(), shipped + 1);
    std::vector<std::string> names, users;
    for (int i = 0; i < IndicatorLibrary()->Count(); ++i)
        names.push_back(IndicatorLibrary()->GetItem(i).SigName);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Exponential Moving Average"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Mine"), 1);
    TFuncCategory* catalogue = FunctionCatalogue().GetCategory("User's Indicators");
    ASSERT_NE(catalogue, nullptr);
    for (int i = 0; i < catalogue->Count(); ++i)
        users.push_back(catalogue->Item(i).LongName);
    EXPECT_EQ(users.size(), names.size());
    EXPECT_EQ(std::count(users.begin(), users.end(), "MINE()"), 1);
    EXPECT_TRUE(boxes.empty());
    // What start-up binds from Korvane.ini.
    ASSERT_NE(TradingSession(), nullptr);
    EXPECT_EQ(TradingSession()->ProbeUrl(), "http://127.0.0.1:1/");
    EXPECT_EQ(ConfiguredLogLevel(), LogLevel::Info);
    EXPECT_TRUE(DetailedLogging()); // Korvane.ini's switch, not the options' default
}

TEST_F(Startup, WithoutServersIniTheListStaysEmptyAndTheUserIsTold) {
    TStartupSequence startup(Counting());
    startup.CreateMainObjects();
    EXPECT_EQ(ServerList().Count(), 0u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "File \"Servers.ini\" not found");
    EXPECT_EQ(boxes[0].caption, "Error");
}

TEST_F(Startup, NoLoadableLanguageEndsStartUp) {
    WriteFile(ProgramFolder() + "nolanguage.xml", R"(<locales><locale shortname="XYZ"/></locales>)");
    TIniFile(ProgramFolder() + "Korvane.ini").WriteString("COMMON", "DictionarysFile", "nolanguage.xml");
    TStartupSequence startup(Counting());
    EXPECT_THROW(startup.CreateMainObjects(), EStartupFailure);
}

struct TDamagedFile {
    const char* file;
    const char* text;
};

class DamagedStartFile : public Startup, public ::testing::WithParamInterface<TDamagedFile> {};

TEST_P(DamagedStartFile, IsSetAsideSeededAgainAndNamedAndStartGoesOn) {
    WriteServers();
    const std::string path = ProgramFolder() + GetParam().file;
    WriteFile(path, GetParam().text);
    TStartupSequence startup(Counting());
    ASSERT_NO_THROW(startup.CreateMainObjects());
    ASSERT_NE(Dictionarys().Current(), nullptr);
    EXPECT_EQ(Dictionarys().Current()->shortName, "ENU");
    EXPECT_EQ(ReadFile(path + ".unreadable"), GetParam().text) << "the user's file is kept";
    EXPECT_EQ(ReadFile(path), ReadFile(ShippedDefaultsFolder() + GetParam().file));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind("\"" + path + "\" could not be read (", 0), 0u) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("kept as \"" + path + ".unreadable\" and replaced by the default one."),
              std::string::npos)
        << boxes[0].text;
}

INSTANTIATE_TEST_SUITE_P(Startup, DamagedStartFile,
                         ::testing::Values(TDamagedFile{"Korvane.ini", ""},
                                           TDamagedFile{"Korvane.ini", "\x7f"
                                                                       "ELF\x02\x01\x01\n\x03\xff"},
                                           TDamagedFile{"locales.xml", ""},
                                           TDamagedFile{"locales.xml",
                                                        "<?xml version=\"1.0\"?>\n<locales>\n  <loc"}));

TEST_F(Startup, UpdateRunsOnlyWhenNotDisabledAndConnected) {
    int runs = 0;
    TStartupSequence::Callbacks updating;
    updating.RunUpdate = [&] { return ++runs > 0; };
    const struct {
        bool disabled, connected, runs;
    } cases[] = {{false, true, true}, {true, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        runs = 0;
        NavigatorIni().DisableUpdate = c.disabled;
        SetInternetConnectedForTests(c.connected);
        TStartupSequence startup(updating);
        EXPECT_EQ(startup.RunUpdateStep(), c.runs);
        EXPECT_EQ(runs, c.runs ? 1 : 0);
    }
    // Until the self-update exists, the step answers that there is no update.
    NavigatorIni().DisableUpdate = false;
    SetInternetConnectedForTests(true);
    EXPECT_FALSE(TStartupSequence({}).RunUpdateStep());
}

TEST_F(Startup, LoginResultSetsTheFlags) {
    CountedUserState userState;
    BindSeam<IUserState>(&userState);
    TRecordingNavigator navigator;
    BindSeam<INavigator>(&navigator);
    {
        TStartupSequence startup({});
        EXPECT_TRUE(startup.AfterLogin(LoginOutcome::LoggedIn));
        EXPECT_TRUE(ShellFlags().LoggedIn);
        EXPECT_TRUE(ShellFlags().DesktopReady);
        EXPECT_FALSE(ShellFlags().SkipSaveOnExit);
    }
    ShellFlags() = TShellFlags();
    EXPECT_FALSE(TStartupSequence({}).AfterLogin(LoginOutcome::Closed));
    EXPECT_TRUE(ShellFlags().SkipSaveOnExit);
    EXPECT_FALSE(ShellFlags().DesktopReady);

    // A desktop that was not shown in this run is not saved over at exit: an off-line start whose
    // user state fails skips the desktop's load, and a login form closed without an outcome (a
    // signal during start-up) loads none.
    ShellFlags() = TShellFlags();
    userState.failure = "unreadable";
    EXPECT_TRUE(TStartupSequence({}).AfterLogin(LoginOutcome::WorkOffline));
    EXPECT_FALSE(ShellFlags().LoggedIn);
    EXPECT_FALSE(ShellFlags().DesktopReady);
    EXPECT_EQ(userState.loads, 2);
    ShellFlags() = TShellFlags();
    TStartupSequence({}).AfterLogin(LoginOutcome(0));
    EXPECT_FALSE(ShellFlags().DesktopReady);
    EXPECT_EQ(navigator.calls, std::vector<std::string>{"load desktop"}) << "the login's alone";
    BindSeam<INavigator>(nullptr);
}

TEST(ServiceThread, FlushesTheActivityLogEveryPeriod) {
    ActivityLog().SetCurrentUser("127.0.0.1", "servicetest");
    const std::string file = ActivityLog().FilePaths().file;
    std::filesystem::remove(file);
    TServiceThread thread(std::chrono::milliseconds(20));
    ActivityLog().Add("a trading event");
    for (int i = 0; i < 200 && !std::filesystem::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(file));
}
