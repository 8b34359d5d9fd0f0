#include "chartwin/TradeObjectSync.h"
#include "chartwin/TradeLineLooks.h"

#include "chart/BgWithAlert.h"
#include "chart/Layers.h"
#include "chart/ObjectGroup.h"
#include "chart/PositionLines.h"
#include "core/ReleaseInSlices.h"
#include "core/Seam.h"
#include "market/OpenPositionContainer.h"
#include "market/OrderListContainer.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace korvane {

namespace {

constexpr const char* PositionsLayer = "OpenPositions";
constexpr const char* PendingLayer = "PendingOrders";
constexpr const char* StopLimitLayer = "ConditionalStoplossOrLimitOrders";

// The models of one list by address, and which of them have a line.
struct TListed {
    std::unordered_map<const void*, size_t> index;
    std::vector<bool> shown;

    template <class List> explicit TListed(const List& list) : shown(list.size(), false) {
        index.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i)
            index.emplace(static_cast<const void*>(list[i].get()), i);
    }
    // Marks the model shown; false when it is not listed.
    bool Mark(const void* model) {
        const auto it = model ? index.find(model) : index.end();
        if (it == index.end())
            return false;
        shown[it->second] = true;
        return true;
    }
};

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

struct TLists {
    TListed positions, summaries, pamPositions, pamOrders, orders;
};

// Whether a line still shows a listed model (marking it shown); other objects, and trade lines
// not made by the pass, count as kept.
bool Kept(TBg* object, TLists& lists) {
    const std::type_info& type = typeid(*object);
    if (type == typeid(TsummaryPosition)) {
        const auto* line = static_cast<TsummaryPosition*>(object);
        return lists.summaries.Mark(static_cast<const TOpenPositionModel*>(line->GetSummaryModel()));
    }
    if (type == typeid(TPAMPosition)) {
        const auto* line = static_cast<TPAMPosition*>(object);
        return lists.pamPositions.Mark(line->GetPAMModel().get()) && line->GetPAMModel()->IsValid();
    }
    if (type == typeid(TPosition)) {
        const auto* line = static_cast<TPosition*>(object);
        return !line->PassMark || lists.positions.Mark(line->GetPositionModel().get());
    }
    if (type == typeid(TPAMOrder))
        return lists.pamOrders.Mark(static_cast<TPAMOrder*>(object)->GetPAMModel().get());
    if (type == typeid(Torder))
        return lists.orders.Mark(static_cast<Torder*>(object)->GetModel().get());
    return true;
}

// The lines leave the selection and the group together: one pass over the group, however many;
// thousands of them are freed over the next turns.
void Drop(Tgroup& objects, const std::vector<TBg*>& lines, const std::function<void(TBg*)>& unselect,
          TGraphicsScreen* looks = nullptr) {
    for (TBg* line : lines) {
        if (looks)
            KeepCommentOfFreedLine(*looks, *line);
        if (unselect)
            unselect(line);
    }
    ReleaseInSlices(objects.TakeAll(lines));
}

// context: on the line's layer.
template <class Line, class Model>
void AddLine(Tgroup& objects, const TChartObjectContext& context, double rate, const Model& model, bool passMark,
             TGraphicsScreen* looks) {
    auto line = NewChartObject<Line>(context, 0.0, rate);
    line->SetModel(model);
    line->SetLabelPrice(rate);
    if constexpr (std::is_base_of_v<TPosition, Line>)
        line->PassMark = passMark;
    if (looks)
        ApplyTradeLineLook(*looks, *line);
    objects.AddUnchecked(line.release()); // a new line: no need to look for it among thousands
}

// Numbers the order lines 20, 30, ... (plain orders first); with relink, also attaches each stop
// and limit to its line and, with dropUnlinked, drops those that find none. An unchanged pass
// keeps the links: no line came or went.
void LinkOrderLines(Tgroup& objects, const std::function<void(TBg*)>& unselect, bool relink,
                    bool dropUnlinked, TGraphicsScreen* looks) {
    std::vector<Torder*> orders;
    std::vector<TPAMOrder*> pamOrders;
    for (TBg* object : objects.Members()) {
        const std::type_info& type = typeid(*object);
        if (type == typeid(Torder))
            orders.push_back(static_cast<Torder*>(object));
        else if (type == typeid(TPAMOrder))
            pamOrders.push_back(static_cast<TPAMOrder*>(object));
    }
    int32_t counter = 10;
    for (Torder* o : orders)
        o->StackNumber = counter += 10;
    for (TPAMOrder* o : pamOrders)
        o->StackNumber = counter += 10;
    if (!relink)
        return;
    std::unordered_map<std::string, Torder*> entryById;
    std::unordered_map<std::string, TPosition*> positionByTrade;
    std::unordered_map<const void*, Torder*> pamLineByModel;
    for (TBg* object : objects.Members()) {
        const std::type_info& type = typeid(*object);
        if (type == typeid(TPAMOrder)) {
            auto* o = static_cast<TPAMOrder*>(object);
            pamLineByModel.emplace(o->GetPAMModel().get(), o);
        } else if (type == typeid(TPAMPosition)) {
            auto* p = static_cast<TPAMPosition*>(object);
            pamLineByModel.emplace(p->GetPAMModel().get(), p);
        } else if (type == typeid(TPosition)) {
            auto* p = static_cast<TPosition*>(object);
            if (p->GetPositionModel())
                positionByTrade.emplace(p->GetPositionModel()->TradeId, p);
        } else if (type == typeid(Torder)) {
            auto* o = static_cast<Torder*>(object);
            if (o->StopLimitKind == 0 && o->GetModel())
                entryById.emplace(o->GetModel()->OrderId(), o);
        }
    }
    std::vector<TBg*> unlinked;
    for (Torder* o : orders) {
        o->LinkedLine = nullptr;
        if (o->StopLimitKind == 0)
            continue;
        const IOrderListModelPtr& m = o->GetModel();
        if (auto e = entryById.find(m->IfExecutedOrderId()); e != entryById.end())
            o->LinkKind = 0, o->LinkedLine = e->second;
        else if (auto p = positionByTrade.find(m->TradeId()); p != positionByTrade.end())
            o->LinkKind = 1, o->LinkedLine = p->second;
        else
            unlinked.push_back(o);
    }
    for (TPAMOrder* o : pamOrders) {
        o->LinkedLine = nullptr;
        if (o->StopLimitKind == 0)
            continue;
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
    if (dropUnlinked)
        Drop(objects, unlinked, unselect, looks);
}

} // namespace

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

