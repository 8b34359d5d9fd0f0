// The trading session against the simulated server: login road, polls, keep-alive, lost sessions,
// service states and the statistics files.
#include "ServerTestSupport.h"

#include "core/GlobalVar.h"
#include "server/ConnectionChecker.h"
#include "server/KOCommand.h"
#include "server/MessagingService.h"
#include "server/QS3Service.h"
#include "server/Services.h"
#include "server/TradingSession.h"
#include "support/ActiveChartsStorage.h"

#include <QCoreApplication>

#include <atomic>
#include <filesystem>

using namespace korvane;
using namespace korvane::test;

namespace {

// The navigator's side of the two session messages.
struct NavigatorProbe : ISessionStateWindow {
    int stateChanges = 0;
    int connectionLost = 0;
    void SessionStateChanged() override { ++stateChanges; }
    void ConnectionLost() override { ++connectionLost; }
};

struct SessionRoad : ::testing::Test {
    std::unique_ptr<TDemoServer> server;
    std::unique_ptr<TTradingSession> session;
    NavigatorProbe navigator;
    TActiveChartsStorage charts;
    std::vector<TKOCommandResultPtr> polls; // every poll result the receiver saw, in order
    std::vector<std::string> pollLids;

    void StartServer(const std::string& scenario = "", bool https = false) {
        SetInternetConnectedForTests(true);
        std::error_code ec;
        std::filesystem::remove_all(UsersFolder(), ec); // statistics files of earlier tests
        server = std::make_unique<TDemoServer>(TDemoServer::Options{scenario, https});
        if (https)
            SetTrustedCaFile(server->CaFile());
        session = std::make_unique<TTradingSession>();
        session->SetStateWindow(&navigator);
        session->SetConnectionLostWindow(&navigator);
        BindSeam<IChartsStorage>(&charts);
        session->SetUserName("demo");
        session->SetPassword("demo");
    }

    void TearDown() override {
        if (session)
            session->StopServices();
        session.reset();
        DrainMainThreadQueue();
        SetInternetConnectedForTests(std::nullopt);
        SetTrustedCaFile("");
        BindSeam<IChartsStorage>(nullptr);
    }

    // The shell's login road: documents, login, snapshot, receiver, services.
    void LogIn() {
        ASSERT_EQ(session->GetInterfaceData(server->InterfaceUrl()), 200);
        // Every service reads as unavailable until the services start.
        EXPECT_EQ(session->UnavailableBits() & (ssbTrading | ssbMessaging | ssbCharts),
                  ssbTrading | ssbMessaging | ssbCharts);
        ASSERT_EQ(session->Login(), LoginResult::Succeeded);
        ASSERT_TRUE(session->LoggedIn());
        session->SetServerMessageHandler(
            [this](const TKOCommandResultPtr& result) { polls.push_back(result); });
        session->StartServices();
        EXPECT_EQ(session->UnavailableBits(), 0);
        DrainMainThreadQueue();
    }

    // One poll: timer ticks until the receiver hears of a new cycle. The receiver runs just before
    // the cycle ends, and a tick before that end is ignored, as the real timer's would be.
    void Poll() {
        const size_t before = polls.size();
        for (int i = 0; i < 50 && polls.size() == before; ++i) {
            session->Messaging().OnTimer();
            PumpUntil([&] { return polls.size() > before; }, 200);
        }
        ASSERT_EQ(polls.size(), before + 1);
    }

    std::vector<std::string> Paths() const {
        std::vector<std::string> out;
        for (const auto& r : server->Requests())
            out.push_back(r.Path);
        return out;
    }
};

std::string Batch(const std::string& attributes, int poll) {
    return "<batch poll='" + std::to_string(poll) + "' " + attributes + "/>";
}

} // namespace

