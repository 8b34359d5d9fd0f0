#include "chartwin/TradeObjectSync.h"

#include "chart/BgWithAlert.h"
#include "chart/Layers.h"
#include "chart/ObjectGroup.h"
#include "chart/PositionLines.h"
#include "market/OpenPositionContainer.h"
#include "market/OrderListContainer.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace korvane {

namespace {

IPriceAlertSource*& AlertSourceSlot() {
    static IPriceAlertSource* source = nullptr;
    return source;
}

constexpr const char* PositionsLayer = "OpenPositions";
constexpr const char* PendingLayer = "PendingOrders";
constexpr const char* StopLimitLayer = "ConditionalStoplossOrLimitOrders";

template <class List> std::unordered_set<const void*> PointerSet(const List& list) {
    std::unordered_set<const void*> set;
    set.reserve(list.size());
    for (const auto& model : list)
        set.insert(model.get());
    return set;
}

// Entry orders on the pending-orders layer; stops and limits, and types no layer is made for,
// on their own.
const char* OrderLayer(const std::string& type) {
    return type == "ES" || type == "EL" ? PendingLayer : StopLimitLayer;
}

// A consolidated order: stops and limits on theirs, entry orders and any other type on the
// pending orders'.
const char* PAMOrderLayer(const std::string& type) {
    return type == "S" || type == "L" ? StopLimitLayer : PendingLayer;
}

TChartObjectContext OnLayer(const TChartObjectContext& context, const char* name) {
    TChartObjectContext c = context;
    if (context.Layers)
        if (Tlayer* layer = context.Layers->FindLayer(name))
            c.Layer = layer;
    return c;
}

struct TLineSets {
    std::unordered_set<const void*> positions, summaries, pamPositions, pamOrders, orders;
};

// Whether a line still shows a listed model; the lines not made by the pass count as kept.
bool Kept(TBg* object, const TLineSets& sets, TLineSets& shown) {
    if (auto* s = dynamic_cast<TsummaryPosition*>(object)) {
        const void* m = static_cast<const TOpenPositionModel*>(s->GetSummaryModel());
        shown.summaries.insert(m);
        return m && sets.summaries.count(m);
    }
    if (auto* p = dynamic_cast<TPAMPosition*>(object)) {
        const void* m = p->GetPAMModel().get();
        shown.pamPositions.insert(m);
        return m && sets.pamPositions.count(m) && p->GetPAMModel()->IsValid();
    }
    if (auto* p = dynamic_cast<TPosition*>(object)) {
        if (!p->PassMark)
            return true;
        const void* m = p->GetPositionModel().get();
        shown.positions.insert(m);
        return m && sets.positions.count(m);
    }
    if (auto* o = dynamic_cast<TPAMOrder*>(object)) {
        const void* m = o->GetPAMModel().get();
        shown.pamOrders.insert(m);
        return m && sets.pamOrders.count(m);
    }
    if (auto* o = dynamic_cast<Torder*>(object)) {
        if (dynamic_cast<TlastPay*>(object))
            return true;
        const void* m = o->GetModel().get();
        shown.orders.insert(m);
        return m && sets.orders.count(m);
    }
    return true;
}

void Drop(Tgroup& objects, TBg* line, const std::function<void(TBg*)>& unselect) {
    if (unselect)
        unselect(line);
    objects.Remove(line, true);
}

template <class Line, class Model>
void AddLine(Tgroup& objects, const TChartObjectContext& context, const char* layer, double rate,
             const Model& model, bool passMark) {
    auto line = NewChartObject<Line>(OnLayer(context, layer), 0.0, rate);
    line->SetModel(model);
    line->SetLabelPrice(rate);
    if constexpr (std::is_base_of_v<TPosition, Line>)
        line->PassMark = passMark;
    objects.Add(line.release());
}

void LinkOrderLines(Tgroup& objects, const std::function<void(TBg*)>& unselect) {
    std::vector<Torder*> orders;
    std::vector<TPAMOrder*> pamOrders;
    std::unordered_map<std::string, Torder*> entryById;
    std::unordered_map<std::string, TPosition*> positionByTrade;
    std::unordered_map<const void*, Torder*> pamLineByModel;
    for (TBg* object : objects.Members()) {
        if (auto* o = dynamic_cast<TPAMOrder*>(object)) {
            pamOrders.push_back(o);
            pamLineByModel.emplace(o->GetPAMModel().get(), o);
        } else if (auto* p = dynamic_cast<TPAMPosition*>(object)) {
            pamLineByModel.emplace(p->GetPAMModel().get(), p);
        } else if (dynamic_cast<TsummaryPosition*>(object)) {
            continue;
        } else if (auto* p = dynamic_cast<TPosition*>(object)) {
            if (p->GetPositionModel())
                positionByTrade.emplace(p->GetPositionModel()->TradeId, p);
        } else if (auto* o = dynamic_cast<Torder*>(object); o && o->GetModel()) {
            orders.push_back(o);
            if (o->StopLimitKind == 0)
                entryById.emplace(o->GetModel()->OrderId(), o);
        }
    }
    int32_t counter = 10;
    std::vector<TBg*> unlinked;
    for (Torder* o : orders) {
        o->StackNumber = counter += 10;
        if (o->StopLimitKind == 0)
            continue;
        o->LinkedLine = nullptr;
        const IOrderListModelPtr& m = o->GetModel();
        if (auto e = entryById.find(m->IfExecutedOrderId()); e != entryById.end())
            o->LinkKind = 0, o->LinkedLine = e->second;
        else if (auto p = positionByTrade.find(m->TradeId()); p != positionByTrade.end())
            o->LinkKind = 1, o->LinkedLine = p->second;
        else
            unlinked.push_back(o);
    }
    for (TPAMOrder* o : pamOrders) {
        o->StackNumber = counter += 10;
        if (o->StopLimitKind == 0)
            continue;
        o->LinkedLine = nullptr;
        const TPAMOrderListPtr& m = o->GetPAMModel();
        if (!m->IsValid()) {
            unlinked.push_back(o);
            continue;
        }
        if (auto l = pamLineByModel.find(m->Parent().get()); l != pamLineByModel.end() && l->second != o)
            o->LinkKind = 2, o->LinkedLine = l->second;
        else
            unlinked.push_back(o);
    }
    for (TBg* line : unlinked)
        Drop(objects, line, unselect);
}

} // namespace

