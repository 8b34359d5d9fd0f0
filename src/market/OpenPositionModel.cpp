/*
 * Gives trades the shared hooks into the pending orders, reads a trade from its "trade" element,
 * compares open rates, and sends the requests that move or create a trade's stop or limit order.
 */
#include "market/OpenPositionModel.h"

#include "core/Rounding.h"
#include "core/Seam.h"

namespace korvane {

TOpenPositionOrderLinks& OpenPositionOrderLinks() {
    // A function-local static: one instance, built on first call; CreateOrderListContainers fills
    // its functions.
    static TOpenPositionOrderLinks links;
    return links;
}

void TOpenPositionModel::LoadFromXML(const pugi::xml_node& node) {
    using T = TOpenPositionModel;
    // Built once and reused on every load; ApplyStrFields binds each listed attribute to its
    // member.
    static const TXMLStrField<T> fields[] = {
        {"trade_id", &T::TradeId}, {"trade_n", &T::TradeNumber}, {"acct_id", &T::AccountId},
        {"ccy1", &T::Ccy1},        {"ccy2", &T::Ccy2},           {"amount", &T::Amount},
        {"sb", &T::sideText_},     {"open_rate", &T::OpenRate},  {"open_time", &T::OpenTime},
        {"comm", &T::Comm},        {"interest", &T::Interest}};
    ApplyStrFields(fields, *this, node);
    if (const auto side = TradeSideOfText(sideText_))
        Side = *side; // another letter keeps the side the trade had
}

bool TOpenPositionModel::SameOpenRate(double rate) const {
    // Compares at four decimals: products of 12345.5 and 12346.5 both round half to even to 12346,
    // so the rates count as the same.
    return RoundHalfEven(rate * 10000) == RoundHalfEven(OpenRateValue * 10000);
}

void TOpenPositionModel::SetStopOrLimit(bool isStop, int32_t traderRange, double rate) {
    ITradeOrderRequests* requests = Seam<ITradeOrderRequests>();
    if (!requests)
        return;
    const std::shared_ptr<IOrderListModel>& order = isStop ? StopOrder : LimitOrder;
    const TOpenPositionOrderLinks& links = OpenPositionOrderLinks();
    // Moving needs both a linked order and a bound OrderId hook; otherwise a new stop or limit is
    // asked for on the trade.
    if (order && links.OrderId)
        requests->ChangeOrderRate(links.OrderId(*order), rate);
    else if (isStop)
        requests->CreateStopOnTrade(AccountId, TradeId, traderRange, rate);
    else
        requests->CreateLimitOnTrade(AccountId, TradeId, traderRange, rate);
}

} // namespace korvane
