/*
 * Fills an alert's display texts on the main thread: the time, then the instrument and interval
 * names from their containers. A name stays empty when its lookup fails.
 */
#include "alerts/TradingSystemAlerts.h"

#include "market/CandleIntervals.h"
#include "market/InstrumentContainer.h"

namespace korvane {

void TTrSytemAlertMsg::LookUpTexts() {
    TimeText = FormatDateTime("yyyy.mm.dd hh:nn:ss", Time);
    const TInstrumentModel* instrument = InstrumentContainer().FindById(InstrumentId);
    if (!instrument)
        return;
    InstrumentName = instrument->Name();
    if (const Tinterval* interval = IntervalsList().FindByCode(Interval))
        IntervalName = interval->name;
}

} // namespace korvane
