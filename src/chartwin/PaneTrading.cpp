/*
 * Looks up the chart window's instrument through the pane's host and the instrument container,
 * reads the dealing rates for its currency pair, and passes orders to the new-position and order
 * request dialogs. LiveRates decides whether the sell and buy shortcuts trade at all, while
 * MarketOrder itself needs only an instrument.
 */
#include "chartwin/PaneTrading.h"

#include "chartwin/ChartPane.h"
#include "chartwin/PaneHost.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "orders/ui/NewPositionOrderDialog.h"
#include "orders/ui/OrderRequestWinEx.h"

namespace korvane {

int32_t TPaneTrading::InstrumentId() const {
    // Without a host there is no chart window, so -1 stands for no instrument; Instrument and
    // Digits both look up this id.
    return pane_.Host() ? pane_.Host()->WindowInstrumentId() : -1;
}

const TInstrumentModel* TPaneTrading::Instrument() const {
    return pane_.Host() ? InstrumentContainer().FindById(InstrumentId()) : nullptr;
}

int TPaneTrading::Digits() const {
    const TInstrumentModel* instrument = InstrumentContainer().FindById(InstrumentId());
    // Falls back to 5 digits when FindById returns no instrument for the id.
    return instrument ? instrument->Digits() : 5;
}

std::optional<TPaneRates> TPaneTrading::LiveRates() const {
    if (!IsPriceKind(pane_.Kind()))
        return std::nullopt;
    const TInstrumentModel* instrument = Instrument();
    const TDealingRatesModel* rates =
        instrument ? DealingRatesContainer().FindByCurrencies(instrument->GetCcy1(), instrument->GetCcy2())
                   : nullptr;
    // A rate of zero or below on either side counts as no quote, so neither shortcut trades at an
    // unset rate.
    if (!rates || rates->SellRate <= 0 || rates->BuyRate <= 0)
        return std::nullopt;
    return TPaneRates{rates->SellRate, rates->BuyRate};
}

void TPaneTrading::MarketOrder(bool sell, double rate) {
    if (const TInstrumentModel* instrument = Instrument())
        PlaceNewPositionOrder(*instrument, sell, rate, pane_.window());
}

void TPaneTrading::SellAtMarket() {
    // Selling takes the Sell (bid) rate and buying takes the Buy (ask) rate, from the same
    // snapshot that LiveRates checked.
    if (const auto rates = LiveRates())
        MarketOrder(true, rates->Sell);
}

void TPaneTrading::BuyAtMarket() {
    if (const auto rates = LiveRates())
        MarketOrder(false, rates->Buy);
}

void TPaneTrading::EntryOrderAt(TQuoteSide side, double rate) {
    TOrderRequestWinEx dialog(pane_.window());
    dialog.ShowRequestWindow(InstrumentId(), side, pane_.window(), rate);
}

void TPaneTrading::DefaultEntryOrder(TQuoteSide side, const std::string& kind) {
    TOrderRequestWinEx dialog(pane_.window());
    dialog.ShowEntryOrder(InstrumentId(), side, pane_.window(), kind);
}

} // namespace korvane
