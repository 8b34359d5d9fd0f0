/*
 * Answers the chart windows' questions about trading-system instances by passing them on to the
 * shared TTradingSystemsSet by instance id; indicator order names come from the order list. A
 * window's attached instances are read from the price pane of its body.
 * RebuildTradingSystemsForChart makes a new instance from each old one for a new market, compiles
 * it, and starts it, or posts the compile error and removes it.
 */
#include "alerts/TradingSystemsOnCharts.h"

#include "alerts/IndicatorOrderList.h"
#include "alerts/TradingSystemHolder.h"
#include "alerts/TradingSystemsSet.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "script/CompileMessage.h"
#include "server/InformationNotices.h"
#include "shell/WindowManager.h"

namespace korvane {

namespace {

// In place of an instance that could not be made again: never an instance id (17 digits).
constexpr const char* NotRebuilt = "none";

} // namespace

std::vector<std::string>
TTradingSystemsOnCharts::ListAttachedInstances(const TGraphBase_Window& window) const {
    // A window without a body or price pane has no attached instances.
    const TGrFrame* pane = window.Body() ? window.Body()->GetPricePane() : nullptr;
    return pane ? pane->TradingSystems().AttachedIds() : std::vector<std::string>();
}

std::vector<TAutoTradingEntry> TTradingSystemsOnCharts::AutoTradingSystems() const {
    std::vector<TAutoTradingEntry> entries;
    // Only chart windows count; entries follow window order, then attachment order within a
    // window.
    for (int i = 0; i < WindowManager().WindowCount(); ++i)
        if (const auto* chart = dynamic_cast<const TGraphBase_Window*>(WindowManager().GetWindow(i)))
            for (const std::string& id : ListAttachedInstances(*chart))
                if (const ITradingInstance* instance = set_.FindByInstanceId(id);
                    instance && instance->IsTrading())
                    entries.push_back({chart->WindowCaption(), instance->Caption()});
    return entries;
}

std::vector<std::string> TTradingSystemsOnCharts::IndicatorOrderNames(int32_t instrumentId,
                                                                      double paneUniqueId) const {
    return orders_.IndicatorNamesForFrame(instrumentId, paneUniqueId);
}

std::vector<std::string> TTradingSystemsOnCharts::RunningTradingSystems(const TGraphBase_Window& window) const {
    std::vector<std::string> names;
    for (const std::string& id : ListAttachedInstances(window))
        if (const ITradingInstance* instance = set_.FindByInstanceId(id); instance && instance->IsTrading())
            names.push_back(instance->Caption());
    return names;
}

IChartTradingSystems::TRebuilt
TTradingSystemsOnCharts::RebuildTradingSystemsForChart(const std::vector<std::string>& ids, const std::string& side,
                                                       int32_t interval, int32_t instrumentId) {
    TRebuilt rebuilt;
    for (const std::string& id : ids) {
        // Every input id adds exactly one entry to Ids and to Names, so both stay aligned with
        // ids: for ids {a, b} where b fails to compile, Ids is {new id of a, "none"}.
        std::string newId = NotRebuilt;
        std::string definitionId = NotRebuilt;
        if (auto* old = dynamic_cast<TtradingSystemHolder*>(set_.FindByInstanceId(id))) {
            // The old instance serves as the definition and is not removed here.
            TtradingSystemHolder& made = set_.AddHolder(instrumentId, interval, *old, side);
            // The edited trading info is copied before compiling, so the instance that starts
            // carries the old one's trading choices.
            made.EditedTradingInfo.Assign(old->EditedTradingInfo);
            // CompileMessage returns the compiler's text; an empty result means the compile
            // succeeded.
            const std::string error = CompileMessage([&made] { made.Compile(); });
            if (error.empty()) {
                set_.StartSystem(made);
                newId = made.InstanceId();
                definitionId = made.ID;
            } else {
                AddInformationNotice(StudiesCompilationErrorText(error));
                // The instance that failed to compile leaves the set.
                set_.RemoveHolder(made);
            }
        }
        rebuilt.Ids.push_back(std::move(newId));
        rebuilt.Names.push_back(std::move(definitionId));
    }
    return rebuilt;
}

bool TTradingSystemsOnCharts::SaveTradingSystem(const std::string& instanceId, pugi::xml_node node) const {
    return set_.SaveHolderToXML(instanceId, node);
}

std::string TTradingSystemsOnCharts::LoadTradingSystem(const pugi::xml_node& node) {
    const TtradingSystemHolder* holder = set_.LoadHolderFromXML(node);
    // An empty id tells the caller that nothing was loaded.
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

IChartTradingSystems::TMirrorSource TTradingSystemsOnCharts::MirrorSource(const std::string& instanceId,
                                                                          const std::string& frameId) const {
    auto* holder = dynamic_cast<TtradingSystemHolder*>(set_.FindByInstanceId(instanceId));
    if (!holder)
        return {};
    // The source is empty when the id is not a trading-system holder; otherwise it gives the
    // holder, its record's output view and the indices of its outputs drawn into that pane.
    return {holder, set_.FindOutputView(instanceId), holder->TradingOutputs().IndicatorOutputs(frameId)};
}

} // namespace korvane
