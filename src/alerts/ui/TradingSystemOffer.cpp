#include "alerts/ui/TradingSystemOffer.h"

#include "core/NumberText.h"
#include "market/AccountCalculations.h"
#include "market/AccountContainer.h"

namespace korvane {

std::optional<TTradingSystemOffer> OfferTradingSystem(const TSignal& definition,
                                                      const TTradingSystemMarket& market) {
    TTradingSystemOffer offer;
    offer.Market = market;
    offer.System = std::make_unique<TtradingSystem>();
    offer.System->AssignFrom(definition);
    offer.System->ID = definition.ID;
    offer.System->TradingOutputs().SetAllAccounts();
    offer.Info.Amount = 1.0;
    if (AccountContainer().Count() == 0)
        LoadOfflineAccount();
    if (AccountContainer().Count() > 0) {
        const TAccountModel& first = AccountContainer().Items(0);
        int64_t id = -1;
        if (TryParseInt(first.acct_id, id))
            offer.Info.AccountId = id;
        offer.Info.AccountNumber = first.acct_n;
        offer.Info.Amount = StrToFloatAnySep(first.TR);
    }
    const TTradingSystemParamsResult result = ShowTradingSystemParams(offer.Market, offer.System->Parameters,
                                                                      *offer.System, &definition, offer.Info);
    if (result.ModalResult != mrOk)
        return std::nullopt;
    return offer;
}

} // namespace korvane
