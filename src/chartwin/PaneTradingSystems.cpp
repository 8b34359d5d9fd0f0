/*
 * Keeps the pane's attached trading-system groups (attached_), plus groups loaded for other
 * markets (kept_), and keeps the trading-systems service in step with them. Attaching registers
 * the chart window and creates output panes or a mirrored instance; detaching undoes that for this
 * window only; destruction removes every attached instance from the service. Saving writes each
 * attached instance's definition and every group. Loading restores the definitions, attaches the
 * groups whose market matches the chart, keeps the rest, and only then starts the restored
 * instances.
 */
#include "chartwin/PaneTradingSystems.h"

#include "chart/CandleItem.h"
#include "chart/CandleView.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartTradingSystems.h"
#include "chartwin/PaneMirrors.h"
#include "core/DetailedLog.h"
#include "core/Seam.h"
#include "settings/DrawingGlobals.h"

#include <algorithm>
#include <stdexcept>

namespace korvane {

namespace {

std::unique_ptr<TTSsymbolGroup> NewGroup(const std::string& instanceId, const std::string& systemId) {
    auto group = std::make_unique<TTSsymbolGroup>();
    group->InstanceUniqueID = instanceId;
    group->SystemID = systemId;
    return group;
}

} // namespace

TPaneTradingSystems::~TPaneTradingSystems() {
    DetachAll();
}

void TPaneTradingSystems::DetachAll() {
    // The list is swapped out first, so attached_ is already empty while the service is called;
    // instances are removed in reverse order of attachment.
    std::vector<std::unique_ptr<TTSsymbolGroup>> gone;
    gone.swap(attached_);
    if (IChartTradingSystems* systems = Seam<IChartTradingSystems>())
        for (auto g = gone.rbegin(); g != gone.rend(); ++g) {
            // Off the window first: deleting the instance must not reach back into a chart that goes.
            systems->RemoveChartWindow((*g)->InstanceUniqueID, window_);
            systems->RemoveTradingSystem((*g)->InstanceUniqueID);
        }
}

void TPaneTradingSystems::Attach(const std::string& instanceId, const std::string& systemId) {
    TGrFrameSet* body = pane_.Body();
    TGraphBase_Window* window = body ? body->OwnerWindow() : nullptr;
    // Without an owner window nothing is attached, not even the group.
    if (!window)
        return;
    // The group is added even without the service, so it is still saved later; window_ is set only
    // when the window is registered.
    attached_.push_back(NewGroup(instanceId, systemId));
    IChartTradingSystems* systems = Seam<IChartTradingSystems>();
    if (systems) {
        window_ = window;
        systems->AddChartWindow(instanceId, *window);
        for (const std::string& frame : systems->IndicatorFrames(instanceId)) {
            // Any frame other than "0" gets its own output pane; "0" gets a mirrored instance on
            // this pane, and only when this is a price pane.
            if (frame != "0")
                body->AddTradingSystemOutputPane(instanceId, frame);
            else if ((pane_.Kind() & 0xFFFF) == panekind::Price)
                CreateMirroredInstance(pane_, instanceId, frame);
        }
    }
    // The trend pane is added here only when the chart's ShowTrendFrame setting is 1.
    if (pane_.GetChartInt(ChartIntSlot::ShowTrendFrame) == 1 && !body->HasTradingSystemPane() &&
        CountTrendSystems() > 0)
        body->AddTrendPane();
    body->ArrangeTradingSystemPanes();
    pane_.FitPriceAxis();
    pane_.ApplyRefreshFlags(4);
    pane_.FullRepaint();
}

void TPaneTradingSystems::RemoveSymbols(const std::string& instanceId) {
    TGraphicsView* view = pane_.GetGraphicsView();
    if ((pane_.Kind() & 0xFFFF) != panekind::Price || !view)
        return;
    // Looks through the series group, not only the visible paint group that builds use, so symbols
    // on bars off screen go too.
    for (TBg* item : view->SeriesGroup().Members())
        if (auto* candle = dynamic_cast<TGRcandle*>(item))
            candle->RemoveSymbolsOf(instanceId);
}

void TPaneTradingSystems::Detach(const std::string& instanceId) {
    TGrFrameSet* body = pane_.Body();
    TGraphBase_Window* window = body ? body->OwnerWindow() : nullptr;
    const auto found = std::find_if(attached_.begin(), attached_.end(),
                                    [&](const auto& g) { return g->InstanceUniqueID == instanceId; });
    // An unknown id or a pane without a window changes nothing.
    if (!window || found == attached_.end())
        return;
    attached_.erase(found);
    RemoveSymbols(instanceId);
    // Unlike DetachAll, the instance is not removed from the service; only this window's
    // registration is, so the system keeps running.
    if (IChartTradingSystems* systems = Seam<IChartTradingSystems>())
        systems->RemoveChartWindow(instanceId, window);
    RemoveMirroredInstances(pane_, instanceId);
    pane_.ApplyRefreshFlags(4);
    pane_.FullRepaint();
    body->PostTradingSystemPaneChecks();
}

std::vector<std::string> TPaneTradingSystems::AttachedIds() const {
    std::vector<std::string> ids;
    for (const auto& g : attached_)
        ids.push_back(g->InstanceUniqueID);
    return ids;
}

std::vector<std::string> TPaneTradingSystems::InstancesOfSystem(const std::string& systemId) const {
    std::vector<std::string> ids;
    for (const auto& g : attached_)
        if (g->SystemID == systemId)
            ids.push_back(g->InstanceUniqueID);
    return ids;
}

int TPaneTradingSystems::CountTrendSystems() const {
    const IChartTradingSystems* systems = Seam<IChartTradingSystems>();
    if (!systems)
        return 0;
    // Counts attached groups whose instance has trend outputs; 0 without the service.
    return static_cast<int>(std::count_if(attached_.begin(), attached_.end(), [&](const auto& g) {
        return systems->HasTrendOutputs(g->InstanceUniqueID);
    }));
}

bool TPaneTradingSystems::HasTrendOutputs(const std::string& instanceId) const {
    const IChartTradingSystems* systems = Seam<IChartTradingSystems>();
    const std::vector<std::string> ids = AttachedIds();
    // An id must be attached to this pane as well as have trend outputs.
    return systems && std::find(ids.begin(), ids.end(), instanceId) != ids.end() &&
           systems->HasTrendOutputs(instanceId);
}

void TPaneTradingSystems::SaveToXML(pugi::xml_node objects) const {
    IChartTradingSystems* systems = Seam<IChartTradingSystems>();
    // A TradingSystems list is written only when something is attached. An entry the service
    // cannot save is removed again, so the list may end up empty.
    if (!attached_.empty()) {
        pugi::xml_node list = objects.append_child("TradingSystems");
        for (const auto& g : attached_) {
            pugi::xml_node entry = list.append_child("TradingSystem");
            if (!systems || !systems->SaveTradingSystem(g->InstanceUniqueID, entry))
                list.remove_child(entry);
        }
    }
    pugi::xml_node groups = objects.append_child("TSGroups");
    // The exist attribute is what LoadFromXML requires before it loads anything.
    groups.append_attribute("exist") = 1;
    // Kept groups are saved along with attached ones, so groups for other markets survive a save
    // and load.
    for (const auto* list : {&attached_, &kept_})
        for (const auto& g : *list)
            g->SaveToXML(groups);
}

void TPaneTradingSystems::LoadFromXML(const pugi::xml_node& objects, const TMarket& chart) {
    const pugi::xml_node groups = objects.child("TSGroups");
    // Without TSGroups or its exist attribute nothing is loaded, not even the definitions.
    if (!groups || !groups.attribute("exist"))
        return;
    IChartTradingSystems* systems = Seam<IChartTradingSystems>();
    std::vector<std::string> restored;
    if (systems)
        for (pugi::xml_node entry : objects.child("TradingSystems").children("TradingSystem"))
            if (std::string id = systems->LoadTradingSystem(entry); !id.empty())
                restored.push_back(std::move(id));
    for (pugi::xml_node entry : groups.children()) {
        try {
            auto [instanceId, systemId] = TTSsymbolGroup::ReadXMLIds(entry);
            const auto market = systems ? systems->InstanceMarket(instanceId) : std::nullopt;
            if (!market)
                continue; // the instance is gone
            // A group attaches only when instrument, interval and side all match the chart;
            // otherwise it is kept unattached, so it is not shown but is still saved.
            if (market->InstrumentId == chart.InstrumentId && market->Interval == chart.Interval &&
                market->Side == chart.Side)
                Attach(instanceId, systemId);
            else
                kept_.push_back(NewGroup(instanceId, systemId));
        } catch (const std::exception& e) {
            // A group that fails to read is logged and skipped, and the remaining groups still
            // load.
            LogFailure("Reading a pane's trading-system group", e);
        }
    }
    // Restored instances start only after every matching group has been attached, so their chart
    // windows are already registered.
    for (const std::string& id : restored)
        systems->StartTradingSystem(id);
}

} // namespace korvane
