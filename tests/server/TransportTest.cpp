/*
 * Exercises the client's request transport against the scripted demo server. Each test starts the
 * server with a fault scenario (a redirect, a stall or a closed connection), logs in, sends
 * commands, and then checks both the client's result and the requests the server recorded.
 * KeepAliveOnce runs one synchronous keep-alive and drains the main-thread queue afterwards.
 * AttemptLog is handed to the keep-alive loop as its statistics sink, so the last test can see
 * each attempt's outcome in order.
 */
#include "ServerTestSupport.h"

#include "server/RequestStatistics.h"
#include "server/ServerErrors.h"

#include <mutex>

#include <thread>

using namespace korvane;
using namespace korvane::test;

namespace {

// The queue is drained after the run so that work the command posted to the main thread, such as
// counter updates, has already happened when the caller checks it.
TKOCommandResultPtr KeepAliveOnce(const std::shared_ptr<TProxyServer>& proxy, TService& service,
                                  int timeout = 10) {
    auto result = std::make_shared<TKOCommand>(proxy, timeout, nullptr, "doKeepAlive", &service)->Run();
    DrainMainThreadQueue();
    return result;
}

} // namespace

// With times="1" only the first keep-alive is redirected, to the same path. Exactly two requests
// reach the server, and the second must repeat the first one's query string.
TEST_F(ServerRoad, RedirectOnTheSameHostKeepsTheQuery) {
    StartServer({ScenarioText(
        R"(<fault endpoint="doKeepAlive" kind="redirect" location="/trader/doKeepAlive" times="1"/>)")});
    ASSERT_EQ(Login()->Status, crsSucceeded);
    auto result = KeepAliveOnce(proxy, trading);
    EXPECT_EQ(result->Status, crsSucceeded) << result->ErrorText;
    const auto sent = server->RequestsFor("doKeepAlive");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].Query, sent[0].Query);
}

TEST_F(ServerRoad, RedirectToAnotherHostIsRefused) {
    // This first start only supplies the server's HTTP port. The server is then restarted with a
    // redirect that names that port under the local host name, which the client counts as a
    // different host.
    StartServer();
    const std::string elsewhere =
        "http://localhost:" + std::to_string(server->HttpPort) + "/trader/doKeepAlive";
    StartServer(
        {ScenarioText("<fault endpoint=\"doKeepAlive\" kind=\"redirect\" location=\"" + elsewhere + "\"/>")});
    ASSERT_EQ(Login()->Status, crsSucceeded);
    auto result = KeepAliveOnce(proxy, trading);
    EXPECT_EQ(result->Status, crsFailed);
    EXPECT_EQ(result->ErrorText, "Redirect to another host refused");
    // Only the original request arrives, so the redirect was not followed.
    EXPECT_EQ(server->RequestsFor("doKeepAlive").size(), 1u);
}

TEST_F(ServerRoad, RedirectFromHttpsToHttpIsRefused) {
    TDemoServer::Options options;
    options.Https = true;
    // The first start supplies the base URL that the redirect target is built from. The second
    // start reuses the same options with the redirect scenario added.
    StartServer(options);
    const std::string plain = server->BaseUrl() + "/trader/doKeepAlive";
    options.Scenario =
        ScenarioText("<fault endpoint=\"doKeepAlive\" kind=\"redirect\" location=\"" + plain + "\"/>");
    StartServer(options);
    ASSERT_EQ(Login()->Status, crsSucceeded);
    auto result = KeepAliveOnce(proxy, trading);
    EXPECT_EQ(result->Status, crsFailed);
    EXPECT_EQ(result->ErrorText, "Redirect from HTTPS to HTTP refused");
}

TEST_F(ServerRoad, AbortedRequestCallsNobody) {
    // The three-second stall keeps the request open, so it can be aborted after the server has
    // seen it but before any reply comes.
    StartServer({ScenarioText(R"(<fault endpoint="doKeepAlive" kind="stall" seconds="3"/>)")});
    ASSERT_EQ(Login()->Status, crsSucceeded);
    auto request = std::make_shared<TKOCommand>(proxy, 10, nullptr, "doKeepAlive", &trading);
    bool called = false;
    request->SetCallback([&](const TKOCommandResultPtr&) { called = true; });
    request->Send();
    // Waiting until the server records the request means Abort hits a request that is in flight,
    // not one that has not been sent yet.
    ASSERT_TRUE(PumpUntil([&] { return !server->RequestsFor("doKeepAlive").empty(); }));
    request->Abort();
    // Pumps for up to 1500 ms to give a late callback a chance to run. The test passes only if the
    // callback never runs.
    PumpUntil([&] { return called; }, 1500);
    EXPECT_FALSE(called);
    // An aborted request must move neither the connection error counter nor the application error
    // counter.
    EXPECT_EQ(trading.Counter(sekConnection).Count + trading.Counter(sekApplication).Count, 0);
}

TEST_F(ServerRoad, TradingServiceKeepsTheSessionAlive) {
    StartServer();
    ASSERT_EQ(Login()->Status, crsSucceeded);
    trading.StartKeepAlive(nullptr);
    EXPECT_TRUE(trading.KeepAliveEnabled());
    EXPECT_FALSE(trading.IsStopped());
    trading.SendKeepAlive();
    ASSERT_TRUE(PumpUntil([&] { return server->RequestsFor("doKeepAlive").size() == 1; }));
    trading.Stop();
    EXPECT_TRUE(trading.IsStopped());
    // The keep-alive carries the session as the cookie "ssi=" followed by the service's session
    // id.
    EXPECT_EQ(server->RequestsFor("doKeepAlive")[0].Cookie, "ssi=" + trading.GetSessionId());
}

