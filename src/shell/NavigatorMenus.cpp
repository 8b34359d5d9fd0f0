#include "shell/NavigatorMenus.h"

#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/Dictionarys.h"
#include "core/GlobalVar.h"
#include "core/MessageBox.h"
#include "core/NumberText.h"
#include "core/Seam.h"
#include "core/UrlOpener.h"
#include "core/VarParser.h"
#include "core/ui/QtText.h"
#include "market/CandleIntervals.h"
#include "market/InstrumentContainer.h"
#include "market/ReportContainer.h"
#include "platform/TextCase.h"
#include "server/Services.h"
#include "server/TradingSession.h"
#include "settings/ProgramOptions.h"
#include "settings/PropException.h"
#include "shell/AutoTradingConfirmation.h"
#include "shell/ChangePasswordDialog.h"
#include "shell/DesktopManager.h"
#include "shell/EnvironmentForms.h"
#include "shell/ActivityLogUploadCommand.h"
#include "shell/NetworkDiagnostics.h"
#include "shell/PriceAlertWindows.h"
#include "shell/QuickListWindows.h"
#include "shell/RunningTradingSystemsList.h"
#include "shell/NavigatorWindow.h"
#include "shell/SaveDesktopForm.h"
#include "shell/TrayMenu.h"
#include "shell/UserState.h"
#include "shell/WebToolsWindow.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace korvane {

