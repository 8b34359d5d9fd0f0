#pragma once
#include "AlertLineSeams.h"
#include "IndicatorOrderSeams.h"
#include "ProgramOptionEditors.h"
#include "SeamAdapters.h"
#include "alerts/AlertLists.h"
#include "alerts/TradingStateContainer.h"
#include "alerts/TradingSystem.h"
#include "alerts/ui/AccountChangeDialog.h"
#include "alerts/ui/ChartStudies.h"
#include "alerts/ui/LibraryWindows.h"
#include "alerts/ui/PriceAlertWindows.h"
#include "alerts/ui/TradingSystemWindows.h"
#include "chartwin/ChartWindowsRefresh.h"
#include "dialogs/ChartObjectDialogs.h"
#include "grids/ui/ListWindows.h"
#include "services/ui/NetworkDiagnosticsWindows.h"
#include "services/ui/NewsServices.h"
#include "shell/BrandFileBinding.h"
#include "trading/PositionCloseSender.h"

#include <memory>

namespace korvane {

class ThandlersOwner;
class TRejectOrderDialog;
class TRemoveOrderConfirmation;
class TScriptMarketFacts;
class TSettingUpdateNotify;
class TFormConnectionToServerLostMsgWindow;
class TfrmSplashForResize;
class TStaiesInfoWND;
class TScaleOptionsDialog;
class TIndicatorEventQueue;
class TTradingSystemsSet;
class TTradingSystemsOnCharts;
class TalertQueue;
class TPriceAlertDialog;
class TChartPrinting;

// The connections that need no window of the terminal's own: the trade requests as the order
// dialogs' and grids' sender, the notices, the options tree's handlers and the general dialog's
// links. Part of the composition below; tests of a logged-in session without the start-up make
// these alone. Undoes them when it goes. Main thread.
class TSubsystemConnections {
public:
    TSubsystemConnections();
    ~TSubsystemConnections();
    TSubsystemConnections(const TSubsystemConnections&) = delete;
    TSubsystemConnections& operator=(const TSubsystemConnections&) = delete;

    TAlertLists& Alerts() { return alerts_; }

private:
    void ConnectTrading();
    void ConnectNotices();
    void ConnectOptions();
    void ConnectCharts();
    void ConnectScripts();
    void ConnectAlerts();
    void ConnectOptionEditors();

    std::unique_ptr<ThandlersOwner> handlers_;
    std::unique_ptr<TRejectOrderDialog> rejectOrderDialog_;
    std::unique_ptr<TRemoveOrderConfirmation> removalConfirmation_;
    std::unique_ptr<TScriptMarketFacts> scriptFacts_;
    std::unique_ptr<TIndicatorEventQueue> indicatorEvents_;
    std::unique_ptr<TTradingSystemsSet> tradingSystems_;
    std::unique_ptr<TalertQueue> tradingSystemEvents_;
    std::unique_ptr<TTradingSystemsOnCharts> tradingSystemCharts_;
    TTradingStateContainer tradingState_;
    TTradingSystemDefinitions tradingSystemDefinitions_;
    TAlertLists alerts_;
    TAlertLineSeams alertLines_{alerts_};
    TPriceAlertWindows priceAlertWindows_{alerts_.Prices};
    TIndicatorOrderSeams indicatorOrders_{alerts_.IndicatorOrders};
    std::unique_ptr<TSettingUpdateNotify> settingNotices_;
    TInformationWindowNotices informationNotices_;
    TProcessActivityFile activityFile_;
    TPositionCloseSender positionCloseSender_;
    TChartWindowsRefresh chartWindowsRefresh_;
    TProgramChartsStorage chartsStorage_;
    TRunningSessionSwitches sessionSwitches_;
    TWindowManagerTableDefaults tableDefaults_;
    TMarketIntervalLists commonParamsLists_;
    TChartObjectDialogs objectDialogs_;
    TChartGridFrameMaker chartGridFrames_;
    TChartStudies chartStudies_;
    TTradingSystemWindows tradingSystemWindows_;
    TLibraryWindows libraryWindows_;
    TAccountChangeAsk accountChange_;
    std::unique_ptr<TChartPrinting> printing_;
    TProgramOptionEditors optionEditors_;
};

// The one place where the program connects its subsystems: which service feeds which container,
// which window implements which seam. The program builds one before it starts the terminal, and
// so does every test of a connected terminal; a test replaces a seam afterwards only where it
// records it. Undoes its connections when it goes. Main thread.
//
// Every seam is set here except the errors-log viewer, which no window of the terminal is; at
// start-up the program log names the seams left unbound (SeamTable.h).
class TTerminalComposition {
public:
    TTerminalComposition();
    ~TTerminalComposition();
    TTerminalComposition(const TTerminalComposition&) = delete;
    TTerminalComposition& operator=(const TTerminalComposition&) = delete;

    // The quote server on a socket in the folder; it goes with the composition.
    void StartQuoteServer(const std::string& folder);

    TListWindows& ListWindows() { return listWindows_; }
    TNetworkDiagnosticsWindows& NetworkDiagnostics() { return diagnostics_; }
    TNewsServices& News() { return news_; }
    TFormConnectionToServerLostMsgWindow& ConnectionLostWindow() { return *connectionLost_; }
    TAlertLists& Alerts() { return connections_.Alerts(); }

private:
    TSubsystemConnections connections_;
    TListWindows listWindows_;
    TAccountsWindowSelection accountsSelection_{listWindows_};
    TLiveNavigator navigator_;
    TPictureBrandFileDownload brandFiles_;
    TNetworkDiagnosticsWindows diagnostics_;
    TNewsServices news_;
    std::unique_ptr<TFormConnectionToServerLostMsgWindow> connectionLost_;
    std::unique_ptr<TfrmSplashForResize> resizeSplash_;
    std::unique_ptr<TStaiesInfoWND> dataWindow_;
    std::unique_ptr<TScaleOptionsDialog> scaleOptions_;
    std::unique_ptr<TPriceAlertDialog> priceAlertWindow_;
};

} // namespace korvane
