/*
 * Groups the listed orders into consolidated orders: one group per rate text, instrument, side,
 * condition type and parent group. A group keeps its member orders, drops those no longer listed
 * or whose rate text moved off its key, and renews its label and hint from the members left. The
 * container's Rebuild gathers the listed order ids once, rebuilds every group against them,
 * discards empty groups, then offers every listed order to AddOrder, which joins a matching group
 * or opens one. A last pass over the list sets each group's parent: the group of an entry order
 * for its stops and limits, otherwise the consolidated position that holds the order.
 */
#include "market/PAMOrderListContainer.h"

#include "market/AccountContainer.h"
#include "market/PAMOpenPositionContainer.h"
#include "market/RateFormat.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace korvane {

namespace {

struct TGroupPrefixes {
    std::string label, hint;
};

// Any condition type other than these four gives empty prefixes, so label and hint then start with
// the lots; "EL", for example, gives the label prefix "Consolidated EL " and the hint prefix
// "Consolidated Entry Limit ".
TGroupPrefixes PrefixesOf(const std::string& condType) {
    if (condType == "S")
        return {"Consolidated Stop ", "Consolidated Stop "};
    if (condType == "L")
        return {"Consolidated Limit ", "Consolidated Limit "};
    if (condType == "EL")
        return {"Consolidated EL ", "Consolidated Entry Limit "};
    if (condType == "ES")
        return {"Consolidated ES ", "Consolidated Entry Stop "};
    return {};
}

} // namespace

// ---- TPAMOrderListModel

TPAMOrderListModel::TPAMOrderListModel(std::string rateKey) : rateKey_(std::move(rateKey)) {}

// Orders are compared by pointer, so a second Add of the same order returns before Rebuild; the
// rebuild runs after the guard's scope and, with no id set, looks each member up through
// OrderListContainer().FindById.
void TPAMOrderListModel::Add(const IOrderListModelPtr& order) {
    {
        std::lock_guard guard(lock_);
        if (std::find(orders_.begin(), orders_.end(), order) != orders_.end())
            return;
        orders_.push_back(order);
    }
    Rebuild();
}

IOrderListModelPtr TPAMOrderListModel::FirstOrder() const {
    std::lock_guard guard(lock_);
    return orders_.empty() ? nullptr : orders_.front();
}

// The stop of the first member that has one, in member order; null when no member has a stop.
IOrderListModelPtr TPAMOrderListModel::FirstStopOrder() const {
    std::lock_guard guard(lock_);
    for (const auto& order : orders_)
        if (IOrderListModelPtr stop = order->StopOrder())
            return stop;
    return nullptr;
}

IOrderListModelPtr TPAMOrderListModel::FirstLimitOrder() const {
    std::lock_guard guard(lock_);
    for (const auto& order : orders_)
        if (IOrderListModelPtr limit = order->LimitOrder())
            return limit;
    return nullptr;
}

int TPAMOrderListModel::Count() const {
    std::lock_guard guard(lock_);
    return static_cast<int>(orders_.size());
}

void TPAMOrderListModel::Rebuild(const std::unordered_set<std::string>* listed) {
    std::lock_guard guard(lock_);
    // A member that moved to another rate joins or opens its group at the container's rebuild.
    std::erase_if(orders_, [this, listed](const IOrderListModelPtr& order) {
        const std::string id = order->OrderId();
        const bool gone = listed ? !listed->contains(id) : !OrderListContainer().FindById(id);
        return gone || order->RateText() != rateKey_;
    });
    if (orders_.empty()) {
        valid_ = false;
        return;
    }
    // The prefixes follow the first member's condition type, as the group's key does.
    const TGroupPrefixes prefixes = PrefixesOf(CondType());
    const std::string head = FormatAmountShort(SumLots()) + " " + TradeSideText(Side()) + " " + rateKey_;
    label_ = prefixes.label + head + " (" + std::to_string(orders_.size()) + ")";
    hint_ = prefixes.hint + head;
    for (const auto& order : orders_)
        hint_ += "\r\n - Id: " + order->OrderId() + " Lots: " + order->LotText() +
                 " Acc: " + order->AccountNumber();
}

bool TPAMOrderListModel::Contains(const IOrderListModelPtr& order) const {
    std::lock_guard guard(lock_);
    return std::find(orders_.begin(), orders_.end(), order) != orders_.end();
}

// Only the first member is asked; an empty group allows no rate.
bool TPAMOrderListModel::IsRateAllowed(double rate) const {
    const IOrderListModelPtr first = FirstOrder();
    return first && first->IsRateAllowed(rate);
}