TEST_F(SessionRoad, LoginSendsItsRequestsInOrder) {
    StartServer();
    LogIn();
    Poll();
    session->SendKeepAliveNow();
    ASSERT_TRUE(PumpUntil([&] { return server->RequestsFor("doKeepAlive").size() == 1; }));

    const auto requests = server->Requests();
    ASSERT_GE(requests.size(), 5u);
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/vazudez/interface", "/trader/doBeginTradeSession",
                                                 "/messaging/doActivateMailbox", "/messaging/getMessages",
                                                 "/trader/doKeepAlive"}));
    EXPECT_EQ(requests[0].Query.rfind("user=demo&_reqid=demo@", 0), 0u) << requests[0].Query;
    EXPECT_EQ(requests[1].Query.rfind("login=demo&password=demo&_reqid=demo@", 0), 0u);
    EXPECT_EQ(requests[2].AuthUser, "demo"); // Basic authentication
    EXPECT_EQ(requests[2].Cookie, "");
    EXPECT_EQ(requests[3].Query.rfind("lid=0&lidbrc=-1&_reqid=demo@", 0), 0u) << requests[3].Query;
    EXPECT_EQ(requests[3].AuthUser, "demo");
    EXPECT_EQ(requests[3].Cookie, "ssi=" + session->Messaging().GetSessionId());
    EXPECT_EQ(requests[4].Cookie, "ssi=" + session->Trading().GetSessionId());
    EXPECT_FALSE(session->Trading().GetSessionId().empty());
    for (const auto& r : requests)
        EXPECT_EQ(r.Agent, "Korvane_2007090600");

    // The keep-alive runs every 60 s; the poll every poll period.
    EXPECT_EQ(session->Trading().Period(), 60);
    session->SetPollPeriod(3);
    EXPECT_EQ(session->Messaging().Period(), 3);
    EXPECT_EQ(session->ConnectionState(), saAvailable);
}

TEST_F(SessionRoad, NextPollAsksFromTheIdsOfTheLastReply) {
    StartServer("<scenario>" + Batch("last='120' last_brcast='7'", 1) + Batch("ids='none'", 2) +
                "</scenario>");
    LogIn();
    Poll();
    EXPECT_EQ(polls.back()->Status, crsSucceeded);
    Poll(); // answered without ids: a bad reply, ids kept
    EXPECT_EQ(polls.back()->Status, crsFailed);
    EXPECT_EQ(session->Messaging().Counter(sekApplication).Count, 1);
    Poll();
    const auto sent = server->RequestsFor("getMessages");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].Query.rfind("lid=120&lidbrc=7&", 0), 0u) << sent[1].Query;
    EXPECT_EQ(sent[2].Query.rfind("lid=120&lidbrc=7&", 0), 0u) << sent[2].Query;
    EXPECT_EQ(session->Messaging().Counter(sekApplication).Count, 0); // a good poll resets the counters
}

// The server closes the poll's kept-alive connection without a reply: that poll is sent once and
// fails as a socket error; the next one goes out on a new connection.
TEST_F(SessionRoad, PollOnADroppedConnectionIsSentOnceAndFailsAsASocketError) {
    StartServer("<scenario><fault endpoint='getMessages' kind='close' skip='1' times='1'/></scenario>");
    LogIn();
    Poll();
    EXPECT_EQ(polls.back()->Status, crsSucceeded);
    Poll();
    EXPECT_EQ(polls.back()->Status, crsFailed);
    EXPECT_EQ(polls.back()->TransportError, 10054);
    EXPECT_EQ(server->RequestsFor("getMessages").size(), 2u);
    EXPECT_EQ(session->Messaging().Counter(sekConnection).Count, 1);
    Poll();
    EXPECT_EQ(polls.back()->Status, crsSucceeded);
    EXPECT_EQ(server->RequestsFor("getMessages").size(), 3u);
}

// A poll answered with an HTTP error status but a well-formed batch is applied like any other:
// the next poll asks from its ids, so none of its messages is lost.
TEST_F(SessionRoad, PollWithAnHttpErrorStatusAndAWellFormedBatchIsApplied) {
    StartServer("<scenario><fault endpoint='getMessages' kind='http' status='500' times='1' "
                "body='&lt;messages last=\"120\" last_brcast=\"7\"/&gt;'/></scenario>");
    LogIn();
    Poll();
    EXPECT_EQ(polls.back()->Status, crsSucceeded);
    EXPECT_EQ(polls.back()->HttpStatus, 500);
    EXPECT_EQ(session->Messaging().Counter(sekServerFailure).Count, 0);
    Poll();
    const auto sent = server->RequestsFor("getMessages");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].Query.rfind("lid=120&lidbrc=7&", 0), 0u) << sent[1].Query;
}

