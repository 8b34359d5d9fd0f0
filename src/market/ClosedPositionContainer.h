#pragma once
#include "core/DateTime.h"
#include "core/EventWaiterList.h"
#include "market/OpenPositionModel.h"
#include "market/PositionRecord.h"
#include "server/CommandResult.h"

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace korvane {

// One closed trade: from a closed-positions reply, or an open trade that closed during the
// session. Owned by the closed-position container; main thread.
struct TClosedPositionModel : TPositionRecord {
    std::string CloseRate;
    double CloseRateValue = 0;
    std::string CloseDateTimeText;
    double GrossPLDefault = 0; // in the server's default currency
    double NetPLDefault = 0;
    bool FromReply = false;
    bool Valued = false;
    std::string ChartLabel, ChartHint;
    std::string OpenDateText, OpenTimeText;
    std::string CloseTime; // server milliseconds
    TDateTime CloseTimeValue = 0;

    // acct_n of the trade's account; empty when the account is not listed.
    std::string GetAccountNumber() const;
};

// The closed trades the closed positions window shows: the last closed-positions reply plus the
// trades that closed since. One global instance; main thread only. Listeners hear 0xFFFF with
// the container as sender. A "trade" of a reply that cannot be read is reported on the Activity
// Log and skipped; the rest of the reply still loads.
class TClosedPositionContainer {
public:
    TClosedPositionContainer() = default;
    TClosedPositionContainer(const TClosedPositionContainer&) = delete;
    TClosedPositionContainer& operator=(const TClosedPositionContainer&) = delete;

    // Asks the server for the trades closed from `from` to `to` (whole days, both included);
    // nothing is sent without a session, a user or a login, and then no reply comes.
    enum class RequestResult { Sent, NotLoggedIn };
    RequestResult RequestClosedPositions(TDateTime from, TDateTime to);
    // Called with the container after every reply, also one that did not parse.
    void SetReplyHandler(std::function<void(TClosedPositionContainer&)> handler) {
        replyHandler_ = std::move(handler);
    }
    // Replaces the list with the reply's trades ("closed_trades").
    void OpenFromReply(const TKOCommandResultPtr& result);
    // A trade that closed during the session; a trade id already listed is ignored.
    void AddFromClosedTrade(const TOpenPositionModel& trade, const std::string& closeRate,
                            const std::string& closeTime);
    // Values the session's closed trades that are not valued yet (a trade whose account is not
    // listed waits for a later call; one whose close rate is empty is dropped then).
    void Recalculate();
    void Clear(); // then NotifyChanged
    int Count() const;
    TClosedPositionModel& Items(int index) const;
    TClosedPositionModel* FindById(const std::string& tradeId) const; // the last with that id
    void NotifyChanged();

    const std::string& Name() const { return name_; }
    const std::string& DefaultCurrency() const { return defaultCurrency_; }
    TEventWaiterList& Waiters() { return waiters_; }
    // Optional; the program's windows listen through Waiters().
    std::function<void()> ChangeHandler;
    std::function<void()> SecondChangeHandler;

private:
    std::unique_ptr<TClosedPositionModel> ReadReplyTrade(const pugi::xml_node& node) const;
    void Append(std::unique_ptr<TClosedPositionModel> trade); // under the lock
    // False when the trade leaves the list (its account is known and it has no close rate).
    bool Value(TClosedPositionModel& trade);

    std::function<void(TClosedPositionContainer&)> replyHandler_;
    std::string name_ = "ClosedPositionContainer";
    mutable std::recursive_mutex lock_;
    std::vector<std::unique_ptr<TClosedPositionModel>> items_;
    // The last entry of each id. Only reply entries share an id (a session trade of a listed id
    // is not added), so an entry that leaves the list takes its id with it.
    std::unordered_map<std::string, TClosedPositionModel*> index_;
    // The session's entries not valued yet, in list order: a closing batch values only its own.
    std::vector<TClosedPositionModel*> unvalued_;
    TEventWaiterList waiters_;
    std::string defaultCurrency_;
};

TClosedPositionContainer& ClosedPositionContainer();
void CreateClosedPositionContainer();

} // namespace korvane
