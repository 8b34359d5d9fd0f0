#include "market/OpenPositionModel.h"

#include "core/Rounding.h"
#include "core/Seam.h"

namespace korvane {

TOpenPositionOrderLinks& OpenPositionOrderLinks() {
    static TOpenPositionOrderLinks links;
    return links;
}

TOpenPositionModel::TOpenPositionModel() {
    TXMLStrValidator::Create(binding_, &TradeId, "trade_id");
    TXMLStrValidator::Create(binding_, &TradeNumber, "trade_n");
    TXMLStrValidator::Create(binding_, &AccountId, "acct_id");
    TXMLStrValidator::Create(binding_, &Ccy1, "ccy1");
    TXMLStrValidator::Create(binding_, &Ccy2, "ccy2");
    TXMLStrValidator::Create(binding_, &Amount, "amount");
    TXMLStrValidator::Create(binding_, &sideText_, "sb");
    TXMLStrValidator::Create(binding_, &OpenRate, "open_rate");
    TXMLStrValidator::Create(binding_, &OpenTime, "open_time");
    TXMLStrValidator::Create(binding_, &Comm, "comm");
    TXMLStrValidator::Create(binding_, &Interest, "interest");
}

void TOpenPositionModel::LoadFromXML(const pugi::xml_node& node) {
    binding_.Apply(node);
    if (const auto side = TradeSideOfText(sideText_))
        Side = *side; // another letter keeps the side the trade had
}

bool TOpenPositionModel::SameOpenRate(double rate) const {
    return RoundHalfEven(rate * 10000) == RoundHalfEven(OpenRateValue * 10000);
}

void TOpenPositionModel::SetStopOrLimit(bool isStop, int32_t traderRange, double rate) {
    ITradeOrderRequests* requests = Seam<ITradeOrderRequests>();
    if (!requests)
        return;
    const std::shared_ptr<IOrderListModel>& order = isStop ? StopOrder : LimitOrder;
    const TOpenPositionOrderLinks& links = OpenPositionOrderLinks();
    if (order && links.OrderId)
        requests->ChangeOrderRate(links.OrderId(*order), rate);
    else if (isStop)
        requests->CreateStopOnTrade(AccountId, TradeId, traderRange, rate);
    else
        requests->CreateLimitOnTrade(AccountId, TradeId, traderRange, rate);
}

} // namespace korvane