TEST_F(SessionRoad, TickWhilePollIsOpenSendsNothing) {
    StartServer("<scenario><fault endpoint='getMessages' kind='stall' seconds='1' times='1'/></scenario>");
    LogIn();
    session->Messaging().OnTimer();
    // The server holds the first poll open: tick while it waits.
    ASSERT_TRUE(PumpUntil([&] { return server->RequestsFor("getMessages").size() == 1; }));
    session->Messaging().OnTimer();
    session->Messaging().OnTimer();
    ASSERT_TRUE(PumpUntil([&] { return polls.size() == 1; }));
    // A poll sent by those ticks would have reached the server while the first one stalled;
    // the next tick's poll shows the moment has passed.
    session->Messaging().OnTimer();
    ASSERT_TRUE(PumpUntil([&] { return polls.size() == 2; }));
    EXPECT_EQ(server->RequestsFor("getMessages").size(), 2u);
}

TEST_F(SessionRoad, RefusedKeepAliveLosesTheSession) {
    StartServer("<scenario><fault endpoint='doKeepAlive' kind='http' status='401'/></scenario>");
    LogIn();
    const int before = navigator.stateChanges;
    session->SendKeepAliveNow();
    ASSERT_TRUE(PumpUntil([&] { return navigator.connectionLost > 0; }));
    EXPECT_TRUE(session->SessionLost());
    EXPECT_TRUE(session->ServicesStopped());
    EXPECT_TRUE(session->Messaging().IsStopped());
    EXPECT_FALSE(session->Messaging().PollRequest());
    EXPECT_TRUE(session->Trading().IsStopped());
    EXPECT_GT(navigator.stateChanges, before);
    EXPECT_EQ(session->ConnectionState(), saUnavailable);
    EXPECT_EQ(session->TradingServiceState(), saUnavailable);
    // Success signals are ignored until the next login.
    session->Messaging().OnSuccess(std::make_shared<TKOCommandResult>(), false);
    DrainMainThreadQueue();
    EXPECT_TRUE(session->SessionLost());
}

// A poll refused with 401 reaches its receiver, and the session is lost through the messaging
// service's failed handler, once each.
TEST_F(SessionRoad, RefusedPollReachesItsReceiverAndLosesTheSessionOnce) {
    StartServer(
        "<scenario><fault endpoint='getMessages' kind='http' status='401' skip='1' times='1'/></scenario>");
    LogIn();
    Poll();
    session->Messaging().OnTimer();
    ASSERT_TRUE(PumpUntil([&] { return navigator.connectionLost > 0 && polls.size() == 2; }));
    PumpUntil([] { return false; }, 300); // nothing more comes
    EXPECT_EQ(polls.size(), 2u);
    EXPECT_EQ(polls.back()->Status, crsFailed);
    EXPECT_EQ(polls.back()->HttpStatus, 401);
    EXPECT_EQ(navigator.connectionLost, 1);
    EXPECT_TRUE(session->SessionLost());
    EXPECT_TRUE(session->Messaging().IsStopped());
}

TEST_F(SessionRoad, ChartsFailingAloneLeavesTradingUp) {
    StartServer("<scenario><fault endpoint='getHistory' kind='http' status='500'/></scenario>");
    LogIn();
    int answered = 0;
    session->SetHistoryHandler([&](const TKOCommandResultPtr&) { ++answered; });
    for (int i = 0; i < 10; ++i) {
        session->RequestHistory(1, 1, 1, 10);
        ASSERT_TRUE(PumpUntil([&] { return answered == i + 1; }));
    }
    ASSERT_TRUE(PumpUntil([&] { return session->UnavailableBits() & ssbCharts; }));
    EXPECT_EQ(navigator.connectionLost, 0);
    EXPECT_EQ(session->ChartsServiceState(), saUnavailable);
    EXPECT_EQ(session->TradingServiceState(), saAvailable);
    EXPECT_EQ(session->MessagingServiceState(), saAvailable);
    EXPECT_FALSE(session->IsSessionBroken());
}

