#include "market/PAMOpenPositionContainer.h"

#include "core/ReleaseInSlices.h"
#include "core/Seam.h"
#include "market/AccountContainer.h"
#include "market/OpenPositionContainer.h"
#include "market/RateFormat.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace korvane {

namespace {

// What puts trades in one group: instrument, side and open rate text.
std::string GroupKey(const TOpenPositionModel& trade) {
    return std::to_string(trade.InstrumentId) + '\n' + TradeSideLetter(trade.Side) + '\n' + trade.OpenRate;
}

} // namespace

bool HasMixedOrderRates(const std::vector<IOrderListModelPtr>& orders) {
    const IOrderListModel* reference = nullptr;
    for (const auto& order : orders) {
        if (!order)
            continue;
        if (!reference)
            reference = order.get();
        else if (order->RateText() != reference->RateText())
            return true;
    }
    return false;
}

// ---- TPAMOpenPositionModel

TPAMOpenPositionModel::TPAMOpenPositionModel(TOpenPositionPtr first) {
    trades_.push_back(std::move(first));
}

void TPAMOpenPositionModel::DeleteStopsOrLimits(bool stopSide) {
    IOrderRemovalConfirmation* confirmation = Seam<IOrderRemovalConfirmation>();
    if (!confirmation || !confirmation->ConfirmRemoveOrder(""))
        return;
    std::lock_guard guard(lock_);
    for (const auto& trade : trades_)
        if (const IOrderListModelPtr order = stopSide ? trade->StopOrder : trade->LimitOrder)
            order->Delete();
}

bool TPAMOpenPositionModel::HasMixedRates(bool stopSide) const {
    std::lock_guard guard(lock_);
    std::vector<IOrderListModelPtr> orders;
    for (const auto& trade : trades_)
        orders.push_back(stopSide ? trade->StopOrder : trade->LimitOrder);
    return HasMixedOrderRates(orders);
}

std::vector<TOpenPositionPtr> TPAMOpenPositionModel::Trades() const {
    std::lock_guard guard(lock_);
    return trades_;
}

void TPAMOpenPositionModel::ForEachTrade(const std::function<void(const TOpenPositionModel&)>& visit) const {
    std::lock_guard guard(lock_);
    for (const TOpenPositionPtr& trade : trades_)
        visit(*trade);
}

void TPAMOpenPositionModel::Add(const TOpenPositionPtr& trade) {
    {
        std::lock_guard guard(lock_);
        if (std::find(trades_.begin(), trades_.end(), trade) != trades_.end())
            return;
        trades_.push_back(trade);
    }
    Rebuild();
}

void TPAMOpenPositionModel::AddMembers(const std::vector<TOpenPositionPtr>& trades) {
    {
        std::lock_guard guard(lock_);
        std::unordered_set<const TOpenPositionModel*> members;
        for (const auto& trade : trades_)
            members.insert(trade.get());
        for (const auto& trade : trades)
            if (members.insert(trade.get()).second)
                trades_.push_back(trade);
    }
    RenewTexts();
}

bool TPAMOpenPositionModel::IsLoss() const {
    const TOpenPositionPtr first = FirstTrade();
    return first && first->PipPL < 0;
}

void TPAMOpenPositionModel::ChangeRate(bool stopSide, int32_t traderRange, double rate) {
    std::lock_guard guard(lock_);
    for (const auto& trade : trades_)
        trade->SetStopOrLimit(stopSide, traderRange, rate);
}

IOrderListModelPtr TPAMOpenPositionModel::FirstStopOrder() const {
    std::lock_guard guard(lock_);
    for (const auto& trade : trades_)
        if (trade->StopOrder)
            return trade->StopOrder;
    return nullptr;
}

IOrderListModelPtr TPAMOpenPositionModel::FirstLimitOrder() const {
    std::lock_guard guard(lock_);
    for (const auto& trade : trades_)
        if (trade->LimitOrder)
            return trade->LimitOrder;
    return nullptr;
}

TOpenPositionPtr TPAMOpenPositionModel::FirstTrade() const {
    std::lock_guard guard(lock_);
    return trades_.empty() ? nullptr : trades_.front();
}

