#include "shell/StartupSequence.h"

#include "chart/CandleView.h"
#include "chart/ChartObjectClasses.h"
#include "chart/ChartPens.h"
#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/Dictionarys.h"
#include "core/GlobalVar.h"
#include "core/MessageBox.h"
#include "core/ProgramFolderTidy.h"
#include "core/Seam.h"
#include "core/XMLFile.h"
#include "market/AccountContainer.h"
#include "market/AccountTRGroupContainer.h"
#include "market/CandleIntervals.h"
#include "market/ClosedPositionContainer.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/HiLowContainer.h"
#include "market/InstrumentContainer.h"
#include "market/OpenPositionContainer.h"
#include "market/OrderListContainer.h"
#include "market/ReciverManager.h"
#include "market/ReportContainer.h"
#include "market/SettingsContainer.h"
#include "market/TicCandleStorage.h"
#include "platform/InternetState.h"
#include "script/BuiltinCatalogue.h"
#include "script/SignalList.h"
#include "server/ServerList.h"
#include "server/TradingSession.h"
#include "settings/GridColPropertyList.h"
#include "settings/HandlersProvider.h"
#include "settings/OrderCondTypeList.h"
#include "settings/ProgramOptions.h"
#include "settings/PropException.h"
#include "shell/EverySecond.h"
#include "shell/IndicatorMru.h"
#include "shell/NavigatorIni.h"
#include "shell/NavigatorInterface.h"
#include "shell/ShellFlags.h"
#include "shell/UserState.h"
#include "shell/WindowManager.h"
#include "trading/ServerMsgContainer.h"

#include <QGuiApplication>
#include <QScreen>

#include <chrono>
#include <filesystem>
#include <string_view>
#include <thread>