namespace {

const std::vector<TNavigatorMenuItem> FileItems = {
    {"OpenNewChartTBSubItem", "", 1333, "", "Open New Chart"},
    {"RecentlyViewedChartsTBSubmenuItem", "", 1334, "", "Recently Viewed Charts"},
    {"-"},
    {"openTBItem", "OpenAction", 1005, "", "Open Desktop Template", false},
    {"SaveTBItem", "SaveAction", 1330, "", "Save Desktop Template", false},
    {"saveAsTBItem", "SaveAsAction", 1009, "", "Save As Desktop Template", false},
    {"ReopenMenuTBItem", "", 1329, "", "Recently Viewed Templates", false},
    {"DesktopTemplatesTBSubItem", "", 1336, "", "Desktop Template"},
    {"-"},
    {"registerAccTBItem", "", 1332, "", "Open New Demo Account", false},
    {"LoginTBItem", "LoginAction", 1010, "", "Account Login"},
    {"LogoutTBItem", "LogoutAction", 1011, "", "Account Logout "},
    {"ChangePasswdTBItem", "ChangePasswdAction", 1029, "", "Change Password"},
    {"-"},
    {"PrintSetupTBItem", "PrintSetupAction", 1331, "", "Print Setup"},
    {"PreviewTBItem", "PreviewAction", 1013, "", "Print Preview"},
    {"PrintTBItem", "PrintAction", 1012, "", "Print Active Chart"},
    {"-"},
    {"ExportEnvirTBItem", "", 1351, "", "Export Environment..."},
    {"ImportEnvirTBItem", "", 1352, "", "Import Environment..."},
    {"TBI_ExportProperties", "", 1021, "", "Export Properties to XML"},
    {"TBI_importProperties", "", 1022, "", "Import Properties from XML"},
    {"-"},
    {"ExitTBItem", "ExitAction", 1304, "", "Exit"},
};

const std::vector<TNavigatorMenuItem> ToolsItems = {
    {"IndikatorBuilderTBItem", "IndikatorBuilderAction", 0, "NavigatorWIndikatorBuilder",
     "Indikator builder"},
    {"TradingSystems", "TradingSystemsAction", 1305, "", "Trading Systems"},
    {"-"},
    {"IndicatorsQuickListTBItem", "IndicatorQuickListAction", 1307, "", "Indicators quick list"},
    {"TrSystemsQuickListTBItem", "TrSystemsQuickListAction", 1308, "", "Trading systems quick list"},
    {"-"},
    {"AlertsTBItem", "AlertsAction", 0, "NavigatorWPriceAlerts", "Price Alerts"},
    {"RunningTradingSystems", "RunningTradingSystemAction", 1306, "", "Running trading systems"},
    {"-"},
    {"DeleteAllHistoryCahe", "", 0, "", "Delete All Cached History Data"},
    {"PingBItem", "", 0, "", "Ping ", false},
    {"CustomizeIconMenuTBItem", "CustomizeIconMenuAction", 1118, "", "Customize TrayIcon Menu", false},
    {"-"},
    {"ForexToolsTBSubItem", "", 0, "NavigatorWForexTools", "Forex Resources"},
};

const std::vector<TNavigatorMenuItem> WindowItems = {
    {"autoArrangeTBItem", "AutoArrangeAction", 0, "NavigatorWAutoArrange", "Tile Horizontally"},
    {"AutoVArrangeTBItem", "AutoVArrangeAction", 0, "NavigatorWAutoVArrange", "Tile Vertically"},
    {"MosaicTBItem", "MosaicAutoArrageAction", 0, "NavigatorWMosaic", "Cascade"},
    {"ArangebyDefaultTBItem", "", 0, "NavigatorWArangebyDefault", "Restore Default Arrangement"},
    {"CloseAllMenuTBItem", "CloseAllAction", 0, "NavigatorWCloseAll", "Close All Windows"},
    {"JustChartTBItem", "", 0, "", "Just Chart", false},
    {"AutoHideTBItem", "Action_AutoHide", 0, "NavigatorWAutoHideMENU", "Auto hide Navigator Window"},
};

const std::vector<TNavigatorMenuItem> HelpItems = {
    {"helpTBItem", "HelpAction", 0, "NavigatorWHelpM", "Help Documentation"},
    {"ForumTBItem", "ForumAction", 1037, "", "Online Support Forums"},
    {"VideoManual_TBItem", "HelpVideoManualAction", 0, "NavigatorWVideoManual", "Video manual"},
    {"-"},
    {"traceRoutTBItem", "TraceRouteAction", 0, "NavigatorWTraceRoute", "Run Connection Trace Route"},
    {"ActivityLogUploadTBItem", "ActivityLogUploadAction", 0, "NavigatorWToolsActivitylogupload",
     "Activity log upload"},
    {"-"},
    {"IDM_EmergencyContact", "", 0, "", "Emergency Contact", false},
    {"aboutTBItem", "AboutAction", 0, "NavigatorWAbout", "Menu item About"},
};

// The items that act; the others do nothing and stay disabled (they keep their names for the
// tray menu).
const char* const Enabled[] = {
    "OpenNewChartTBSubItem",
    "RecentlyViewedChartsTBSubmenuItem",
    "openTBItem",
    "saveAsTBItem",
    "ReopenMenuTBItem",
    "DesktopTemplatesTBSubItem",
    "LoginTBItem",
    "LogoutTBItem",
    "ChangePasswdTBItem",
    "ExportEnvirTBItem",
    "ImportEnvirTBItem",
    "TBI_ExportProperties",
    "TBI_importProperties",
    "ExitTBItem",
    "DeleteAllHistoryCahe",
    "ForexToolsTBSubItem",
    "CloseAllMenuTBItem",
    "helpTBItem",
    "ForumTBItem",
    "VideoManual_TBItem",
    "SaveTBItem",
    "AutoHideTBItem",
    "CustomizeIconMenuTBItem",
    "autoArrangeTBItem",
    "AutoVArrangeTBItem",
    "MosaicTBItem",
    "ArangebyDefaultTBItem",
    "JustChartTBItem",
    "aboutTBItem",
    "traceRoutTBItem",
    "ActivityLogUploadTBItem",
    "IDM_EmergencyContact",
    "PingBItem",
    "PrintSetupTBItem",
    "PreviewTBItem",
    "PrintTBItem",
    "IndicatorsQuickListTBItem",
    "TrSystemsQuickListTBItem",
    "RunningTradingSystems",
    "AlertsTBItem",
    "IndikatorBuilderTBItem",
    "TradingSystems",
};

constexpr const char* DesktopNotSavedText = "The desktop could not be saved";

// Restores the cursor however the command ends.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

bool IsEnabled(const char* name) {
    for (const char* e : Enabled)
        if (std::strcmp(e, name) == 0)
            return true;
    return false;
}

std::string Caption(const TNavigatorMenuItem& item) {
    if (item.TermId)
        return Dictionary().TextById(item.TermId, item.Default);
    if (*item.TermName)
        return Dictionary().GetText(item.TermName, item.Default);
    return item.Default;
}

} // namespace

std::string RecentEntryCaption(int index, const std::string& text) {
    if (index < 0 || index >= 36)
        return text;
    const char shortcut = index < 10 ? char('0' + index) : char('A' + index - 10);
    return std::string("&") + shortcut + " " + text;
}

