/*
 * Builds and sends trading-system market orders. MarketOrderParams checks that the reference
 * record, instrument, account and quote exist and fills the order from them.
 * SendTradingSystemOrder adds the action's trader range and hedge, submits the order and logs one
 * Activity Log line whenever it answers 0. MarketTradingSystemOrders hands out a single static
 * sender that forwards to it.
 */
#include "alerts/TradingSystemOrders.h"

#include "core/ActivityLogSink.h"
#include "core/NumberText.h"
#include "core/ServerClock.h"
#include "market/AccountContainer.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/RateFormat.h"
#include "trading/TradeRequests.h"

namespace korvane {

namespace {

constexpr MessageKind MessageKindTradingSystemRequest = 9;

int32_t NotSent(const ITradingInstance& instance, const std::string& reason) {
    AddActivityLogEntry(MessageKindTradingSystemRequest, NoActionIndex,
                        {"Trading system " + instance.Caption() + ": market order not sent (" + reason + ")"},
                        ServerNow());
    // Always 0, so callers can return it as the request number.
    return 0;
}

} // namespace

// Rounding goes through the amount text: the product is formatted, then parsed back. For example,
// 2 lots with a lot size of 100000 at ratio 1 give 200000. If parsing fails, the amount stays 0.
double TradingSystemOrderAmount(double lots, int32_t lotSize, double accountRatio) {
    double amount = 0;
    TryParseFloat(FormatAmountText(lots * lotSize * accountRatio), amount);
    return amount;
}

std::optional<TCreateOrderParams> MarketOrderParams(int32_t instrumentId, const std::string& accountId, double lots,
                                                   bool sell, std::string& whyNot) {
    const TCurrencyReferenceRatesModel* reference = CurrencyReferenceRatesContainer().FindByInstrumentId(instrumentId);
    const TInstrumentModel* instrument = InstrumentContainer().FindById(instrumentId);
    // The instrument and its reference record are checked together, so either missing gives the
    // same reason.
    if (!reference || !instrument) {
        whyNot = "no reference record for the instrument";
        return std::nullopt;
    }
    const TAccountModel* account = AccountContainer().FindAccountById(accountId);
    if (!account) {
        whyNot = "no account " + accountId;
        return std::nullopt;
    }
    const TDealingRatesModel* quote =
        DealingRatesContainer().FindByCurrencies(instrument->GetCcy1(), instrument->GetCcy2());
    if (!quote) {
        whyNot = "no quote for the instrument";
        return std::nullopt;
    }
    TCreateOrderParams params;
    params.AccountId = account->acct_id;
    params.Ccy1 = instrument->GetCcy1();
    params.Ccy2 = instrument->GetCcy2();
    params.Amount = TradingSystemOrderAmount(lots, reference->LotSize, account->Ratio);
    params.Sell = sell;
    params.Rate = sell ? quote->SellRate : quote->BuyRate;
    return params;
}

int32_t SendTradingSystemOrder(const ITradingInstance& instance, const TtradingAction& action) {
    std::string whyNot;
    // Only "S" sells; any other side text buys.
    std::optional<TCreateOrderParams> params = MarketOrderParams(
        instance.InstrumentId(), std::to_string(instance.ActiveAccountId()), instance.TradingAmount(),
        action.BS == "S", whyNot);
    if (!params)
        return NotSent(instance, whyNot);
    params->TraderRange = action.traderRange;
    params->Hedge = action.hedge;
    const int32_t request = TradeRequests().CreateOrder(*params, TTradeRequests::TOrderOrigin::TradingSystem);
    // CreateOrder answering 0 is reported as no connection; the order is logged, not retried.
    return request != 0 ? request : NotSent(instance, "no connection to the trading server");
}

ITradingSystemOrders& MarketTradingSystemOrders() {
    struct TMarketOrders final : ITradingSystemOrders {
        int32_t Send(const ITradingInstance& instance, const TtradingAction& action) override {
            return SendTradingSystemOrder(instance, action);
        }
    };
    // One function-local static, built on the first call and shared by every caller.
    static TMarketOrders orders;
    return orders;
}

} // namespace korvane
