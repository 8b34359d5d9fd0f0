#pragma once
// A test's own trading systems on charts: which trade, the indicator orders of each pane, and the
// rebuilds and removals asked of them.
#include "chartwin/ChartTradingSystems.h"

#include <optional>

#include <map>
#include <string>
#include <vector>

namespace korvane::test {

// A trading system that trades or not, and the indicator orders of each pane.
class TradingSystemsOnCharts : public IChartTradingSystems {
public:
    std::vector<std::string> RunningTradingSystems(const TGraphBase_Window&) const override { return running; }
    // Orders are keyed by the pane's unique id, a double. Any instrument other than 1, or an
    // unknown pane, gets an empty list.
    std::vector<std::string> IndicatorOrderNames(int32_t instrumentId, double paneUniqueId) const override {
        const auto found = orders.find(paneUniqueId);
        return instrumentId == 1 && found != orders.end() ? found->second : std::vector<std::string>{};
    }
    std::vector<std::string> ListAttachedInstances(const TGraphBase_Window&) const override {
        return attached;
    }
    TRebuilt RebuildTradingSystemsForChart(const std::vector<std::string>& ids, const std::string& side,
                                           int32_t interval, int32_t instrumentId) override {
        // The call is recorded before answering, so a test sees it even if it ignores the result.
        rebuilds.push_back({ids, side, interval, instrumentId});
        TRebuilt renewed;
        // Each id maps to one new id and one name, pushed together with the comma operator, so Ids
        // and Names stay the same length. For example, ids {"a"} give Ids {"a-new"} and Names
        // {"Sys a"}.
        for (const std::string& id : ids)
            renewed.Ids.push_back(id + "-new"), renewed.Names.push_back("Sys " + id);
        return renewed;
    }
    bool SaveTradingSystem(const std::string&, pugi::xml_node) const override { return false; }
    std::string LoadTradingSystem(const pugi::xml_node&) override { return {}; }
    void StartTradingSystem(const std::string&) override {}
    void RemoveTradingSystem(const std::string& id) override { removed.push_back(id); }
    std::optional<TMarket> InstanceMarket(const std::string&) const override { return std::nullopt; }
    TMirrorSource MirrorSource(const std::string&, const std::string&) const override { return {}; }
    std::optional<TResults> GetResults(const std::string&, TDateTime, TDateTime) const override {
        return std::nullopt;
    }
    void AddChartWindow(const std::string&, TGraphBase_Window&) override {}
    void RemoveChartWindow(const std::string&, const TGraphBase_Window*) override {}
    std::vector<std::string> IndicatorFrames(const std::string&) const override { return {}; }
    bool HasTrendOutputs(const std::string&) const override { return false; }
    struct Rebuild {
        std::vector<std::string> ids;
        std::string side;
        int32_t interval, instrumentId;
        // The defaulted equality lets a test compare the whole rebuilds vector against the
        // expected calls in one EXPECT_EQ.
        bool operator==(const Rebuild&) const = default;
    };
    std::vector<std::string> running;
    std::map<double, std::vector<std::string>> orders;
    std::vector<std::string> attached;
    std::vector<Rebuild> rebuilds;
    std::vector<std::string> removed;
};

} // namespace korvane::test