TEST_F(SessionRoad, FailedRequestsAreReportedUnlessSwitchedOff) {
    StartServer("<scenario><fault endpoint='getHistory' kind='http' status='500' times='3'/></scenario>");
    LogIn();
    int answered = 0;
    session->SetHistoryHandler([&](const TKOCommandResultPtr&) { ++answered; });
    // The reply reaches the handler before the failure's report is decided: wait for the
    // request's end, then run what it left for the main thread.
    const auto failed = [&](int n) {
        const bool ended =
            PumpUntil([&] { return answered == n && session->Charts().RunningRequests()->Count() == 0; });
        DrainMainThreadQueue();
        return ended;
    };
    session->RequestHistory(1, 1, 1, 10);
    ASSERT_TRUE(failed(1));
    ASSERT_TRUE(PumpUntil([&] { return server->RequestsFor("doTalkbackSubmission").size() == 1; }));
    session->SetTalkbackEnabled(false);
    session->RequestHistory(1, 1, 1, 10);
    ASSERT_TRUE(failed(2));
    // Switched on again, the third failure is reported; a later keep-alive reaching the server
    // shows that every report sent before it has arrived.
    session->SetTalkbackEnabled(true);
    session->RequestHistory(1, 1, 1, 10);
    ASSERT_TRUE(
        PumpUntil([&] { return answered == 3 && server->RequestsFor("doTalkbackSubmission").size() >= 2; }));
    const size_t keepAlives = server->RequestsFor("doKeepAlive").size();
    session->SendKeepAliveNow();
    ASSERT_TRUE(PumpUntil([&] { return server->RequestsFor("doKeepAlive").size() > keepAlives; }));
    EXPECT_EQ(server->RequestsFor("doTalkbackSubmission").size(), 2u);
}

TEST_F(SessionRoad, FailingPollsWarnThenFail) {
    StartServer("<scenario><fault endpoint='getMessages' kind='http' status='500'/>"
                "<fault endpoint='doKeepAlive' kind='http' status='500'/></scenario>");
    SetDefaultMessagingWarningLimit(2);
    session->SetPollPeriod(3);
    session->SetPingHost("127.0.0.1");
    session->SetConnectionCheckerSetup([](TConnectionChecker& checker) {
        checker.SetProbes({[] { return true; }, [](const std::string&, int) { return EchoOutcome::Replied; },
                           [](const std::string&) { return true; }});
        checker.SetStepDelayMs(1);
    });
    LogIn();
    EXPECT_EQ(session->Messaging().Counter(sekServerFailure).FailureLimit, 5);
    EXPECT_EQ(session->Messaging().Counter(sekTimeout).FailureLimit, 12);
    Poll();
    DrainMainThreadQueue();
    EXPECT_EQ(session->ReconnectingBits(), 0);
    Poll();
    ASSERT_TRUE(PumpUntil([&] { return session->ReconnectingBits() & ssbMessaging; }));
    EXPECT_EQ(session->MessagingServiceState(), saReconnecting);
    EXPECT_EQ(navigator.connectionLost, 0);
    for (int i = 0; i < 3; ++i)
        Poll();
    ASSERT_TRUE(PumpUntil([&] { return navigator.connectionLost == 1; }));
    EXPECT_EQ(session->MessagingServiceState(), saUnavailable);
    EXPECT_FALSE(session->SessionLost());
    // A failing poll sends a keep-alive at once (failing too here, so no success stops the checker
    // that the failure started); the checker reports the reachable host.
    EXPECT_GE(server->RequestsFor("doKeepAlive").size(), 1u);
    ASSERT_TRUE(PumpUntil([&] { return session->ConnectionStatus().rfind("Ping ", 0) == 0; }))
        << session->ConnectionStatus();
    EXPECT_EQ(session->ConnectionStatus(), "Ping 127.0.0.1 OK");
}

TEST_F(SessionRoad, FailedMailboxActivationEndsTheLogin) {
    StartServer("<scenario><fault endpoint='doActivateMailbox' kind='http' status='500'/></scenario>");
    ASSERT_EQ(session->GetInterfaceData(server->InterfaceUrl()), 200);
    EXPECT_EQ(session->Login(), LoginResult::Failed);
    EXPECT_FALSE(session->LoggedIn());
    EXPECT_EQ(server->RequestsFor("doEndTradeSession").size(), 1u);
    EXPECT_EQ(session->RequestClosedPositions("1", 0, 0), 0); // nothing is sent when not logged in
}

TEST_F(SessionRoad, WrongPasswordIsAServerErrorReply) {
    StartServer();
    session->SetPassword("wrong");
    ASSERT_EQ(session->GetInterfaceData(server->InterfaceUrl()), 200);
    EXPECT_EQ(session->Login(), LoginResult::ServerError);
    EXPECT_FALSE(session->LoggedIn());
    EXPECT_TRUE(server->RequestsFor("doActivateMailbox").empty());
}

