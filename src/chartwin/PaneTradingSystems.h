#pragma once
#include "chart/TrendZones.h"
#include "chartwin/ChartTradingSystems.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

// The height of one trading system's row of trend bands in the trend pane, in pixels.
constexpr int TrendRowHeight = 15;

class TGrFrame;
class TGraphBase_Window;

// The trading systems of a price pane: one group per attached instance, in attach order, and the
// groups read for instances that run on another instrument, interval or side, never shown but
// written back. An attached instance draws its indicator outputs on the price pane (frame "0")
// and on output panes of their own, and its trends in the chart's trend pane. The instances
// themselves live with the trading systems, reached through Seam<IChartTradingSystems>();
// unbound, a layout's systems are not restored and only the groups are written back. Main thread.
class TPaneTradingSystems {
public:
    explicit TPaneTradingSystems(TGrFrame& pane) : pane_(pane) {}
    TPaneTradingSystems(const TPaneTradingSystems&) = delete;
    TPaneTradingSystems& operator=(const TPaneTradingSystems&) = delete;
    // The attached instances go with the pane: a system never trades on after its chart closed.
    ~TPaneTradingSystems();

    // The chart's market, which a restored instance must match to be attached.
    using TMarket = IChartTradingSystems::TMarket;

    // Nothing outside a chart window. Otherwise the group is added, the window registered with
    // the instance, its price-pane outputs mirrored here (a price pane of kind 0 only), an output
    // pane added per other frame id in text order, and the trend pane when the chart shows one
    // automatically and has none yet.
    void Attach(const std::string& instanceId, const std::string& systemId);
    // The first group of the instance goes with its symbols and mirrored lines; the body drops its
    // output panes, and the trend pane when no system left shows trends. The instance runs on.
    void Detach(const std::string& instanceId);
    // On a price pane of kind 0: every bar of its price view loses the instance's symbols.
    void RemoveSymbols(const std::string& instanceId);
    // Every attached instance stops and is deleted, the last attached first.
    void DetachAll();
    std::vector<std::string> AttachedIds() const;
    // The attached instances of that definition id (exact), in order.
    std::vector<std::string> InstancesOfSystem(const std::string& systemId) const;
    // The attached instances that still run and show a trend: one trend-pane row each.
    int CountTrendSystems() const;
    bool HasTrendOutputs(const std::string& instanceId) const;

    // On an output pane: the frame id and the instance whose outputs it shows; empty elsewhere.
    std::string TSIndicatorOutPutFrameID;
    std::string TSIndicatorOutPutTSID;

    // Into the pane's objects element: "TradingSystems" (the instances, when one is attached)
    // and "TSGroups" (the attached groups, then the kept ones).
    void SaveToXML(pugi::xml_node objects) const;
    // Recreates the saved instances, attaches those that run on the chart's market, keeps the
    // groups of the others and starts every recreated instance last. A damaged entry is skipped.
    void LoadFromXML(const pugi::xml_node& objects, const TMarket& chart);

    // The attached groups in attach order; their marks are rebuilt in place.
    const std::vector<std::unique_ptr<TTSsymbolGroup>>& Groups() const { return attached_; }

private:
    TGrFrame& pane_;
    // The window the attached instances know; only compared once attached.
    TGraphBase_Window* window_ = nullptr;
    std::vector<std::unique_ptr<TTSsymbolGroup>> attached_;
    std::vector<std::unique_ptr<TTSsymbolGroup>> kept_;
};

} // namespace korvane
