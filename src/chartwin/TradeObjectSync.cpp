#include "chartwin/TradeObjectSync.h"
#include "chartwin/PaneStudies.h"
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
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace korvane {

namespace {

constexpr const char* PositionsLayer = "OpenPositions";
constexpr const char* PendingLayer = "PendingOrders";
constexpr const char* StopLimitLayer = "ConditionalStoplossOrLimitOrders";

// The models of one list by address, and which of them have a line. A sorted list, not a hash
// map: a pass over tens of thousands of trades would allocate a node for each.
struct TListed {
    std::vector<std::pair<const void*, size_t>> index; // by address, then place in the list
    std::vector<bool> shown;

    template <class List> explicit TListed(const List& list) : shown(list.size(), false) {
        index.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i)
            index.emplace_back(static_cast<const void*>(list[i].get()), i);
        std::sort(index.begin(), index.end());
    }
    // Marks the model shown (its first place, when listed twice); false when it is not listed.
    bool Mark(const void* model) {
        if (!model)
            return false;
        const auto it = std::lower_bound(index.begin(), index.end(), std::pair<const void*, size_t>(model, 0));
        if (it == index.end() || it->first != model)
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
Line* AddLine(Tgroup& objects, const TChartObjectContext& context, double rate, const Model& model, bool passMark,
              TGraphicsScreen* looks) {
    auto line = NewChartObject<Line>(context, 0.0, rate);
    line->SetModel(model);
    line->SetLabelPrice(rate);
    if constexpr (std::is_base_of_v<TPosition, Line>)
        line->PassMark = passMark;
    if (looks)
        ApplyTradeLineLook(*looks, *line);
    Line* made = line.release();
    objects.AddUnchecked(made); // a new line: no need to look for it among thousands
    return made;
}

// Numbers the order lines 20, 30, ... (plain orders first); with relink, also attaches each stop
// and limit to its line and, with dropUnlinked, drops those that find none. An unchanged pass
// keeps the links: no line came or went.
void LinkOrderLines(Tgroup& objects, const std::function<void(TBg*)>& unselect, bool relink,
                    bool dropUnlinked, TGraphicsScreen* looks) {
    std::vector<Torder*> orders;
    std::vector<TPAMOrder*> pamOrders;
    std::vector<TPosition*> positions;
    std::vector<TPAMPosition*> pamPositions;
    for (TBg* object : objects.Members()) {
        const std::type_info& type = typeid(*object);
        if (type == typeid(Torder))
            orders.push_back(static_cast<Torder*>(object));
        else if (type == typeid(TPAMOrder))
            pamOrders.push_back(static_cast<TPAMOrder*>(object));
        else if (type == typeid(TPosition))
            positions.push_back(static_cast<TPosition*>(object));
        else if (type == typeid(TPAMPosition))
            pamPositions.push_back(static_cast<TPAMPosition*>(object));
    }
    int32_t counter = 10;
    for (Torder* o : orders)
        o->StackNumber = counter += 10;
    for (TPAMOrder* o : pamOrders)
        o->StackNumber = counter += 10;
    if (!relink)
        return;
    std::unordered_map<std::string, Torder*> entryById;
    // Only the trades a stop or limit names: thousands of trade lines need no index of their own.
    std::unordered_map<std::string, TPosition*> positionByTrade;
    for (Torder* o : orders)
        if (o->StopLimitKind == 0 && o->GetModel())
            entryById.emplace(o->GetModel()->OrderId(), o);
        else if (o->StopLimitKind != 0)
            positionByTrade.emplace(o->GetModel()->TradeId(), nullptr);
    if (!positionByTrade.empty())
        for (TPosition* p : positions)
            if (p->GetPositionModel())
                if (auto at = positionByTrade.find(p->GetPositionModel()->TradeId);
                    at != positionByTrade.end() && !at->second)
                    at->second = p;
    std::unordered_map<const void*, Torder*> pamLineByModel;
    if (!pamOrders.empty()) {
        for (TPAMOrder* o : pamOrders)
            pamLineByModel.emplace(o->GetPAMModel().get(), o);
        for (TPAMPosition* p : pamPositions)
            pamLineByModel.emplace(p->GetPAMModel().get(), p);
    }
    std::vector<TBg*> unlinked;
    for (Torder* o : orders) {
        o->LinkedLine = nullptr;
        if (o->StopLimitKind == 0)
            continue;
        const IOrderListModelPtr& m = o->GetModel();
        if (auto e = entryById.find(m->IfExecutedOrderId()); e != entryById.end())
            o->LinkKind = 0, o->LinkedLine = e->second;
        else if (auto p = positionByTrade.find(m->TradeId()); p != positionByTrade.end() && p->second)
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

namespace {

// The trades' and orders' addresses in list order, as a pass notes them.
std::vector<const void*> ListedModels(const TTradeLineModels& models) {
    std::vector<const void*> listed;
    listed.reserve(models.Positions.size() + models.Orders.size());
    for (const TOpenPositionPtr& trade : models.Positions)
        listed.push_back(trade.get());
    for (const IOrderListModelPtr& order : models.Orders)
        listed.push_back(order.get());
    return listed;
}

// Only trades and orders: whether a consolidated line shows also hangs on its model's state.
bool TradesAndOrdersOnly(const TTradeLineModels& models) {
    return models.Summaries.empty() && models.PAMPositions.empty() && models.PAMOrders.empty();
}

// Whether the pass may go on from where the last one stopped: same models, group untouched.
bool CanResume(const TTradeLinePass& pass, const Tgroup& objects, const TTradeLineModels& models) {
    if (!pass.Stopped || pass.Revision != objects.Revision() || !TradesAndOrdersOnly(models) ||
        pass.Trades != models.Positions.size() || pass.Listed.size() != pass.Trades + models.Orders.size())
        return false;
    for (size_t i = 0; i < models.Positions.size(); ++i)
        if (pass.Listed[i] != models.Positions[i].get())
            return false;
    for (size_t i = 0; i < models.Orders.size(); ++i)
        if (pass.Listed[pass.Trades + i] != models.Orders[i].get())
            return false;
    return true;
}

} // namespace

bool SyncTradeLines(Tgroup& objects, const TChartObjectContext& context, const TTradeLineModels& models,
                    const std::function<void(TBg*)>& unselect, TGraphicsScreen* looks, size_t maxNewLines,
                    TTradeLinePass* pass) {
    TTradeLinePass scratch;
    TTradeLinePass& state = pass ? *pass : scratch;
    state.Made.clear();
    state.Resumed = CanResume(state, objects, models);
    std::vector<TBg*> stale;
    std::optional<TLists> lists;
    if (!state.Resumed) {
        lists.emplace(TLists{TListed(models.Positions), TListed(models.Summaries), TListed(models.PAMPositions),
                             TListed(models.PAMOrders), TListed(models.Orders)});
        for (TBg* object : objects.Members())
            if (!Kept(object, *lists))
                stale.push_back(object);
        Drop(objects, stale, unselect, looks);
        state.TradeShown = std::move(lists->positions.shown);
        state.OrderShown = std::move(lists->orders.shown);
        state.NextTrade = state.NextOrder = 0;
    }
    const int before = objects.Count();
    // Each layer found once, not once a line.
    const TChartObjectContext onPositions = OnLayer(context, PositionsLayer),
                              onPending = OnLayer(context, PendingLayer),
                              onStopLimit = OnLayer(context, StopLimitLayer);
    bool complete = true;
    // Whether one more line may be made this pass; a loop that meets no room stops where it is.
    const auto room = [&] {
        complete = state.Made.size() < maxNewLines;
        return complete;
    };
    if (lists) {
        for (size_t i = 0; i < models.Summaries.size() && complete; ++i)
            if (!lists->summaries.shown[i] && room())
                if (auto* summary = dynamic_cast<TSummaryOpenPositionModel*>(models.Summaries[i].get()))
                    state.Made.push_back(
                        AddLine<TsummaryPosition>(objects, onPositions, summary->OpenRateValue, summary, true, looks));
        for (size_t i = 0; i < models.PAMPositions.size() && complete; ++i)
            if (const TPAMOpenPositionPtr& model = models.PAMPositions[i];
                !lists->pamPositions.shown[i] && model->IsValid() && room())
                state.Made.push_back(AddLine<TPAMPosition>(objects, onPositions, model->OpenRate(), model, true, looks));
    }
    for (size_t& i = state.NextTrade; i < models.Positions.size() && complete; ++i) {
        if (state.TradeShown[i])
            continue;
        if (!room())
            break; // this one is the next pass's first
        state.Made.push_back(AddLine<TPosition>(objects, onPositions, models.Positions[i]->OpenRateValue,
                                                models.Positions[i], true, looks));
    }
    for (size_t& i = state.NextOrder; i < models.Orders.size() && complete; ++i) {
        const IOrderListModelPtr& model = models.Orders[i];
        if (state.OrderShown[i])
            continue;
        if (!room())
            break;
        state.Made.push_back(AddLine<Torder>(objects,
                                             OrderLayer(model->CondType()) == PendingLayer ? onPending : onStopLimit,
                                             model->Rate(), model, false, looks));
    }
    if (lists)
        for (size_t i = 0; i < models.PAMOrders.size() && complete; ++i)
            if (const TPAMOrderListPtr& model = models.PAMOrders[i];
                !lists->pamOrders.shown[i] && model->IsValid() && room())
                state.Made.push_back(AddLine<TPAMOrder>(objects,
                                                        PAMOrderLayer(model->CondType()) == PendingLayer ? onPending
                                                                                                         : onStopLimit,
                                                        model->Rate(), model, false, looks));
    LinkOrderLines(objects, unselect, !stale.empty() || objects.Count() != before, complete, looks);
    state.Stopped = !complete && TradesAndOrdersOnly(models);
    if (state.Stopped) {
        state.Revision = objects.Revision();
        if (!state.Resumed) {
            state.Listed = ListedModels(models);
            state.Trades = models.Positions.size();
        }
    } else {
        state.Listed = {};
        state.TradeShown = state.OrderShown = {};
    }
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

void SyncIndicatorOrderLines(Tgroup& objects, const TChartObjectContext& context, int32_t instrumentId,
                             double paneId, bool allAccounts, const std::function<void(TBg*)>& unselect) {
    IPaneIndicatorOrders* orders = Seam<IPaneIndicatorOrders>();
    if (!orders)
        return;
    std::unordered_map<std::string, IPaneIndicatorOrders::TPaneOrder> byId;
    std::vector<std::string> ids; // the list's order, for the new lines
    for (IPaneIndicatorOrders::TPaneOrder& copy : orders->PaneOrders(instrumentId, paneId, allAccounts))
        if (copy.Order) {
            std::string id = copy.Order->Id();
            if (byId.emplace(id, std::move(copy)).second)
                ids.push_back(std::move(id));
        }
    std::vector<TBg*> stale;
    for (TBg* object : objects.Members()) {
        auto* line = dynamic_cast<TGrIndicatorOrder*>(object);
        if (!line)
            continue;
        auto found = byId.find(line->GetModelId());
        if (found == byId.end()) {
            stale.push_back(line);
            continue;
        }
        line->Price = found->second.Level;
        line->SetLabelPrice(line->Price);
        line->SetEvent(std::move(found->second.Order));
        byId.erase(found);
    }
    Drop(objects, stale, unselect);
    for (const std::string& id : ids) {
        auto found = byId.find(id);
        if (found == byId.end())
            continue;
        auto line =
            NewChartObject<TGrIndicatorOrder>(OnLayer(context, "PriceAlerts"), 0.0, found->second.Level);
        line->SetEvent(std::move(found->second.Order));
        line->SetLabelPrice(found->second.Level);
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
