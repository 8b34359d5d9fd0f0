#include "orders/RequoteQueue.h"

namespace korvane {

bool TRequoteQueue::Push(IOrderListModelPtr order) {
    std::lock_guard guard(lock_);
    for (const IOrderListModelPtr& queued : orders_)
        if (queued->OrderId() == order->OrderId())
            return false;
    orders_.push_back(std::move(order));
    return true;
}

IOrderListModelPtr TRequoteQueue::TakeFirst() {
    std::lock_guard guard(lock_);
    if (orders_.empty())
        return nullptr;
    IOrderListModelPtr first = std::move(orders_.front());
    orders_.pop_front();
    return first;
}

bool TRequoteQueue::Empty() const {
    std::lock_guard guard(lock_);
    return orders_.empty();
}

IOrderListModelPtr CopyRequotedOrder(const IOrderListModel& order) {
    auto copy = std::make_shared<TOrderListModel>();
    copy->CopyFrom(order);
    copy->SetOrderNumber(order.OrderNumber()); // the caption names it; CopyFrom leaves it out
    return copy;
}

} // namespace korvane
