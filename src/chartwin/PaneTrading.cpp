// Market orders from a price pane: at its live rates, or at the rate its Sell/Buy box shows.
#include "chartwin/PaneTrading.h"

#include "chartwin/ChartPane.h"
#include "chartwin/PaneHost.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "orders/ui/NewPositionOrderDialog.h"

namespace korvane {

namespace {
const TInstrumentModel* PaneInstrumentModel(const TGrFrame& pane) {
    return pane.Host() ? InstrumentContainer().FindById(pane.Host()->WindowInstrumentId()) : nullptr;
}
} // namespace

void PaneMarketOrder(TGrFrame& pane, bool sell, double rate) {
    if (const TInstrumentModel* instrument = PaneInstrumentModel(pane))
        PlaceNewPositionOrder(*instrument, sell, rate, pane.window());
}

std::optional<TPaneRates> PaneLiveRates(const TGrFrame& pane) {
    if (!IsPriceKind(pane.Kind()))
        return std::nullopt;
    const TInstrumentModel* instrument = PaneInstrumentModel(pane);
    const TDealingRatesModel* rates =
        instrument ? DealingRatesContainer().FindByCurrencies(instrument->GetCcy1(), instrument->GetCcy2()) : nullptr;
    if (!rates || rates->SellRate <= 0 || rates->BuyRate <= 0)
        return std::nullopt;
    return TPaneRates{rates->SellRate, rates->BuyRate};
}

void SellMarketOrder(TGrFrame& pane) {
    if (const auto rates = PaneLiveRates(pane))
        PaneMarketOrder(pane, true, rates->Sell);
}

void BuyMarketOrder(TGrFrame& pane) {
    if (const auto rates = PaneLiveRates(pane))
        PaneMarketOrder(pane, false, rates->Buy);
}

} // namespace korvane
