// The login snapshot and the closed positions from the simulated server through the real session.
#include "AccountsFixture.h"
#include "core/MainThread.h"
#include "market/ClosedPositionContainer.h"
#include "market/OrderListContainer.h"
#include "market/PAMOpenPositionContainer.h"
#include "market/PAMOrderListContainer.h"
#include "market/ReciverManager.h"
#include "platform/InternetState.h"
#include "server/TradingSession.h"
#include "support/DemoServerFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace korvane;
using namespace korvane::test;

namespace {

// Runs the real TTradingSession against a TDemoServer; the global trading session pointer is set
// to this fixture's session and cleared again in TearDown.
class SnapshotSession : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        CreateOpenPositionContainers();
        CreateOrderListContainers();
        // Forces the connected state so the session makes requests; TearDown gives the override
        // back with nullopt.
        SetInternetConnectedForTests(true);
    }
    void TearDown() override {
        if (session) {
            // Services are stopped and the global pointer cleared before the session is destroyed.
            // The main-thread queue is then drained so queued callbacks run before the containers
            // are cleared.
            session->StopServices();
            SetTradingSession(nullptr);
        }
        session.reset();
        DrainMainThreadQueue();
        SetInternetConnectedForTests(std::nullopt);
        // The reply handler of one test captures a local by reference, so it is dropped before
        // that local goes away.
        ClosedPositionContainer().SetReplyHandler(nullptr);
        ClosedPositionContainer().Clear();
        OrderListContainer().Clear();
        PAMOpenPositionContainer().Clear();
        PAMOrderListContainer().Clear();
        AccountsTest::TearDown();
    }
    // The scenario text is handed to the demo server. Interface data must come back with 200
    // before Login, and Start then asks for the snapshot through the logged-in session.
    void LogIn(const std::string& scenario = "") {
        server = std::make_unique<TDemoServer>(TDemoServer::Options{scenario});
        session = std::make_unique<TTradingSession>();
        SetTradingSession(session.get());
        session->SetUserName("demo");
        session->SetPassword("demo");
        ASSERT_EQ(session->GetInterfaceData(server->InterfaceUrl()), 200);
        ASSERT_EQ(session->Login(), LoginResult::Succeeded);
        receiver.Start(*session);
    }

    std::unique_ptr<TDemoServer> server;
    std::unique_ptr<TTradingSession> session;
    TReciverManager receiver;
};

} // namespace

TEST_F(SnapshotSession, LoginSnapshotFillsTradesOrdersAndTheirGroups) {
    LogIn();
    ASSERT_FALSE(receiver.Failed()) << receiver.FailureText();
    EXPECT_EQ(receiver.LastMessageId(), 1000);
    EXPECT_EQ(UsersContainer().Items(0).user_id, "1001");
    EXPECT_EQ(AccountContainer().Count(), 2);
    ASSERT_EQ(OpenPositionContainer().Count(), 3);
    // Three trades and four orders from the demo server's default snapshot.
    ASSERT_EQ(OrderListContainer().Count(), 4);

    const TOpenPositionPtr trade = OpenPositionContainer().FindById("7001");
    EXPECT_EQ(trade->StopOrder, OrderListContainer().FindById("8001"));
    EXPECT_EQ(trade->AccountNumber, "D5001");
    const IOrderListModelPtr entry = OrderListContainer().FindById("8003");
    // Entry 8003 holds stop 8004, and its OCO id is that stop's id.
    EXPECT_EQ(entry->StopOrder(), OrderListContainer().FindById("8004"));
    EXPECT_EQ(entry->OcoOrderId(), "8004");
    EXPECT_EQ(entry->LotText(), Dec("1.5"));

    // The two accounts' EUR/USD buys at one rate are one consolidated position with one stop group.
    const auto positions = PAMOpenPositionContainer().GetGroupsOfInstrument(1);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0]->Count(), 2);
    const TPAMOrderListPtr stops = PAMOrderListContainer().FindGroup(OrderListContainer().FindById("8001"));
    ASSERT_NE(stops, nullptr);
    EXPECT_EQ(stops->Count(), 2);
    // The stop group hangs under that consolidated position.
    EXPECT_EQ(stops->Parent(), positions[0]);
}

TEST_F(SnapshotSession, ClosedPositionsComeForTheDaysAsked) {
    LogIn();
    ASSERT_FALSE(receiver.Failed()) << receiver.FailureText();
    int replies = 0;
    ClosedPositionContainer().SetReplyHandler([&](TClosedPositionContainer&) { ++replies; });
    const TDateTime day = EncodeDateTime(2025, 12, 11);
    ClosedPositionContainer().RequestClosedPositions(day, day);
    // Polls up to 1000 times at 5 ms, draining the main-thread queue each time, because the reply
    // handler runs from that queue.
    for (int i = 0; i < 1000 && replies == 0; ++i) {
        DrainMainThreadQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(replies, 1);
    const auto sent = server->RequestsFor("doGetClosedPositions");
    ASSERT_EQ(sent.size(), 1u);
    // The query is compared up to its request id. The end date goes out as the following day, and
    // traderId is the user id 1001 from the snapshot.
    EXPECT_EQ(sent[0].Query.substr(0, sent[0].Query.find("&_reqid")),
              "date1=12/11/2025&date2=12/12/2025&traderId=1001");
    ASSERT_EQ(ClosedPositionContainer().Count(), 1); // the trade closed on the 12th is not asked for
    const TClosedPositionModel& closed = ClosedPositionContainer().Items(0);
    EXPECT_EQ(closed.TradeId, "6001");
    EXPECT_EQ(closed.AccountNumber, "D5001");
    EXPECT_NEAR(closed.PipPL, 40, 1e-9);

    // Without a user nothing is asked.
    UsersContainer().Clear();
    ClosedPositionContainer().RequestClosedPositions(day, day);
    EXPECT_EQ(server->RequestsFor("doGetClosedPositions").size(), 1u);
}

TEST_F(SnapshotSession, SnapshotWithABadPartFailsTheLogin) {
    // The scenario replaces the snapshot's accounts with one that has only an acct_id.
    LogIn("<scenario><snapshot><accounts><account acct_id=\"1\"/></accounts></snapshot></scenario>");
    EXPECT_TRUE(receiver.Failed());
    EXPECT_EQ(receiver.FailureText(), "The trading state has a bad account");
}

// No login happens here, so Start fails without ever sending the trading state request.
TEST_F(SnapshotSession, SnapshotAskedWithoutALoginFailsInsteadOfThrowing) {
    server = std::make_unique<TDemoServer>();
    session = std::make_unique<TTradingSession>();
    SetTradingSession(session.get());
    ASSERT_EQ(session->GetInterfaceData(server->InterfaceUrl()), 200);
    receiver.Start(*session);
    EXPECT_TRUE(receiver.Failed());
    EXPECT_TRUE(server->RequestsFor("doGetTradingState").empty());
}