TEST_F(SessionRoad, SecureBindingsArePreferredAndNeverFallBackToPlain) {
    StartServer("", true);
    LogIn();
    EXPECT_EQ(session->Trading().UrlFor("doBeginTradeSession").rfind("https://", 0), 0u);
    Poll();
    EXPECT_EQ(polls.back()->Url.rfind("https://", 0), 0u);

    // A documents request on the secure port that fails is not repeated over plain HTTP.
    SetTrustedCaFile(""); // the server's certificate is no longer trusted
    const size_t before = server->RequestsFor("interface").size();
    session->SetUseHttps(true);
    session->SetSslPort(server->HttpsPort);
    EXPECT_NE(session->GetInterfaceData(server->InterfaceUrl()), 200);
    EXPECT_EQ(server->RequestsFor("interface").size(), before);
}

TEST_F(SessionRoad, StatisticsFilesAreCountedAndSentAtTheNextLogin) {
    namespace fs = std::filesystem;
    StartServer();
    LogIn();
    Poll();
    const std::string first = session->StatisticsService().FileName();
    session->Logout();
    DrainMainThreadQueue();
    const std::string text = ReadFile(first);
    ASSERT_FALSE(text.empty()) << first;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(text.c_str()));
    std::map<std::string, std::string> successes;
    for (auto service : doc.child("qs3").child("statistics").children("service"))
        for (auto entry : service.children("entry-point"))
            successes[entry.attribute("name").value()] = entry.child_value("success");
    EXPECT_EQ(successes["doBeginTradeSession"], "1");
    EXPECT_EQ(successes["getMessages"], "1");
    EXPECT_EQ(successes["doActivateMailbox"], "1");
    EXPECT_EQ(successes.count("getInterfaceData"), 0u); // sent before the statistics knew the session

    // Files of other logins stay; this login's older file goes up and is deleted, the new one stays.
    WriteFile(UsersFolder() + "demo.smith.4", "<qs3/>");
    WriteFile(UsersFolder() + "demox.2", "<qs3/>");
    session->StatisticsService().SetUploadPauseMs(1);
    session->SetUserName("demo");
    LogIn();
    const std::string second = session->StatisticsService().FileName();
    EXPECT_NE(first, second);
    ASSERT_TRUE(PumpUntil([&] { return !fs::exists(first); }));
    EXPECT_EQ(server->RequestsFor("submissionsCollection").size(), 1u);
    EXPECT_EQ(server->RequestsFor("submissionsCollection")[0].Method, "POST");
    EXPECT_TRUE(fs::exists(UsersFolder() + "demo.smith.4"));
    EXPECT_TRUE(fs::exists(UsersFolder() + "demox.2"));
    Poll();
    ASSERT_TRUE(PumpUntil([&] { return fs::exists(second); }));
}

TEST_F(SessionRoad, StatisticsSwitchedOffDeletesWithoutUpload) {
    StartServer();
    WriteFile(UsersFolder() + "demo.77", "<qs3/>");
    session->SetStatisticsEnabled(false);
    session->StatisticsService().SetUploadPauseMs(1);
    LogIn();
    ASSERT_TRUE(PumpUntil([&] { return !std::filesystem::exists(UsersFolder() + "demo.77"); }));
    EXPECT_TRUE(server->RequestsFor("submissionsCollection").empty());
}

TEST_F(SessionRoad, OlderServerListShowsTradingReconnectingWithItsPolls) {
    // The keep-alive a failing poll sends is held open until the test ends, so no success of the
    // trading service clears what the polls show, however slowly the polls run.
    StartServer("<scenario><options interface='false'/>"
                "<fault endpoint='getMessages' kind='http' status='500'/>"
                "<fault endpoint='doKeepAlive' kind='stall' seconds='120'/></scenario>");
    SetDefaultMessagingWarningLimit(2);
    EXPECT_EQ(session->GetInterfaceData(server->InterfaceUrl()), 404);
    ASSERT_EQ(session->GetVersionData(server->VersionUrl()), DocumentResult::Succeeded);
    EXPECT_FALSE(session->ConfiguredByServiceDefinition());
    ASSERT_EQ(session->Login(), LoginResult::Succeeded);
    EXPECT_TRUE(server->RequestsFor("doActivateMailbox").empty()); // the poll uses the trading session
    EXPECT_EQ(session->Messaging().GetSessionId(), session->Trading().GetSessionId());
    session->SetServerMessageHandler([this](const TKOCommandResultPtr& result) { polls.push_back(result); });
    session->StartServices();
    Poll();
    Poll();
    ASSERT_TRUE(PumpUntil([&] { return session->ReconnectingBits() & ssbMessaging; }));
    EXPECT_EQ(session->TradingServiceState(), saReconnecting);
}

