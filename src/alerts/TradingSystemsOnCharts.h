#pragma once
#include "chartwin/ChartTradingSystems.h"
#include "shell/AutoTradingConfirmation.h"

namespace korvane {

class TIndicatorsOrderList;
class TTradingSystemsSet;

// What the chart windows ask of the running trading systems: which of a window's systems trades,
// saving and restoring a pane's systems with its layout and what a pane mirrors of a system's
// outputs; and for the navigator's guarded commands, every system that trades on an open chart.
// A rebuilt chart gets new instances of its systems, started, not trading; one that does not
// compile is told in the information window and stands as "none". A pane's indicator orders come
// from the order list. Main thread.
class TTradingSystemsOnCharts final : public IChartTradingSystems, public IAutoTradingSystems {
public:
    TTradingSystemsOnCharts(TTradingSystemsSet& set, const TIndicatorsOrderList& orders)
        : set_(set), orders_(orders) {}

    std::vector<std::string> RunningTradingSystems(const TGraphBase_Window& window) const override;
    std::vector<std::string> IndicatorOrderNames(int32_t instrumentId, double paneUniqueId) const override;
    std::vector<std::string> ListAttachedInstances(const TGraphBase_Window& window) const override;
    TRebuilt RebuildTradingSystemsForChart(const std::vector<std::string>& ids, const std::string& side,
                                           int32_t interval, int32_t instrumentId) override;
    bool SaveTradingSystem(const std::string& instanceId, pugi::xml_node node) const override;
    std::string LoadTradingSystem(const pugi::xml_node& node) override;
    void StartTradingSystem(const std::string& instanceId) override;
    void RemoveTradingSystem(const std::string& instanceId) override;
    std::optional<TMarket> InstanceMarket(const std::string& instanceId) const override;
    TMirrorSource MirrorSource(const std::string& instanceId, const std::string& frameId) const override;
    // One entry per trading system attached to an open chart window that trades, in window order.
    std::vector<TAutoTradingEntry> AutoTradingSystems() const override;

private:
    TTradingSystemsSet& set_;
    const TIndicatorsOrderList& orders_;
};

} // namespace korvane
