// The trade end points: every request is answered at once with "ok" (and the order id), and its
// outcome follows as "order" and "trade" messages in the next message poll, as a dealer's would.
// The scenario's <requote> makes the next market orders come back re-quoted instead.
#include "EndPoint.h"
#include "ServerState.h"

#include <httplib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace korvane::demo {

namespace {

std::string Param(const httplib::Request& req, const char* name) {
    return req.get_param_value(name);
}

double NumberParam(const httplib::Request& req, const char* name) {
    try {
        return std::stod(Param(req, name));
    } catch (const std::exception&) {
        return 0;
    }
}

// A number as the server writes it: no exponent, no trailing zeros.
std::string NumberText(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

pugi::xml_node Queue(ServerState& state, const char* name) {
    return state.Pending.document_element().append_child(name);
}

void Set(pugi::xml_node node, const char* name, const std::string& value) {
    auto attribute = node.attribute(name);
    if (!attribute)
        attribute = node.append_attribute(name);
    attribute.set_value(value.c_str());
}

// What an order is linked to: the trade of a stop or limit on a trade, or the entry order of one
// waiting on it.
struct OrderLink {
    const char* Attribute = nullptr; // "trade_id" or "if_executed_order_id"; none for an order of its own
    std::string Target;
};

// A new order message with every attribute a snapshot lists, remembered for later requests and
// logins. The duration is the wire's: "0" good till cancelled, "1" day.
pugi::xml_node QueueOrder(ServerState& state, const std::string& id, const std::string& account,
                          const std::string& ccy1, const std::string& ccy2, const std::string& amount,
                          const std::string& side, const std::string& rate, const std::string& condType,
                          const std::string& duration, const OrderLink& link = {}) {
    auto order = Queue(state, "order");
    order.append_attribute("act") = "U";
    order.append_attribute("order_id") = id.c_str();
    order.append_attribute("order_n") = id.c_str();
    order.append_attribute("acct_id") = account.c_str();
    order.append_attribute("ccy1") = ccy1.c_str();
    order.append_attribute("ccy2") = ccy2.c_str();
    order.append_attribute("amount") = amount.c_str();
    order.append_attribute("sb") = side.c_str();
    order.append_attribute("rate") = rate.c_str();
    order.append_attribute("time") = NowMs();
    order.append_attribute("cond_type") = condType.c_str();
    order.append_attribute("trade_id") = "0";
    order.append_attribute("duration") = duration.empty() ? "0" : duration.c_str();
    order.append_attribute("if_executed_order_id") = "0";
    order.append_attribute("oco_order_id") = "0";
    if (link.Attribute)
        Set(order, link.Attribute, link.Target);
    state.Remember(order);
    return order;
}

void QueueTrade(ServerState& state, const std::string& id, const pugi::xml_node& order) {
    auto trade = Queue(state, "trade");
    trade.append_attribute("act") = "U";
    trade.append_attribute("trade_id") = id.c_str();
    trade.append_attribute("trade_n") = id.c_str();
    for (const char* name : {"acct_id", "ccy1", "ccy2", "amount", "sb"})
        trade.append_attribute(name) = order.attribute(name).value();
    trade.append_attribute("open_rate") = order.attribute("rate").value();
    trade.append_attribute("open_time") = NowMs();
    trade.append_attribute("comm") = "0";
    trade.append_attribute("interest") = "0";
    state.Remember(trade);
}

void QueueRemoval(ServerState& state, const std::string& orderId, const std::string& condType,
                  const std::string& rate = "") {
    auto removed = Queue(state, "order");
    removed.append_attribute("act") = "D";
    removed.append_attribute("order_id") = orderId.c_str();
    removed.append_attribute("cond_type") = condType.c_str();
    if (!rate.empty())
        removed.append_attribute("rate") = rate.c_str();
    state.Remember(removed);
}

// The ids and kinds of every order whose `link` attribute names `target`.
std::vector<std::pair<std::string, std::string>> OrdersLinkedTo(const ServerState& state, const char* link,
                                                                const std::string& target) {
    std::vector<std::pair<std::string, std::string>> linked;
    for (const auto& [id, order] : state.Orders)
        if (target == order.attribute(link).value())
            linked.emplace_back(id, order.attribute("cond_type").value());
    return linked;
}

void RemoveOrdersLinkedTo(ServerState& state, const char* link, const std::string& target) {
    for (const auto& [id, condType] : OrdersLinkedTo(state, link, target))
        QueueRemoval(state, id, condType);
}

Reply OkWithOrder(const std::string& orderId) {
    pugi::xml_document doc;
    doc.append_child("ok").append_attribute("order_id") = orderId.c_str();
    return XmlReply(doc);
}

std::string Opposite(const std::string& side) {
    return side == "B" ? "S" : "B";
}

// The stop and limit a request asks for ("Stop", "Limit" = "true") become orders on the side
// opposite the order, linked to it by `link` ("trade_id" for a trade, "if_executed_order_id"
// for an entry order).
void AttachStopAndLimit(ServerState& state, const pugi::xml_node& order, const httplib::Request& req,
                        const char* link, const std::string& target) {
    for (const auto& [flag, condType, suffix] :
         {std::tuple{"Stop", "S", "S"}, std::tuple{"Limit", "L", "L"}}) {
        if (Param(req, flag) != "true")
            continue;
        QueueOrder(state, state.NewId(""), order.attribute("acct_id").value(), order.attribute("ccy1").value(),
                   order.attribute("ccy2").value(), Param(req, ("amount" + std::string(suffix)).c_str()),
                   Opposite(order.attribute("sb").value()), Param(req, ("rate" + std::string(suffix)).c_str()),
                   condType, Param(req, ("duration" + std::string(suffix)).c_str()), {link, target});
    }
}

// A market order fills at once: its order, the trade and the order's removal; an attached stop or
// limit becomes an order on the trade.
void Fill(ServerState& state, const pugi::xml_node& order, const httplib::Request& req) {
    const std::string orderId = order.attribute("order_id").value();
    const std::string tradeId = state.NewId("");
    QueueTrade(state, tradeId, order);
    QueueRemoval(state, orderId, "I");
    AttachStopAndLimit(state, order, req, "trade_id", tradeId);
}

// Buying above the ask or selling below the bid waits for the market to break through (entry
// stop); buying below or selling above waits for a better rate (entry limit).
std::string EntryKind(const ServerState& state, const httplib::Request& req, const std::string& side) {
    double buy = 0, sell = 0;
    if (!state.Quotes.Quote(Param(req, "ccy1"), Param(req, "ccy2"), buy, sell))
        return "ES";
    const double rate = NumberParam(req, "rate");
    const bool beyondMarket = side == "B" ? rate > buy : rate < sell;
    return beyondMarket ? "ES" : "EL";
}

Reply PlaceOrder(ServerState& state, const httplib::Request& req) {
    std::lock_guard g(state.Lock);
    const std::string condType = Param(req, "cond_type");
    const std::string side = Param(req, "sb");
    const std::string id = state.NewId("");
    if (condType == "E") {
        auto entry = QueueOrder(state, id, Param(req, "account"), Param(req, "ccy1"), Param(req, "ccy2"),
                                Param(req, "amount"), side, Param(req, "rate"), EntryKind(state, req, side),
                                Param(req, "duration"));
        AttachStopAndLimit(state, entry, req, "if_executed_order_id", id);
        return OkWithOrder(id);
    }
    auto order = QueueOrder(state, id, Param(req, "account"), Param(req, "ccy1"), Param(req, "ccy2"),
                            Param(req, "amount"), side, Param(req, "rate"), "I", Param(req, "duration"));
    if (state.Data.Requotes > 0) {
        --state.Data.Requotes;
        // The dealer offers a worse rate; the order waits for the trader's confirmation.
        const double point = Param(req, "ccy2") == "JPY" ? 0.01 : 0.0001;
        const double moved =
            NumberParam(req, "rate") + (side == "B" ? 1 : -1) * state.Data.RequotePoints * point;
        order.attribute("rate") = NumberText(std::round(moved / point) * point).c_str();
        order.attribute("cond_type") = "R";
        order.append_attribute("status") = "2";
        state.Requoted[id].append_copy(order);
        state.Remember(order);
        return OkWithOrder(id);
    }
    Fill(state, order, req);
    return OkWithOrder(id);
}

Reply ConfirmRequotedOrder(ServerState& state, const httplib::Request& req) {
    std::lock_guard g(state.Lock);
    const auto found = state.Requoted.find(Param(req, "order"));
    if (found == state.Requoted.end())
        return ErrorReply(21, "Order not found");
    pugi::xml_document order;
    order.append_copy(found->second.document_element());
    state.Requoted.erase(found);
    Fill(state, order.document_element(), req);
    return OkReply();
}

double Number(const pugi::xml_node& node, const char* name) {
    try {
        return std::stod(node.attribute(name).value());
    } catch (const std::exception&) {
        return 0;
    }
}

// The profit of closing `amount` of the trade at `rate`, in its account's currency, into the
// account's balance (an "account" message), and the closed part into the closed trades.
void Realize(ServerState& state, const pugi::xml_node& trade, double amount, const std::string& rate,
             int64_t closeTime) {
    const bool buy = std::string_view(trade.attribute("sb").value()) == "B";
    const double open = Number(trade, "open_rate"), close = std::atof(rate.c_str());
    double profit = (buy ? close - open : open - close) * amount; // in the pair's second currency
    const auto account = state.Accounts.find(trade.attribute("acct_id").value());
    const std::string base = account == state.Accounts.end() ? "USD" : account->second.attribute("base_currency").value();
    if (base == trade.attribute("ccy1").value() && close != 0)
        profit /= close;
    const double share = amount / std::max(Number(trade, "amount"), 1.0);
    const double comm = Number(trade, "comm") * share;
    if (account != state.Accounts.end()) {
        auto message = Queue(state, "account");
        message.append_attribute("act") = "U";
        message.append_attribute("acct_id") = account->first.c_str();
        message.append_attribute("balance") =
            NumberText(std::round((Number(account->second, "balance") + profit - comm) * 100) / 100).c_str();
        state.Remember(message);
    }
    int instrument = 0;
    for (auto pair : state.Data.Snapshot->document_element().child("pairs").children("pair"))
        if (std::string_view(pair.attribute("ccy1").value()) == trade.attribute("ccy1").value() &&
            std::string_view(pair.attribute("ccy2").value()) == trade.attribute("ccy2").value())
            instrument = pair.attribute("instrument_id").as_int();
    auto closed = state.Data.ClosedTrades->document_element().append_child("trade");
    for (const char* name : {"trade_id", "trade_n"})
        closed.append_attribute(name) = trade.attribute(name).value();
    closed.append_attribute("account_id") = trade.attribute("acct_id").value();
    closed.append_attribute("instrument_id") = instrument;
    closed.append_attribute("amount") = NumberText(buy ? amount : -amount).c_str();
    closed.append_attribute("sb") = trade.attribute("sb").value();
    for (const char* name : {"open_rate", "open_time"})
        closed.append_attribute(name) = trade.attribute(name).value();
    closed.append_attribute("close_rate") = rate.c_str();
    closed.append_attribute("close_time") = closeTime;
    closed.append_attribute("comm") = NumberText(comm).c_str();
    closed.append_attribute("intersst") = "0";
    closed.append_attribute("grosspl") = NumberText(std::round(profit * 100) / 100).c_str();
    closed.append_attribute("netpl") = NumberText(std::round((profit - comm) * 100) / 100).c_str();
}

// An amount below the trade's closes that part: the rest stays open under the same id, its stop
// and limit shrinking with it.
Reply CloseTrade(ServerState& state, const httplib::Request& req) {
    std::lock_guard g(state.Lock);
    const std::string tradeId = Param(req, "trade");
    const auto found = state.Trades.find(tradeId);
    if (found == state.Trades.end())
        return ErrorReply(22, "Trade not found");
    const pugi::xml_node kept = found->second;
    const double open = Number(kept, "amount");
    const double amount = NumberParam(req, "amount");
    std::string rate = Param(req, "rate");
    if (NumberParam(req, "rate") <= 0) {
        double buy = 0, sell = 0;
        state.Quotes.Quote(kept.attribute("ccy1").value(), kept.attribute("ccy2").value(), buy, sell);
        rate = NumberText(std::string_view(kept.attribute("sb").value()) == "B" ? sell : buy);
    }
    const int64_t now = NowMs();
    if (amount > 0 && amount < open) {
        Realize(state, kept, amount, rate, now);
        const std::string rest = NumberText(open - amount);
        auto trade = Queue(state, "trade");
        trade.append_attribute("act") = "U";
        trade.append_attribute("trade_id") = tradeId.c_str();
        for (const char* name : {"acct_id", "ccy1", "ccy2"})
            trade.append_attribute(name) = kept.attribute(name).value();
        trade.append_attribute("amount") = rest.c_str();
        // The part closed, at its rate: the terminal notes it as a close.
        trade.append_attribute("close_rate") = rate.c_str();
        trade.append_attribute("close_time") = now;
        state.Remember(trade);
        for (const auto& [id, condType] : OrdersLinkedTo(state, "trade_id", tradeId)) {
            auto order = Queue(state, "order");
            order.append_attribute("act") = "U";
            order.append_attribute("order_id") = id.c_str();
            for (const char* name : {"acct_id", "ccy1", "ccy2", "cond_type"})
                order.append_attribute(name) = state.Orders[id].attribute(name).value();
            order.append_attribute("amount") = rest.c_str();
            state.Remember(order);
        }
        return OkReply();
    }
    Realize(state, kept, open, rate, now);
    auto trade = Queue(state, "trade");
    trade.append_attribute("act") = "D";
    trade.append_attribute("trade_id") = tradeId.c_str();
    trade.append_attribute("close_rate") = rate.c_str();
    trade.append_attribute("close_time") = now;
    state.Remember(trade);
    // The trade's stop and limit go with it, after the trade so that its closed record still
    // carries their rates.
    RemoveOrdersLinkedTo(state, "trade_id", tradeId);
    return OkReply();
}

Reply DeleteOrder(ServerState& state, const httplib::Request& req) {
    std::lock_guard g(state.Lock);
    const std::string orderId = Param(req, "order");
    const auto found = state.Orders.find(orderId);
    if (found == state.Orders.end())
        return ErrorReply(21, "Order not found");
    QueueRemoval(state, orderId, found->second.attribute("cond_type").value());
    // The stop and limit waiting for an entry order go with it.
    RemoveOrdersLinkedTo(state, "if_executed_order_id", orderId);
    return OkReply();
}

Reply ChangeOrderRate(ServerState& state, const httplib::Request& req) {
    std::lock_guard g(state.Lock);
    const auto found = state.Orders.find(Param(req, "order"));
    if (found == state.Orders.end())
        return ErrorReply(21, "Order not found");
    found->second.attribute("rate") = Param(req, "rate").c_str();
    auto changed = state.Pending.document_element().append_copy(found->second);
    changed.prepend_attribute("act") = "U";
    return OkReply();
}

// A stop or limit on an open trade or an entry order.
Reply PlaceConditional(ServerState& state, const httplib::Request& req, bool againstTrade) {
    std::lock_guard g(state.Lock);
    const std::string target = Param(req, againstTrade ? "trade" : "order_id");
    const auto& kept = againstTrade ? state.Trades : state.Orders;
    const auto found = kept.find(target);
    if (found == kept.end())
        return ErrorReply(22, againstTrade ? "Trade not found" : "Order not found");
    const pugi::xml_node base = found->second;
    const std::string id = state.NewId("");
    QueueOrder(state, id, Param(req, "account"), base.attribute("ccy1").value(), base.attribute("ccy2").value(),
               base.attribute("amount").value(), Opposite(base.attribute("sb").value()), Param(req, "rate"),
               Param(req, againstTrade ? "cond_type" : "order_type"), "0",
               {againstTrade ? "trade_id" : "if_executed_order_id", target});
    return OkWithOrder(id);
}

} // namespace

EndPointTable TradeEndPoints() {
    const auto againstTrade = [](ServerState& s, const httplib::Request& r) {
        return PlaceConditional(s, r, true);
    };
    const auto againstOrder = [](ServerState& s, const httplib::Request& r) {
        return PlaceConditional(s, r, false);
    };
    return {
        {"doPlaceEntryOrder", Access::Session, PlaceOrder},
        {"doPlaceOrderWithStopOrder", Access::Session, PlaceOrder},
        {"doPlaceOrderWithLimitOrder", Access::Session, PlaceOrder},
        {"doPlaceOrderWithStopAndLimitOrders", Access::Session, PlaceOrder},
        {"doConfirmRequotedOrder", Access::Session, ConfirmRequotedOrder},
        {"doCloseTrade", Access::Session, CloseTrade},
        {"doDeleteOrder", Access::Session, DeleteOrder},
        {"doChangeOrderRate", Access::Session, ChangeOrderRate},
        {"doPlaceConditionalOrderAgainstTrade", Access::Session, againstTrade},
        {"doPlaceConditionalOrderAgainstOrder", Access::Session, againstOrder},
    };
}

} // namespace korvane::demo
