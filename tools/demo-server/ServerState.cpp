/*
 * Holds the state the end points share and keeps a live copy of the trades, orders and accounts
 * the trader sees. The constructor builds the market from the snapshot's pairs and the scenario
 * seed and moves the quotes once to the present. It then creates the empty pending and kept roots
 * and feeds every snapshot item through Remember, so Kept starts out equal to the snapshot. Later
 * messages update Kept and the id maps through Remember, and AppendCurrent copies one Kept part
 * into a snapshot reply.
 */
#include "ServerState.h"

#include "EndPoint.h"

#include <httplib.h>

#include <chrono>
#include <string_view>

namespace korvane::demo {

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

ServerState::ServerState(Scenario scenario, std::string host)
    : Host(std::move(host)), Data(std::move(scenario)),
      Quotes(Data.Snapshot->document_element().child("pairs"), Data.Seed) {
    Quotes.Move(NowMs());
    Pending.append_child("pending");
    auto kept = Kept.append_child("kept");
    // Each part exists before any Remember call, so Remember can append items without checking for
    // the part.
    for (const char* part : {"trades", "orders", "accounts"})
        kept.append_child(part);
    // Walks every element of each listed name, so several "trades" or "orders" parts appended by a
    // scenario file are all remembered.
    for (const char* list : {"trades", "orders", "accounts"})
        for (auto item : Data.Snapshot->document_element().children(list))
            for (auto element : item.children())
                Remember(element);
}

namespace {

struct KeptList {
    const char* Part;    // snapshot part
    const char* Element; // its items, and the message that changes one
    const char* Key;
    // Member pointer that picks which of the three id maps the list fills.
    std::map<std::string, pugi::xml_node> ServerState::*Items;
};

constexpr KeptList KeptLists[] = {
    {"trades", "trade", "trade_id", &ServerState::Trades},
    {"orders", "order", "order_id", &ServerState::Orders},
    {"accounts", "account", "acct_id", &ServerState::Accounts},
};

} // namespace

void ServerState::Remember(const pugi::xml_node& message) {
    for (const KeptList& list : KeptLists) {
        if (std::string_view(message.name()) != list.Element)
            continue;
        auto& items = this->*list.Items;
        const std::string id = message.attribute(list.Key).value();
        // A message without its key is ignored; the return also ends the loop.
        if (id.empty())
            return;
        // operator[] inserts a null node for an unknown id; a delete of such an id erases that
        // entry again.
        pugi::xml_node& kept = items[id];
        if (std::string_view(message.attribute("act").value()) == "D") {
            if (kept)
                kept.parent().remove_child(kept);
            items.erase(id);
            return;
        }
        // New items go to the end of their part, so Kept lists them in arrival order.
        if (!kept)
            kept = Kept.document_element().child(list.Part).append_child(list.Element);
        // Merges attributes: existing ones are overwritten, new ones are added, those the message
        // leaves out stay, and "act" is never stored.
        for (auto attribute : message.attributes()) {
            if (std::string_view(attribute.name()) == "act")
                continue;
            auto target = kept.attribute(attribute.name());
            if (!target)
                target = kept.append_attribute(attribute.name());
            target.set_value(attribute.value());
        }
    }
}

void ServerState::AppendCurrent(pugi::xml_node snapshot, const std::string& part) const {
    // Any part name other than the three kept lists appends nothing.
    for (const KeptList& list : KeptLists)
        if (part == list.Part)
            snapshot.append_copy(Kept.document_element().child(list.Part));
}

bool ServerState::HasSession(const httplib::Request& req) const {
    std::lock_guard g(Lock);
    return Sessions.count(CookieValue(req, "ssi")) > 0;
}

bool ServerState::HasMailbox(const httplib::Request& req) const {
    std::lock_guard g(Lock);
    // The mailbox cookie name comes from the scenario, "ssi" when unset, and a session id in it is
    // accepted too.
    const std::string cookie = Data.MailboxCookie.empty() ? "ssi" : Data.MailboxCookie;
    const std::string value = CookieValue(req, cookie);
    return Mailboxes.count(value) > 0 || Sessions.count(value) > 0;
}

bool ServerState::BasicAuthOk(const httplib::Request& req) const {
    std::string password;
    // BasicUser runs before the lock is taken.
    const std::string user = BasicUser(req, &password);
    std::lock_guard g(Lock);
    return user == Data.Login && password == Data.Password;
}

std::string ServerState::NewId(const std::string& prefix) {
    // Takes no lock itself; ids start at 1, so NewId("") gives "1", then "2".
    return prefix + std::to_string(nextId_++);
}

} // namespace korvane::demo
