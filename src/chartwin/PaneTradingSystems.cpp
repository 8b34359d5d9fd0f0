#include "chartwin/PaneTradingSystems.h"

#include "chartwin/ChartTradingSystems.h"
#include "core/DetailedLog.h"
#include "core/Seam.h"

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
    std::vector<std::unique_ptr<TTSsymbolGroup>> gone;
    gone.swap(attached_);
    if (IChartTradingSystems* systems = Seam<IChartTradingSystems>())
        for (auto g = gone.rbegin(); g != gone.rend(); ++g)
            systems->RemoveTradingSystem((*g)->InstanceUniqueID);
}

void TPaneTradingSystems::Attach(const std::string& instanceId, const std::string& systemId) {
    attached_.push_back(NewGroup(instanceId, systemId));
}

void TPaneTradingSystems::Detach(const std::string& instanceId) {
    const auto found = std::find_if(attached_.begin(), attached_.end(),
                                    [&](const auto& g) { return g->InstanceUniqueID == instanceId; });
    if (found != attached_.end())
        attached_.erase(found);
}

std::vector<std::string> TPaneTradingSystems::AttachedIds() const {
    std::vector<std::string> ids;
    for (const auto& g : attached_)
        ids.push_back(g->InstanceUniqueID);
    return ids;
}

void TPaneTradingSystems::SaveToXML(pugi::xml_node objects) const {
    IChartTradingSystems* systems = Seam<IChartTradingSystems>();
    if (!attached_.empty()) {
        pugi::xml_node list = objects.append_child("TradingSystems");
        for (const auto& g : attached_) {
            pugi::xml_node entry = list.append_child("TradingSystem");
            if (!systems || !systems->SaveTradingSystem(g->InstanceUniqueID, entry))
                list.remove_child(entry);
        }
    }
    pugi::xml_node groups = objects.append_child("TSGroups");
    groups.append_attribute("exist") = 1;
    for (const auto* list : {&attached_, &kept_})
        for (const auto& g : *list)
            g->SaveToXML(groups);
}

void TPaneTradingSystems::LoadFromXML(const pugi::xml_node& objects, const TMarket& chart) {
    const pugi::xml_node groups = objects.child("TSGroups");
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
            if (market->InstrumentId == chart.InstrumentId && market->Interval == chart.Interval &&
                market->Side == chart.Side)
                Attach(instanceId, systemId);
            else
                kept_.push_back(NewGroup(instanceId, systemId));
        } catch (const std::exception& e) {
            LogFailure("Reading a pane's trading-system group", e);
        }
    }
    for (const std::string& id : restored)
        systems->StartTradingSystem(id);
}

} // namespace korvane