// Each member gets the same arguments, in member order, under the group's lock.
void TPAMOrderListModel::ChangeRate(bool ownOrder, bool stopSide, int32_t traderRange, double rate) {
    std::lock_guard guard(lock_);
    for (const auto& order : orders_)
        order->ChangeRate(ownOrder, stopSide, traderRange, rate);
}

bool TPAMOrderListModel::IsEntryOrder() const {
    const IOrderListModelPtr first = FirstOrder();
    return first && first->IsEntryOrder();
}

// A kind of -1 deletes the members themselves, 1 their stop orders, and any other value their
// limit orders; members without that linked order are skipped.
void TPAMOrderListModel::DeleteAll(int kind) {
    std::lock_guard guard(lock_);
    for (const auto& order : orders_) {
        const IOrderListModelPtr target = kind == -1  ? order
                                          : kind == 1 ? order->StopOrder()
                                                      : order->LimitOrder();
        if (target)
            target->Delete();
    }
}

// Groups of non-entry orders never count as mixed. Missing stops or limits go into the list as
// nulls, which HasMixedOrderRates skips.
bool TPAMOrderListModel::HasMixedRates(bool stopSide) const {
    if (!IsEntryOrder())
        return false;
    std::lock_guard guard(lock_);
    std::vector<IOrderListModelPtr> linked;
    for (const auto& order : orders_)
        linked.push_back(stopSide ? order->StopOrder() : order->LimitOrder());
    return HasMixedOrderRates(linked);
}

// These accessors read the first member; an empty group answers rate 0, time 0, Buy, instrument 0
// or an empty string.
double TPAMOrderListModel::Rate() const {
    const IOrderListModelPtr first = FirstOrder();
    return first ? first->Rate() : 0;
}

TDateTime TPAMOrderListModel::Time() const {
    const IOrderListModelPtr first = FirstOrder();
    return first ? first->Time() : 0;
}

TTradeSide TPAMOrderListModel::Side() const {
    const IOrderListModelPtr first = FirstOrder();
    return first ? first->Side() : TTradeSide::Buy;
}

int32_t TPAMOrderListModel::InstrumentId() const {
    const IOrderListModelPtr first = FirstOrder();
    return first ? first->InstrumentId() : 0;
}

std::string TPAMOrderListModel::CondType() const {
    const IOrderListModelPtr first = FirstOrder();
    return first ? first->CondType() : std::string();
}

std::string TPAMOrderListModel::OrderId() const {
    const IOrderListModelPtr first = FirstOrder();
    return first ? first->OrderId() : std::string();
}

std::string TPAMOrderListModel::AccountId() const {
    const IOrderListModelPtr first = FirstOrder();
    return first ? first->AccountId() : std::string();
}

double TPAMOrderListModel::SumLots() const {
    std::lock_guard guard(lock_);
    return SumOver(orders_, [](const IOrderListModel& order) { return order.Lots(); });
}

double TPAMOrderListModel::SumAmount() const {
    std::lock_guard guard(lock_);
    return SumOver(orders_, [](const IOrderListModel& order) { return order.AmountValue(); });
}

// ---- TPAMOrderListContainer

TPAMOrderListPtr TPAMOrderListContainer::AddOrder(const IOrderListModelPtr& order) {
    // A group that matches gets the order, and Add ignores it when it is already a member.
    // Otherwise a new group is keyed by the order's rate text as read now, and is listed even when
    // its own rebuild has emptied it.
    if (TPAMOrderListPtr group = FindGroup(order)) {
        group->Add(order);
        return group;
    }
    auto group = std::make_shared<TPAMOrderListModel>(order->RateText());
    group->Add(order);
    std::lock_guard guard(lock_);
    groups_.push_back(group);
    return group;
}

// The first group in container order that matches wins. Side and condition type are read only once
// some group shares the rate text, so an order whose rate matches no group costs only three reads.
TPAMOrderListPtr TPAMOrderListContainer::FindGroup(const IOrderListModelPtr& order) const {
    if (!order)
        return nullptr;
    std::lock_guard guard(lock_);
    // The order's key is read once, and each group's first member once: the rate text, kept by
    // the group itself, settles most mismatches.
    const std::string rateText = order->RateText();
    const int32_t instrumentId = order->InstrumentId();
    TTradeSide side = TTradeSide::Buy;
    std::string condType;
    bool keyRead = false;
    const IDataModelPtr orderParent = order->Parent();
    for (const auto& group : groups_) {
        if (group->RateKey() != rateText)
            continue;
        if (!keyRead) {
            side = order->Side();
            condType = order->CondType();
            keyRead = true;
        }
        // A group without members reads as instrument 0 with empty texts and no side.
        const IOrderListModelPtr first = group->FirstOrder();
        // Through !first a group without members never matches, whatever the instrument.
        if ((first ? first->InstrumentId() : 0) != instrumentId || !first || first->Side() != side ||
            (first ? first->CondType() : std::string()) != condType)
            continue;
        // Parents are compared only when both the order and the group have one. An order whose
        // parent is neither an order nor a trade leaves parentGroup null, so it never joins a
        // group that has a parent.
        if (orderParent && group->Parent()) {
            IDataModelPtr parentGroup;
            if (const auto entry = std::dynamic_pointer_cast<IOrderListModel>(orderParent))
                parentGroup = FindGroup(entry);
            else if (const auto trade = std::dynamic_pointer_cast<TOpenPositionModel>(orderParent))
                parentGroup = PAMOpenPositionContainer().FindGroup(trade.get());
            if (group->Parent() != parentGroup)
                continue;
        }
        return group;
    }
    return nullptr;
}

