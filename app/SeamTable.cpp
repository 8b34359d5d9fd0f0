/*
 * Reports which seams are bound, for diagnostics. SeamStates builds a fixed list of pairs, each an
 * interface name and whether Seam for that interface currently returns a non-null pointer.
 * UnboundSeamsLine turns that list into one line naming the unbound seams. The list is rebuilt at
 * every call, so it reflects the bindings at that moment. An interface not listed here is never
 * reported, bound or not.
 */
#include "SeamTable.h"

#include "alerts/AccountChange.h"
#include "alerts/IndicatorOrderVarNames.h"
#include "chart/CandleView.h"
#include "chart/DrawToolAlerts.h"
#include "chart/IndicatorEventQueue.h"
#include "chart/LabeledLines.h"
#include "chartwin/ChartGridFrames.h"
#include "chartwin/ChartPrintForm.h"
#include "chartwin/ChartPropertiesDialog.h"
#include "chartwin/ChartTradingSystems.h"
#include "chartwin/DataWindow.h"
#include "chartwin/ObjectPropertiesDialogs.h"
#include "chartwin/PaneLookDialogs.h"
#include "chartwin/PaneOrderDrag.h"
#include "chartwin/PaneStudies.h"
#include "chartwin/ScaleOptionsDialog.h"
#include "chartwin/TradeLineCommands.h"
#include "chartwin/TradeObjectSync.h"
#include "chartwin/TradingSystemMenuCommands.h"
#include "core/ErrorsLog.h"
#include "core/Seam.h"
#include "gridbase/TableDefaultsApplier.h"
#include "market/AccountChartViews.h"
#include "market/BrandFileDownload.h"
#include "market/LiveRateListener.h"
#include "market/OpenPositionModel.h"
#include "market/OrderRequests.h"
#include "market/PAMOpenPositionContainer.h"
#include "market/PositionCloseRequests.h"
#include "market/SummaryOpenPositionContainer.h"
#include "market/TradingStateContainer.h"
#include "orders/ui/AccountsSelectionColours.h"
#include "script/ScriptTradingInfo.h"
#include "script/SignalList.h"
#include "script/TradingSystemDefinitions.h"
#include "shell/LibraryWindows.h"
#include "server/ChartsStorage.h"
#include "server/InformationNotices.h"
#include "settings/HandlersProvider.h"
#include "settings/OptionEditors.h"
#include "settings/ToolDefaultsDialogs.h"
#include "settings/ui/CommonParams.h"
#include "settings/ui/InspectorColours.h"
#include "settings/ui/NewsRefresh.h"
#include "settings/ui/SessionSwitches.h"
#include "shell/AutoTradingConfirmation.h"
#include "shell/ActivityLogUploadCommand.h"
#include "shell/ChartDefinitionAttach.h"
#include "shell/PriceAlertWindows.h"
#include "shell/QuickListWindows.h"
#include "alerts/StudyInstanceDialog.h"
#include "shell/IndicatorMru.h"
#include "shell/ListWindows.h"
#include "shell/NetworkDiagnostics.h"
#include "shell/NavigatorInterface.h"
#include "shell/RunningTradingSystems.h"
#include "shell/RunningTradingSystemsList.h"
#include "shell/TradingSystemsClock.h"
#include "shell/TradingSystemsReset.h"
#include "shell/UserState.h"
#include "trading/ActivityFile.h"
#include "trading/ChartWindowsRefresh.h"
#include "trading/PriceAlertCheck.h"
#include "trading/RequotedOrders.h"
#include "trading/TradingSystemsSet.h"