TEST_F(SessionRoad, ServiceTimersDriveKeepAliveAndPolls) {
    StartServer();
    LogIn();
    // Periods in seconds are settings; shortened here so the real timers fire within the test.
    session->Trading().SetTimerPeriod(1);
    session->SetPollPeriod(1);
    // Two ticks of each timer take about two seconds; a busy machine only makes them later.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end &&
           (server->RequestsFor("doKeepAlive").size() < 2 || polls.size() < 2)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        DrainMainThreadQueue();
    }
    EXPECT_GE(server->RequestsFor("doKeepAlive").size(), 2u);
    EXPECT_GE(polls.size(), 2u);
    for (const auto& r : server->RequestsFor("doKeepAlive"))
        EXPECT_EQ(r.Cookie, "ssi=" + session->Trading().GetSessionId());
}

TEST_F(SessionRoad, CachedServiceDocumentLogsInWithoutFetchingIt) {
    StartServer();
    ASSERT_EQ(session->GetInterfaceData(server->InterfaceUrl()), 200);
    const std::string cache = ProgramFolder() + "interface-cache.xml";
    session->SaveInterfaceDocument(cache);

    auto fresh = std::make_unique<TTradingSession>();
    EXPECT_FALSE(fresh->LoadInterfaceDocument(ProgramFolder() + "missing.xml"));
    EXPECT_TRUE(fresh->LoadInterfaceDocument(cache));
    fresh->SetUserName("demo");
    fresh->SetPassword("demo");
    EXPECT_EQ(fresh->Login(), LoginResult::Succeeded);
    EXPECT_EQ(server->RequestsFor("doBeginTradeSession").size(), 1u);
    fresh->StopServices();
}

// A history request still under way when the session logs out or goes away: in flight on a
// stalled end point, or with its reply in and waiting for the main thread (which is busy
// stopping). Either way it is aborted and waited for, its answer never arrives, and nothing
// deadlocks; a request that ends on its own leaves its service's list.
TEST_F(SessionRoad, LogoutAndDestructionEndRequestsStillRunning) {
    struct Case {
        const char* name;
        const char* scenario;
        bool destroy; // else logout
    };
    const Case cases[] = {
        {"stalled, logout", "<scenario><fault endpoint='getHistory' kind='stall' seconds='20'/></scenario>",
         false},
        {"stalled, destroyed",
         "<scenario><fault endpoint='getHistory' kind='stall' seconds='20'/></scenario>", true},
        {"reply waiting, logout", "", false},
        {"reply waiting, destroyed", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartServer(c.scenario);
        LogIn();
        auto answered = std::make_shared<std::atomic<int>>(0);
        session->SetHistoryHandler([answered](const TKOCommandResultPtr&) { ++*answered; });
        const auto running = session->Charts().RunningRequests();
        std::atomic<bool> queued = false;
        SetMainThreadWakeup([&] { queued = true; });
        session->RequestHistory(1, 1, 1, 10);
        EXPECT_EQ(running->Count(), 1u);
        // The main thread is not pumped: a reply that came in waits for it.
        const bool stalled = *c.scenario != 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline &&
               (server->RequestsFor("getHistory").empty() || !(stalled || queued)))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        SetMainThreadWakeup(nullptr);
        ASSERT_EQ(server->RequestsFor("getHistory").size(), 1u);

        const auto before = std::chrono::steady_clock::now();
        if (c.destroy) {
            session.reset();
        } else {
            session->Logout();
        }
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
        EXPECT_EQ(running->Count(), 0u);
        // The request was waited for: whatever it left for the main thread is queued by now.
        DrainMainThreadQueue();
        EXPECT_EQ(*answered, 0);
    }

    // Left alone, a request answers and leaves the list.
    StartServer();
    LogIn();
    int answered = 0;
    session->SetHistoryHandler([&](const TKOCommandResultPtr&) { ++answered; });
    session->RequestHistory(1, 1, 1, 10);
    ASSERT_TRUE(PumpUntil([&] { return answered == 1; }));
    EXPECT_TRUE(PumpUntil([&] { return session->Charts().RunningRequests()->Count() == 0; }));
}
