// The composition step connects every seam that a built subsystem serves; the seams it leaves
// open are listed with the subsystem that will set them, so a new slot without a connection
// fails here.
#include "Composition.h"
#include "chartwin/ChartPropertiesDialog.h"
#include "chartwin/ChartTradingSystems.h"
#include "chartwin/DataWindow.h"
#include "chartwin/PaneLookDialogs.h"
#include "chartwin/PaneOrderDrag.h"
#include "chartwin/TradeLineCommands.h"
#include "chartwin/TradeObjectSync.h"
#include "chartwin/ObjectPropertiesDialogs.h"
#include "settings/ToolDefaultsDialogs.h"
#include "chartwin/ScaleOptionsDialog.h"

#include "chart/DrawToolAlerts.h"
#include "chart/CandleView.h"
#include "chart/IndicatorEventQueue.h"
#include "chart/LabeledLines.h"
#include "core/ErrorsLog.h"
#include "core/Seam.h"
#include "gridbase/TableDefaultsApplier.h"
#include "market/AccountChartViews.h"
#include "market/BrandFileDownload.h"
#include "orders/ui/AccountsSelectionColours.h"
#include "market/OpenPositionModel.h"
#include "market/OrderRequests.h"
#include "market/PAMOpenPositionContainer.h"
#include "market/PositionCloseRequests.h"
#include "market/SummaryOpenPositionContainer.h"
#include "market/TradingStateContainer.h"
#include "script/ScriptTradingInfo.h"
#include "script/SignalList.h"
#include "script/TradingSystemDefinitions.h"
#include "server/ChartsStorage.h"
#include "server/InformationNotices.h"
#include "settings/ui/CommonParams.h"
#include "settings/HandlersProvider.h"
#include "settings/ProgramOptions.h"
#include "settings/ui/InspectorColours.h"
#include "settings/ui/NewsRefresh.h"
#include "settings/ui/SessionSwitches.h"
#include "shell/AutoTradingConfirmation.h"
#include "shell/IndicatorMru.h"
#include "shell/ListWindows.h"
#include "shell/RunningTradingSystems.h"
#include "shell/TerminalStartup.h"
#include "shell/TradingSystemsClock.h"
#include "shell/UserState.h"
#include "trading/ActivityFile.h"
#include "trading/ChartRateFeed.h"
#include "trading/ChartWindowsRefresh.h"
#include "trading/PriceAlertCheck.h"
#include "trading/RequotedOrders.h"
#include "chart/SignalHolder.h"
#include "trading/TradingSystemsSet.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvane;

namespace {

struct Slot {
    std::string Name;
    bool Set;
    const char* LaterSubsystem; // null: the composition step must set it
};

void ExpectConnected(const std::vector<Slot>& seams) {
    for (const Slot& slot : seams) {
        if (slot.LaterSubsystem)
            EXPECT_FALSE(slot.Set) << slot.Name << " is set now: connect it in the composition step and "
                                   << "take it off the list of seams left to " << slot.LaterSubsystem;
        else
            EXPECT_TRUE(slot.Set) << slot.Name << " is not connected by the composition step";
    }
}

} // namespace

