#pragma once
#include "chart/TrendZones.h"
#include "chartwin/ChartTradingSystems.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

// The trading systems of a price pane: one group per attached instance, in attach order, and the
// groups read for instances that run on another instrument, interval or side, never shown but
// written back. The instances themselves live with the trading systems, reached through
// Seam<IChartTradingSystems>(); unbound, a layout's systems are not restored and only the groups
// are written back. Main thread.
class TPaneTradingSystems {
public:
    TPaneTradingSystems() = default;
    TPaneTradingSystems(const TPaneTradingSystems&) = delete;
    TPaneTradingSystems& operator=(const TPaneTradingSystems&) = delete;
    // The attached instances go with the pane: a system never trades on after its chart closed.
    ~TPaneTradingSystems();

    // The chart's market, which a restored instance must match to be attached.
    using TMarket = IChartTradingSystems::TMarket;

    void Attach(const std::string& instanceId, const std::string& systemId);
    void Detach(const std::string& instanceId);
    // Every attached instance stops and is deleted, the last attached first.
    void DetachAll();
    std::vector<std::string> AttachedIds() const;

    // Into the pane's objects element: "TradingSystems" (the instances, when one is attached)
    // and "TSGroups" (the attached groups, then the kept ones).
    void SaveToXML(pugi::xml_node objects) const;
    // Recreates the saved instances, attaches those that run on the chart's market, keeps the
    // groups of the others and starts every recreated instance last. A damaged entry is skipped.
    void LoadFromXML(const pugi::xml_node& objects, const TMarket& chart);

    // The attached groups in attach order; their marks are rebuilt in place.
    const std::vector<std::unique_ptr<TTSsymbolGroup>>& Groups() const { return attached_; }

private:
    std::vector<std::unique_ptr<TTSsymbolGroup>> attached_;
    std::vector<std::unique_ptr<TTSsymbolGroup>> kept_;
};

} // namespace korvane
