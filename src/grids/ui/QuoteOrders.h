#pragma once
#include <cstdint>
#include <vector>

class QWidget;

namespace korvane {

class TInstrumentModel;

// The order a rate click opens: the new-position dialog at the clicked rate, at market, for the
// side; on OK one order request with every checked account of its amount grid (lots and hedge
// flag) goes to the order container at the dialog's rate. Main thread.
void PlaceNewPositionOrder(const TInstrumentModel& instrument, bool sell, double rate, QWidget* owner);

// A one-click order: one market order at once for every marked account, in account order, each
// at the account's trading amount in lots times its ratio and the pair's lot size, at the
// current ask (buy) or bid (sell). Requests go out through the trade requests and report in the
// Activity Log as one-click requests; the outcome comes with later batches. Answers the request
// numbers (0 for a request not sent). Main thread.
std::vector<int32_t> PlaceOneClickOrders(const TInstrumentModel& instrument, bool sell);

} // namespace korvane