std::optional<TRecentChart> ParseRecentChart(const std::string& entry) {
    std::vector<std::string> fields;
    for (size_t from = 0;;) {
        const size_t comma = entry.find(',', from);
        fields.push_back(entry.substr(from, comma - from));
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    int32_t code = 0;
    if (fields.size() != 4 || !TryParseInt(fields[2], code))
        return std::nullopt;
    // Any side letter but "B" opens the bid.
    return TRecentChart{fields[0], fields[1], code, QuoteSideOfText(fields[3]).value_or(TQuoteSide::Bid)};
}

std::string RecentChartText(const std::string& entry) {
    const std::optional<TRecentChart> chart = ParseRecentChart(entry);
    if (!chart)
        return "";
    const int row = IntervalRow(chart->Interval);
    const std::string interval = row == 0 ? "ticks" : IntervalDisplayNameByIndex(row - 1);
    return chart->Ccy1 + "/" + chart->Ccy2 + " " + interval + " " +
           (chart->Side == TQuoteSide::Ask ? "ASK" : "BID");
}

bool DeleteCachedHistoryFiles(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file() || !SameText(entry.path().extension().string(), ".xml"))
            continue;
        if (!std::filesystem::remove(entry.path(), ec))
            return false;
    }
    return !ec;
}

std::string CachedHistoryDeletedText() {
    return "All cached history data has been deleted.\nYou must restart Korvane to download new chart "
           "history "
           "data. \n\nNote: Clicking [OK] will NOT automatically restart Korvane.";
}

const std::vector<std::pair<const char*, const char*>>& TNavigatorMenus::WindowActions() {
    static const std::vector<std::pair<const char*, const char*>> actions = {
        {"SpreadSheetAction", "TSpreadsheetWindow"},
        {"AccountInformationWindowAction", "TAccountInformationWindow"},
        {"OpenPositionsWindowAction", "TOpenPositionsWindow"},
        {"ClosedPositionWindowAction", "TClosedPositionsWindow"},
        {"OrderListWindowAction", "TOrderListWindow"},
        {"SummaryByAllAccountsWindowAction", "TSummaryByOpenPositionWin"},
        {"MessagesAction", "TMessagesWindow"},
        {"ReportsWindowAction", "report"},
        {"ReutersNewsWindowAction", "TfmReutersNews"},
    };
    return actions;
}

TNavigatorMenus::TNavigatorMenus(TLeftToolWindow& navigator, QMenuBar& bar)
    : QObject(&navigator), navigator_(navigator) {
    auto addMenu = [&](const char* objectName, const char* term, const char* def,
                       const std::vector<TNavigatorMenuItem>& items) {
        QMenu* menu = bar.addMenu(ToQ(def));
        menu->setObjectName(objectName);
        menus_.push_back({menu, {objectName, "", 0, term, def}});
        for (const TNavigatorMenuItem& item : items)
            AddItem(menu, item);
        return menu;
    };
    addMenu("FileMenu", "NavigatorWFile", "File", FileItems);
    addMenu("ToolsMenu", "NavigatorWTools", "Tools", ToolsItems);
    windowMenu_ = addMenu("WindowMenu", "NavigatorWWindow", "Window", WindowItems);
    windowsSeparator_ = windowMenu_->addSeparator();
    windowsSeparator_->setObjectName("WIndowsTBSeparator");
    addMenu("HelpMenu", "NavigatorWHelp", "Help", HelpItems);
    // The window-opening actions of the tree and the tray: in no menu.
    for (const auto& [name, windowClass] : WindowActions()) {
        auto* action = new QAction(ToQ(name), &navigator_);
        action->setObjectName(name);
        action->setEnabled(*windowClass != '\0');
        const std::string className = windowClass;
        if (className == "report")
            // The account statement of every account for today, in the browser.
            connect(action, &QAction::triggered, this, [] { ReportContainer().OpenReport("", 0, 0); });
        else
            connect(action, &QAction::triggered, this,
                    [className] { WindowManager().OpenWindow(className); });
        actions_.push_back(action);
    }
    // The pane moves forward to the active chart window; its state enables them.
    for (const char* name : {"FrameUpAction", "FrameDownAction", "FrameDelAction"}) {
        auto* action = new QAction(ToQ(name), &navigator_);
        action->setObjectName(name);
        action->setEnabled(false);
        actions_.push_back(action);
    }
    Connect();
    Localize();
}

