#pragma once
#include "Market.h"
#include "Scenario.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace httplib {
struct Request;
}

namespace korvane::demo {

// What the end points share: the scenario, the moving quotes, the open sessions and mailboxes
// and the message ids. Handlers run in the HTTP library's worker threads: every use of the
// fields below `Lock` holds it; the access checks take it themselves.
class ServerState {
public:
    ServerState(Scenario scenario, std::string host);

    bool HasSession(const httplib::Request& req) const;
    bool HasMailbox(const httplib::Request& req) const;
    bool BasicAuthOk(const httplib::Request& req) const;
    // A new id text, unique for the life of the server: prefix, then a number. Holds Lock.
    std::string NewId(const std::string& prefix);

    // Set once the ports are bound; read by the service documents.
    const std::string Host;
    int HttpPort = 0;
    int HttpsPort = 0;

    mutable std::mutex Lock;
    Scenario Data;
    Market Quotes;
    std::set<std::string> Sessions;
    std::set<std::string> Mailboxes;
    int64_t LastMessageId = 1000;
    int64_t LastBroadcastId = 0;
    int Polls = 0;
    // Messages the trade end points queued for the next message poll (root "pending").
    pugi::xml_document Pending;
    // Open trades, pending orders and accounts as they stand now, by id, as the snapshot lists
    // them: a new login sees what the trader did, and what the scripted batches changed, before it.
    // The items live in one document (one per item would take a memory page each), in the
    // order they came.
    pugi::xml_document Kept;
    std::map<std::string, pugi::xml_node> Trades;
    std::map<std::string, pugi::xml_node> Orders;
    std::map<std::string, pugi::xml_node> Accounts;
    // Keeps what a "trade", "order" or "account" message sent to the trader changes: "act" "D"
    // removes the item, any other act adds it or updates the attributes the message gives.
    void Remember(const pugi::xml_node& message);
    // The snapshot part "trades", "orders" or "accounts" as the state holds it now.
    void AppendCurrent(pugi::xml_node snapshot, const std::string& part) const;
    // Market orders the dealer re-quoted, waiting for the trader's confirmation.
    std::map<std::string, pugi::xml_document> Requoted;

private:
    int nextId_ = 1;
};

// Milliseconds since 1970 now.
int64_t NowMs();

} // namespace korvane::demo
