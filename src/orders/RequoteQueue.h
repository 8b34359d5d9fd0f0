#pragma once
#include "market/OrderListModel.h"

#include <deque>
#include <mutex>

namespace korvane {

// Re-quoted orders waiting for the trader's answer, oldest first. Any thread.
class TRequoteQueue {
public:
    // False, queuing nothing, when an order of that id waits already: one re-quote can arrive by
    // two rules of the same message batch.
    bool Push(IOrderListModelPtr order);
    // The oldest order, removed from the queue; null when empty.
    IOrderListModelPtr TakeFirst();
    bool Empty() const;

private:
    mutable std::mutex lock_;
    std::deque<IOrderListModelPtr> orders_;
};

// A private copy of a re-quoted order: the shown fields and the order number.
IOrderListModelPtr CopyRequotedOrder(const IOrderListModel& order);

} // namespace korvane
