#include "Composition.h"
#include "ChartPrinting.h"
#include "SeamTable.h"

#include "alerts/IndicatorEventQueue.h"
#include "alerts/IndicatorUseCounts.h"
#include "alerts/TradingSystemsOnCharts.h"
#include "alerts/TradingSystemsSet.h"
#include "alerts/ui/PriceAlertDialog.h"
#include "alerts/ui/ScriptEditorWindow.h"
#include "chart/GraphicsScreen.h"
#include "chart/SignalHolder.h"
#include "chartwin/ChartPropertiesDialog.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/ChartWindowList.h"
#include "chartwin/ObjectPropertiesDialogs.h"
#include "chartwin/PaneLookDialogs.h"
#include "chartwin/PaneOrderDrag.h"
#include "chartwin/PaneStudies.h"
#include "core/DetailedLog.h"
#include "core/Seam.h"
#include "core/ui/InformationDialog.h"
#include "dialogs/DataWindow.h"
#include "dialogs/ScaleOptions.h"
#include "gridbase/TableDefaultsApplier.h"
#include "market/AccountChartViews.h"
#include "market/BrandFileDownload.h"
#include "market/LiveRateListener.h"
#include "market/OpenPositionModel.h"
#include "market/OrderRequests.h"
#include "market/PositionCloseRequests.h"
#include "market/ScriptMarketFacts.h"
#include "orders/ui/AccountsSelectionColours.h"
#include "orders/ui/RejectOrderDialog.h"
#include "orders/ui/RemoveOrderDialog.h"
#include "script/ScriptTradingInfo.h"
#include "script/SignalList.h"
#include "server/InformationNotices.h"
#include "server/TradingSession.h"
#include "services/DdeService.h"
#include "services/ui/NewsWindow.h"
#include "settings/ToolDefaultsDialogs.h"
#include "settings/ui/CommonParams.h"
#include "settings/ui/HandlersOwner.h"
#include "settings/ui/SessionSwitches.h"
#include "shell/ConnectionLostWindow.h"
#include "shell/DesktopFile.h"
#include "shell/NavigatorInterface.h"
#include "shell/PriceAlertWindows.h"
#include "shell/ResizeSplash.h"
#include "shell/SettingUpdateNotify.h"
#include "shell/UserState.h"
#include "shell/UserStateContainer.h"
#include "shell/WebToolsWindow.h"
#include "shell/WindowManager.h"
#include "trading/ActivityFile.h"
#include "trading/RequotedOrders.h"
#include "trading/TradeRequests.h"

