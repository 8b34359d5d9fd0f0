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
    return 0;
}

} // namespace

double TradingSystemOrderAmount(double lots, int32_t lotSize, double accountRatio) {
    double amount = 0;
    TryParseFloat(FormatAmountText(lots * lotSize * accountRatio), amount);
    return amount;
}

int32_t SendTradingSystemOrder(const ITradingInstance& instance, const TtradingAction& action) {
    const TCurrencyReferenceRatesModel* reference =
        CurrencyReferenceRatesContainer().FindByInstrumentId(instance.InstrumentId());
    const TInstrumentModel* instrument = InstrumentContainer().FindById(instance.InstrumentId());
    if (!reference || !instrument)
        return NotSent(instance, "no reference record for the instrument");
    const TAccountModel* account =
        AccountContainer().FindAccountById(std::to_string(instance.ActiveAccountId()));
    if (!account)
        return NotSent(instance, "no account " + std::to_string(instance.ActiveAccountId()));
    const bool sell = action.BS == "S";
    const TDealingRatesModel* quote =
        DealingRatesContainer().FindByCurrencies(instrument->GetCcy1(), instrument->GetCcy2());
    if (!quote)
        return NotSent(instance, "no quote for the instrument");
    TCreateOrderParams params;
    params.AccountId = account->acct_id;
    params.Ccy1 = instrument->GetCcy1();
    params.Ccy2 = instrument->GetCcy2();
    params.Amount = TradingSystemOrderAmount(instance.TradingAmount(), reference->LotSize, account->Ratio);
    params.TraderRange = action.traderRange;
    params.Hedge = action.hedge;
    params.Sell = sell;
    params.Rate = sell ? quote->SellRate : quote->BuyRate;
    const int32_t request = TradeRequests().CreateOrder(params, TTradeRequests::TOrderOrigin::TradingSystem);
    return request != 0 ? request : NotSent(instance, "no connection to the trading server");
}

ITradingSystemOrders& MarketTradingSystemOrders() {
    struct TMarketOrders final : ITradingSystemOrders {
        int32_t Send(const ITradingInstance& instance, const TtradingAction& action) override {
            return SendTradingSystemOrder(instance, action);
        }
    };
    static TMarketOrders orders;
    return orders;
}

} // namespace korvane
