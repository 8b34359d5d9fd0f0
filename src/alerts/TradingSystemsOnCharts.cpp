#include "alerts/TradingSystemsOnCharts.h"

#include "alerts/IndicatorOrderList.h"
#include "alerts/TradingSystemHolder.h"
#include "alerts/TradingSystemsSet.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "core/KOInternalMessageHolder.h"
#include "script/CompileMessage.h"
#include "script/DataContainers.h"
#include "script/SignalList.h"
#include "server/InformationNotices.h"
#include "shell/WindowManager.h"

#include <QString>

#include <algorithm>

namespace korvane {

namespace {

// In place of an instance that could not be made again: never an instance id (17 digits).
constexpr const char* NotRebuilt = "none";

} // namespace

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

std::vector<std::string> TTradingSystemsOnCharts::IndicatorOrderNames(int32_t instrumentId,
                                                                      double paneUniqueId) const {
    return orders_.IndicatorNamesForFrame(instrumentId, paneUniqueId);
}

std::vector<std::string>
TTradingSystemsOnCharts::RunningTradingSystems(const TGraphBase_Window& window) const {
    std::vector<std::string> names;
    for (const std::string& id : ListAttachedInstances(window))
        if (const ITradingInstance* instance = set_.FindByInstanceId(id); instance && instance->IsTrading())
            names.push_back(instance->Caption());
    return names;
}

IChartTradingSystems::TRebuilt TTradingSystemsOnCharts::RebuildTradingSystemsForChart(
    const std::vector<std::string>& ids, const std::string& side, int32_t interval, int32_t instrumentId) {
    TRebuilt rebuilt;
    for (const std::string& id : ids) {
        std::string newId = NotRebuilt;
        std::string definitionId = NotRebuilt;
        if (auto* old = dynamic_cast<TtradingSystemHolder*>(set_.FindByInstanceId(id))) {
            TtradingSystemHolder& made = set_.AddHolder(instrumentId, interval, *old, side);
            made.EditedTradingInfo.Assign(old->EditedTradingInfo);
            const std::string error = CompileMessage([&made] { made.Compile(); });
            if (error.empty()) {
                set_.StartSystem(made);
                newId = made.InstanceId();
                definitionId = made.ID;
            } else {
                AddInformationNotice(StudiesCompilationErrorText(error));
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
    return holder ? holder->InstanceId() : std::string();
}

void TTradingSystemsOnCharts::StartTradingSystem(const std::string& instanceId) {
    if (auto* holder = dynamic_cast<TtradingSystemHolder*>(set_.FindByInstanceId(instanceId)))
        set_.StartSystem(*holder);
}

void TTradingSystemsOnCharts::RemoveTradingSystem(const std::string& instanceId) {
    // Each detach takes its window off the list.
    while (true) {
        const auto found = windows_.find(instanceId);
        if (found == windows_.end() || found->second.empty())
            break;
        TGraphBase_Window* window = found->second.back();
        TGrFrame* pane = window->Body() ? window->Body()->GetPricePane() : nullptr;
        if (pane)
            pane->TradingSystems().Detach(instanceId);
        RemoveChartWindow(instanceId, window); // in case the pane had gone
    }
    windows_.erase(instanceId);
    if (ITradingInstance* instance = set_.FindByInstanceId(instanceId))
        set_.RemoveHolder(*instance);
}

void TTradingSystemsOnCharts::AddChartWindow(const std::string& instanceId, TGraphBase_Window& window) {
    windows_[instanceId].push_back(&window);
}

void TTradingSystemsOnCharts::RemoveChartWindow(const std::string& instanceId, const TGraphBase_Window* window) {
    const auto found = windows_.find(instanceId);
    if (found == windows_.end())
        return;
    auto& list = found->second;
    if (const auto at = std::find(list.begin(), list.end(), window); at != list.end())
        list.erase(at);
    if (list.empty())
        windows_.erase(found);
}

std::vector<std::string> TTradingSystemsOnCharts::IndicatorFrames(const std::string& instanceId) const {
    auto* holder = dynamic_cast<TtradingSystemHolder*>(set_.FindByInstanceId(instanceId));
    std::vector<std::string> frames;
    if (!holder)
        return frames;
    holder->TradingOutputs().CollectIndicatorFrames(frames);
    // Text order ignoring case; ids that differ in case only are different frames.
    std::sort(frames.begin(), frames.end(), [](const std::string& a, const std::string& b) {
        const int c = QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    return frames;
}

bool TTradingSystemsOnCharts::HasTrendOutputs(const std::string& instanceId) const {
    auto* holder = dynamic_cast<TtradingSystemHolder*>(set_.FindByInstanceId(instanceId));
    if (!holder)
        return false;
    const TTradingSystemPointDescriptorList& outputs = holder->TradingOutputs();
    for (int i = 0; i < outputs.Count(); ++i)
        if (outputs.Output(i).trendEnabled)
            return true;
    return false;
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
    return {holder, set_.FindOutputView(instanceId), holder->TradingOutputs().IndicatorOutputs(frameId)};
}

std::vector<TGraphBase_Window*> ChartsShowing(const std::string& instanceId) {
    std::vector<TGraphBase_Window*> charts;
    for (int i = 0; i < WindowManager().WindowCount(); ++i)
        if (auto* chart = dynamic_cast<TGraphBase_Window*>(WindowManager().GetWindow(i)))
            if (const TGrFrame* pane = chart->Body() ? chart->Body()->GetPricePane() : nullptr) {
                const std::vector<std::string> ids = pane->TradingSystems().AttachedIds();
                if (std::find(ids.begin(), ids.end(), instanceId) != ids.end())
                    charts.push_back(chart);
            }
    return charts;
}

void PostToChartsShowing(const std::string& instanceId, uint64_t flags) {
    for (TGraphBase_Window* chart : ChartsShowing(instanceId))
        KOInternalMessageHolder().PostTo(flags, chart->MailboxTarget(), 0);
}

std::optional<IChartTradingSystems::TResults>
TTradingSystemsOnCharts::GetResults(const std::string& instanceId, TDateTime upper, TDateTime lower) const {
    auto* holder = dynamic_cast<TtradingSystemHolder*>(set_.FindByInstanceId(instanceId));
    const TSignalList* library = TradingSystemLibrary();
    // A system whose definition left the library shows nothing, as if it had gone.
    if (!holder || !library || !library->FindByID(holder->ID))
        return std::nullopt;
    TResults results;
    const TTradingSystemPointDescriptorList& outputs = holder->TradingOutputs();
    for (int k = 0; k < outputs.Count(); ++k) {
        const TTradingSystemPointDescriptor& d = outputs.Output(k);
        results.Outputs.push_back({d.VarName, d.GraphicEnabled, d.Graphic, d.Size, d.SymbolColor,
                                   d.SymbolPosition, d.paintBarEnabled, d.paintBarColor, d.trendEnabled,
                                   d.TrendShowVerLines, d.TrendBackgroundColor, d.TrendPattern, d.TrendLabel,
                                   d.TrendLabelColor});
    }
    const TBaseGraphicsView* view = set_.FindOutputView(instanceId);
    const int count = view ? view->CandleCount() : 0;
    // Rows come in time order: the range is found by halving.
    int first = 0, last = count;
    while (first < last) {
        const int middle = (first + last) / 2;
        if (view->GetCandle(middle)->Time < lower)
            first = middle + 1;
        else
            last = middle;
    }
    for (int i = first; i < count && view->GetCandle(i)->Time <= upper; ++i)
        if (auto* row = dynamic_cast<TSignalData*>(view->GetCandle(i)))
            results.Rows.push_back(row);
    return results;
}

} // namespace korvane
