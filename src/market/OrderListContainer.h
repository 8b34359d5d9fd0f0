#pragma once
#include "core/EventWaiterList.h"
#include "market/OrderListModel.h"

#include <pugixml.hpp>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace korvane {

// The trader's pending orders in arrival order. One global instance; main thread only.
// Filled from the snapshot's "orders" elements and kept current by order messages (find, add,
// remove), after which callers run RefreshLinks and NotifyChanged. Listeners hear 0xFFFF with
// the container as sender. A bad "order" element is reported on the Activity Log and skipped.
class TOrderListContainer {
public:
    TOrderListContainer() = default;
    TOrderListContainer(const TOrderListContainer&) = delete;
    TOrderListContainer& operator=(const TOrderListContainer&) = delete;

    void OpenFromXML(const pugi::xml_node& node);
    void Clear(); // then NotifyChanged
    int Count() const;
    IOrderListModelPtr GetItem(int index) const;
    IOrderListModelPtr FindById(const std::string& orderId) const;
    IOrderListModelPtr FindStopByTradeId(const std::string& tradeId) const;
    IOrderListModelPtr FindLimitByTradeId(const std::string& tradeId) const;
    IOrderListModelPtr FindStopByIfExecutedId(const std::string& orderId) const;
    IOrderListModelPtr FindLimitByIfExecutedId(const std::string& orderId) const;
    void Add(const IOrderListModelPtr& order);
    // By identity, then RefreshLinks; an order that is not listed is ignored.
    void Remove(const IOrderListModelPtr& order);
    void GetOrdersOfInstrument(std::vector<IOrderListModelPtr>& list, int32_t instrumentId) const;
    // Only orders whose account exists and is selected.
    void GetSelectedOrdersOfInstrument(std::vector<IOrderListModelPtr>& list, int32_t instrumentId) const;
    // Account number, lots, stop and limit links and chart texts of every order; then the
    // allocation view of the orders is rebuilt.
    void RefreshLinks();
    // OnChange, the listeners, then the allocation view's listeners.
    void NotifyChanged();

    // Called first by NotifyChanged and OpenFromXML; optional, the program's windows listen
    // through the listeners.
    std::function<void(TOrderListContainer&)> OnChange;
    TEventWaiterList& Waiters() { return waiters_; }

private:
    IOrderListModelPtr FindLinked(const std::string& condType, const std::string& id, bool byTrade) const;
    void RefreshOrder(const IOrderListModelPtr& order);

    mutable std::recursive_mutex lock_;
    std::vector<IOrderListModelPtr> items_;
    TEventWaiterList waiters_;
};

TOrderListContainer& OrderListContainer();
// Start-up: the order container, then its allocation view; binds what the trades ask of orders.
void CreateOrderListContainers();

} // namespace korvane