TEST(Composition, SetsEverySeamABuiltSubsystemServes) {
    TTerminalStartup startup;
    {
        TTerminalComposition composition;
        ExpectConnected({
            {"ActivityFile", Seam<IActivityFile>() != nullptr, nullptr},
            {"ErrorsLogViewer", Seam<IErrorsLogViewer>() != nullptr, "the errors log window"},
            {"RequotedOrders", Seam<IRequotedOrders>() != nullptr, nullptr},
            {"ChartRateFeed", Seam<IChartRateFeed>() != nullptr, nullptr},
            {"ChartsStorage", Seam<IChartsStorage>() != nullptr, nullptr},
            {"ChartWindowsRefresh", Seam<IChartWindowsRefresh>() != nullptr, nullptr},
            {"TradingSystemsSet", Seam<ITradingSystemsSet>() != nullptr, "the trading systems"},
            {"PriceAlertCheck", Seam<IPriceAlertCheck>() != nullptr, "the trading systems and alerts"},
            {"TradingStateContainer", Seam<ITradingStateContainer>() != nullptr, "the trading systems"},
            {"AccountChartViews", Seam<IAccountChartViews>() != nullptr, "the chart windows"},
            {"TradingStateView", Seam<ITradingStateView>() != nullptr, "the trading systems"},
            {"BrandFileDownload", Seam<IBrandFileDownload>() != nullptr, nullptr},
        });
        ExpectConnected({
            {"IndicatorEventQueue", Seam<IIndicatorEventQueue>() != nullptr,
             "the trading systems and alerts"},
            {"DrawToolAlertList", Seam<IDrawToolAlertList>() != nullptr, "the alerts"},
            {"FibAlertList", Seam<IFibAlertList>() != nullptr, "the alerts"},
            {"PriceAlertSource", Seam<IPriceAlertSource>() != nullptr, "the alerts"},
            {"StoredLineModels", Seam<IStoredLineModels>() != nullptr, "the alerts"},
            {"ViewAlertChecks", Seam<IViewAlertChecks>() != nullptr, "the alerts"},
        });

        ExpectConnected({
            {"UserState", Seam<IUserState>() != nullptr, nullptr},
            {"SignalChartNotifier", Seam<ISignalChartNotifier>() != nullptr, nullptr},
            {"TradingSystemsClock", Seam<ITradingSystemsClock>() != nullptr, "the trading systems"},
            {"RunningTradingSystems", Seam<IRunningTradingSystems>() != nullptr, "the trading systems"},
            {"IndicatorMru", Seam<IIndicatorMru>() != nullptr, "the indicator library"},
            {"ListWindows", Seam<IListWindows>() != nullptr, nullptr},
        });

        const ICommonParamsLists* lists = Seam<ICommonParamsLists>();
        ExpectConnected({
            {"AutoTradingSystems", Seam<IAutoTradingSystems>() != nullptr, "the trading systems"},
            {"ChartTradingSystems", Seam<IChartTradingSystems>() != nullptr, "the trading systems"},
            {"TradingSystemDefinitions", Seam<ITradingSystemDefinitions>() != nullptr, "the trading systems"},
            {"OrderRequests", Seam<IOrderRequests>() != nullptr, nullptr},
            {"TradeOrderRequests", Seam<ITradeOrderRequests>() != nullptr, nullptr},
            {"PositionCloseRequests", Seam<IPositionCloseRequests>() != nullptr, nullptr},
            {"OrderRemovalConfirmation", Seam<IOrderRemovalConfirmation>() != nullptr, nullptr},
            {"InformationNotices", Seam<IInformationNotices>() != nullptr, nullptr},
            {"HandlersProvider", Seam<ThandlersProvider>() != nullptr, nullptr},
            {"ScriptTradingInfo", Seam<IScriptTradingInfo>() != nullptr, nullptr},
            {"CommonParamsLists.Intervals", lists && !lists->Intervals().empty(), nullptr},
            {"CommonParamsLists.ChartTypePictures", lists && !lists->ChartTypePictures().isEmpty(), nullptr},
            {"SessionSwitches", Seam<ISessionSwitches>() != nullptr, nullptr},
            {"ToolDefaultsDialogs", Seam<IToolDefaultsDialogs>() != nullptr, nullptr},
            {"ObjectPropertiesDialogs", Seam<IObjectPropertiesDialogs>() != nullptr, nullptr},
            {"TableDefaultsApplier", Seam<ITableDefaultsApplier>() != nullptr, nullptr},
            {"AccountsSelectionColours", Seam<IAccountsSelectionColours>() != nullptr, nullptr},
            {"InspectorColours", Seam<IInspectorColours>() != nullptr, nullptr},
            {"DataWindow", Seam<IDataWindow>() != nullptr, nullptr},
            {"ScaleOptionsDialog", Seam<IScaleOptionsDialog>() != nullptr, nullptr},
            {"NewsRefresh", Seam<INewsRefresh>() != nullptr, "the news service"},
            {"TradeLineDialogs", Seam<ITradeLineDialogs>() != nullptr, "the chart and tool dialogs"},
            {"IndicatorOrderDialog", Seam<IIndicatorOrderDialog>() != nullptr, "the indicator orders"},
            {"OrderLineDropDialogs", Seam<IOrderLineDropDialogs>() != nullptr, "the alerts and indicator orders"},
            {"ChartPropertiesDialog", Seam<IChartPropertiesDialog>() != nullptr, nullptr},
            {"PaneLookDialogs", Seam<IPaneLookDialogs>() != nullptr, nullptr},
        });
    }
    // Going, the composition takes its connections back.
    EXPECT_EQ(Seam<IAccountsSelectionColours>(), nullptr);
    EXPECT_EQ(Seam<IDataWindow>(), nullptr);
    EXPECT_EQ(Seam<IActivityFile>(), nullptr);
    EXPECT_EQ(Seam<IOrderRequests>(), nullptr);
    EXPECT_EQ(Seam<IOrderRemovalConfirmation>(), nullptr);
    EXPECT_EQ(Seam<ThandlersProvider>(), nullptr);
    EXPECT_EQ(Seam<IToolDefaultsDialogs>(), nullptr);
    EXPECT_EQ(Seam<IObjectPropertiesDialogs>(), nullptr);
    EXPECT_EQ(Seam<IPaneLookDialogs>(), nullptr);
    EXPECT_EQ(Seam<IChartPropertiesDialog>(), nullptr);
    EXPECT_EQ(Seam<IInformationNotices>(), nullptr);
    EXPECT_EQ(Seam<IScriptTradingInfo>(), nullptr);
    EXPECT_EQ(Seam<ISignalChartNotifier>(), nullptr);
    EXPECT_EQ(Seam<IListWindows>(), nullptr);
}

// The general properties' default chart type shows the eight chart-type pictures, without texts.
TEST(Composition, GeneralPropertiesShowTheChartTypePictures) {
    TTerminalStartup startup;
    TTerminalComposition composition;
    TProgramOptions options(nullptr);
    options.SetInt("defCandleStyle", 6);
    TCommonParams dialog(options);
    dialog.LoadValues();
    ASSERT_EQ(dialog.ChartTypeCombo->count(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(dialog.ChartTypeCombo->itemIcon(i).isNull()) << "entry " << i;
        EXPECT_TRUE(dialog.ChartTypeCombo->itemText(i).isEmpty()) << "entry " << i;
    }
    EXPECT_EQ(dialog.ChartTypeCombo->currentIndex(), 5);
}
