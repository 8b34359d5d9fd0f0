#pragma once
#include "orders/ui/NewPositionOrderDialog.h"

#include <cstdint>
#include <vector>

namespace korvane {

class TInstrumentModel;

// A one-click order: one market order at once for every marked account, in account order, each
// at the account's trading amount in lots times its ratio and the pair's lot size, at the
// current ask (buy) or bid (sell). Requests go out through the trade requests and report in the
// Activity Log as one-click requests; the outcome comes with later batches. Answers the request
// numbers (0 for a request not sent). Main thread.
std::vector<int32_t> PlaceOneClickOrders(const TInstrumentModel& instrument, bool sell);

} // namespace korvane
