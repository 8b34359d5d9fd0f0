#pragma once
#include "market/OrderListModel.h"

namespace korvane {

// Where the message handling hands an order the dealer re-quoted: the re-quote dialog queues it
// for the trader's answer. The composition step binds the dialog; unbound, the re-quote is only
// logged. Main thread.
class IRequotedOrders {
public:
    virtual void EnqueueRequote(const IOrderListModelPtr& order) = 0;

protected:
    ~IRequotedOrders() = default;
};

} // namespace korvane