void SetPriceAlertSource(IPriceAlertSource* source) {
    AlertSourceSlot() = source;
}

IPriceAlertSource* PriceAlertSource() {
    return AlertSourceSlot();
}

void TTradeLineModels::Fill(int32_t instrumentId, const TTradeLineSettings& settings) {
    const bool all = settings.AllAccounts;
    const int32_t mode = settings.DisplayMode;
    Positions.clear();
    PAMPositions.clear();
    PAMOrders.clear();
    Orders.clear();
    if (mode == 0)
        Positions = all ? OpenPositionContainer().GetPositionsOfInstrument(instrumentId)
                        : OpenPositionContainer().GetSelectedPositionsOfInstrument(instrumentId);
    if (mode == 1) {
        if (all)
            SummaryOpenPositionContainer().GetChartSummaryAll(Summaries, instrumentId);
        else
            SummaryOpenPositionContainer().GetChartSummarySelected(Summaries, instrumentId);
    } else {
        Summaries.clear();
    }
    if (mode == 2) {
        PAMPositions = all ? PAMOpenPositionContainer().GetGroupsOfInstrument(instrumentId)
                           : PAMOpenPositionContainer().GetSelectedGroupsOfInstrument(instrumentId);
        PAMOrders = all ? PAMOrderListContainer().GetGroupsOfInstrument(instrumentId)
                        : PAMOrderListContainer().GetSelectedGroupsOfInstrument(instrumentId);
    }
    if (all && mode != 2)
        OrderListContainer().GetOrdersOfInstrument(Orders, instrumentId);
    else if (!all)
        OrderListContainer().GetSelectedOrdersOfInstrument(Orders, instrumentId);
}

