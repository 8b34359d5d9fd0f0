#include "ServerTestSupport.h"

#include "server/ChartCommands.h"
#include "server/ServerErrors.h"
#include "support/RecordedNotices.h"

using namespace korvane;
using namespace korvane::test;

TEST_F(ServerRoad, LoginSendsExactQueryAgentAndNoCookie) {
    StartServer();
    auto result = Login();
    ASSERT_EQ(result->Status, crsSucceeded) << result->ErrorText;

    const auto sent = server->RequestsFor("doBeginTradeSession");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Method, "GET");
    EXPECT_EQ(sent[0].Query, "login=demo&password=demo&_reqid=demo@1");
    EXPECT_EQ(sent[0].Agent, "Korvane_2007090600");
    EXPECT_EQ(sent[0].Cookie, "");

    const std::string session = trading.GetSessionId();
    EXPECT_FALSE(session.empty());
    EXPECT_EQ(trading.CookieName(), "ssi");
    // What may be logged shows neither the password nor the session id.
    EXPECT_EQ(result->UrlAndQuery,
              server->BaseUrl() + "/trader/doBeginTradeSession?login=demo&password=*****&_reqid=demo@1");
    EXPECT_EQ(result->Masked(result->DocumentText()).find(session), std::string::npos);
}

TEST_F(ServerRoad, PasswordWithQuerySignsCannotChangeTheRequest) {
    password = "p&ss=1 %x";
    StartServer({ScenarioText(R"(<user login="demo" password="p&amp;ss=1 %x"/>)")});
    auto result = Login();
    EXPECT_EQ(result->Status, crsSucceeded) << result->ErrorText;
    const auto sent = server->RequestsFor("doBeginTradeSession");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Query, "login=demo&password=p%26ss%3D1%20%25x&_reqid=demo@1");
    EXPECT_EQ(result->UrlAndQuery.find("p%26"), std::string::npos);
}

TEST_F(ServerRoad, RefusedLoginLeavesNoSessionAndCountsAsApplicationError) {
    password = "wrong";
    StartServer();
    auto result = Login();
    EXPECT_EQ(result->Status, crsFailed);
    EXPECT_TRUE(result->ServerError);
    EXPECT_EQ(result->ServerErrorMessage, "Invalid login or password");
    EXPECT_EQ(result->ErrorText, "Bad XML response");
    EXPECT_TRUE(trading.GetSessionId().empty());
    EXPECT_EQ(trading.Counter(sekApplication).Count, 1);
}

TEST_F(ServerRoad, SessionRequestWithoutSessionSendsNothing) {
    StartServer();
    SetCurrentUserInfo(std::make_shared<TRegistryUserInfo>(login));
    auto request = std::make_shared<TGetDataCommand>(proxy, 10, nullptr, &trading);
    try {
        request->Run();
        FAIL() << "sent without a session";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Need Session for doGetTradingState");
    }
    EXPECT_TRUE(server->RequestsFor("doGetTradingState").empty());
}

TEST_F(ServerRoad, ZippedSnapshotIsReadInBothZipForms) {
    for (const char* form : {"header", "descriptor"}) {
        SCOPED_TRACE(form);
        StartServer({ScenarioText(std::string("<options zip-form=\"") + form + "\"/>")});
        ASSERT_EQ(Login()->Status, crsSucceeded);
        auto result = std::make_shared<TGetDataCommand>(proxy, 10, nullptr, &trading)->Run();
        EXPECT_EQ(result->Status, crsSucceeded) << result->ErrorText;
        EXPECT_STREQ(result->Document.document_element().name(), "all");
        EXPECT_EQ(result->Reply.rfind("<all", 0), 0u);
        const auto sent = server->RequestsFor("doGetTradingState");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].Query, "zip=Z&_reqid=demo@" + std::to_string(CurrentUserInfo()->CommandCount()));
        EXPECT_EQ(sent[0].Cookie, "ssi=" + trading.GetSessionId());
    }
}

TEST_F(ServerRoad, ZipWithWrongChecksumFailsAsBadReply) {
    StartServer({ScenarioText(R"(<fault endpoint="doGetTradingState" kind="badcrc"/>)")});
    ASSERT_EQ(Login()->Status, crsSucceeded);
    auto result = std::make_shared<TGetDataCommand>(proxy, 10, nullptr, &trading)->Run();
    DrainMainThreadQueue();
    EXPECT_EQ(result->Status, crsFailed);
    EXPECT_FALSE(result->XmlParsed);
    EXPECT_EQ(result->ErrorText, "Bad XML response");
    EXPECT_EQ(trading.Counter(sekApplication).Count, 1);
}

