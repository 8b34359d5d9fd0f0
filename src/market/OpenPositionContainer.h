#pragma once
#include "core/EventWaiterList.h"
#include "market/NetPositions.h"
#include "market/OpenPositionModel.h"
#include "market/TradeSums.h"

#include <pugixml.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace korvane {

// The trader's open trades in arrival order, merged from each snapshot and changed by trade
// messages, and valued after every load and message batch (close rate from the live quotes,
// profit and loss, lots, linked orders, chart label). After a batch only the trades whose values
// can have changed are valued again: those added or changed since, and those whose close or
// conversion rates moved; any other change of what a valuation reads values them all. One
// global instance; main thread. The
// list carries its own lock for GetItem and the instrument filters. Listeners hear 0xFFFF after
// a snapshot load or Clear, and what the batch handling passes to NotifyChanged after a batch.
// Trades are looked up by id through an index, so a listed trade keeps its TradeId.
class TOpenPositionContainer {
public:
    // Merges a "trades" element: listed trades are updated, new ones added, trades the element
    // no longer lists removed; then values and notifies 0xFFFF. A bad "trade" element is
    // reported to the Activity Log and skipped.
    void OpenFromXML(const pugi::xml_node& trades);
    void Clear(); // then NotifyChanged(0xFFFF)

    int Count() const;
    TOpenPositionPtr GetItem(int index) const;
    TOpenPositionPtr GetModel(int index) const { return GetItem(index); }
    TOpenPositionPtr FindById(const std::string& tradeId) const; // the first with that id
    void AddModel(TOpenPositionPtr trade);                       // counts a change
    // Removes the last trade with that id; counts a change even when none has it.
    void DeleteById(const std::string& tradeId);

    // Values every trade, then runs the valuation followers. A trade whose pair has a zero lot
    // or point size is logged and keeps its old values; the others are still valued.
    void Recalculate();
    // Values one listed trade without the followers: a trade message needs its own lots at
    // once, the batch values it again when it ends.
    void ValueTrade(TOpenPositionModel& trade);
    // A listed trade whose fields a message changed: the batch's valuation takes it.
    void MarkChanged(const TOpenPositionPtr& trade);
    // The next valuation values every trade (something it reads changed outside its view).
    void ValueAllNext() { valueAll_ = true; }
    // The change handlers first, then the listeners (the container as sender).
    void NotifyChanged(int32_t eventCode);

    // Copies of the trades in that instrument, in list order; the second keeps only trades
    // whose account is listed and selected.
    std::vector<TOpenPositionPtr> GetPositionsOfInstrument(int32_t instrumentId) const;
    std::vector<TOpenPositionPtr> GetSelectedPositionsOfInstrument(int32_t instrumentId) const;

    struct SideLots {
        double Same = 0;     // trades with the given side
        double Opposite = 0; // trades of the other side
    };
    // Lots of the account's trades in the pair, split by side.
    SideLots SumLots(const std::string& accountId, const std::string& ccy1, const std::string& ccy2,
                     TTradeSide side) const;
    SideLots SumAmountsBySide(const TOpenPositionModel& trade) const;
    // The account's valued trades in the instrument and their net amount, as of their last
    // valuation.
    TNetPositions::TNet NetPositionOf(int32_t instrumentId, const std::string& accountId) const {
        return nets_.Of(instrumentId, accountId);
    }
    // The listed trades' figures summed per instrument, account and side and per account, as of
    // their last valuation (a trade not valued yet counts as it was listed).
    const TTradeSums& Sums() const { return sums_; }
    // What the valuation now running (or the last one) changed, for its followers: every trade,
    // or the trades it values, in list order, and the trades removed since the one before;
    // QuotesOnly when only moved quotes chose them (no trade came, went or changed).
    struct TValuationChange {
        bool All = true;
        std::vector<TOpenPositionPtr> Valued, Removed;
        bool QuotesOnly = false;
    };
    const TValuationChange& LastValuation() const { return lastValuation_; }