bool SyncTradeLines(Tgroup& objects, const TChartObjectContext& context, const TTradeLineModels& models,
                    const std::function<void(TBg*)>& unselect, TGraphicsScreen* looks, size_t maxNewLines) {
    TLists lists{TListed(models.Positions), TListed(models.Summaries), TListed(models.PAMPositions),
                 TListed(models.PAMOrders), TListed(models.Orders)};
    std::vector<TBg*> stale;
    for (TBg* object : objects.Members())
        if (!Kept(object, lists))
            stale.push_back(object);
    Drop(objects, stale, unselect, looks);
    const int before = objects.Count();
    // Each layer found once, not once a line.
    const TChartObjectContext onPositions = OnLayer(context, PositionsLayer),
                              onPending = OnLayer(context, PendingLayer),
                              onStopLimit = OnLayer(context, StopLimitLayer);
    size_t made = 0;
    bool complete = true;
    // Whether one more line may be made this pass.
    const auto room = [&] {
        if (made < maxNewLines)
            return ++made, true;
        complete = false;
        return false;
    };
    for (size_t i = 0; i < models.Summaries.size(); ++i)
        if (!lists.summaries.shown[i] && room())
            if (auto* summary = dynamic_cast<TSummaryOpenPositionModel*>(models.Summaries[i].get()))
                AddLine<TsummaryPosition>(objects, onPositions, summary->OpenRateValue, summary, true, looks);
    for (size_t i = 0; i < models.PAMPositions.size(); ++i)
        if (const TPAMOpenPositionPtr& model = models.PAMPositions[i];
            !lists.pamPositions.shown[i] && model->IsValid() && room())
            AddLine<TPAMPosition>(objects, onPositions, model->OpenRate(), model, true, looks);
    for (size_t i = 0; i < models.Positions.size(); ++i)
        if (!lists.positions.shown[i] && room())
            AddLine<TPosition>(objects, onPositions, models.Positions[i]->OpenRateValue, models.Positions[i], true,
                               looks);
    for (size_t i = 0; i < models.Orders.size(); ++i)
        if (const IOrderListModelPtr& model = models.Orders[i]; !lists.orders.shown[i] && room())
            AddLine<Torder>(objects, OrderLayer(model->CondType()) == PendingLayer ? onPending : onStopLimit,
                            model->Rate(), model, false, looks);
    for (size_t i = 0; i < models.PAMOrders.size(); ++i)
        if (const TPAMOrderListPtr& model = models.PAMOrders[i];
            !lists.pamOrders.shown[i] && model->IsValid() && room())
            AddLine<TPAMOrder>(objects, PAMOrderLayer(model->CondType()) == PendingLayer ? onPending : onStopLimit,
                               model->Rate(), model, false, looks);
    LinkOrderLines(objects, unselect, !stale.empty() || objects.Count() != before, complete, looks);
    return complete;
}

void SyncPriceAlertLines(Tgroup& objects, const TChartObjectContext& context, int32_t instrumentId,
                         const std::function<void(TBg*)>& unselect) {
    IPriceAlertSource* source = Seam<IPriceAlertSource>();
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
    Drop(objects, stale, unselect);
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

void SyncToolAlerts(Tgroup& objects, bool fibonacciTools) {
    IDrawToolAlertList* list = fibonacciTools ? Seam<IFibAlertList>() : Seam<IDrawToolAlertList>();
    if (!list)
        return;
    const std::optional<std::vector<std::string>> ids = list->Ids();
    if (!ids)
        return;
    const std::unordered_set<std::string> registered(ids->begin(), ids->end());
    for (TBg* object : objects.Members())
        if (auto* tool = dynamic_cast<TBgWithAlert*>(object);
            tool && tool->Alert() && tool->UsesFibonacciAlertList() == fibonacciTools)
            if (!registered.count(tool->GetAlertCreationTime()))
                tool->ClearAlert();
}

} // namespace korvane
