#include "orders/ui/NewPositionOrderDialog.h"

#include "market/InstrumentContainer.h"
#include "orders/ui/Proposal_Win.h"

namespace korvane {

void PlaceNewPositionOrder(const TInstrumentModel& instrument, bool sell, double rate, QWidget* owner) {
    TProposal_Win dialog(owner);
    dialog.SetRates(rate);
    dialog.SetAtMarket(true);
    dialog.InstrumentId = instrument.InstrumentId();
    dialog.Side = SideOf(sell);
    if (dialog.Execute(owner) == mrOk)
        dialog.PlaceOrder();
}

} // namespace korvane