    // Grows with every trade added or removed: a caller compares two readings.
    uint64_t ChangeCount() const { return changeCount_; }
    const std::string& Name() const { return name_; }
    TEventWaiterList& Waiters() { return waiters_; }
    // Optional; the program's windows listen through Waiters().
    std::function<void()> ChangeHandler;
    std::function<void()> SecondChangeHandler;
    // Run in order after each valuation (the position summary, then the allocation view).
    void AddValuationFollower(std::function<void()> follower) { followers_.push_back(std::move(follower)); }

private:
    friend class TTradeValuation;
    // False when the trade's pair cannot be valued (zero lot or point size).
    bool Value(TOpenPositionModel& trade);
    // Sets the trades the next valuation takes (null: all of them); false when none can have
    // changed and the list is as the last valuation left it.
    bool PlanValuation(std::unique_ptr<std::vector<TOpenPositionPtr>>& some);
    // What a valuation reads besides the trades and the quotes, as one text.
    std::string ValuationInputs();
    void RemoveUnseen();
    void Append(TOpenPositionPtr trade); // under the lock
    // Takes the deleted trades out of the list in one pass; under the lock, before any read of it.
    void DropDeleted() const;
    std::vector<TOpenPositionPtr> Snapshot() const;

    mutable std::mutex lock_;
    mutable std::vector<TOpenPositionPtr> items_;
    // Trades deleted (already gone from the index) but still in the list: a closing batch deletes
    // thousands one message at a time, and the list drops them together when it is next read.
    mutable std::unordered_set<const TOpenPositionModel*> deleted_;
    // The trades of each id in list order; the list decides which of several wins.
    std::unordered_map<std::string, std::vector<TOpenPositionPtr>> index_;
    uint64_t changeCount_ = 0;
    std::string name_ = "OpenPositionContainer";
    TEventWaiterList waiters_;
    std::vector<std::function<void()>> followers_;
    TNetPositions nets_;
    TTradeSums sums_;
    uint64_t listed_ = 0; // trades appended so far: a trade's place in the list
    // What the last valuation read besides the quotes (the pairs that moved since are marked
    // by the quote path), the list's change count; and the trades changed since.
    std::string inputsRead_;
    // The accounts' conversion settings, read again only after the settings or accounts changed.
    std::string conversionModes_;
    uint64_t settingsRead_ = UINT64_MAX, accountsRead_ = UINT64_MAX;
    uint64_t changeCountValued_ = UINT64_MAX;
    bool valueAll_ = true;
    std::vector<TOpenPositionPtr> changed_;
    std::unordered_set<const TOpenPositionModel*> changedSet_;
    bool changedDeleted_ = false;           // a trade of changed_ was deleted (and left changedSet_)
    std::vector<TOpenPositionPtr> removed_; // since the last valuation
    TValuationChange lastValuation_;
};

// One valuation of the listed trades (all, or those that can have changed), then of the
// followers, in steps so that no step holds the main thread long: a message batch ends with
// one, a turn at a time. The trades are valued in chunks until a deadline; each follower is the
// only work of its step. When no trade can have changed and the list is as it was, nothing runs,
// the followers neither. Recalculate runs one over every trade to its end. Main thread.
class TTradeValuation {
public:
    using Clock = std::chrono::steady_clock;
    explicit TTradeValuation(TOpenPositionContainer& trades);
    // True when everything is done; false when this step is over (the deadline passed, or a
    // follower ran, or the trades were done and the next follower waits for a step of its own).
    bool RunUntil(Clock::time_point deadline);
    // False when it found nothing to do: the trades and the followers' results are as they were.
    bool Changed() const { return changed_; }

private:
    TOpenPositionContainer& trades_;
    std::unique_ptr<std::vector<TOpenPositionPtr>> some_; // null: every trade
    bool changed_ = true;
    size_t nextTrade_ = 0;
    size_t nextFollower_ = 0;
};

TOpenPositionContainer& OpenPositionContainer();
// Creates the container; the position summary and allocation view hang off it as followers.
void CreateOpenPositionContainers();

// Identity tests used by the chart code.
template <class List, class Item> bool ListContainsPointer(const List& list, const Item& item) {
    for (const auto& entry : list)
        if (entry == item)
            return true;
    return false;
}
template <class List, class Item> bool InterfaceListContains(const List& list, const Item& item) {
    return ListContainsPointer(list, item);
}

} // namespace korvane