namespace korvane {

// The start-up creates the grids' list windows; each is the single window of its class that
// desktops and the navigator open by name. The order dialogs' amount grid shows its selection in
// the accounts grid's colours.
// Web tools windows come back from desktops by their tool's title. The resize splash is made
// hidden; the managed windows hide it after a neighbour resize. The user state loads after each
// login and saves at logout and exit, with the indicator orders and then the price alerts in
// it. The charts' data window is the one "Inspect" window; the
// general options switch its colours. A pane's price scale opens the scale options. Start-up,
// login and shut-down reach the navigator window while it lives; the server settings' brand
// files download as pictures. The navigator, the login form and the one-second tick reach the
// network diagnostics and the news services; the general options set the news refresh. The program log names the seams left unbound.
TTerminalComposition::TTerminalComposition()
    : connectionLost_(std::make_unique<TFormConnectionToServerLostMsgWindow>()),
      resizeSplash_(std::make_unique<TfrmSplashForResize>()),
      dataWindow_(std::make_unique<TStaiesInfoWND>()) {
    BindSeam<IListWindows>(&listWindows_);
    BindSeam<IAccountsSelectionColours>(&accountsSelection_);
    TWebToolsWindow::RegisterWithWindowManager();
    SetResizeSplash(resizeSplash_.get());
    BindSeam<IUserState>(&UserStateContainer());
    // The indicator orders and the price alerts are kept with the user's state; the "Price
    // alert" window waits hidden for the first alert that fires.
    UserStateContainer().SetLists({&connections_.Alerts().IndicatorOrders, &connections_.Alerts().Prices});
    TAlertLists& alerts = connections_.Alerts();
    priceAlertWindow_ = std::make_unique<TPriceAlertDialog>(alerts.Prices, alerts.Fibonacci, alerts.Tools);
    alerts.Firing.SetWindow(priceAlertWindow_.get());
    BindSeam<ISignalChartNotifier>(&WindowManager());
    BindSeam<IDataWindow>(dataWindow_.get());
    BindSeam<IInspectorColours>(dataWindow_.get());
    scaleOptions_ = std::make_unique<TScaleOptionsDialog>();
    BindSeam<IScaleOptionsDialog>(scaleOptions_.get());
    BindSeam<INavigator>(&navigator_);
    BindSeam<IBrandFileDownload>(&brandFiles_);
    BindSeam<INetworkDiagnostics>(&diagnostics_);
    BindSeam<INewsRefresh>(&news_.NewsWindow());
    BindSeam<IActivityLogUpload>(&news_);
    WriteLog(UnboundSeamsLine(), LogName::InternalError, LogLevel::Always, Now());
}

TTerminalComposition::~TTerminalComposition() {
    FreeDdeThread();
    BindSeam<IActivityLogUpload>(nullptr);
    BindSeam<INewsRefresh>(nullptr);
    BindSeam<INetworkDiagnostics>(nullptr);
    BindSeam<IBrandFileDownload>(nullptr);
    BindSeam<INavigator>(nullptr);
    BindSeam<IDataWindow>(nullptr);
    BindSeam<IInspectorColours>(nullptr);
    BindSeam<IScaleOptionsDialog>(nullptr);
    BindSeam<IAccountsSelectionColours>(nullptr);
    BindSeam<IUserState>(nullptr);
    UserStateContainer().SetLists({});
    connections_.Alerts().Firing.SetWindow(nullptr);
    BindSeam<ISignalChartNotifier>(nullptr);
    BindSeam<IListWindows>(nullptr);
    listWindows_.FreeListWindows();
    TWebToolsWindow::FreeAll();
    SetResizeSplash(nullptr);
}

void TTerminalComposition::StartQuoteServer(const std::string& folder) {
    CreateDdeThread(folder);
}

TSubsystemConnections::TSubsystemConnections() {
    ConnectTrading();
    ConnectNotices();
    ConnectOptions();
    ConnectCharts();
    ConnectScripts();
    ConnectAlerts();
    ConnectOptionEditors();
}

TSubsystemConnections::~TSubsystemConnections() {
    BindSeam<IOptionEditors>(nullptr);
    if (handlers_)
        handlers_->SetEditors(nullptr);
    settingNotices_.reset();
    ChartUpdateThread().Stop();
    BindSeam<ITradeLineDialogs>(nullptr);
    BindSeam<IOrderLineDropDialogs>(nullptr);
    BindSeam<IPriceAlertWindows>(nullptr);
    BindSeam<IIndicatorOrderDialog>(nullptr);
    BindSeam<IStudyInstanceDialog>(nullptr);
    BindSeam<IQuickListWindows>(nullptr);
    BindSeam<IPaneStudies>(nullptr);
    BindSeam<IChartDefinitionAttach>(nullptr);
    BindSeam<IIndicatorMru>(nullptr);
    BindSeam<IObjectPropertiesDialogs>(nullptr);
    BindSeam<IPaneLookDialogs>(nullptr);
    BindSeam<IChartPropertiesDialog>(nullptr);
    BindSeam<IChartGridFrames>(nullptr);
    BindSeam<ILibraryWindows>(nullptr);
    BindSeam<IIndicatorScriptEditor>(nullptr);
    WindowManager().SetWindowFactory(TScriprEditorWindow::WindowType, nullptr);
    libraryWindows_.SetTradingSystems(nullptr);
    BindSeam<IIndicatorOrderVarNames>(nullptr);
    printing_.reset();
    WindowManager().SetChartWindowCreator(nullptr);
    WindowManager().SetWindowFactory(ChartWindowType, nullptr);
    BindSeam<ITradingSystemsClock>(nullptr);
    BindSeam<ITradingSystemsReset>(nullptr);
    BindSeam<IRunningTradingSystems>(nullptr);
    BindSeam<IChartTradingSystems>(nullptr);
    BindSeam<IAccountChange>(nullptr);
    BindSeam<IAutoTradingSystems>(nullptr);
    tradingSystemCharts_.reset();
    chartStudies_.SetTradingSystems(nullptr);
    BindSeam<IRunningTradingSystemsList>(nullptr);
    BindSeam<ITradingSystemMenuCommands>(nullptr);
    tradingSystemWindows_.SetTradingSystems(nullptr);
    BindSeam<ITradingSystemsSet>(nullptr);
    // The instances stop computing before their queue goes.
    if (tradingSystems_)
        tradingSystems_->Clear();
    tradingSystemEvents_.reset();
    tradingSystemDefinitions_.SetTradingSystems(nullptr);
    tradingSystems_.reset();
    BindSeam<ITradingSystemDefinitions>(nullptr);
    BindSeam<IViewAlertChecks>(nullptr);
    BindSeam<IDrawToolAlertList>(nullptr);
    BindSeam<IFibAlertList>(nullptr);
    BindSeam<ITradeLineDialogs>(nullptr);
    BindSeam<IStoredLineModels>(nullptr);
    BindSeam<IPriceAlertSource>(nullptr);
    BindSeam<IPriceAlertCheck>(nullptr);
    BindSeam<ITradingStateView>(nullptr);
    BindSeam<ITradingStateContainer>(nullptr);
    BindSeam<IIndicatorEventQueue>(nullptr);
    indicatorEvents_.reset();
    BindSeam<IPaneIndicatorOrders>(nullptr);
    BindSeam<IScriptTradingInfo>(nullptr);
    scriptFacts_.reset();
    BindSeam<ITableDefaultsApplier>(nullptr);
    BindSeam<ICommonParamsLists>(nullptr);
    BindSeam<ISessionSwitches>(nullptr);
    BindSeam<ThandlersProvider>(nullptr);
    BindSeam<IToolDefaultsDialogs>(nullptr);
    handlers_.reset();
    BindSeam<IInformationNotices>(nullptr);
    BindSeam<IActivityFile>(nullptr);
    BindSeam<IRequotedOrders>(nullptr);
    BindSeam<ILiveRateListener>(nullptr);
    BindSeam<IAccountChartViews>(nullptr);
    BindSeam<IChartWindowsRefresh>(nullptr);
    BindSeam<IChartsStorage>(nullptr);
    if (TTradingSession* session = TradingSession())
        session->SetRejectOrderHandler(nullptr);
    rejectOrderDialog_.reset();
    BindSeam<IOrderRemovalConfirmation>(nullptr);
    removalConfirmation_.reset();
    TradeRequests().ForgetUnknown();
    BindSeam<IPositionCloseRequests>(nullptr);
    BindSeam<ITradeOrderRequests>(nullptr);
    BindSeam<IOrderRequests>(nullptr);
}

// The order dialogs, the grids and the position-close rules send through the trade requests,
// which resolve requests of unknown outcome from later message batches. Trading events go to the
// activity file. Re-quoted orders queue in the re-quote dialog, which lives as long as these.
void TSubsystemConnections::ConnectTrading() {
    TradeRequests().Bind();
    BindSeam<IOrderRequests>(&TradeRequests());
    BindSeam<ITradeOrderRequests>(&TradeRequests());
    BindSeam<IPositionCloseRequests>(&positionCloseSender_);
    BindSeam<IActivityFile>(&activityFile_);
    rejectOrderDialog_ = std::make_unique<TRejectOrderDialog>();
    // Removing a consolidated position's stops or limits asks the trader first.
    removalConfirmation_ = std::make_unique<TRemoveOrderConfirmation>();
    BindSeam<IOrderRemovalConfirmation>(removalConfirmation_.get());
    BindSeam<IRequotedOrders>(rejectOrderDialog_.get());
}

// Notices of the batches, the snapshot and failed requests open the information window, and so
// do the market's opening and closing and the interest update.
void TSubsystemConnections::ConnectNotices() {
    settingNotices_ = std::make_unique<TSettingUpdateNotify>();
    BindSeam<IInformationNotices>(&informationNotices_);
}

// Rates and the refresh after each batch reach the chart models; indicator stops show in the
// information window. The indicator-order queue and the tool- and price-alert lists are bound by
// the alerts subsystem. The window manager opens chart windows (and those of a desktop) through
// the chart windows' subsystem, and the update thread delivers their flags until the terminal
// goes. The session's charts state and open candles come from the tick and candle storage.
void TSubsystemConnections::ConnectCharts() {
    WindowManager().SetWindowFactory(ChartWindowType, [](const pugi::xml_node& node) -> IManagedWindow* {
        return node ? ChartWindowFromNode(node) : nullptr;
    });
    WindowManager().SetChartWindowCreator(
        [](int32_t instrumentId, int32_t interval, TQuoteSide side, int chartType) -> IManagedWindow* {
            return NewChartWindow(instrumentId, interval, side, chartType);
        });
    ChartUpdateThread().Start();
    BindSeam<ILiveRateListener>(&GraphicsScreenContainer());
    BindSeam<IAccountChartViews>(&GraphicsScreenContainer());
    BindSeam<IChartWindowsRefresh>(&chartWindowsRefresh_);
    BindSeam<IChartsStorage>(&chartsStorage_);
    // The panes open the properties of their drawn objects, bars, indicators and trading lines
    // through the chart and tool dialogs.
    BindSeam<IObjectPropertiesDialogs>(&objectDialogs_);
    BindSeam<IPaneLookDialogs>(&objectDialogs_);
    BindSeam<IChartPropertiesDialog>(&objectDialogs_);
    // Grid tabs beside a chart are the terminal's grids, picked with "Select frames".
    BindSeam<IChartGridFrames>(&chartGridFrames_);
    // The panes' "Print" menu: page setup, and the one print preview form.
    printing_ = std::make_unique<TChartPrinting>();
}

// Scripts read point sizes and position states from the market's thread-safe copy.
void TSubsystemConnections::ConnectScripts() {
    scriptFacts_ = std::make_unique<TScriptMarketFacts>();
    BindSeam<IScriptTradingInfo>(scriptFacts_.get());
}

// The running indicators' output events queue for the indicator orders, which the charts reach. The positions' summary
// rebuilds, after each recompute, the position states that the trading-system scripts read. The
// trading-system library makes its definitions here, so their outputs keep their actions. The
// trading-systems set turns its instances' output events into alerts and orders, and tells the
// tray how many trade.
void TSubsystemConnections::ConnectAlerts() {
    BindSeam<ITradingSystemDefinitions>(&tradingSystemDefinitions_);
    tradingSystems_ = std::make_unique<TTradingSystemsSet>();
    tradingSystemDefinitions_.SetTradingSystems(tradingSystems_.get());
    tradingSystemEvents_ = std::make_unique<TalertQueue>(tradingSystems_.get(), "TradingSystemEventQueue");
    tradingSystems_->SetEventQueue(tradingSystemEvents_.get());
    // The message handling feeds the systems' views; chart panes save and restore their systems.
    BindSeam<ITradingSystemsSet>(tradingSystems_.get());
    tradingSystemCharts_ = std::make_unique<TTradingSystemsOnCharts>(*tradingSystems_, alerts_.IndicatorOrders);
    BindSeam<IChartTradingSystems>(tradingSystemCharts_.get());
    // A restored system whose account is gone asks the trader for another.
    BindSeam<IAccountChange>(&accountChange_);
    BindSeam<IAutoTradingSystems>(tradingSystemCharts_.get());
    BindSeam<IRunningTradingSystems>(tradingSystems_.get());
    // A login starts without the previous session's instances.
    BindSeam<ITradingSystemsReset>(tradingSystems_.get());
    BindSeam<ITradingSystemsClock>(tradingSystems_.get());
    // The indicator orders check the running indicators' values; the panes reach them for their
    // instances' orders and suspend them while they rebuild.
    indicatorEvents_ = std::make_unique<TIndicatorEventQueue>(&alerts_.IndicatorOrders);
    BindSeam<IIndicatorEventQueue>(indicatorEvents_.get());
    BindSeam<IPaneIndicatorOrders>(&alerts_.IndicatorOrders);
    BindSeam<ITradingStateContainer>(&tradingState_);
    BindSeam<ITradingStateView>(&tradingState_);
    // Price alerts are checked after each batch and shown as lines on their instrument's panes;
    // the tools' alerts are registered by the tools and checked on every tick of a candle view.
    BindSeam<IPriceAlertCheck>(&alerts_.Prices);
    BindSeam<IPriceAlertSource>(&alerts_.Prices);
    BindSeam<IStoredLineModels>(alertLines_.StoredLineModels());
    BindSeam<ITradeLineDialogs>(alertLines_.TradeLineDialogs());
    // The alert editor and the "Price Alerts" list open from the navigator, the quotes grids, the
    // panes' menu and a dropped alert line.
    BindSeam<IOrderLineDropDialogs>(alertLines_.OrderLineDropDialogs());
    BindSeam<IPriceAlertWindows>(&priceAlertWindows_);
    // The pane menu's indicator orders open the order dialog; its orders join the list or fire.
    BindSeam<IIndicatorOrderDialog>(indicatorOrders_.OrderDialog());
    BindSeam<IFibAlertList>(&alerts_.Fibonacci);
    BindSeam<IDrawToolAlertList>(&alerts_.Tools);
    BindSeam<IViewAlertChecks>(&alerts_.Checks);
    // Attaching counts each definition's uses, kept across runs; the navigator's library nodes
    // and quick-list items, and the panes' indicator items and quick lists, reach the chart studies; a new
    // instance shows the chart and tool dialogs' instance dialog.
    BindSeam<IIndicatorMru>(&IndicatorUseCounts());
    chartStudies_.SetTradingSystems(tradingSystems_.get());
    BindSeam<IChartDefinitionAttach>(&chartStudies_);
    BindSeam<IQuickListWindows>(&chartStudies_);
    BindSeam<IPaneStudies>(&chartStudies_);
    // The running list from the navigator and the panes, the windows of a mirrored line's popup;
    // the systems' alerts window, hidden until an alert comes while "TSAlertSeparateWindow" is on.
    tradingSystemWindows_.SetTradingSystems(tradingSystems_.get());
    BindSeam<IRunningTradingSystemsList>(&tradingSystemWindows_);
    BindSeam<ITradingSystemMenuCommands>(&tradingSystemWindows_);
    BindSeam<IStudyInstanceDialog>(&objectDialogs_);
    // The navigator's Tools items open the two library windows; the panes' "Edit Indicator" and
    // a desktop's editor nodes open script editors. A deleted trading system's instances stop.
    libraryWindows_.SetTradingSystems(tradingSystems_.get());
    BindSeam<ILibraryWindows>(&libraryWindows_);
    BindSeam<IIndicatorScriptEditor>(&libraryWindows_);
    // The script editor's correction of removed outputs moves or drops the orders bound to them.
    BindSeam<IIndicatorOrderVarNames>(&alerts_.IndicatorOrders);
    WindowManager().SetWindowFactory(TScriprEditorWindow::WindowType, [](const pugi::xml_node& node) -> IManagedWindow* {
        return node ? RestoreScriptEditor(node) : nullptr;
    });
}

// The options tree's handlers (the general properties dialog among them) tell the managed windows
// what changed; the general dialog offers the market's intervals and reaches the session's
// switches. New defaults of a grid kind from its Table properties dialog reload the open windows
// of that kind that follow them.
void TSubsystemConnections::ConnectOptions() {
    BindSeam<ITableDefaultsApplier>(&tableDefaults_);
    handlers_ = std::make_unique<ThandlersOwner>(nullptr, &WindowManager());
    BindSeam<ThandlersProvider>(handlers_.get());
    BindSeam<ICommonParamsLists>(&commonParamsLists_);
    // The drawing tools' nodes open their dialogs in defaults mode.
    BindSeam<IToolDefaultsDialogs>(&objectDialogs_);
    BindSeam<ISessionSwitches>(&sessionSwitches_);
}

// The options tree's server, spreadsheet and grid-defaults nodes open their editors, and its
// handlers reach the navigator and the windows, through the editors of the subsystems above.
void TSubsystemConnections::ConnectOptionEditors() {
    handlers_->SetEditors(&optionEditors_);
    BindSeam<IOptionEditors>(&optionEditors_);
}

} // namespace korvane