TEST_F(ServerRoad, BadBodiesFailAsApplicationErrors) {
    StartServer({ScenarioText(R"(<fault endpoint="doKeepAlive" kind="garbled" times="1"/>
                                  <fault endpoint="doKeepAlive" kind="truncated" times="1"/>
                                  <fault endpoint="doKeepAlive" kind="error" code="17" message="Closed"/>)")});
    ASSERT_EQ(Login()->Status, crsSucceeded);
    auto run = [&] {
        auto request = std::make_shared<TKOCommand>(proxy, 10, nullptr, "doKeepAlive", &trading);
        auto result = request->Run();
        DrainMainThreadQueue();
        return result;
    };
    auto garbled = run();
    EXPECT_EQ(garbled->Status, crsFailed);
    EXPECT_FALSE(garbled->XmlParsed);
    auto truncated = run();
    EXPECT_EQ(truncated->Status, crsFailed);
    EXPECT_FALSE(truncated->XmlParsed);
    auto error = run();
    EXPECT_EQ(error->Status, crsFailed);
    EXPECT_TRUE(error->ServerError);
    EXPECT_EQ(error->ServerErrorCode, 17);
    EXPECT_EQ(error->ServerErrorMessage, "Closed");
    EXPECT_EQ(error->ErrorText, "Server error recieved");
    EXPECT_EQ(trading.Counter(sekApplication).Count, 3);
}

TEST_F(ServerRoad, Http401FailsTheServiceAtOnce) {
    StartServer({ScenarioText(R"(<fault endpoint="doKeepAlive" kind="http" status="401"/>)")});
    ASSERT_EQ(Login()->Status, crsSucceeded);
    events.clear();
    auto result = std::make_shared<TKOCommand>(proxy, 10, nullptr, "doKeepAlive", &trading)->Run();
    PumpUntil([&] { return !events.empty(); });
    EXPECT_EQ(result->Status, crsFailed);
    EXPECT_EQ(result->HttpStatus, 401);
    EXPECT_EQ(result->TransportError, 151);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].What, "failed");
    EXPECT_EQ(events[0].Kind, sekAuthorization);
}

TEST_F(ServerRoad, Http500DegradesThenFailsAndSuccessRestores) {
    StartServer({ScenarioText(R"(<fault endpoint="doKeepAlive" kind="http" status="500" times="10"/>)")});
    ASSERT_EQ(Login()->Status, crsSucceeded);
    events.clear();
    for (int i = 0; i < 11; ++i)
        std::make_shared<TKOCommand>(proxy, 10, nullptr, "doKeepAlive", &trading)->Run();
    PumpUntil([&] { return events.size() >= 10; });
    ASSERT_EQ(events.size(), 10u);
    EXPECT_EQ(events[0].What, "degraded");
    EXPECT_EQ(events[0].Count, 2);
    EXPECT_EQ(events[0].Kind, sekServerFailure);
    EXPECT_EQ(events[8].What, "failed");
    EXPECT_EQ(events[8].Count, 10);
    EXPECT_EQ(events[9].What, "restored");
    EXPECT_EQ(trading.Counter(sekServerFailure).Count, 0);
}

TEST_F(ServerRoad, Http500WithAWellFormedNonErrorBodySucceeds) {
    StartServer(
        {ScenarioText(R"(<fault endpoint="doKeepAlive" kind="http" status="500" body="&lt;ok/&gt;"/>)")});
    ASSERT_EQ(Login()->Status, crsSucceeded);
    auto result = std::make_shared<TKOCommand>(proxy, 10, nullptr, "doKeepAlive", &trading)->Run();
    DrainMainThreadQueue();
    EXPECT_EQ(result->Status, crsSucceeded);
    EXPECT_EQ(result->HttpStatus, 500);
    EXPECT_TRUE(result->XmlParsed);
    EXPECT_EQ(trading.Counter(sekServerFailure).Count, 0);
}

TEST_F(ServerRoad, StallPastTheTimeOutIsATimeOut) {
    StartServer({ScenarioText(R"(<fault endpoint="doKeepAlive" kind="stall" seconds="4"/>)")});
    ASSERT_EQ(Login()->Status, crsSucceeded);
    auto result = std::make_shared<TKOCommand>(proxy, 1, nullptr, "doKeepAlive", &trading)->Run();
    DrainMainThreadQueue();
    EXPECT_EQ(result->Status, crsFailed);
    EXPECT_EQ(result->TransportError, 301);
    EXPECT_EQ(result->TimeoutUsed, 1);
    EXPECT_EQ(trading.Counter(sekTimeout).Count, 1);
}

TEST_F(ServerRoad, AsynchronousRequestAnswersOnTheMainThread) {
    StartServer();
    ASSERT_EQ(Login()->Status, crsSucceeded);
    auto request = std::make_shared<TKOCommand>(proxy, 10, nullptr, "doKeepAlive", &trading);
    TKOCommandResultPtr delivered;
    bool onMain = false;
    request->SetCallback([&](const TKOCommandResultPtr& r) {
        delivered = r;
        onMain = IsMainThread();
    });
    request->Send();
    request.reset(); // the request's thread keeps it alive
    ASSERT_TRUE(PumpUntil([&] { return delivered != nullptr; }));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(delivered->Status, crsSucceeded);
    EXPECT_STREQ(delivered->Document.document_element().name(), "ok");
}

