#include "ServerState.h"

#include "EndPoint.h"

#include <httplib.h>

#include <chrono>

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
    for (const char* list : {"trades", "orders"})
        for (auto item : Data.Snapshot->document_element().child(list).children()) {
            auto& kept = std::string(list) == "trades" ? Trades[item.attribute("trade_id").value()]
                                                       : Orders[item.attribute("order_id").value()];
            kept.append_copy(item);
        }
}

bool ServerState::HasSession(const httplib::Request& req) const {
    std::lock_guard g(Lock);
    return Sessions.count(CookieValue(req, "ssi")) > 0;
}

bool ServerState::HasMailbox(const httplib::Request& req) const {
    std::lock_guard g(Lock);
    const std::string cookie = Data.MailboxCookie.empty() ? "ssi" : Data.MailboxCookie;
    const std::string value = CookieValue(req, cookie);
    return Mailboxes.count(value) > 0 || Sessions.count(value) > 0;
}

bool ServerState::BasicAuthOk(const httplib::Request& req) const {
    std::string password;
    const std::string user = BasicUser(req, &password);
    std::lock_guard g(Lock);
    return user == Data.Login && password == Data.Password;
}

std::string ServerState::NewId(const std::string& prefix) {
    return prefix + std::to_string(nextId_++);
}

} // namespace korvane::demo
