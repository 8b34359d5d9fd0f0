#pragma once

class QWidget;

namespace korvane {

class TInstrumentModel;

// The order a rate click opens: the new-position dialog at the clicked rate, at market, for the
// side; on OK one order request with every checked account of its amount grid (lots and hedge
// flag) goes to the order container at the dialog's rate. Main thread.
void PlaceNewPositionOrder(const TInstrumentModel& instrument, bool sell, double rate, QWidget* owner);

} // namespace korvane
