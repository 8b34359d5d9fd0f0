// The composition step connects every seam that a built subsystem serves; the seams it leaves
// open are listed with the subsystem that will set them, so a new slot without a connection
// fails here.
#include "Composition.h"
#include "chartwin/ChartPropertiesDialog.h"

#include "chart/SignalHolder.h"
#include "gridbase/SelectionColours.h"
#include "market/OpenPositionModel.h"
#include "market/OrderRequests.h"
#include "market/PositionCloseRequests.h"
#include "market/ReciverManager.h"
#include "script/ScriptTradingInfo.h"
#include "script/SignalList.h"
#include "settings/ui/CommonParams.h"
#include "settings/ui/HandlersOwner.h"
#include "shell/AutoTradingConfirmation.h"
#include "shell/LaterSubsystemHooks.h"
#include "shell/TerminalStartup.h"
#include "trading/TradingServices.h"

#include <gtest/gtest.h>

#include <functional>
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

// Every slot of a hook struct made only of callbacks is in its list.
template <typename Hooks> void ExpectAllListed(size_t listed, const char* name) {
    EXPECT_EQ(sizeof(Hooks), listed * sizeof(std::function<void()>))
        << name << " has a slot this test does not know: connect it and list it here";
}

} // namespace

TEST(Composition, SetsEverySeamABuiltSubsystemServes) {
    TTerminalStartup startup;
    {
        TTerminalComposition composition(startup);
        const TTradingServices& services = TradingServices();
        const std::vector<Slot> trading = {
            {"TradingServices.ActivityFile", bool(services.ActivityFile), nullptr},
            {"TradingServices.InformationNotice", bool(services.InformationNotice), nullptr},
            {"TradingServices.EnqueueRequote", bool(services.EnqueueRequote), nullptr},
            {"TradingServices.ChartTick", bool(services.ChartTick), nullptr},
            {"TradingServices.RefreshLastValues", bool(services.RefreshLastValues), nullptr},
            {"TradingServices.RefreshCharts", bool(services.RefreshCharts), "the chart windows"},
        };
        ExpectConnected(trading);
        ExpectConnected({
            {"IndicatorServices.ShowInformation", bool(IndicatorServices().ShowInformation), nullptr},
            {"IndicatorServices.QueueIndicatorEvents", bool(IndicatorServices().QueueIndicatorEvents),
             "the trading systems and alerts"},
        });
        ExpectAllListed<TTradingServices>(trading.size(), "TTradingServices");

        const TLaterSubsystemHooks& later = LaterSubsystemHooks();
        const std::vector<Slot> shell = {
            {"LaterSubsystemHooks.RunUpdate", bool(later.RunUpdate), nullptr},
            {"LaterSubsystemHooks.LoadUserState", bool(later.LoadUserState), nullptr},
            {"LaterSubsystemHooks.SaveUserState", bool(later.SaveUserState), nullptr},
            {"LaterSubsystemHooks.TradingSystemsTick", bool(later.TradingSystemsTick), "the trading systems"},
            {"LaterSubsystemHooks.LoadIndicatorMru", bool(later.LoadIndicatorMru), "the indicator library"},
            {"LaterSubsystemHooks.SaveIndicatorMru", bool(later.SaveIndicatorMru), "the indicator library"},
            {"TerminalStartup.ListWindows", startup.ListWindows() != nullptr, nullptr},
        };
        ExpectConnected(shell);
        ExpectAllListed<TLaterSubsystemHooks>(shell.size() - 1, "TLaterSubsystemHooks");

        const TCommonParamsLinks& links = CommonParamsLinks();
        const TTradingSystemServices& systems = TradingSystemServices();
        ExpectConnected({
            {"AutoTradingSystems", AutoTradingSystems() != nullptr, "the trading systems"},
            {"TradingSystemServices.CreateDefinition", bool(systems.CreateDefinition), "the trading systems"},
            {"TradingSystemServices.RebuildInstances", bool(systems.RebuildInstances), "the trading systems"},
            {"OrderRequests", OrderRequests() != nullptr, nullptr},
            {"TradeOrderRequests", TradeOrderRequests() != nullptr, nullptr},
            {"PositionCloseRequests", PositionCloseRequests() != nullptr, nullptr},
            {"ReciverManager.InformationNotice", bool(ReciverManager().InformationNotice), nullptr},
            {"HandlersOwner", HandlersOwner() != nullptr, nullptr},
            {"ScriptTradingInfo", ScriptTradingInfo() != nullptr, nullptr},
            {"CommonParamsLinks.Intervals", !links.Intervals.empty(), nullptr},
            {"CommonParamsLinks.SetPlainFirst", bool(links.SetPlainFirst), nullptr},
            {"CommonParamsLinks.SetMessagingPeriod", bool(links.SetMessagingPeriod), nullptr},
            {"CommonParamsLinks.SetColoredInspect", bool(links.SetColoredInspect), "the inspector window"},
            {"CommonParamsLinks.SetNewsRefreshMinutes", bool(links.SetNewsRefreshMinutes),
             "the news service"},
            {"CommonParamsLinks.ChartTypePictures", !links.ChartTypePictures.isEmpty(), "the chart windows"},
            {"ChartPropertiesDialog", ChartPropertiesDialog() != nullptr, "the chart and tool dialogs"},
        });
    }
    // Going, the composition takes its connections back.
    EXPECT_FALSE(AccountsSelectionColours().has_value());
    EXPECT_FALSE(TradingServices().ActivityFile);
    EXPECT_EQ(OrderRequests(), nullptr);
    EXPECT_EQ(HandlersOwner(), nullptr);
    EXPECT_EQ(ScriptTradingInfo(), nullptr);
    EXPECT_EQ(startup.ListWindows(), nullptr);
}
