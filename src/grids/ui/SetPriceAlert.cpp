#include "grids/ui/SetPriceAlert.h"

#include "core/Seam.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "shell/PriceAlertWindows.h"

namespace korvane {

bool CanSetPriceAlert() {
    return Seam<IPriceAlertWindows>() != nullptr;
}

void SetPriceAlert(const std::string& ccy1, const std::string& ccy2) {
    IPriceAlertWindows* alerts = Seam<IPriceAlertWindows>();
    const TDealingRatesModel* quote = DealingRatesContainer().FindByCurrencies(ccy1, ccy2);
    const TInstrumentModel* instrument = InstrumentContainer().FindByCurrencies(ccy1, ccy2);
    if (alerts && quote && instrument)
        alerts->NewPriceAlert(instrument->InstrumentId(), quote->BuyRate);
}

} // namespace korvane