void TPAMOpenPositionModel::Rebuild() {
    std::lock_guard guard(lock_);
    DropStale();
    RenewTexts();
}

std::vector<TOpenPositionPtr> TPAMOpenPositionModel::DropStale() {
    std::lock_guard guard(lock_);
    // A member stays while it is the listed trade of its id: after the list was cleared and
    // loaded again, a new trade with the same id replaces it.
    std::vector<TOpenPositionPtr> kept, dropped;
    for (TOpenPositionPtr& trade : trades_)
        (OpenPositionContainer().FindById(trade->TradeId) == trade ? kept : dropped)
            .push_back(std::move(trade));
    // A group losing all its members keeps the texts of its last members; texts nobody asked for
    // yet are made from them when first asked for, not for every closed group.
    if (kept.empty() && !dropped.empty() && textsDue_)
        lastMembers_ = dropped;
    trades_ = std::move(kept);
    return dropped;
}

std::vector<TOpenPositionPtr>
TPAMOpenPositionModel::DropMembers(const std::unordered_set<const TOpenPositionModel*>& gone) {
    std::lock_guard guard(lock_);
    std::vector<TOpenPositionPtr> dropped;
    std::erase_if(trades_, [&](TOpenPositionPtr& trade) {
        if (!gone.contains(trade.get()))
            return false;
        dropped.push_back(std::move(trade));
        return true;
    });
    if (trades_.empty() && !dropped.empty() && textsDue_)
        lastMembers_ = dropped;
    return dropped;
}

void TPAMOpenPositionModel::AppendMembers(const std::vector<TOpenPositionPtr>& trades) {
    {
        std::lock_guard guard(lock_);
        trades_.insert(trades_.end(), trades.begin(), trades.end());
    }
    RenewTexts();
}

void TPAMOpenPositionModel::RenewTexts() {
    std::lock_guard guard(lock_);
    if (trades_.empty()) {
        valid_ = false; // the texts keep their last values for a chart still holding the group
        return;
    }
    // Made when first asked for: a rebuild renews every group, a chart shows a few.
    textsDue_ = true;
}

const std::string& TPAMOpenPositionModel::Hint() const {
    std::lock_guard guard(lock_);
    if (textsDue_)
        MakeTexts();
    return hint_;
}

const std::string& TPAMOpenPositionModel::Label() const {
    std::lock_guard guard(lock_);
    if (textsDue_)
        MakeTexts();
    return label_;
}

void TPAMOpenPositionModel::SetHint(const std::string& hint) {
    std::lock_guard guard(lock_);
    if (textsDue_)
        MakeTexts();
    hint_ = hint;
}

void TPAMOpenPositionModel::SetLabel(const std::string& label) {
    std::lock_guard guard(lock_);
    if (textsDue_)
        MakeTexts();
    label_ = label;
}

void TPAMOpenPositionModel::MakeTexts() const {
    textsDue_ = false;
    const std::vector<TOpenPositionPtr>& members = trades_.empty() ? lastMembers_ : trades_;
    if (members.empty())
        return;
    std::string details;
    for (const auto& trade : members)
        details += "\r\n - MO " + trade->TradeNumber + " Lots: " + FormatAmountShort(trade->Lots) +
                   " P/L: " + FormatAmountShort(trade->PipPL) + " Acc: " + trade->AccountNumber;
    const auto sum = [&](auto value) { return FormatAmountShort(SumOver(members, value)); };
    const std::string head = sum([](const TOpenPositionModel& t) { return t.Lots; }) + " " +
                             TradeSideText(members.front()->Side) + " " + members.front()->OpenRate;
    label_ = "Consolidated " + head + " P/L " + sum([](const TOpenPositionModel& t) { return t.PipPL; }) +
             " (" + std::to_string(members.size()) + ")";
    hint_ = "Consolidated Position " + head + details;
    lastMembers_.clear();
}

int TPAMOpenPositionModel::Count() const {
    std::lock_guard guard(lock_);
    return static_cast<int>(trades_.size());
}

bool TPAMOpenPositionModel::HasOrder(const IOrderListModelPtr& order) const {
    std::lock_guard guard(lock_);
    return order && std::any_of(trades_.begin(), trades_.end(), [&](const TOpenPositionPtr& trade) {
               return trade->StopOrder == order || trade->LimitOrder == order;
           });
}