TNavigatorMenus::~TNavigatorMenus() {
    if (ILibraryWindows* windows = Seam<ILibraryWindows>())
        windows->RemoveLibraryListener(this);
}

void TNavigatorMenus::ListChanged() {
    navigator_.BuildNavigatorTree();
}

QAction* TNavigatorMenus::AddItem(QMenu* menu, const TNavigatorMenuItem& item) {
    if (std::strcmp(item.Name, "-") == 0) {
        menu->addSeparator();
        return nullptr;
    }
    QAction* action = nullptr;
    const std::string name = item.Name;
    if (name == "OpenNewChartTBSubItem" || name == "RecentlyViewedChartsTBSubmenuItem" ||
        name == "ReopenMenuTBItem" || name == "DesktopTemplatesTBSubItem" || name == "ForexToolsTBSubItem") {
        QMenu* sub = menu->addMenu(ToQ(item.Default));
        sub->setObjectName(item.Name);
        action = sub->menuAction();
        if (name == "OpenNewChartTBSubItem")
            openChartMenu_ = sub;
        else if (name == "RecentlyViewedChartsTBSubmenuItem")
            recentChartsMenu_ = sub;
        else if (name == "ReopenMenuTBItem")
            recentTemplatesMenu_ = sub;
        else if (name == "DesktopTemplatesTBSubItem")
            desktopMenu_ = sub;
        else {
            webToolsMenu_ = sub;
            connect(sub->addAction(ToQ(Dictionary().GetText("NavigatorWReutersNews", "Reuters news"))),
                    &QAction::triggered, this, [] { WindowManager().OpenWindow("TfmReutersNews"); });
        }
    } else {
        action = menu->addAction(ToQ(item.Default));
    }
    action->setObjectName(item.Name);
    action->setProperty("ActionName", ToQ(item.ActionName));
    action->setProperty("Tag", 0);
    action->setVisible(item.Shown);
    action->setEnabled(IsEnabled(item.Name));
    action->setProperty(HiddenItemWorksProperty, IsEnabled(item.Name));
    actions_.push_back(action);
    items_.push_back(item);
    return action;
}

QAction* TNavigatorMenus::Find(const std::string& name) const {
    const QString q = ToQ(name);
    for (QAction* a : actions_)
        if (a->objectName() == q || a->property("ActionName").toString() == q)
            return a;
    return nullptr;
}

void TNavigatorMenus::Localize() {
    for (auto& [menu, item] : menus_) {
        // Alt with the first letter opens the menu, unless the caption marks its own letter.
        const QString title = ToQ(Caption(item));
        menu->setTitle(title.contains(QLatin1Char('&')) ? title : QLatin1Char('&') + title);
    }
    for (size_t i = 0; i < items_.size(); ++i)
        if (QAction* a = Find(items_[i].Name))
            a->setText(ToQ(Caption(items_[i])));
}

