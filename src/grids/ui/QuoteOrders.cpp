#include "grids/ui/QuoteOrders.h"

#include "core/NumberText.h"
#include "market/AccountContainer.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "settings/ProgramOptions.h"
#include "trading/TradeRequests.h"

namespace korvane {

std::vector<int32_t> PlaceOneClickOrders(const TInstrumentModel& instrument, bool sell) {
    std::vector<int32_t> requests;
    const std::string ccy1 = instrument.GetCcy1();
    const std::string ccy2 = instrument.GetCcy2();
    const TDealingRatesModel* rates = DealingRatesContainer().FindByCurrencies(ccy1, ccy2);
    const TCurrencyReferenceRatesModel* reference =
        CurrencyReferenceRatesContainer().FindByCurrencies(ccy1, ccy2);
    if (!rates || !reference)
        return requests;
    TProgramOptions* options = ProgramOptions();
    const bool hedgeOption = options && options->GetBool("HedgeCheckmarked");
    for (int i = 0; i < AccountContainer().Count(); ++i) {
        const TAccountModel& account = AccountContainer().Items(i);
        if (!account.Selected())
            continue;
        double lots = 1; // the trading amount when none is stored
        TryParseFloat(account.TR, lots);
        TCreateOrderParams params;
        params.AccountId = account.acct_id;
        params.Ccy1 = ccy1;
        params.Ccy2 = ccy2;
        params.Amount = lots * account.Ratio * reference->LotSize;
        params.Rate = sell ? rates->SellRate : rates->BuyRate;
        params.Hedge = account.HedgingAllowed && hedgeOption;
        params.Sell = sell;
        requests.push_back(TradeRequests().CreateOrder(params, TTradeRequests::TOrderOrigin::OneClick));
    }
    return requests;
}

} // namespace korvane