void TPAMOrderListContainer::Rebuild() {
    std::lock_guard guard(lock_);
    const TOrderListContainer& orders = OrderListContainer();
    const int count = orders.Count();
    // The ids of the listed orders, gathered once rather than searched for per member.
    std::unordered_set<std::string> listed;
    listed.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        listed.insert(orders.GetItem(i)->OrderId());
    for (const auto& group : std::vector(groups_))
        group->Rebuild(&listed);
    // Members already held return early from Add, so only new or moved orders open groups or
    // rebuild them again.
    std::erase_if(groups_, [](const TPAMOrderListPtr& group) { return group->Count() == 0; });
    for (int i = 0; i < count; ++i)
        AddOrder(orders.GetItem(i));
    // Parents are linked only after every order has its group, so FindGroup(order) for an entry
    // order finds that order's group. A stop or limit of an entry order takes the entry's group
    // even when an earlier step set a parent. Any other group keeps a parent it already has and
    // otherwise takes the consolidated position group, which may be null.
    for (int i = 0; i < count; ++i) {
        const IOrderListModelPtr order = orders.GetItem(i);
        if (order->IsEntryOrder()) {
            for (const IOrderListModelPtr& linked : {order->StopOrder(), order->LimitOrder()})
                if (const TPAMOrderListPtr group = linked ? FindGroup(linked) : nullptr)
                    group->SetParent(FindGroup(order));
        } else if (const TPAMOrderListPtr group = FindGroup(order); group && !group->Parent()) {
            group->SetParent(PAMOpenPositionContainer().FindGroupOfOrder(order));
        }
    }
}

// Every call rebuilds first, walking the whole order list before filtering.
std::vector<TPAMOrderListPtr> TPAMOrderListContainer::GetGroupsOfInstrument(int32_t instrumentId) {
    std::lock_guard guard(lock_);
    Rebuild();
    std::vector<TPAMOrderListPtr> list;
    for (const auto& group : groups_)
        if (group->InstrumentId() == instrumentId)
            list.push_back(group);
    return list;
}

// Each group's account is that of its first member; a group whose account is not found is left
// out.
std::vector<TPAMOrderListPtr> TPAMOrderListContainer::GetSelectedGroupsOfInstrument(int32_t instrumentId) {
    std::lock_guard guard(lock_);
    Rebuild();
    std::vector<TPAMOrderListPtr> list;
    for (const auto& group : groups_) {
        const TAccountModel* account = AccountContainer().FindAccountById(group->AccountId());
        if (group->InstrumentId() == instrumentId && account && account->Selected())
            list.push_back(group);
    }
    return list;
}

// The OnChange callback, when set, runs before the waiters hear WaiterItemChanged with the
// container as sender.
void TPAMOrderListContainer::NotifyChanged() {
    if (OnChange)
        OnChange(*this);
    waiters_.NotifyAll(this, WaiterItemChanged);
}

// The groups come back from the order list at the next Rebuild.
void TPAMOrderListContainer::Clear() {
    std::lock_guard guard(lock_);
    groups_.clear();
}

int TPAMOrderListContainer::Count() const {
    std::lock_guard guard(lock_);
    return static_cast<int>(groups_.size());
}

// at() throws std::out_of_range outside 0 to Count() - 1; a negative index turns into a huge
// size_t and throws too.
TPAMOrderListPtr TPAMOrderListContainer::Items(int index) const {
    std::lock_guard guard(lock_);
    return groups_.at(static_cast<size_t>(index));
}

TPAMOrderListContainer& PAMOrderListContainer() {
    // Lives until the process ends, like the other start-up globals.
    static TPAMOrderListContainer* container = new TPAMOrderListContainer;
    return *container;
}

} // namespace korvane