void TNavigatorMenus::Connect() {
    connect(Find("LoginTBItem"), &QAction::triggered, &navigator_,
            [this] { navigator_.LoginActionExecute(); });
    connect(Find("LogoutTBItem"), &QAction::triggered, &navigator_,
            [this] { navigator_.LogoutActionExecute(false); });
    connect(Find("ChangePasswdTBItem"), &QAction::triggered, &navigator_,
            [this] {
                try {
                    ChangePassword(&navigator_);
                } catch (const std::exception& e) {
                    LogFailure("Changing the password", e);
                }
            });
    const auto environmentLinks = [this] {
        return TEnvironmentLinks{navigator_.NavigatorHooks().SaveTrayItems,
                                 navigator_.NavigatorHooks().ReloadTrayMenu, &navigator_};
    };
    connect(Find("ExportEnvirTBItem"), &QAction::triggered, this,
            [this, environmentLinks] { TExportEnvirForm::Execute(environmentLinks(), &navigator_); });
    connect(Find("ImportEnvirTBItem"), &QAction::triggered, this,
            [this, environmentLinks] { TImportEnvirForm::Execute(environmentLinks(), &navigator_); });
    connect(Find("ExitTBItem"), &QAction::triggered, &navigator_, [this] {
        if (ConfirmWithAutoTrading("Exit Confirmation", "Exit anyway?", false, "Exit", &navigator_))
            navigator_.close();
    });
    connect(Find("CloseAllMenuTBItem"), &QAction::triggered, this, [this] {
        if (ConfirmWithAutoTrading("Close Confirmation", "Close anyway?", false, "Close", &navigator_))
            WindowManager().CloseAll();
    });
    connect(Find("TBI_ExportProperties"), &QAction::triggered, this, [this] { ExportProperties(); });
    connect(Find("TBI_importProperties"), &QAction::triggered, this, [this] { ImportProperties(); });
    connect(Find("traceRoutTBItem"), &QAction::triggered, this, [] { ShowTraceRouteToCurrentServer(); });
    connect(Find("PingBItem"), &QAction::triggered, this, [] {
        if (INetworkDiagnostics* diagnostics = Seam<INetworkDiagnostics>())
            diagnostics->ShowPingAndHeap();
    });
    connect(Find("ActivityLogUploadTBItem"), &QAction::triggered, this, [] {
        if (IActivityLogUpload* upload = Seam<IActivityLogUpload>())
            upload->ShowActivityLogUpload();
    });
    for (auto [name, mode] : {std::pair{"IndicatorsQuickListTBItem", 0}, std::pair{"TrSystemsQuickListTBItem", 1}})
        connect(Find(name), &QAction::triggered, this, [list = mode] {
            if (IQuickListWindows* lists = Seam<IQuickListWindows>())
                lists->ShowQuickList(list);
        });
    connect(Find("RunningTradingSystems"), &QAction::triggered, this, [] {
        if (IRunningTradingSystemsList* list = Seam<IRunningTradingSystemsList>())
            list->ShowRunningTradingSystems();
    });
    connect(Find("AlertsTBItem"), &QAction::triggered, this, [] {
        if (IPriceAlertWindows* alerts = Seam<IPriceAlertWindows>())
            alerts->ShowPriceAlertsWindow();
    });
    for (auto [name, kind] : {std::pair{"IndikatorBuilderTBItem", TSignalLibraryKind::Indicators},
                              std::pair{"TradingSystems", TSignalLibraryKind::TradingSystems}})
        connect(Find(name), &QAction::triggered, this, [this, library = kind] {
            if (ILibraryWindows* windows = Seam<ILibraryWindows>())
                windows->ShowLibraryWindow(library, this);
        });
    connect(Find("DeleteAllHistoryCahe"), &QAction::triggered, this, [this] { DeleteCachedHistory(); });
    connect(Find("SaveTBItem"), &QAction::triggered, this, [this] { SaveDesktopTemplate(); });
    connect(Find("openTBItem"), &QAction::triggered, this, [this] { OpenDesktopTemplate(); });
    connect(Find("saveAsTBItem"), &QAction::triggered, this, [this] { SaveDesktopTemplateAs(); });
    connect(recentTemplatesMenu_, &QMenu::aboutToShow, this, [this] { RebuildRecentTemplates(); });
    connect(Find("IDM_EmergencyContact"), &QAction::triggered, this, [] {
        const QUrl page = QUrl::fromLocalFile(ToQ(ProgramFolder() + "EmergencyContact.html"));
        OpenUrlInBrowser(FromQ(page.toString()));
    });
    const std::pair<const char*, int> help[] = {
        {"helpTBItem", 0}, {"ForumTBItem", 2}, {"VideoManual_TBItem", 1}};
    for (const auto& [name, helpKind] : help)
        connect(Find(name), &QAction::triggered, this, [kind = helpKind] {
            if (TTradingSession* session = TradingSession(); session && !session->GetHelpUrl(kind).empty())
                OpenUrlInBrowser(session->GetHelpUrl(kind));
        });
    connect(desktopMenu_, &QMenu::aboutToShow, this, [this] { RebuildDesktopMenu(); });
    connect(menus_.front().first, &QMenu::aboutToShow, this, [this] { FileMenuOpening(); });
    connect(recentChartsMenu_, &QMenu::aboutToShow, this, [this] { RebuildRecentCharts(); });
    connect(openChartMenu_, &QMenu::aboutToShow, this, [this] { FillOpenChartMenu(); });
    connect(webToolsMenu_, &QMenu::aboutToShow, this, [this] { RebuildWebTools(); });
    // The four fixed items of the desktop template submenu.
    auto fixed = [this](const char* name, int term, const char* def) {
        QAction* a = desktopMenu_->addAction(ToQ(Dictionary().TextById(term, def)));
        a->setObjectName(name);
        return a;
    };
    connect(fixed("SaveDesktopTemplateTBItem", 1337, "Save Desktop Template"), &QAction::triggered, this, [] {
        if (TDesktopManager* desktops = DesktopManagerOrNull(); desktops && !desktops->SaveCurrent())
            ShowMessageBox(DesktopNotSavedText, "Error", TMsgDlgType::mtError);
    });
    connect(fixed("SaveDesktopTemplateAsTBItem", 1338, "Save Desktop Template As..."), &QAction::triggered,
            this, [this] { SaveDesktopAs(); });
    connect(fixed("ImportDesktopTemplateTBItem", 1339, "Import Desktop Template..."), &QAction::triggered,
            this, [this] { ImportDesktops(); });
    removeDesktopMenu_ = desktopMenu_->addMenu(ToQ(Dictionary().TextById(1340, "Remove Desktop Template")));
    removeDesktopMenu_->setObjectName("RemoveDesktopTemplateTBSubItem");
    fixedDesktopItems_ = 4;
}