namespace korvane {

namespace {

// The name is a literal given at each use, not taken from the type. A wrong name would only
// mislabel the report, never change what is checked.
template <class Interface> TSeamState State(const char* name) {
    // Bound means only that a pointer is returned at this moment; nothing about the object behind
    // it is checked.
    return {name, Seam<Interface>() != nullptr};
}

} // namespace

// Queries every listed seam again at each call. The order of the list is the order in which
// UnboundSeamsLine names the unbound ones.
std::vector<TSeamState> SeamStates() {
    return {
        State<IErrorsLogViewer>("IErrorsLogViewer"),
        State<IInformationNotices>("IInformationNotices"),
        State<IChartsStorage>("IChartsStorage"),
        State<IActivityFile>("IActivityFile"),
        State<IRequotedOrders>("IRequotedOrders"),
        State<IChartWindowsRefresh>("IChartWindowsRefresh"),
        State<ITradingSystemsSet>("ITradingSystemsSet"),
        State<IPriceAlertCheck>("IPriceAlertCheck"),
        State<ITradingStateContainer>("ITradingStateContainer"),
        State<IAccountChartViews>("IAccountChartViews"),
        State<ITradingStateView>("ITradingStateView"),
        State<IOrderRequests>("IOrderRequests"),
        State<ITradeOrderRequests>("ITradeOrderRequests"),
        State<IPositionCloseRequests>("IPositionCloseRequests"),
        State<IOrderRemovalConfirmation>("IOrderRemovalConfirmation"),
        State<ILiveRateListener>("ILiveRateListener"),
        State<IBrandFileDownload>("IBrandFileDownload"),
        State<ISessionSwitches>("ISessionSwitches"),
        State<ICommonParamsLists>("ICommonParamsLists"),
        State<ThandlersProvider>("ThandlersProvider"),
        State<IInspectorColours>("IInspectorColours"),
        State<INewsRefresh>("INewsRefresh"),
        State<ITableDefaultsApplier>("ITableDefaultsApplier"),
        State<IAccountsSelectionColours>("IAccountsSelectionColours"),
        State<IUserState>("IUserState"),
        State<IListWindows>("IListWindows"),
        State<INavigator>("INavigator"),
        State<INetworkDiagnostics>("INetworkDiagnostics"),
        State<IActivityLogUpload>("IActivityLogUpload"),
        State<IIndicatorMru>("IIndicatorMru"),
        State<ITradingSystemsClock>("ITradingSystemsClock"),
        State<IRunningTradingSystems>("IRunningTradingSystems"),
        State<ITradingSystemsReset>("ITradingSystemsReset"),
        State<IAutoTradingSystems>("IAutoTradingSystems"),
        State<IChartDefinitionAttach>("IChartDefinitionAttach"),
        State<IQuickListWindows>("IQuickListWindows"),
        State<IRunningTradingSystemsList>("IRunningTradingSystemsList"),
        State<ITradingSystemMenuCommands>("ITradingSystemMenuCommands"),
        State<IPriceAlertWindows>("IPriceAlertWindows"),
        State<IOptionEditors>("IOptionEditors"),
        State<IStudyInstanceDialog>("IStudyInstanceDialog"),
        State<IIndicatorEventQueue>("IIndicatorEventQueue"),
        State<IDrawToolAlertList>("IDrawToolAlertList"),
        State<IFibAlertList>("IFibAlertList"),
        State<IViewAlertChecks>("IViewAlertChecks"),
        State<IStoredLineModels>("IStoredLineModels"),
        State<IPriceAlertSource>("IPriceAlertSource"),
        State<IChartPropertiesDialog>("IChartPropertiesDialog"),
        State<IChartPrintForm>("IChartPrintForm"),
        State<ITradeLineDialogs>("ITradeLineDialogs"),
        State<IIndicatorOrderDialog>("IIndicatorOrderDialog"),
        State<IOrderLineDropDialogs>("IOrderLineDropDialogs"),
        State<IChartTradingSystems>("IChartTradingSystems"),
        State<IAccountChange>("IAccountChange"),
        State<ITradingSystemDefinitions>("ITradingSystemDefinitions"),
        State<IScriptTradingInfo>("IScriptTradingInfo"),
        State<ISignalChartNotifier>("ISignalChartNotifier"),
        State<IDataWindow>("IDataWindow"),
        State<IPaneLookDialogs>("IPaneLookDialogs"),
        State<IPaneStudies>("IPaneStudies"),
        State<IIndicatorScriptEditor>("IIndicatorScriptEditor"),
        State<ILibraryWindows>("ILibraryWindows"),
        State<IIndicatorOrderVarNames>("IIndicatorOrderVarNames"),
        State<IPaneIndicatorOrders>("IPaneIndicatorOrders"),
        State<IToolDefaultsDialogs>("IToolDefaultsDialogs"),
        State<IObjectPropertiesDialogs>("IObjectPropertiesDialogs"),
        State<IScaleOptionsDialog>("IScaleOptionsDialog"),
        State<IChartGridFrames>("IChartGridFrames"),
    };
}

std::string UnboundSeamsLine() {
    // Collects the unbound names, adding ", " only before the second and later names so that the
    // line has no leading separator.
    std::string names;
    for (const TSeamState& seam : SeamStates())
        if (!seam.Bound)
            names += (names.empty() ? "" : ", ") + seam.Name;
    // With every seam bound the result is "Seams not bound: none". With only IUserState and
    // INavigator unbound it is "Seams not bound: IUserState, INavigator".
    return "Seams not bound: " + (names.empty() ? std::string("none") : names);
}

} // namespace korvane
