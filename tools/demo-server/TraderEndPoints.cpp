// The trader's session end points, the reports login and the side submissions.
#include "EndPoint.h"
#include "ServerState.h"

#include "core/DateTime.h"

#include <httplib.h>

#include <set>
#include <sstream>
#include <stdexcept>

namespace korvane::demo {

namespace {

// Both parameters must equal the scenario's stored login and current password exactly.
bool CredentialsOk(const ServerState& state, const httplib::Request& req) {
    return req.get_param_value("login") == state.Data.Login &&
           req.get_param_value("password") == state.Data.Password;
}

// Issues a new session id under the lock and adds it to Sessions, the set that EndTradeSession
// removes from.
Reply BeginTradeSession(ServerState& state, const httplib::Request& req) {
    std::lock_guard g(state.Lock);
    if (!CredentialsOk(state, req))
        return ErrorReply(1, "Invalid login or password");
    // Prefix from the millisecond clock, e.g. NowMs() = 5123456 gives 5123456 % 1000000 = 123456
    // and the prefix "S123456x"; NewId builds the final id from it.
    const std::string id = state.NewId("S" + std::to_string(NowMs() % 1000000) + "x");
    state.Sessions.insert(id);
    pugi::xml_document doc;
    doc.append_child("session").append_attribute("session") = id.c_str();
    return XmlReply(doc);
}

Reply EndTradeSession(ServerState& state, const httplib::Request& req) {
    std::lock_guard g(state.Lock);
    // Erasing an id that is not in the set does nothing, so a repeated logout still replies OK.
    state.Sessions.erase(CookieValue(req, "ssi"));
    return OkReply();
}

Reply KeepAlive(ServerState&, const httplib::Request&) {
    return OkReply();
}

// Moves the quotes up to now unless the scenario holds them still, then copies the snapshot's
// parts in their order, putting the live trades, orders and accounts in place of the stored ones.
Reply GetTradingState(ServerState& state, const httplib::Request&) {
    std::lock_guard g(state.Lock);
    const int64_t now = NowMs();
    if (!state.Data.QuotesStill)
        state.Quotes.Move(now);
    pugi::xml_document doc;
    auto root = doc.append_child("all");
    root.append_attribute("sysdate") = ServerTimeText(now).c_str();
    root.append_attribute("idseq") = state.LastMessageId;
    root.append_attribute("idbrc") = state.LastBroadcastId;
    // The trader's items as they stand now, in the place of the scenario's parts.
    std::set<std::string> current;
    for (auto part : state.Data.Snapshot->document_element().children()) {
        const std::string name = part.name();
        if (name == "trades" || name == "orders" || name == "accounts") {
            // Only the first part of each of these names is filled from live state; a repeated one
            // in the snapshot is dropped.
            if (current.insert(name).second)
                state.AppendCurrent(root, name);
        } else {
            root.append_copy(part);
        }
    }
    // Runs after the copy, so each copied pair element gets the current quote values.
    for (auto pair : root.child("pairs").children("pair"))
        state.Quotes.FillPair(pair);
    return XmlReply(doc, true);
}

// Milliseconds of the midnight that a request date "m/d/yyyy" names; false for another text.
bool RequestDateMs(const std::string& text, int64_t& ms) {
    int month = 0, day = 0, year = 0;
    char slash1 = 0, slash2 = 0;
    std::istringstream in(text);
    // Needs number, slash, number, slash, number and nothing after; any trailing text leaves eof
    // unset and is refused.
    if (!(in >> month >> slash1 >> day >> slash2 >> year) || slash1 != '/' || slash2 != '/' || !in.eof())
        return false;
    try {
        // If encoding rejects the numbers with invalid_argument, the text counts as unparsable.
        ms = DateTimeToUnixMs(EncodeDateTime(year, month, day));
    } catch (const std::invalid_argument&) {
        return false;
    }
    return true;
}

// The closed trades whose close time falls from the first date up to (not including) the second.
Reply GetClosedPositions(ServerState& state, const httplib::Request& req) {
    int64_t from = 0, to = 0;
    // Both dates are parsed before the lock is taken; either failing gives error 3.
    if (!RequestDateMs(req.get_param_value("date1"), from) ||
        !RequestDateMs(req.get_param_value("date2"), to))
        return ErrorReply(3, "Bad date range");
    std::lock_guard g(state.Lock);
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("closed_trades");
    for (const pugi::xml_node& trade : state.Data.ClosedTrades->document_element().children("trade")) {
        const int64_t closed = trade.attribute("close_time").as_llong();
        // Half-open range, so a first date equal to or after the second gives an empty list; a
        // trade without close_time reads as 0.
        if (closed >= from && closed < to)
            root.append_copy(trade);
    }
    return XmlReply(doc, true);
}

Reply ChangePassword(ServerState& state, const httplib::Request& req) {
    std::lock_guard g(state.Lock);
    if (req.get_param_value("login_name") != state.Data.Login ||
        req.get_param_value("old_password") != state.Data.Password)
        return ErrorReply(2, "Old password is wrong");
    // Changes only the in-memory password, which later CredentialsOk checks then require.
    state.Data.Password = req.get_param_value("new_password");
    return OkReply();
}

Reply WebReportsLogin(ServerState& state, const httplib::Request& req) {
    std::lock_guard g(state.Lock);
    if (!CredentialsOk(state, req))
        return ErrorReply(1, "Invalid login or password");
    pugi::xml_document doc;
    // The reports id is not added to Sessions, unlike a trade session id.
    doc.append_child("report").append_attribute("session") = state.NewId("R").c_str();
    return XmlReply(doc);
}

Reply Accept(ServerState&, const httplib::Request&) {
    return OkReply();
}

} // namespace

// Maps each action name to its access level and handler; the Open entries take no session.
EndPointTable TraderEndPoints() {
    return {
        {"doBeginTradeSession", Access::Open, BeginTradeSession},
        {"doEndTradeSession", Access::Session, EndTradeSession},
        {"doKeepAlive", Access::Session, KeepAlive},
        {"doGetTradingState", Access::Session, GetTradingState},
        {"doGetClosedPositions", Access::Session, GetClosedPositions},
        {"doChangePassword", Access::Session, ChangePassword},
        {"doWebReportsLogin", Access::Open, WebReportsLogin},
        {"doTalkbackSubmission", Access::Open, Accept},
        {"submissionsCollection", Access::Open, Accept},
    };
}

} // namespace korvane::demo