void TNavigatorMenus::RebuildDesktopMenu() {
    const QList<QAction*> items = desktopMenu_->actions();
    for (int i = fixedDesktopItems_; i < items.size(); ++i) {
        desktopMenu_->removeAction(items[i]);
        items[i]->deleteLater();
    }
    desktopMenu_->addSeparator();
    TDesktopManager* desktops = DesktopManagerOrNull();
    const int current = desktops ? desktops->CurrentIndex() : -1;
    auto addDesktop = [&](const std::string& caption, int tag) {
        QAction* a = desktopMenu_->addAction(ToQ(caption));
        a->setProperty("Tag", tag);
        a->setCheckable(true);
        a->setChecked(tag - 1 == current);
        connect(a, &QAction::triggered, this, [this, tag] { ChooseDesktop(tag); });
    };
    addDesktop(Dictionary().TextById(1348, "Default Desktop Template"), 0);
    removeDesktopMenu_->clear();
    for (int i = 0; desktops && i < desktops->Count(); ++i) {
        addDesktop(desktops->GetName(i), i + 1);
        if (i == current)
            continue;
        QAction* remove = removeDesktopMenu_->addAction(ToQ(desktops->GetName(i)));
        remove->setProperty("Tag", i);
        connect(remove, &QAction::triggered, this, [i] {
            if (TDesktopManager* d = DesktopManagerOrNull())
                d->Delete(i);
        });
    }
    removeDesktopMenu_->setEnabled(!removeDesktopMenu_->actions().isEmpty());
}

void TNavigatorMenus::ChooseDesktop(int tag) {
    TDesktopManager* desktops = DesktopManagerOrNull();
    if (!desktops || !ConfirmWithAutoTrading("Change Desktop Template Confirmation",
                                             "Change Desktop Template anyway?", true, "Change", &navigator_))
        return;
    if (TProgramOptions* options = ProgramOptions(); options && options->GetBoolDef("AutoSaveDesktop", false))
        desktops->SaveCurrent();
    if (tag == 0)
        desktops->LoadDefault();
    else
        desktops->LoadByIndex(tag - 1);
}

void TNavigatorMenus::RebuildRecentCharts() {
    recentChartsMenu_->clear();
    TProgramOptions* options = ProgramOptions();
    if (!options)
        return;
    int index = 0;
    for (const std::string& entry : options->MRUChartsList()) {
        const std::string text = RecentChartText(entry);
        if (text.empty())
            continue;
        QAction* item = recentChartsMenu_->addAction(ToQ(RecentEntryCaption(index++, text)));
        // An entry whose currencies name no known instrument opens nothing.
        const TRecentChart chart = *ParseRecentChart(entry);
        const TInstrumentModel* instrument = InstrumentContainer().FindByCurrencies(chart.Ccy1, chart.Ccy2);
        if (!instrument)
            continue;
        connect(item, &QAction::triggered, this, [id = instrument->InstrumentId(), chart] {
            WindowManager().CreateChartWindow(id, chart.Interval, chart.Side, 0);
        });
    }
}

void TNavigatorMenus::FileMenuOpening() {
    TProgramOptions* options = ProgramOptions();
    recentChartsMenu_->menuAction()->setEnabled(options && !options->MRUChartsList().empty());
    recentTemplatesMenu_->menuAction()->setEnabled(options && !options->MRUFilesList().empty());
    // A submenu that is empty when hovered does not open: both are filled now.
    RebuildRecentCharts();
    FillOpenChartMenu();
}