namespace korvane {

namespace {

bool IsLocalesFile(const std::string& path, std::string& error) {
    pugi::xml_document doc;
    if (!LoadXMLFile(path, doc, &error))
        return false;
    if (std::string_view(doc.document_element().name()) == "locales")
        return true;
    error = "no <locales> element";
    return false;
}

} // namespace

void SelectStartLanguage(int lastLanguageId) {
    TDictionarys& list = Dictionarys();
    const TDictionaryItem* chosen = nullptr;
    for (int i = 0; i < list.Count() && !chosen; ++i)
        if (list.Items(i).localeId == lastLanguageId)
            chosen = &list.Items(i);
    for (int i = 0; i < list.Count() && !chosen; ++i)
        if (list.Items(i).shortName == "ENU")
            chosen = &list.Items(i);
    if (!chosen && list.Count() > 0)
        chosen = &list.Items(0);
    if (chosen)
        list.SelectLanguage(chosen);
}

TStartupSequence::TStartupSequence(Callbacks callbacks) : callbacks_(std::move(callbacks)) {}

TStartupSequence::~TStartupSequence() {
    if (TradingSession() == session_.get())
        SetTradingSession(nullptr);
}

namespace {

// The primary screen as the chart drawing globals size themselves by; a 1024×768 screen at
// 96 pixels per inch when there is none.
TScreenInfo PrimaryScreenInfo() {
    TScreenInfo info;
    if (const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                    ? QGuiApplication::primaryScreen()
                                    : nullptr) {
        info.Width = screen->size().width();
        info.Height = screen->size().height();
        info.PixelsPerInch = int(screen->logicalDotsPerInch());
    }
    return info;
}

} // namespace

void TStartupSequence::Step(const char* name, const std::function<void()>& work, int pumps) {
    work();
    steps_.emplace_back(name);
    for (int i = 0; i < pumps && callbacks_.ProcessMessages; ++i)
        callbacks_.ProcessMessages();
}

void TStartupSequence::ReadSettingsAndLanguages() {
    NavigatorIni() = ReadNavigatorIni(ProgramFolder() + NavigatorIniFileName);
    // Every shipped "Korvane.ini" names the language file: without it the file is empty or damaged.
    if (NavigatorIni().DictionarysFile.empty() &&
        RestoreDamagedProgramFile(NavigatorIniFileName, "it names no language file"))
        NavigatorIni() = ReadNavigatorIni(ProgramFolder() + NavigatorIniFileName);
    CreateDictionaries();
    const std::string& file = NavigatorIni().DictionarysFile;
    if (file.empty())
        throw EStartupFailure("No language file is named in \"" + ProgramFolder() + NavigatorIniFileName +
                              "\"");
    std::string error;
    if (!IsLocalesFile(ProgramFolder() + file, error))
        RestoreDamagedProgramFile(file, error);
    if (!Dictionarys().LoadLocales(file))
        throw EStartupFailure("No language could be loaded from \"" + file + "\"");
    CreateServerGlobals();
    LoadLastLoginSettings();
    SelectStartLanguage(LastLanguageId());
    LoadLogLevelNames();
    // A level written in the language now selected reads only now.
    if (NavigatorIni().Level == LogLevel::Always)
        NavigatorIni().Level = ReadNavigatorIni(ProgramFolder() + NavigatorIniFileName).Level;
}

void TStartupSequence::LoadServers() {
    ServerList().Clear();
    if (!std::filesystem::exists(ServersFile())) {
        ShowMessageBox("File \"Servers.ini\" not found", "Error", TMsgDlgType::mtError);
        return;
    }
    ServerList().LoadFromIni(ServersFile());
}

void TStartupSequence::CreateSession() {
    session_ = std::make_unique<TTradingSession>();
    const TNavigatorIniSettings& ini = NavigatorIni();
    session_->SetTalkbackEnabled(ini.SendErrorToKO);
    session_->SetStatisticsEnabled(ini.SendStatisticsToKO);
    session_->SetDocumentTimeout(ini.GatewayTimeout);
    session_->SetProbeUrl(ini.ConnectionProbeUrl);
    SetTradingSession(session_.get());
}

void TStartupSequence::CreateOptions() {
    if (ProgramOptions())
        return;
    TProgramOptions* options = CreateProgramOptions(Seam<ThandlersProvider>());
    options->SetWindows(&WindowManager());
    try {
        options->LoadFromFile(ProgramFolder() + LanguageDataDir() + "properies.xml", false,
                              TOptionsFileOwner::Program);
    } catch (const EpropException& e) {
        LogFailure("Loading the program options", e);
    }
}

void TStartupSequence::CreateMainObjects() {
    Step(
        "service thread", [this] { serviceThread_ = std::make_unique<TServiceThread>(); }, 0);
    // The navigator's settings, languages, servers and session come with the reusable forms.
    Step(
        "navigator settings",
        [this] {
            ReadSettingsAndLanguages();
            CreateSession();
            CreateOptions();
            ApplyNavigatorIni(NavigatorIni()); // after the options, whose defaults it overrides
            CreateRowTypeLists();
            LoadServers();
        },
        0);
    // The built-ins first: the definitions register as user functions beside them.
    Step(
        "expression library",
        [] {
            RegisterBuiltinFunctions();
            InitSignalLibraries();
        },
        0);
    Step("reusable forms", [this] {
        if (callbacks_.CreateReusableForms)
            callbacks_.CreateReusableForms();
    });
    Step("chart intervals", [] { CreateIntervalsList(); });
    Step(
        "account groups", [] { CreateAccountTRGroupContainer(); }, 2);
    Step(
        "reports", [] { CreateReportContainer(); }, 2);
    Step(
        "program options", [this] { CreateOptions(); }, 0);
    Step(
        "row colours", [] { LoadAllRowColorsFromOptions(); }, 2);
    Step(
        "chart drawing pens",
        [] {
            InitChartDrawingGlobals(PrimaryScreenInfo());
            SetSameSecondTicksKept(NavigatorIni().SOSF);
        },
        0);
    Step(
        "data containers",
        [] {
            CreateSettingsContainer();
            CreateInstrumentContainers();
            CreateTicCandleStorage();
            CreateOrderListContainers();
            CreateAccountContainer();
            CreateOpenPositionContainers();
            CreateClosedPositionContainer();
            CreateDealingRatesContainer();
            CreateReferenceRatesContainer();
            CreateExchContainer();
            CreateHiLowContainer();
            InitAccountColumns(DefaultAccountColumns());
            InitDealingRatesLongColumns(DefaultDealingRatesLongColumns());
        },
        0);
    Step(
        "shut-down procedure",
        [this] {
            if (callbacks_.RegisterShutdown)
                callbacks_.RegisterShutdown();
        },
        0);
    Step(
        "snapshot receiver",
        [] {
            CreateMessagesContainer();
            CreateReciverManager();
            ShellFlags().TerminateProcRan = false;
            ShellFlags().UserFilesSaved = false;
        },
        0);
    Step(
        "indicator list",
        [] {
            if (IIndicatorMru* mru = Seam<IIndicatorMru>())
                mru->Load();
        },
        0);
    Step(
        "list windows",
        [this] {
            if (callbacks_.CreateListWindows)
                callbacks_.CreateListWindows();
        },
        0);
}

bool TStartupSequence::RunUpdateStep() {
    if (NavigatorIni().DisableUpdate || !IsInternetConnected())
        return false;
    return callbacks_.RunUpdate ? callbacks_.RunUpdate() : false;
}

bool TStartupSequence::AfterLogin(LoginOutcome outcome) {
    TShellFlags& flags = ShellFlags();
    IUserState* userState = Seam<IUserState>();
    INavigator* navigator = Seam<INavigator>();
    auto pump = [this] {
        if (callbacks_.ProcessMessages)
            callbacks_.ProcessMessages();
    };
    // Only a desktop shown in this run is saved at exit: a start that showed none (a signal at a
    // start-up box closes the login form without an outcome) leaves the desktop files alone.
    bool desktopLoaded = false;
    switch (outcome) {
    case LoginOutcome::LoggedIn:
        flags.LoggedIn = true;
        if (TEverySecond* tick = EverySecond())
            tick->EnableTradingSystemsTick();
        pump();
        if (userState)
            userState->Load();
        if (navigator)
            desktopLoaded = navigator->LoadCurrentOrDefaultDesktop();
        break;
    case LoginOutcome::Closed:
    case LoginOutcome::Exit:
        flags.SkipSaveOnExit = true;
        return false;
    case LoginOutcome::WorkOffline:
        pump();
        flags.LoggedIn = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        try {
            if (userState)
                userState->Load();
            if (navigator)
                desktopLoaded = navigator->LoadCurrentOrDefaultDesktop();
        } catch (const std::exception& e) {
            LogFailure("Loading the user state and desktop of an off-line start", e);
        }
        break;
    }
    flags.DesktopReady = desktopLoaded;
    if (navigator) {
        navigator->LoginStateChanged(flags.LoggedIn);
        navigator->ShowNavigator();
        pump();
        navigator->ActivateCurrentWindow();
    }
    return true;
}

} // namespace korvane