std::string TPAMOpenPositionModel::AccountId() const {
    const TOpenPositionPtr first = FirstTrade();
    return first ? first->AccountId : std::string();
}

int32_t TPAMOpenPositionModel::InstrumentId() const {
    const TOpenPositionPtr first = FirstTrade();
    return first ? first->InstrumentId : 0;
}

TTradeSide TPAMOpenPositionModel::Side() const {
    const TOpenPositionPtr first = FirstTrade();
    return first ? first->Side : TTradeSide::Buy;
}

std::string TPAMOpenPositionModel::OpenRateText() const {
    const TOpenPositionPtr first = FirstTrade();
    return first ? first->OpenRate : std::string();
}

double TPAMOpenPositionModel::OpenRate() const {
    const TOpenPositionPtr first = FirstTrade();
    return first ? first->OpenRateValue : 0;
}

std::string TPAMOpenPositionModel::TradeId() const {
    const TOpenPositionPtr first = FirstTrade();
    return first ? first->TradeId : std::string();
}

double TPAMOpenPositionModel::SumLots() const {
    std::lock_guard guard(lock_);
    return SumOver(trades_, [](const TOpenPositionModel& t) { return t.Lots; });
}

double TPAMOpenPositionModel::SumAmount() const {
    std::lock_guard guard(lock_);
    return SumOver(trades_, [](const TOpenPositionModel& t) { return t.AmountValue; });
}

double TPAMOpenPositionModel::SumProfitLoss() const {
    std::lock_guard guard(lock_);
    return SumOver(trades_, [](const TOpenPositionModel& t) { return t.PipPL; });
}

// ---- TPAMOpenPositionContainer

void TPAMOpenPositionContainer::AddTrade(const TOpenPositionPtr& trade) {
    rebuildDue_ = true;
    if (const TPAMOpenPositionPtr group = FindGroup(trade.get())) {
        group->Add(trade);
        return;
    }
    auto group = std::make_shared<TPAMOpenPositionModel>(trade);
    group->Rebuild();
    std::lock_guard guard(lock_);
    groups_.push_back(std::move(group));
}

TPAMOpenPositionPtr TPAMOpenPositionContainer::FindGroup(const TOpenPositionModel* trade) const {
    if (!trade)
        return nullptr;
    std::lock_guard guard(lock_);
    for (const auto& group : groups_)
        if (group->InstrumentId() == trade->InstrumentId && group->Side() == trade->Side &&
            group->OpenRateText() == trade->OpenRate)
            return group;
    return nullptr;
}

TPAMOpenPositionPtr TPAMOpenPositionContainer::FindGroupOfOrder(const IOrderListModelPtr& order) const {
    std::lock_guard guard(lock_);
    for (const auto& group : groups_)
        if (group->HasOrder(order))
            return group;
    return nullptr;
}

// One pass over the trades, each group's texts renewed once: AddTrade per trade would renew a
// group's texts for every member added, a cost growing with the square of the group.
void TPAMOpenPositionContainer::Rebuild() {
    {
        std::lock_guard guard(lock_);
        // Closed trades whose last holder is their group: a big closing batch leaves thousands.
        std::vector<TOpenPositionPtr> dropped;
        for (const auto& group : groups_)
            for (TOpenPositionPtr& trade : group->DropStale())
                dropped.push_back(std::move(trade));
        ReleaseInSlices(std::move(dropped));
        std::erase_if(groups_, [](const TPAMOpenPositionPtr& group) {
            if (group->Count() != 0)
                return false;
            group->RenewTexts(); // turns it invalid
            return true;
        });
        // The first group of each key, as FindGroup finds it.
        std::unordered_map<std::string, TPAMOpenPositionModel*> byKey;
        for (const auto& group : groups_)
            byKey.try_emplace(GroupKey(*group->FirstTrade()), group.get());
        std::unordered_map<TPAMOpenPositionModel*, std::vector<TOpenPositionPtr>> joining;
        const TOpenPositionContainer& trades = OpenPositionContainer();
        for (int i = 0; i < trades.Count(); ++i) {
            TOpenPositionPtr trade = trades.GetItem(i);
            const auto [found, isNew] = byKey.try_emplace(GroupKey(*trade), nullptr);
            if (isNew) {
                groups_.push_back(std::make_shared<TPAMOpenPositionModel>(trade));
                found->second = groups_.back().get();
                joining[found->second];
            } else {
                joining[found->second].push_back(std::move(trade));
            }
        }
        for (const auto& [group, members] : joining)
            group->AddMembers(members);
        IndexKeys();
        // The members are indexed when first needed: a rebuild after a big batch is long enough
        // on its own, and they stay as they are until the next update.
        rebuildDue_ = indexed_ = false;
    }
    waiters_.NotifyAll(this, WaiterItemChanged);
}