void TNavigatorMenus::FillOpenChartMenu() {
    const TInstrumentContainer& instruments = InstrumentContainer();
    // Filled once; an opening before any instrument arrived (off-line) does not count.
    if (openChartFilled_ || instruments.Count() == 0)
        return;
    openChartFilled_ = true;
    for (int i = 0; i < instruments.Count(); ++i) {
        const TInstrumentModel& instrument = instruments.Items(i);
        QAction* item = openChartMenu_->addAction(ToQ(instrument.Name()));
        item->setProperty("Tag", instrument.InstrumentId());
        connect(item, &QAction::triggered, this, [id = instrument.InstrumentId()] { OpenNewChart(id); });
    }
}

void TNavigatorMenus::OpenNewChart(int32_t instrumentId) {
    TProgramOptions* options = ProgramOptions();
    const int32_t interval = options ? options->GetIntDef("defInterval", 30) : 30;
    const int32_t chartType = options ? options->GetIntDef("defCandleStyle", 0) : 0;
    IManagedWindow* window = WindowManager().OpenChartFromTree(instrumentId, interval, chartType);
    if (auto* widget = dynamic_cast<QWidget*>(window); widget && widget->isMinimized()) {
        widget->showNormal();
        widget->raise();
    }
}

void TNavigatorMenus::SaveDesktopAs() {
    TDesktopManager* desktops = DesktopManagerOrNull();
    std::string name;
    if (desktops && AskDesktopName(*desktops, name) == mrOk)
        desktops->SaveAs(name);
}

void TNavigatorMenus::RebuildWebTools() {
    const QList<QAction*> items = webToolsMenu_->actions();
    for (int i = 1; i < items.size(); ++i) {
        webToolsMenu_->removeAction(items[i]);
        items[i]->deleteLater();
    }
    TTradingSession* session = TradingSession();
    if (!session || !session->Tools().HasTools)
        return;
    for (const std::string& title : session->Tools().Titles)
        connect(webToolsMenu_->addAction(ToQ(title)), &QAction::triggered, this,
                [this, title] { OpenWebTool(title); });
}

void TNavigatorMenus::OpenWebTool(const std::string& title) {
    if (TWebToolsWindow* window = TWebToolsWindow::GetToolWindow(title))
        navigator_.ShowManagedWindow(window);
}

void TNavigatorMenus::ImportDesktops() {
    const QStringList files = QFileDialog::getOpenFileNames(
        &navigator_, ToQ(Dictionary().TextById(1342, "Import Desktop Template")), QString(),
        QStringLiteral("xml file (*.xml)"));
    std::vector<std::string> names;
    for (const QString& f : files)
        names.push_back(FromQ(f));
    if (!names.empty())
        ImportDesktopFiles(std::move(names));
}

void TNavigatorMenus::ImportDesktopFiles(std::vector<std::string> names) {
    TDesktopManager* desktops = DesktopManagerOrNull();
    if (!desktops)
        return;
    std::sort(names.begin(), names.end());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int count = 0;
    desktops->ImportFiles(names, count);
    QApplication::restoreOverrideCursor();
    TVarParser vars;
    vars.AddVar("DesktopCount", std::to_string(count));
    ShowMessageBox(
        vars.Substitute(Dictionary().TextById(1343, "%DesktopCount% desktop template(s) imported.")),
        "Information", TMsgDlgType::mtInformation);
}

void TNavigatorMenus::ExportProperties() {
    const QString file =
        QFileDialog::getSaveFileName(&navigator_, QString(), QString(), QStringLiteral("XML file (*.xml)"));
    if (!file.isEmpty() && ProgramOptions())
        ExportPropertiesTo(*ProgramOptions(), FromQ(file));
}

void TNavigatorMenus::ExportPropertiesTo(TProgramOptions& options, const std::string& file) {
    if (!options.SaveToFile(file))
        ShowMessageBox(
            Dictionary().GetText("NavigatorWCantWritePropertiestoDisk", "Can't write properties to disk"),
            "Error", TMsgDlgType::mtError);
}

