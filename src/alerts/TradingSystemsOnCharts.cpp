#include "alerts/TradingSystemsOnCharts.h"

#include "alerts/TradingSystemHolder.h"
#include "alerts/TradingSystemsSet.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "shell/WindowManager.h"

namespace korvane {

std::vector<std::string>
TTradingSystemsOnCharts::ListAttachedInstances(const TGraphBase_Window& window) const {
    const TGrFrame* pane = window.Body() ? window.Body()->GetPricePane() : nullptr;
    return pane ? pane->TradingSystems().AttachedIds() : std::vector<std::string>();
}

std::vector<TAutoTradingEntry> TTradingSystemsOnCharts::AutoTradingSystems() const {
    std::vector<TAutoTradingEntry> entries;
    for (int i = 0; i < WindowManager().WindowCount(); ++i)
        if (const auto* chart = dynamic_cast<const TGraphBase_Window*>(WindowManager().GetWindow(i)))
            for (const std::string& id : ListAttachedInstances(*chart))
                if (const ITradingInstance* instance = set_.FindByInstanceId(id);
                    instance && instance->IsTrading())
                    entries.push_back({chart->WindowCaption(), instance->Caption()});
    return entries;
}

std::vector<std::string> TTradingSystemsOnCharts::RunningTradingSystems(const TGraphBase_Window& window) const {
    std::vector<std::string> names;
    for (const std::string& id : ListAttachedInstances(window))
        if (const ITradingInstance* instance = set_.FindByInstanceId(id); instance && instance->IsTrading())
            names.push_back(instance->Caption());
    return names;
}

IChartTradingSystems::TRebuilt
TTradingSystemsOnCharts::RebuildTradingSystemsForChart(const std::vector<std::string>& ids,
                                                       const std::string&, int32_t, int32_t) {
    // Moving the systems to the new chart comes with attaching them; until then an id that
    // matches none, so the copy attaches nothing.
    TRebuilt none;
    none.Ids.assign(ids.size(), "none");
    none.Names.assign(ids.size(), "none");
    return none;
}

bool TTradingSystemsOnCharts::SaveTradingSystem(const std::string& instanceId, pugi::xml_node node) const {
    return set_.SaveHolderToXML(instanceId, node);
}

std::string TTradingSystemsOnCharts::LoadTradingSystem(const pugi::xml_node& node) {
    const TtradingSystemHolder* holder = set_.LoadHolderFromXML(node);
    return holder ? holder->InstanceId() : std::string();
}

void TTradingSystemsOnCharts::StartTradingSystem(const std::string& instanceId) {
    if (auto* holder = dynamic_cast<TtradingSystemHolder*>(set_.FindByInstanceId(instanceId)))
        set_.StartSystem(*holder);
}

void TTradingSystemsOnCharts::RemoveTradingSystem(const std::string& instanceId) {
    if (ITradingInstance* instance = set_.FindByInstanceId(instanceId))
        set_.RemoveHolder(*instance);
}

std::optional<IChartTradingSystems::TMarket>
TTradingSystemsOnCharts::InstanceMarket(const std::string& instanceId) const {
    const ITradingInstance* instance = set_.FindByInstanceId(instanceId);
    if (!instance)
        return std::nullopt;
    return TMarket{instance->InstrumentId(), instance->IntervalCode(), instance->Side()};
}

} // namespace korvane
