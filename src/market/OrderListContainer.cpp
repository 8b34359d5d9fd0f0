/*
 * Keeps the pending orders and links them to the open trades and to each other. OpenFromXML merges
 * an "orders" element by order id, attaches each stop or limit to the trade it names, then
 * RefreshLinks derives every order's account number, lots, if-executed stop and limit, and chart
 * texts before the listeners hear of it. The list is read and changed under lock_. Loading or
 * clearing orders marks the trades for full valuation, since a trade's linked orders are an input
 * of its valuation. CreateOrderListContainers binds the trades' order hooks to this container.
 */
#include "market/OrderListContainer.h"

#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "core/VarParser.h"
#include "market/AccountContainer.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/MarketErrors.h"
#include "market/OpenPositionContainer.h"
#include "market/PAMOrderListContainer.h"
#include "market/RateFormat.h"

#include <algorithm>

namespace korvane {

namespace {

// The %name% variables are filled in by TVarParser, and "\\n" becomes a line break through
// UnescapeNewlines.
const std::string OrderHintDefault = "Account %acctn% \\n Order %orderid% %sb% %cond_type% %lot% ";

struct TChartTexts {
    std::string label;
    std::string hintTerm;
    std::string hintDefault;
};

// Stop and limit orders get a label such as "Stop 77,E12,1.1" (order 77 on trade 12 at 1.1). Any
// other order gets "<cond type>,<number>,<lots><side>,<rate>".
TChartTexts ChartTextsOf(const IOrderListModel& order) {
    const std::string condType = order.CondType();
    if (condType == "S" || condType == "L") {
        const bool stop = condType == "S";
        return {std::string(stop ? "Stop " : "Limit ") + order.OrderId() + ",E" + order.TradeId() + "," +
                    order.RateText(),
                stop ? "TOrderModelChartHintStop" : "TOrderModelChartHintLimit",
                std::string("Account %acctn% \\n ") + (stop ? "Stop" : "Limit") +
                    " order %orderid% %sb% %cond_type% %lot% "};
    }
    const std::string label = condType + "," + order.OrderNumber() + "," + order.LotText() +
                              TradeSideText(order.Side()) + "," + order.RateText();
    // Entry stop and limit orders get their own dictionary term, for example
    // "TOrderModelChartHintOrderEL"; the default text is shared with other orders.
    if (condType == "EL" || condType == "ES")
        return {label, "TOrderModelChartHintOrder" + condType, OrderHintDefault};
    return {label, "TOrderModelChartHintOrder", OrderHintDefault};
}

} // namespace

void TOrderListContainer::OpenFromXML(const pugi::xml_node& node) {
    // This is set before the load, so the next valuation takes every trade even when the load
    // fails part way.
    OpenPositionContainer().ValueAllNext(); // the trades' linked orders change
    try {
        // An element with another name loads nothing, but the handlers, links and listeners still
        // run.
        if (std::string(node.name()) == "orders") {
            for (const pugi::xml_node& child : node.children("order")) {
                IOrderListModelPtr order;
                {
                    // The search runs from the end under the lock, so the last order with this id
                    // is the one updated; the lock is released before loading.
                    const std::string id = child.attribute("order_id").value();
                    std::lock_guard guard(lock_);
                    for (auto it = items_.rbegin(); it != items_.rend() && !order; ++it)
                        if ((*it)->OrderId() == id)
                            order = *it;
                }
                // A new order joins the list only after its element loads, so one that throws is
                // never added.
                const bool isNew = !order;
                if (isNew)
                    order = std::make_shared<TOrderListModel>();
                try {
                    order->LoadFromXML(child);
                } catch (const std::exception& e) {
                    // A bad "order" element is reported and skipped; the rest of the elements
                    // still load.
                    ReportContainerError(std::string("order container error: ") + e.what());
                    continue;
                }
                double rate = 0;
                // A rate text that does not parse gives a rate of 0.
                order->SetRate(TryParseFloat(order->RateText(), rate) ? rate : 0);
                // Any order naming a listed trade gets that trade as its parent, but only an "S"
                // or "L" order becomes the trade's stop or limit.
                if (const TOpenPositionPtr trade = OpenPositionContainer().FindById(order->TradeId())) {
                    order->SetParent(trade);
                    if (order->CondType() == "S")
                        trade->StopOrder = order;
                    else if (order->CondType() == "L")
                        trade->LimitOrder = order;
                }
                if (isNew)
                    Add(order);
            }
        }
        // The change handler runs before the links are refreshed; the waiters are notified after.
        if (OnChange)
            OnChange(*this);
        RefreshLinks();
        waiters_.NotifyAll(this, WaiterItemChanged);
    } catch (const std::exception&) {
        WriteLog("Error in TOrderListContainer.OpenFromXML", LogName::ClientInternalError, LogLevel::Always,
                 Now());
    }
}

void TOrderListContainer::Clear() {
    OpenPositionContainer().ValueAllNext(); // the trades' linked orders change
    {
        std::lock_guard guard(lock_);
        items_.clear();
    }
    NotifyChanged();
}

int TOrderListContainer::Count() const {
    std::lock_guard guard(lock_);
    return static_cast<int>(items_.size());
}

IOrderListModelPtr TOrderListContainer::GetItem(int index) const {
    std::lock_guard guard(lock_);
    // Uses at, so an index out of range, including a negative one turned into a large size_t,
    // throws std::out_of_range.
    return items_.at(static_cast<size_t>(index));
}

// Returns the first order with the id in list order, whereas OpenFromXML updates the last.
IOrderListModelPtr TOrderListContainer::FindById(const std::string& orderId) const {
    std::lock_guard guard(lock_);
    for (const auto& order : items_)
        if (order->OrderId() == orderId)
            return order;
    return nullptr;
}

// byTrade picks the order's TradeId instead of its IfExecutedOrderId; the first order whose
// condition type and id both match is returned.
IOrderListModelPtr TOrderListContainer::FindLinked(const std::string& condType, const std::string& id,
                                                   bool byTrade) const {
    std::lock_guard guard(lock_);
    for (const auto& order : items_)
        if (order->CondType() == condType && (byTrade ? order->TradeId() : order->IfExecutedOrderId()) == id)
            return order;
    return nullptr;
}

IOrderListModelPtr TOrderListContainer::FindStopByTradeId(const std::string& tradeId) const {
    return FindLinked("S", tradeId, true);
}

IOrderListModelPtr TOrderListContainer::FindLimitByTradeId(const std::string& tradeId) const {
    return FindLinked("L", tradeId, true);
}

IOrderListModelPtr TOrderListContainer::FindStopByIfExecutedId(const std::string& orderId) const {
    return FindLinked("S", orderId, false);
}

IOrderListModelPtr TOrderListContainer::FindLimitByIfExecutedId(const std::string& orderId) const {
    return FindLinked("L", orderId, false);
}

void TOrderListContainer::Add(const IOrderListModelPtr& order) {
    std::lock_guard guard(lock_);
    items_.push_back(order);
}

void TOrderListContainer::Remove(const IOrderListModelPtr& order) {
    {
        std::lock_guard guard(lock_);
        const auto it = std::find(items_.begin(), items_.end(), order);
        // An order not in the list changes nothing and refreshes nothing.
        if (it == items_.end())
            return;
        items_.erase(it);
    }
    // Runs after the lock is released, since RefreshLinks takes lock_ itself.
    RefreshLinks();
}

void TOrderListContainer::GetOrdersOfInstrument(std::vector<IOrderListModelPtr>& list,
                                                int32_t instrumentId) const {
    std::lock_guard guard(lock_);
    list.clear();
    for (const auto& order : items_)
        if (order->InstrumentId() == instrumentId)
            list.push_back(order);
}

void TOrderListContainer::GetSelectedOrdersOfInstrument(std::vector<IOrderListModelPtr>& list,
                                                        int32_t instrumentId) const {
    std::lock_guard guard(lock_);
    list.clear();
    for (const auto& order : items_) {
        // An order whose account is unknown is left out, just as an order whose account is not
        // selected.
        const TAccountModel* account = AccountContainer().FindAccountById(order->AccountId());
        if (order->InstrumentId() == instrumentId && account && account->Selected())
            list.push_back(order);
    }
}

void TOrderListContainer::RefreshLinks() {
    {
        std::lock_guard guard(lock_);
        for (const auto& order : items_)
            RefreshOrder(order);
    }
    // The PAM list is rebuilt once, after every order has been refreshed.
    PAMOrderListContainer().Rebuild();
}

void TOrderListContainer::RefreshOrder(const IOrderListModelPtr& order) {
    const TAccountModel* account = AccountContainer().FindAccountById(order->AccountId());
    // An order whose account is not found keeps all of its derived values, including its links and
    // chart texts.
    if (!account)
        return;
    order->SetAccountNumber(account->acct_n);

    // Lots need the pair's lot size; without it, or with a zero divisor or a bad amount, the
    // lots keep their last values.
    double amount = 0;
    if (TryParseFloat(order->Amount(), amount)) {
        order->SetAmountValue(amount);
        const TCurrencyReferenceRatesModel* ref =
            CurrencyReferenceRatesContainer().FindByCurrencies(order->Ccy1(), order->Ccy2());
        // With a lot size of 100000, an account ratio of 1 and an amount of 250000, the order has
        // 2.5 lots; a missing pair gives a divisor of 0.
        const double divisor = ref ? ref->LotSize * account->Ratio : 0;
        if (divisor != 0) {
            order->SetLots(amount / divisor);
            order->SetLotText(FormatAmountShort(order->Lots()));
        }
    }

    // Only entry orders carry if-executed stops and limits: a stop or limit naming itself (or
    // each other) as its entry would otherwise hold itself alive.
    const bool entry = order->IsEntryOrder();
    const IOrderListModelPtr stop = entry ? FindStopByIfExecutedId(order->OrderId()) : nullptr;
    if (stop)
        stop->SetParent(order);
    // The link is set even when it is null, so a stop that is gone is unlinked.
    order->SetStopOrder(stop);
    const IOrderListModelPtr limit = entry ? FindLimitByIfExecutedId(order->OrderId()) : nullptr;
    if (limit)
        limit->SetParent(order);
    order->SetLimitOrder(limit);

    TVarParser vars;
    vars.AddVar("orderid", order->TradeId());
    vars.AddVar("lot", FormatAmountShort(order->Lots()));
    vars.AddVar("sb", TradeSideText(order->Side()));
    vars.AddVar("cond_type", order->CondType());
    vars.AddVar("acctn", account->acct_n);
    vars.AddVar("sorder_n", order->OrderNumber());
    const TChartTexts texts = ChartTextsOf(*order);
    // The dictionary text for the term, or its default, has its variables filled in and then its
    // "\\n" turned into line breaks.
    order->SetChartHint(
        UnescapeNewlines(vars.Substitute(Dictionary().GetText(texts.hintTerm, texts.hintDefault))));
    // The account number is appended, for example "Stop 77,E12,1.1,AC.1001".
    order->SetChartLabel(texts.label + ",AC." + account->acct_n);
}

// The handler first, then the waiters, then the PAM orders.
void TOrderListContainer::NotifyChanged() {
    if (OnChange)
        OnChange(*this);
    waiters_.NotifyAll(this, WaiterItemChanged);
    PAMOrderListContainer().NotifyChanged();
}

TOrderListContainer& OrderListContainer() {
    // Lives until the process ends, like the other start-up globals.
    static TOrderListContainer* container = new TOrderListContainer;
    return *container;
}

void CreateOrderListContainers() {
    // Called only to create the PAM container along with this one.
    TOrderListContainer& orders = OrderListContainer();
    PAMOrderListContainer();
    TOpenPositionOrderLinks& links = OpenPositionOrderLinks();
    // The lambdas hold a reference to the container, which is never destroyed.
    links.FindStopByTradeId = [&orders](const std::string& id) { return orders.FindStopByTradeId(id); };
    links.FindLimitByTradeId = [&orders](const std::string& id) { return orders.FindLimitByTradeId(id); };
    // These two hooks read only the order itself and need no container.
    links.RateText = [](const IOrderListModel& order) { return order.RateText(); };
    links.OrderId = [](const IOrderListModel& order) { return order.OrderId(); };
}

} // namespace korvane
