#pragma once
#include "core/EventWaiterList.h"
#include "market/OrderListContainer.h"
#include "market/OrderListModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace korvane {

// A consolidated order: pending orders of one instrument, side, condition type and rate text
// (under the same consolidated parent) across accounts. Shared by the allocation view and the
// charts; it holds its orders and never copies their values. Main thread.
class TPAMOrderListModel : public IDataModel {
public:
    explicit TPAMOrderListModel(std::string rateKey);

    void Add(const IOrderListModelPtr& order); // a new member, then Rebuild
    IOrderListModelPtr FirstOrder() const;
    IOrderListModelPtr FirstStopOrder() const;
    IOrderListModelPtr FirstLimitOrder() const;
    int Count() const;
    // Drops members that left the order container or changed their rate; empty, it turns invalid.
    // `listed`, when given, holds the ids of the container's orders.
    void Rebuild(const std::unordered_set<std::string>* listed = nullptr);
    bool Contains(const IOrderListModelPtr& order) const;
    bool IsRateAllowed(double rate) const;
    void ChangeRate(bool ownOrder, bool stopSide, int32_t traderRange, double rate);
    bool IsEntryOrder() const;
    // kind -1: the members themselves; 1: their stop orders; any other: their limit orders.
    void DeleteAll(int kind);
    bool IsValid() const { return valid_; }
    // Only for entry orders: their stop (limit) orders do not all have the same rate text.
    bool HasMixedRates(bool stopSide) const;
    const std::string& RateKey() const { return rateKey_; }

    // The first member's values (0 or empty without members).
    double Rate() const;
    TDateTime Time() const;
    TTradeSide Side() const;
    int32_t InstrumentId() const;
    std::string CondType() const;
    std::string OrderId() const;
    std::string AccountId() const;

    const std::string& Label() const { return label_; }
    const std::string& Hint() const { return hint_; }
    // A consolidated position or a consolidated entry order; null for none.
    IDataModelPtr Parent() const { return parent_; }
    void SetLabel(const std::string& label) { label_ = label; }
    void SetHint(const std::string& hint) { hint_ = hint; }
    void SetParent(const IDataModelPtr& parent) { parent_ = parent; }
    double SumLots() const;
    double SumAmount() const;

private:
    mutable std::recursive_mutex lock_;
    std::vector<IOrderListModelPtr> orders_;
    IDataModelPtr parent_;
    std::string label_, hint_;
    bool valid_ = true;
    std::string rateKey_;
};

using TPAMOrderListPtr = std::shared_ptr<TPAMOrderListModel>;

// The consolidated orders, rebuilt after every link refresh of the orders and before each
// listing. One global instance; main thread. NotifyChanged calls OnChange, then the listeners
// hear 0xFFFF with the container as sender.
class TPAMOrderListContainer {
public:
    TPAMOrderListPtr AddOrder(const IOrderListModelPtr& order);
    TPAMOrderListPtr FindGroup(const IOrderListModelPtr& order) const;
    void Rebuild(); // does not notify
    std::vector<TPAMOrderListPtr> GetGroupsOfInstrument(int32_t instrumentId);
    // Groups whose first order's account is listed and selected.
    std::vector<TPAMOrderListPtr> GetSelectedGroupsOfInstrument(int32_t instrumentId);
    void NotifyChanged();
    void Clear();
    int Count() const;
    TPAMOrderListPtr Items(int index) const;

    // Optional; the program's windows listen through the listeners.
    std::function<void(TPAMOrderListContainer&)> OnChange;
    TEventWaiterList& Waiters() { return waiters_; }

private:
    mutable std::recursive_mutex lock_;
    std::vector<TPAMOrderListPtr> groups_;
    TEventWaiterList waiters_;
};

TPAMOrderListContainer& PAMOrderListContainer();

} // namespace korvane
