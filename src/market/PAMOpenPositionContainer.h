#pragma once
#include "core/EventWaiterList.h"
#include "market/OpenPositionModel.h"
#include "market/OrderListModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace korvane {

// What deleting a group's stops or limits asks of the order entry subsystem, which binds it at
// start-up and is read through Seam<IOrderRemovalConfirmation>(): the trader's confirmation.
// Unbound, nothing is deleted.
class IOrderRemovalConfirmation {
public:
    virtual ~IOrderRemovalConfirmation() = default;
    // True when the trader confirms; the number is empty for a whole group.
    virtual bool ConfirmRemoveOrder(const std::string& orderNumber) = 0;
};

// A consolidated position: the trades of one instrument, side and open rate text across
// accounts, as one order for several accounts leaves them. Shared by the allocation view and
// the charts that draw it; it holds its trades and never copies their values. Main thread.
class TPAMOpenPositionModel : public IDataModel {
public:
    explicit TPAMOpenPositionModel(TOpenPositionPtr first);

    // After the trader's confirmation, deletes each member's stop (limit) order.
    void DeleteStopsOrLimits(bool stopSide);
    // True when the members' stop (limit) orders do not all have the same rate text.
    bool HasMixedRates(bool stopSide) const;
    std::vector<TOpenPositionPtr> Trades() const;
    void ForEachTrade(const std::function<void(const TOpenPositionModel&)>& visit) const; // in order
    void Add(const TOpenPositionPtr& trade); // a new member, then Rebuild
    // The trades not yet members, in their order, then the texts renewed once.
    void AddMembers(const std::vector<TOpenPositionPtr>& trades);
    bool IsLoss() const;
    void ChangeRate(bool stopSide, int32_t traderRange, double rate);
    IOrderListModelPtr FirstStopOrder() const;
    IOrderListModelPtr FirstLimitOrder() const;
    TOpenPositionPtr FirstTrade() const;
    // Drops members that are no longer the listed trade of their id and renews the texts; empty,
    // it turns invalid.
    void Rebuild();
    // The two halves of Rebuild; the first answers the members it dropped.
    std::vector<TOpenPositionPtr> DropStale();
    // Drops those members (trades gone from the list), as DropStale drops them.
    std::vector<TOpenPositionPtr> DropMembers(const std::unordered_set<const TOpenPositionModel*>& gone);
    // New members the caller knows are not members yet, then the texts renewed once.
    void AppendMembers(const std::vector<TOpenPositionPtr>& trades);
    void RenewTexts();
    int Count() const;
    bool HasOrder(const IOrderListModelPtr& order) const; // a member's stop or limit
    bool IsValid() const { return valid_; }

    // The first member's values (the group's key).
    std::string AccountId() const;
    int32_t InstrumentId() const;
    TTradeSide Side() const;
    std::string OpenRateText() const;
    double OpenRate() const;
    std::string TradeId() const;

    const std::string& Hint() const;
    const std::string& Label() const;
    void SetHint(const std::string& hint);
    void SetLabel(const std::string& label);
    double SumLots() const;
    double SumAmount() const;
    double SumProfitLoss() const;

private:
    // The texts from the members' values now (under the lock).
    void MakeTexts() const;

    mutable std::recursive_mutex lock_;
    std::vector<TOpenPositionPtr> trades_;
    mutable std::string hint_, label_;
    mutable bool textsDue_ = false; // RenewTexts asked for texts not made yet
    // The members a group lost all at once, kept while its texts are due.
    mutable std::vector<TOpenPositionPtr> lastMembers_;
    bool valid_ = true;
};

using TPAMOpenPositionPtr = std::shared_ptr<TPAMOpenPositionModel>;

// The consolidated positions, rebuilt after every valuation of the open trades. One global
// instance; main thread. Listeners hear 0xFFFF with the container as sender after a rebuild.
class TPAMOpenPositionContainer {
public:
    void AddTrade(const TOpenPositionPtr& trade);
    TPAMOpenPositionPtr FindGroup(const TOpenPositionModel* trade) const;
    TPAMOpenPositionPtr FindGroupOfOrder(const IOrderListModelPtr& order) const;
    void Rebuild();
    // What Rebuild gives, from the trades a valuation valued (in list order) and those removed
    // since the one before: a group's members are looked at only when one of them changed.
    void Update(const std::vector<TOpenPositionPtr>& valued, const std::vector<TOpenPositionPtr>& removed);
    // What Rebuild gives after a valuation of moved quotes only: no group gains or loses a
    // member, each shows its members' new figures (a quote on a pair of 50,000 trades values
    // them all, and a rebuild would look up every member's key and id).
    void Revalued();
    std::vector<TPAMOpenPositionPtr> GetGroupsOfInstrument(int32_t instrumentId);
    // Groups whose first trade's account is listed and selected.
    std::vector<TPAMOpenPositionPtr> GetSelectedGroupsOfInstrument(int32_t instrumentId) const;
    void Clear();
    int Count() const;
    TPAMOpenPositionPtr Items(int index) const;
    TEventWaiterList& Waiters() { return waiters_; }

private:
    // The first group of each key and the key of each group, as a rebuild leaves them, and the
    // groups of each trade, made when an update first needs them; Update keeps them. After
    // AddTrade or Clear the next update rebuilds.
    void IndexKeys();
    void IndexMembers();
    // True when so many trades changed that a rebuild, which walks the members and the list
    // without indexing the members first, is the shorter way: closing most trades at once.
    bool MostlyChanged(size_t changed) const;
    void Join(const std::string& key, const TOpenPositionPtr& trade,
              std::unordered_map<TPAMOpenPositionModel*, std::vector<TOpenPositionPtr>>& joining);

    mutable std::recursive_mutex lock_;
    std::vector<TPAMOpenPositionPtr> groups_;
    TEventWaiterList waiters_;
    bool rebuildDue_ = true, indexed_ = false;
    std::unordered_map<std::string, TPAMOpenPositionModel*> byKey_;
    std::unordered_map<const TPAMOpenPositionModel*, std::string> keyOf_;
    std::unordered_multimap<const TOpenPositionModel*, TPAMOpenPositionModel*> groupsOf_;
};

TPAMOpenPositionContainer& PAMOpenPositionContainer();

// True when the orders (nulls skipped) do not all have the rate text of the first of them.
bool HasMixedOrderRates(const std::vector<IOrderListModelPtr>& orders);

// The members' sum of a value, starting at 0, in member order.
template <class List, class Value> double SumOver(const List& list, Value value) {
    double sum = 0;
    for (const auto& item : list)
        sum += value(*item);
    return sum;
}

} // namespace korvane