void TPAMOpenPositionContainer::IndexKeys() {
    byKey_.clear();
    keyOf_.clear();
    for (const auto& group : groups_) {
        const TOpenPositionPtr first = group->FirstTrade();
        if (!first)
            continue;
        const std::string& key = keyOf_[group.get()] = GroupKey(*first);
        byKey_.try_emplace(key, group.get());
    }
}

void TPAMOpenPositionContainer::IndexMembers() {
    groupsOf_.clear();
    groupsOf_.reserve(size_t(OpenPositionContainer().Count()));
    for (const auto& group : groups_)
        group->ForEachTrade([&](const TOpenPositionModel& trade) { groupsOf_.emplace(&trade, group.get()); });
    indexed_ = true;
}

bool TPAMOpenPositionContainer::MostlyChanged(size_t changed) const {
    std::lock_guard guard(lock_);
    size_t members = 0;
    if (indexed_)
        members = groupsOf_.size();
    else
        for (const auto& group : groups_)
            members += size_t(group->Count());
    return changed > members / 2;
}

void TPAMOpenPositionContainer::Join(
    const std::string& key, const TOpenPositionPtr& trade,
    std::unordered_map<TPAMOpenPositionModel*, std::vector<TOpenPositionPtr>>& joining) {
    const auto found = byKey_.find(key);
    const auto [from, to] = groupsOf_.equal_range(trade.get());
    if (found == byKey_.end()) {
        groups_.push_back(std::make_shared<TPAMOpenPositionModel>(trade));
        TPAMOpenPositionModel* group = groups_.back().get();
        byKey_.emplace(key, group);
        keyOf_.emplace(group, key);
        groupsOf_.emplace(trade.get(), group);
        joining[group];
    } else if (std::none_of(from, to, [&](const auto& entry) { return entry.second == found->second; })) {
        groupsOf_.emplace(trade.get(), found->second);
        joining[found->second].push_back(trade);
    } else {
        joining[found->second]; // a member valued again: its texts are renewed
    }
}

