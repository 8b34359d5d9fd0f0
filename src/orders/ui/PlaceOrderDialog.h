#pragma once
#include "market/OrderListModel.h"

class QWidget;

namespace korvane {

// Pushes on an order that waits for the trader: a re-quoted ("R") order is placed again as a
// market order for its account and the re-quote deleted; a "T" order has its own rate sent
// again. Shows the order's id, amount and rate and asks first; any other order opens nothing.
// The modal result; mrNone when nothing opened. Main thread.
int ShowPlaceOrderDialog(const IOrderListModelPtr& order, QWidget* owner = nullptr);

// The lots a re-quoted order's currency units make for its account; 0 without a lot size.
double RequotedOrderLots(const IOrderListModel& order);

} // namespace korvane