TEST_F(ServerRoad, ShownServerErrorWithJavaTextGetsTheRequestDescription) {
    StartServer({ScenarioText(
        R"(<fault endpoint="getHistory" kind="error" code="5" message="java.lang.NullPointerException"/>)")});
    std::vector<std::string> shown;
    TKOCommandResultPtr result;
    {
        RecordedNotices notices(shown);
        auto request = std::make_shared<TGetHistoryCommand>(proxy, 10, nullptr, &charts);
        request->SetShowServerError(true);
        result = request->Run();
        DrainMainThreadQueue();
    }
    EXPECT_EQ(result->Status, crsFailed);
    EXPECT_EQ(result->ServerErrorMessage, "The following request was not completed: Get history");
    EXPECT_EQ(shown, std::vector<std::string>{result->ServerErrorMessage});
}

namespace {

struct SkippedRequest : TKOCommand {
    using TKOCommand::TKOCommand;
    bool ShouldSkip() override { return true; }
};

} // namespace

TEST_F(ServerRoad, SkippedRequestSendsNothingAndCallsNobody) {
    StartServer();
    ASSERT_EQ(Login()->Status, crsSucceeded);
    auto request = std::make_shared<SkippedRequest>(proxy, 10, nullptr, "doKeepAlive", &trading);
    bool called = false;
    request->SetCallback([&](const TKOCommandResultPtr&) { called = true; });
    auto result = request->Run();
    DrainMainThreadQueue();
    EXPECT_EQ(result->Status, crsNone);
    EXPECT_FALSE(called);
    EXPECT_TRUE(server->RequestsFor("doKeepAlive").empty());
}

TEST_F(ServerRoad, KeepAliveRequestRunsOneCycleForEachSend) {
    StartServer();
    ASSERT_EQ(Login()->Status, crsSucceeded);
    auto keepAlive = std::make_shared<TKeepSessionCommand>(proxy, nullptr, &trading);
    try {
        keepAlive->Run();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Can not 'Run' KeepAlive command. Use the 'Send' procedure.");
    }
    int cycles = 0;
    keepAlive->SetCallback([&](const TKOCommandResultPtr& r) {
        EXPECT_EQ(r, keepAlive->Result()); // one result for every cycle
        ++cycles;
    });
    keepAlive->Send();
    ASSERT_TRUE(PumpUntil([&] { return cycles == 1; }));
    keepAlive->Send();
    ASSERT_TRUE(PumpUntil([&] { return cycles == 2; }));
    keepAlive->Abort();
    EXPECT_TRUE(keepAlive->WaitForEnd(5000));
    const auto sent = server->RequestsFor("doKeepAlive");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].Cookie, "ssi=" + trading.GetSessionId());
    EXPECT_EQ(sent[1].Query, "_reqid=demo@3");
}

TEST_F(ServerRoad, KeepAliveSendFromItsCallbackStartsTheNextCycle) {
    StartServer();
    ASSERT_EQ(Login()->Status, crsSucceeded);
    auto keepAlive = std::make_shared<TKeepSessionCommand>(proxy, nullptr, &trading);
    int cycles = 0;
    keepAlive->SetCallback([&](const TKOCommandResultPtr&) {
        if (++cycles < 3)
            keepAlive->Send();
    });
    keepAlive->Send();
    EXPECT_TRUE(PumpUntil([&] { return cycles == 3; }));
    keepAlive->Abort();
    EXPECT_TRUE(keepAlive->WaitForEnd(5000));
    EXPECT_EQ(server->RequestsFor("doKeepAlive").size(), 3u);
}

TEST(RequestNumbers, FirstRequestOfTheProcessGets101) {
    auto proxy = std::make_shared<TProxyServer>();
    auto first = std::make_shared<TKOCommand>(proxy, 10, nullptr, "x", nullptr);
    auto second = std::make_shared<TKOCommand>(proxy, 10, nullptr, "x", nullptr);
    EXPECT_EQ(first->GetRequestNumber(), 101);
    EXPECT_EQ(second->GetRequestNumber(), 102);
}

TEST(RequestQuery, EmptyWithoutParametersAndJoinedInOrder) {
    auto request = std::make_shared<TKOCommand>(std::make_shared<TProxyServer>(), 10, nullptr, "x", nullptr);
    EXPECT_EQ(request->BuildQuery(), "");
    request->AddParam("a", "1");
    request->AddParam("b", "x y&z");
    EXPECT_EQ(request->BuildQuery(), "?a=1&b=x%20y%26z");
}