void TPAMOpenPositionContainer::Update(const std::vector<TOpenPositionPtr>& valued,
                                       const std::vector<TOpenPositionPtr>& removed) {
    if (rebuildDue_ || MostlyChanged(valued.size() + removed.size()))
        return Rebuild();
    {
        std::lock_guard guard(lock_);
        if (!indexed_)
            IndexMembers();
        std::unordered_set<const TOpenPositionModel*> gone;
        std::unordered_set<TPAMOpenPositionModel*> touched;
        const auto touch = [&](const TOpenPositionPtr& trade) {
            const auto [from, to] = groupsOf_.equal_range(trade.get());
            for (auto entry = from; entry != to; ++entry)
                touched.insert(entry->second);
        };
        for (const TOpenPositionPtr& trade : removed) {
            gone.insert(trade.get());
            touch(trade);
        }
        for (const TOpenPositionPtr& trade : valued)
            touch(trade);
        // Only a member gone from the list turns stale; a group whose first member changed its
        // key or that lost all its members has the keys looked up again.
        bool rekey = false, emptied = false;
        std::vector<TOpenPositionPtr> dropped;
        for (auto group = touched.begin(); group != touched.end();) {
            if (!gone.empty())
                for (TOpenPositionPtr& trade : (*group)->DropMembers(gone))
                    dropped.push_back(std::move(trade));
            if ((*group)->Count() == 0) {
                emptied = true;
                group = touched.erase(group); // about to go from the list
                continue;
            }
            rekey = rekey || GroupKey(*(*group)->FirstTrade()) != keyOf_[*group];
            ++group;
        }
        for (const TOpenPositionPtr& trade : removed)
            groupsOf_.erase(trade.get());
        ReleaseInSlices(std::move(dropped));
        if (emptied)
            std::erase_if(groups_, [this](const TPAMOpenPositionPtr& group) {
                if (group->Count() != 0)
                    return false;
                group->RenewTexts(); // turns it invalid
                keyOf_.erase(group.get());
                return true;
            });
        std::vector<TOpenPositionPtr> moving;
        if (emptied || rekey) {
            const std::unordered_map<std::string, TPAMOpenPositionModel*> before = std::move(byKey_);
            IndexKeys();
            // Every listed trade is a member of the first group of its key: where another group
            // is first now, the trades of that key join it.
            for (const auto& [key, group] : before) {
                const auto now = byKey_.find(key);
                if ((now != byKey_.end() && now->second == group) || !keyOf_.contains(group))
                    continue;
                for (TOpenPositionPtr& trade : group->Trades())
                    if (GroupKey(*trade) == key)
                        moving.push_back(std::move(trade));
            }
        }
        std::vector<TOpenPositionPtr> joiners = valued;
        if (!moving.empty()) {
            // In list order, as a rebuild takes them.
            joiners.insert(joiners.end(), moving.begin(), moving.end());
            OpenPositionContainer().Sums().SortByPosition(joiners);
            joiners.erase(std::unique(joiners.begin(), joiners.end()), joiners.end());
        }
        std::unordered_map<TPAMOpenPositionModel*, std::vector<TOpenPositionPtr>> joining;
        for (const TOpenPositionPtr& trade : joiners)
            Join(GroupKey(*trade), trade, joining);
        for (const auto& [group, members] : joining) {
            touched.erase(group);
            group->AppendMembers(members);
        }
        for (TPAMOpenPositionModel* group : touched)
            group->RenewTexts();
    }
    waiters_.NotifyAll(this, WaiterItemChanged);
}

void TPAMOpenPositionContainer::Revalued() {
    if (rebuildDue_)
        return Rebuild();
    {
        std::lock_guard guard(lock_);
        for (const auto& group : groups_)
            group->RenewTexts();
    }
    waiters_.NotifyAll(this, WaiterItemChanged);
}

std::vector<TPAMOpenPositionPtr> TPAMOpenPositionContainer::GetGroupsOfInstrument(int32_t instrumentId) {
    Rebuild();
    std::lock_guard guard(lock_);
    std::vector<TPAMOpenPositionPtr> list;
    for (const auto& group : groups_)
        if (group->InstrumentId() == instrumentId)
            list.push_back(group);
    return list;
}

std::vector<TPAMOpenPositionPtr>
TPAMOpenPositionContainer::GetSelectedGroupsOfInstrument(int32_t instrumentId) const {
    std::lock_guard guard(lock_);
    std::vector<TPAMOpenPositionPtr> list;
    for (const auto& group : groups_) {
        const TAccountModel* account = AccountContainer().FindAccountById(group->AccountId());
        if (group->InstrumentId() == instrumentId && account && account->Selected())
            list.push_back(group);
    }
    return list;
}

void TPAMOpenPositionContainer::Clear() {
    std::lock_guard guard(lock_);
    groups_.clear();
    byKey_.clear();
    keyOf_.clear();
    groupsOf_.clear();
    rebuildDue_ = true;
}

int TPAMOpenPositionContainer::Count() const {
    std::lock_guard guard(lock_);
    return static_cast<int>(groups_.size());
}

TPAMOpenPositionPtr TPAMOpenPositionContainer::Items(int index) const {
    std::lock_guard guard(lock_);
    return groups_.at(static_cast<size_t>(index));
}

TPAMOpenPositionContainer& PAMOpenPositionContainer() {
    // Lives until the process ends, like the other start-up globals.
    static TPAMOpenPositionContainer* container = new TPAMOpenPositionContainer;
    return *container;
}

} // namespace korvane