void TNavigatorMenus::ImportProperties() {
    const QString file =
        QFileDialog::getOpenFileName(&navigator_, QString(), QString(), QStringLiteral("xml file (*.xml)"));
    TProgramOptions* options = ProgramOptions();
    if (file.isEmpty() || !options)
        return;
    try {
        if (options->LoadFromFile(FromQ(file), false) == 1)
            ShowMessageBox(Dictionary().GetText("NavigatorWXMLPropertiesFileHasOldestVersion",
                                                "XML properties file has oldest version"),
                           "Error", TMsgDlgType::mtError);
    } catch (const EpropException& e) {
        ShowMessageBox(e.what(), "Error", TMsgDlgType::mtError);
    }
}

void TNavigatorMenus::SaveDesktopTemplate() {
    if (!navigator_.DesktopReady())
        return;
    std::vector<std::string> failures;
    {
        WaitCursor wait;
        if (TProgramOptions* options = ProgramOptions();
            options && !options->SaveToFile(ProgramFolder() + LanguageDataDir() + "properies.xml"))
            failures.push_back("The program options could not be written");
        try {
            navigator_.SaveCurrentDesktop();
        } catch (const std::exception& e) {
            failures.push_back(e.what());
        }
        try {
            if (IUserState* userState = Seam<IUserState>())
                userState->Save();
        } catch (const std::exception& e) {
            failures.push_back(std::string("The user state could not be saved: ") + e.what());
        }
    }
    for (const std::string& failure : failures) {
        LogFailure("Saving the desktop template", std::runtime_error(failure));
        ShowMessageBox(failure, "Error", TMsgDlgType::mtError);
    }
}

void TNavigatorMenus::OpenDesktopTemplate() {
    const QString file =
        QFileDialog::getOpenFileName(&navigator_, QString(), QString(), QStringLiteral("xml file (*.xml)"));
    if (!file.isEmpty())
        LoadDesktopFile(FromQ(file));
}

void TNavigatorMenus::SaveDesktopTemplateAs() {
    const QString file =
        QFileDialog::getSaveFileName(&navigator_, QString(), QString(), QStringLiteral("XML file (*.xml)"));
    if (!file.isEmpty())
        SaveDesktopFile(FromQ(file));
}

void TNavigatorMenus::SaveDesktopFile(const std::string& file) {
    if (!WindowManager().SaveDesktop(file)) {
        ShowMessageBox(DesktopNotSavedText, "Error", TMsgDlgType::mtError);
        return;
    }
    if (TProgramOptions* options = ProgramOptions())
        options->AddMRUFile(file);
}

void TNavigatorMenus::LoadDesktopFile(const std::string& file) {
    try {
        WaitCursor wait;
        TWindowManager& manager = WindowManager();
        manager.CloseAll();
        manager.LoadDesktop(file);
        navigator_.DesktopLoaded();
    } catch (const std::exception& e) {
        LogFailure("Loading the desktop " + file, e);
        ShowMessageBox(e.what(), "Error", TMsgDlgType::mtError);
    }
    if (TProgramOptions* options = ProgramOptions()) {
        // Opened again, the file comes to the top of the list.
        std::vector<std::string>& recent = options->MRUFilesList();
        recent.erase(std::remove(recent.begin(), recent.end(), file), recent.end());
        options->AddMRUFile(file);
    }
}

void TNavigatorMenus::RebuildRecentTemplates() {
    recentTemplatesMenu_->clear();
    TProgramOptions* options = ProgramOptions();
    if (!options)
        return;
    const std::vector<std::string> files = options->MRUFilesList();
    for (size_t i = 0; i < files.size(); ++i)
        connect(recentTemplatesMenu_->addAction(ToQ(RecentEntryCaption(static_cast<int>(i), files[i]))),
                &QAction::triggered, this, [this, file = files[i]] { OpenRecentTemplate(file); });
}

void TNavigatorMenus::OpenRecentTemplate(const std::string& file) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
        LoadDesktopFile(file);
        return;
    }
    if (TProgramOptions* options = ProgramOptions()) {
        std::vector<std::string>& recent = options->MRUFilesList();
        recent.erase(std::remove(recent.begin(), recent.end(), file), recent.end());
    }
}

void TNavigatorMenus::DeleteCachedHistory() {
    if (DeleteCachedHistoryFiles(ProgramFolder() + "HistoryCache"))
        ShowMessageBox(CachedHistoryDeletedText(), "Information", TMsgDlgType::mtInformation);
}

} // namespace korvane