void SyncTradeLines(Tgroup& objects, const TChartObjectContext& context, const TTradeLineModels& models,
                    const std::function<void(TBg*)>& unselect) {
    TLineSets sets{PointerSet(models.Positions), PointerSet(models.Summaries), PointerSet(models.PAMPositions),
                   PointerSet(models.PAMOrders), PointerSet(models.Orders)};
    TLineSets shown;
    std::vector<TBg*> stale;
    for (TBg* object : objects.Members())
        if (!Kept(object, sets, shown))
            stale.push_back(object);
    for (TBg* line : stale) {
        Drop(objects, line, unselect);
        // a dropped line's model gets a new line below when it is still listed
    }
    for (const TOpenPositionPtr& model : models.Summaries)
        if (!shown.summaries.count(model.get()))
            if (auto* summary = dynamic_cast<TSummaryOpenPositionModel*>(model.get()))
                AddLine<TsummaryPosition>(objects, context, PositionsLayer, summary->OpenRateValue, summary, true);
    for (const TPAMOpenPositionPtr& model : models.PAMPositions)
        if (!shown.pamPositions.count(model.get()) && model->IsValid())
            AddLine<TPAMPosition>(objects, context, PositionsLayer, model->OpenRate(), model, true);
    for (const TOpenPositionPtr& model : models.Positions)
        if (!shown.positions.count(model.get()))
            AddLine<TPosition>(objects, context, PositionsLayer, model->OpenRateValue, model, true);
    for (const IOrderListModelPtr& model : models.Orders)
        if (!shown.orders.count(model.get()))
            AddLine<Torder>(objects, context, OrderLayer(model->CondType()), model->Rate(), model, false);
    for (const TPAMOrderListPtr& model : models.PAMOrders)
        if (!shown.pamOrders.count(model.get()) && model->IsValid())
            AddLine<TPAMOrder>(objects, context, PAMOrderLayer(model->CondType()), model->Rate(), model, false);
    LinkOrderLines(objects, unselect);
}

void SyncPriceAlertLines(Tgroup& objects, const TChartObjectContext& context, int32_t instrumentId,
                         const std::function<void(TBg*)>& unselect) {
    IPriceAlertSource* source = PriceAlertSource();
    if (!source)
        return;
    std::optional<std::vector<std::unique_ptr<IPriceAlertModel>>> copies = source->CopiesOf(instrumentId);
    if (!copies)
        return;
    std::unordered_map<std::string, std::unique_ptr<IPriceAlertModel>> byId;
    for (auto& copy : *copies)
        if (copy)
            byId[copy->Id()] = std::move(copy);
    std::vector<TBg*> stale;
    for (TBg* object : objects.Members()) {
        auto* line = dynamic_cast<TGrAlert*>(object);
        if (!line)
            continue;
        auto found = byId.find(line->GetModelId());
        if (found == byId.end()) {
            stale.push_back(line);
            continue;
        }
        line->Price = found->second->Price();
        line->SetLabelPrice(line->Price);
        line->SetAlert(std::move(found->second));
        byId.erase(found);
    }
    for (TBg* line : stale)
        Drop(objects, line, unselect);
    // The new lines in the list's order of ids, so that repeated passes agree.
    std::vector<std::string> ids;
    for (const auto& [id, copy] : byId)
        ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    for (const std::string& id : ids) {
        auto& copy = byId[id];
        const double price = copy->Price();
        auto line = NewChartObject<TGrAlert>(OnLayer(context, "PriceAlerts"), 0.0, price);
        line->SetAlert(std::move(copy));
        line->SetLabelPrice(price);
        objects.Add(line.release());
    }
}

void SyncToolAlerts(Tgroup& objects) {
    IDrawToolAlertList* list = DrawToolAlertList();
    if (!list)
        return;
    const std::optional<std::vector<std::string>> ids = list->Ids();
    if (!ids)
        return;
    const std::unordered_set<std::string> registered(ids->begin(), ids->end());
    for (TBg* object : objects.Members())
        if (auto* tool = dynamic_cast<TBgWithAlert*>(object); tool && tool->Alert())
            if (!registered.count(tool->GetAlertCreationTime()))
                tool->ClearAlert();
}

} // namespace korvane