TEST_F(ServerRoad, MailboxAndMessagePollCarryMovingQuotes) {
    StartServer();
    ASSERT_EQ(Login()->Status, crsSucceeded);
    TService messaging(proxy, "dev.bizMessaging");
    messaging.SetUser(login);
    messaging.SetPassword(password);
    // The activation is sent without a session and with basic auth. The bmssi attribute on its
    // reply's root becomes the messaging session id used by both polls.
    auto activate = std::make_shared<TKOCommand>(proxy, 10, nullptr, "doActivateMailbox", &messaging);
    activate->SetNeedSession(false);
    activate->SetBasicAuth(true);
    auto mailbox = activate->Run();
    ASSERT_EQ(mailbox->Status, crsSucceeded) << mailbox->ErrorText;
    messaging.SetSessionId(mailbox->Document.document_element().attribute("bmssi").value());

    int64_t last = 0;
    std::string firstRate;
    // Each poll sends the previous reply's last id as lid, starting from 0. The reply's last must
    // grow every time, and each reply must still hold instrument 1.
    for (int poll = 0; poll < 2; ++poll) {
        auto request = std::make_shared<TKOCommand>(proxy, 10, nullptr, "getMessages", &messaging);
        request->SetBasicAuth(true);
        request->AddParam("lid", std::to_string(last));
        request->AddParam("lidbrc", "-1");
        auto result = request->Run();
        ASSERT_EQ(result->Status, crsSucceeded) << result->ErrorText;
        const auto root = result->Document.document_element();
        ASSERT_STREQ(root.name(), "messages");
        EXPECT_GT(root.attribute("last").as_llong(), last);
        EXPECT_EQ(root.attribute("last_brcast").as_llong(), 0);
        last = root.attribute("last").as_llong();
        EXPECT_TRUE(root.find_child_by_attribute("pair", "instrument_id", "1"));
    }
    const auto polls = server->RequestsFor("getMessages");
    ASSERT_EQ(polls.size(), 2u);
    EXPECT_EQ(polls[0].AuthUser, "demo");
    // Calling rfind(..., 0) and comparing with 0 is a prefix test. The first poll's query must
    // start with lid=0&lidbrc=-1, followed by a _reqid that begins with the user name and "@".
    EXPECT_EQ(polls[0].Query.rfind("lid=0&lidbrc=-1&_reqid=demo@", 0), 0u);
}

// Every attempt of the requests that report to it: status and transport error, in order.
struct AttemptLog : IRequestStatistics {
    // One recorded attempt: the status and transport error code of the result.
    struct Attempt {
        uint8_t Status;
        int TransportError;
    };
    // The lock lets RecordAttempt run on another thread than Count, which the test polls.
    std::mutex Lock;
    std::vector<Attempt> Attempts;
    void RecordAttempt(TService*, const TKOCommandResult& result) override {
        std::lock_guard g(Lock);
        Attempts.push_back({result.Status, result.TransportError});
    }
    // These tests do not need reconnect counts, so both hooks ignore them.
    void CountTradingReconnect(int) override {}
    void CountMessagingReconnect(int) override {}
    size_t Count() {
        std::lock_guard g(Lock);
        return Attempts.size();
    }
};

// A kept-alive connection that the server closes without a reply fails the attempt as a socket
// error; the request is not sent again behind the caller's back.
TEST_F(ServerRoad, KeepAliveOnADroppedConnectionIsSentOnceAndFailsAsASocketError) {
    // With skip="1" and times="1", the first keep-alive is answered, the second has its connection
    // closed without a reply, and later ones are answered again. This matches attempts 0 to 2
    // below.
    StartServer({ScenarioText(R"(<fault endpoint="doKeepAlive" kind="close" skip="1" times="1"/>)")});
    ASSERT_EQ(Login()->Status, crsSucceeded);
    AttemptLog log;
    trading.StartKeepAlive(&log);
    // A send while a cycle runs does nothing: tick until the next attempt is recorded.
    auto cycle = [&] {
        const size_t before = log.Count();
        // Up to 50 rounds, each a send followed by a 200 ms pump, so about ten seconds in all. The
        // loop stops as soon as the count grows.
        for (int i = 0; i < 50 && log.Count() == before; ++i) {
            trading.SendKeepAlive();
            PumpUntil([&] { return log.Count() > before; }, 200);
        }
        // Each cycle adds exactly one attempt. Two attempts would mean a send had been retried.
        ASSERT_EQ(log.Count(), before + 1);
    };
    for (int i = 0; i < 3; ++i)
        cycle();
    trading.Stop();
    ASSERT_EQ(log.Attempts.size(), 3u);
    EXPECT_EQ(log.Attempts[0].Status, crsSucceeded);
    EXPECT_EQ(log.Attempts[1].Status, crsFailed);
    EXPECT_EQ(log.Attempts[1].TransportError, 10054);
    EXPECT_EQ(log.Attempts[2].Status, crsSucceeded);
    // Three attempts produced three server requests, so the failed attempt was not resent.
    EXPECT_EQ(server->RequestsFor("doKeepAlive").size(), 3u);
    EXPECT_EQ(trading.Counter(sekConnection).Count, 0); // the success after it resets the count
}
