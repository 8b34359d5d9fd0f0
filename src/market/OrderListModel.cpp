#include "market/OrderListModel.h"

#include "core/NumberText.h"
#include "core/Rounding.h"
#include "core/Seam.h"
#include "market/CandleIntervals.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/OpenPositionContainer.h"
#include "market/OrderListContainer.h"
#include "market/OrderRequests.h"
#include "market/RateFormat.h"
#include "market/SettingsContainer.h"

#include <stdexcept>

namespace korvane {

TOrderListModel::TOrderListModel() {
    TXMLStrValidator::Create(binding_, &orderId_, "order_id");
    TXMLStrValidator::Create(binding_, &orderNumber_, "order_n");
    TXMLStrValidator::Create(binding_, &accountId_, "acct_id");
    TXMLStrValidator::Create(binding_, &ccy1_, "ccy1");
    TXMLStrValidator::Create(binding_, &ccy2_, "ccy2");
    TXMLStrValidator::Create(binding_, &sideText_, "sb");
    TXMLStrValidator::Create(binding_, &rateText_, "rate");
    TXMLStrValidator::Create(binding_, &timeText_, "time");
    TXMLStrValidator::Create(binding_, &amount_, "amount");
    TXMLStrValidator::Create(binding_, &condType_, "cond_type");
    TXMLStrValidator::Create(binding_, &tradeId_, "trade_id");
    TXMLStrValidator::Create(binding_, &duration_, "duration");
    TXMLStrValidator::CreateOptional(binding_, "0", &execution_, "execution");
    TXMLStrValidator::Create(binding_, &ifExecutedOrderId_, "if_executed_order_id");
    TXMLStrValidator::Create(binding_, &ocoOrderId_, "oco_order_id");
}

void TOrderListModel::CopyFrom(const IOrderListModel& order) {
    orderId_ = order.OrderId();
    accountId_ = order.AccountId();
    ccy1_ = order.Ccy1();
    ccy2_ = order.Ccy2();
    amount_ = order.Amount();
    side_ = order.Side();
    rateText_ = order.RateText();
    timeKey_ = order.TimeKey();
    neg_ = order.Neg();
    condType_ = order.CondType();
    tradeId_ = order.TradeId(); // a copy is an edit form: it does not link to the trade
    condMeetFlag_ = order.CondMeetFlag();
    owner_ = order.Owner();
    instrumentId_ = order.InstrumentId();
    rate_ = order.Rate();
    displayTime_ = order.DisplayTime();
    time_ = order.Time();
    stopRateText_ = order.StopRateText();
    limitRateText_ = order.LimitRateText();
    lotText_ = order.LotText();
    chartLabel_ = order.ChartLabel();
    chartHint_ = order.ChartHint();
}

void TOrderListModel::LoadFromXML(const pugi::xml_node& node) {
    binding_.Apply(node);
    if (const auto side = TradeSideOfText(sideText_))
        side_ = *side; // another letter keeps the side the order had
    const TInstrumentModel* instrument = InstrumentContainer().FindByCurrencies(ccy1_, ccy2_);
    if (!instrument)
        return; // the texts stay as the server sent them
    instrumentId_ = instrument->InstrumentId();
    rateText_ = FormatRateText(rateText_, *instrument);

    double amount = 0;
    if (TryParseFloat(amount_, amount))
        lotText_ = std::to_string(RoundHalfEven(amount / 10000));

    int64_t ms = 0;
    if (!TryParseInt(timeText_, ms))
        throw std::runtime_error("Uncorrect datatime format in orders.");
    time_ = ServerTimeToDateTime(ms);
    timeKey_ = FormatDateTime("yyyymmddhhnnsszzz", time_);
    displayTime_ = FormatDateTime("yyyy/mm/dd hh:nn", time_);
}

bool TOrderListModel::IsRateAllowed(double x) const {
    const TDealingRatesModel* quote = DealingRatesContainer().FindByCurrencies(ccy1_, ccy2_);
    const TCurrencyReferenceRatesModel* ref =
        CurrencyReferenceRatesContainer().FindByCurrencies(ccy1_, ccy2_);
    if (!quote || !ref)
        return false;
    const double bid = quote->SellRate;
    const double ask = quote->BuyRate;
    const double spread = ask - bid;
    const double pip = ref->PointSize;
    // Read afresh at each check: the server may change them at any time.
    const double stopGap = SettingsContainer().GetSetting("STOP_RATE_FROM_MARKET").AsInteger() * pip;
    const double limitGap = SettingsContainer().GetSetting("LIMIT_RATE_FROM_MARKET").AsInteger() * pip;
    const bool buy = side_ == TTradeSide::Buy;

    bool allowed = false;
    if (condType_ == "ES")
        allowed = buy ? x > ask + stopGap : x < bid - stopGap;
    else if (condType_ == "EL")
        allowed = buy ? x < ask - limitGap : x > bid + limitGap;

    if (IsEntryOrder()) {
        if (stopOrder_) {
            const double s = stopOrder_->Rate();
            if (buy ? !(s < x - spread - stopGap) : !(s > x + spread + stopGap))
                allowed = false;
        }
        if (limitOrder_) {
            const double l = limitOrder_->Rate();
            if (buy ? !(l > x - spread + limitGap) : !(l < x + spread - limitGap))
                allowed = false;
        }
        return allowed;
    }

    const bool stop = condType_ == "S";
    if (!stop && condType_ != "L")
        return false;
    if (const IOrderListModelPtr entry = OrderListContainer().FindById(ifExecutedOrderId_)) {
        const double r = entry->Rate();
        const bool entryBuys = entry->Side() == TTradeSide::Buy;
        if (stop ? (entryBuys ? x < r - spread - stopGap : x > r + spread + stopGap)
                 : (entryBuys ? x > r - spread + limitGap : x < r + spread - limitGap))
            allowed = true;
    }
    if (const TOpenPositionPtr trade = OpenPositionContainer().FindById(tradeId_)) {
        const bool tradeBuys = trade->Side == TTradeSide::Buy;
        if (stop ? (tradeBuys ? x < bid - spread - stopGap : x > ask + stopGap)
                 : (tradeBuys ? x > bid + limitGap : x < ask - limitGap))
            allowed = true;
    }
    return allowed;
}

void TOrderListModel::ChangeRate(bool ownOrder, bool stopSide, int32_t traderRange, double rate) {
    IOrderRequests* requests = Seam<IOrderRequests>();
    if (!requests)
        return;
    if (!IsEntryOrder() || ownOrder) {
        requests->ChangeOrderRate(orderId_, rate);
        return;
    }
    if (const IOrderListModelPtr link = stopSide ? stopOrder_ : limitOrder_)
        requests->ChangeOrderRate(link->OrderId(), rate);
    else if (stopSide)
        requests->CreateStopOnOrder(accountId_, orderId_, traderRange, rate);
    else
        requests->CreateLimitOnOrder(accountId_, orderId_, traderRange, rate);
}

int32_t TOrderListModel::Delete() {
    IOrderRequests* requests = Seam<IOrderRequests>();
    return requests ? requests->DeleteOrder(orderId_) : 0;
}

void TOrderListModel::SetTradeId(const std::string& value) {
    tradeId_ = value;
    parent_ = OpenPositionContainer().FindById(value);
}

void TOrderListModel::SetStopOrder(const IOrderListModelPtr& order) {
    stopOrder_ = order;
    stopRateText_ = order ? order->RateText() : std::string();
}

void TOrderListModel::SetLimitOrder(const IOrderListModelPtr& order) {
    limitOrder_ = order;
    limitRateText_ = order ? order->RateText() : std::string();
}

} // namespace korvane
