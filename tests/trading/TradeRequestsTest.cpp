// Trade requests and order placement against the simulated server: what is sent, what is not,
// and what the trader is told.
#include "trading/TradeRequests.h"
#include "DemoSessionFixture.h"
#include "core/MessageBox.h"
#include "market/ClosedPositionContainer.h"
#include "market/OpenPositionContainer.h"
#include "market/OrderListContainer.h"
#include "market/OrderRequests.h"
#include "server/KOCommand.h"
#include "server/Services.h"
#include "trading/OrderContainer.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// Fills only the account, the pair, the amount and the rate. Every other field keeps its default,
// and each test sets what it needs on top (Sell, TraderRange, Condition, Attachments, the stop
// fields).
TCreateOrderParams MarketBuy(const std::string& account, const std::string& ccy1, const std::string& ccy2,
                             double amount, double rate) {
    TCreateOrderParams p;
    p.AccountId = account;
    p.Ccy1 = ccy1;
    p.Ccy2 = ccy2;
    p.Amount = amount;
    p.Rate = rate;
    return p;
}

// The query as sent, without the request id that ends it.
std::string SentQuery(const DemoRequest& r) {
    // find gives npos when there is no request id, and substr(0, npos) keeps the whole query. For
    // "order=8003&_reqid=12" the result is "order=8003".
    return r.Query.substr(0, r.Query.find("&_reqid="));
}

} // namespace

class TradeRequestsTest : public DemoSessionTest {
protected:
    // Message boxes are captured as their text in `boxes` instead of being shown, so a test can
    // check both that a box appeared and what it said.
    void SetUp() override {
        DemoSessionTest::SetUp();
        SetMessageBoxHandler(
            [this](const std::string& text, const std::string&, TMsgDlgType) { boxes.push_back(text); });
    }
    void TearDown() override {
        // The handler is cleared before the base teardown, because it captures `this` and must not
        // outlive the fixture.
        SetMessageBoxHandler(nullptr);
        DemoSessionTest::TearDown();
    }
    // Waits until the server received `count` requests of that method and every request sent was
    // answered: the server logs a request before it applies it, and a poll must find it applied.
    std::vector<DemoRequest> Received(const std::string& method, size_t count = 1) {
        // The first wait only proves the request arrived. The second wait, for the trading
        // service's running requests to reach zero, proves the answer came back, so a following
        // Poll sees its effect.
        PumpUntil([&] { return server->RequestsFor(method).size() >= count; });
        PumpUntil([&] { return session->Trading().RunningRequests()->Count() == 0; });
        return server->RequestsFor(method);
    }
    std::vector<std::string> boxes;
};

// The cases run one after another, and each waits for its own answer before the next is sent. That
// order is what lets the limit be placed on 8003 before 8003 is deleted.
TEST_F(TradeRequestsTest, EachRequestSendsItsParametersInOrder) {
    LogIn();
    TCreateOrderParams sell = MarketBuy("1001", "EUR", "USD", 150000, 1.2345);
    // Sell shows up as sb=S in the query, and TraderRange 3 as trader_range=3.
    sell.Sell = true;
    sell.TraderRange = 3;
    struct Case {
        std::function<int32_t()> send;
        std::string method, query;
    };
    const std::vector<Case> cases = {
        {[&] { return TradeRequests().CreateOrder(sell, TTradeRequests::TOrderOrigin::User); },
         "doPlaceEntryOrder",
         "account=1001&ccy1=EUR&ccy2=USD&amount=150000&rate=1.2345&duration=0&execution=0&unit=CURRENCY&sb=S&"
         "neg=Y&"
         "sep=Y&trader_range=3&cond_type=I"},
        {[] { return TradeRequests().ClosePosition("7001", 100000, 1.371, 2, true); }, "doCloseTrade",
         "trade=7001&amount=100000&execution=2&rate=1.371&trader_range=2&execution=2"},
        {[] { return TradeRequests().CreateLimitOnOrder("5001", "8003", 0, 2.05); },
         "doPlaceConditionalOrderAgainstOrder",
         "account=5001&trader_range=0&rate=2.05&order_id=8003&order_type=L"},
        {[] { return TradeRequests().ChangeOrderRate("8002", 1.354); }, "doChangeOrderRate",
         "order=8002&rate=1.354&spread="},
        {[] { return TradeRequests().CreateStopOnTrade("5001", "7003", 1, 117.5); },
         "doPlaceConditionalOrderAgainstTrade",
         "account=5001&trader_range=1&rate=117.5&trade=7003&cond_type=S"},
        {[] { return TradeRequests().DeleteOrder("8003"); }, "doDeleteOrder", "order=8003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // A positive return is the request id that the send produced.
        EXPECT_GT(c.send(), 0);
        const auto sent = Received(c.method);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(SentQuery(sent[0]), c.query);
        // The request id is only cut off for the comparison above; it must still be present at the
        // end of the query that was sent.
        EXPECT_NE(sent[0].Query.find("&_reqid="), std::string::npos);
    }
    // The sent notices, with the request's origin kind; a stop on a trade names the trade.
    // Account 1001 is not the trader's: the lots are left out. Every answer was a success (the
    // limit went on 8003 before 8003 was deleted), so no answer added a line.
    ASSERT_EQ(activity->lines.size(), cases.size());
    EXPECT_EQ(activity->lines.front(), "Create initial order EUR/USD SELL Price: " + Dec("1.2345") + " Lot:");
    EXPECT_EQ(activity->lines[2], "Create limit GBP/USD SELL, For order: 8003, Rate: " + Dec("2.05"));
    EXPECT_EQ(activity->lines[4], "Create stop USD/JPY BUY trade:7003 Price:" + Dec("117.5"));
    EXPECT_TRUE(fileLines.empty()); // sent notices stay out of the activity log file

    // The answers arrive in the next batch: the market order became trade, the stop an order.
    Poll();
    EXPECT_EQ(OpenPositionContainer().FindById("7001"), nullptr);
    EXPECT_EQ(OrderListContainer().FindById("8003"), nullptr);
    EXPECT_EQ(OrderListContainer().FindById("8002")->RateText(), "1.3540");
    EXPECT_EQ(OpenPositionContainer().Count(), 3);
}

// The keep-alive endpoint answers HTTP 500 on every call, so the keep-alives keep failing.
TEST_F(TradeRequestsTest, NothingIsSentWhileTradingIsUnavailable) {
    // Two failed keep-alives put the trading service to reconnecting.
    LogIn("<scenario><fault endpoint='doKeepAlive' kind='http' status='500'/></scenario>");
    // At most two keep-alives are sent. The loop stops early once the state leaves saAvailable,
    // and each state check waits at most 500 ms.
    for (size_t i = 1; i <= 2 && session->TradingServiceState() == saAvailable; ++i) {
        session->SendKeepAliveNow();
        PumpUntil([&] { return server->RequestsFor("doKeepAlive").size() >= i; });
        PumpUntil([&] { return session->TradingServiceState() != saAvailable; }, 500);
    }
    ASSERT_EQ(session->TradingServiceState(), saReconnecting);
    // Earlier lines are dropped so that only the refused request's line is compared.
    activity->lines.clear();
    TradeRequests().DeleteOrder("8001");
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));
    // A refused request never reaches the server.
    EXPECT_TRUE(server->RequestsFor("doDeleteOrder").empty());
    EXPECT_EQ(activity->lines,
              (std::vector<std::string>{"Trading unavailable. Remove Stop NOT sent EUR/USD SELL "
                                        "ordern:8001 Price:" +
                                        Dec("1.3550") + " Lot:" + Dec("1.0")}));
    // The activity log file gets its own line, checked separately from the on-screen activity
    // list.
    EXPECT_EQ(fileLines, (std::vector<std::string>{"Trading Unavailable. Remove Stop NOT sent EUR/USD SELL "
                                                   "ordern:8001 Price:" +
                                                   Dec("1.3550") + " Lot:" + Dec("1.0")}));
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         "\nTrading service is unavailable.\nAny requests to the broker will "
                         "not be sent.\nPlease wait a few minutes and try again.\nIf the problem "
                         "persists, please contact technical support.\n"}));
}

// The connection is closed without a reply on the first doPlaceEntryOrder only.
TEST_F(TradeRequestsTest, AnOrderWhoseReplyIsLostIsNeverSentAgain) {
    LogIn("<scenario><fault endpoint='doPlaceEntryOrder' kind='close' times='1'/></scenario>");
    const TCreateOrderParams buy = MarketBuy("5001", "EUR", "USD", 100000, 1.3712);
    TradeRequests().CreateOrder(buy, TTradeRequests::TOrderOrigin::User);
    // A lost reply puts the request on the unknown list instead of retrying it.
    ASSERT_TRUE(PumpUntil([] { return !TradeRequests().UnknownRequests().empty(); }));
    // A second try would have gone out before the request was given up.
    WaitForALaterRequest();
    // Exactly one doPlaceEntryOrder reached the server, even after a later request went out.
    EXPECT_EQ(server->RequestsFor("doPlaceEntryOrder").size(), 1u);
    EXPECT_EQ(TradeRequests().UnknownRequests()[0]->Outcome(), TradeRequestOutcome::Unknown);
}

// The server stalls 2 seconds while the command timeout is 1 second, so the client gives up before
// the server acts.
TEST_F(TradeRequestsTest, ATimedOutOrderIsResolvedFromTheNextBatch) {
    LogIn("<scenario><fault endpoint='doPlaceEntryOrder' kind='stall' seconds='2' times='1'/></scenario>");
    session->SetCommandTimeout(1);
    const TCreateOrderParams buy = MarketBuy("5002", "GBP", "USD", 50000, 2.0215);
    TradeRequests().CreateOrder(buy, TTradeRequests::TOrderOrigin::User);
    ASSERT_TRUE(PumpUntil([] { return !TradeRequests().UnknownRequests().empty(); }));
    const auto request = TradeRequests().UnknownRequests()[0];
    // Timing out adds a "No reply to the request" notice.
    EXPECT_NE(activity->lines.back().find("No reply to the request"), std::string::npos);
    // The server acts on the order when its stall ends; the first batch after that resolves it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polling continues until the unknown list empties, or for at most 10 seconds.
    while (!TradeRequests().UnknownRequests().empty() && std::chrono::steady_clock::now() < deadline)
        Poll();
    EXPECT_TRUE(TradeRequests().UnknownRequests().empty());
    // The same request object moves from Unknown to Resolved, with no second send.
    EXPECT_EQ(request->Outcome(), TradeRequestOutcome::Resolved);
    EXPECT_EQ(server->RequestsFor("doPlaceEntryOrder").size(), 1u);
}

// With 1.5 lots, account 5001 sends 150000 and account 5002, at Ratio 2, sends twice that: 300000.
TEST_F(TradeRequestsTest, PlacementSendsOneOrderPerAccountInItsOwnUnits) {
    LogIn();
    AccountContainer().FindAccountById("5002")->Ratio = 2;
    TOrderRequestContainer request;
    // The flag given to Add shows up as execution: true gives execution=1 (5001), false gives
    // execution=0 (5002).
    request.Add(AccountContainer().FindAccountById("5001"), true, 1.5);
    request.Add(AccountContainer().FindAccountById("5002"), false, 1.5);
    OrderContainer().PlaceOrder({1, false, TOrderCondition::Market, 1.3712}, request);
    auto sent = Received("doPlaceEntryOrder", 2);
    ASSERT_EQ(sent.size(), 2u);
    // The two orders may arrive in either order. Sorting by query puts "account=5001…" before
    // "account=5002…".
    std::sort(sent.begin(), sent.end(), [](const auto& a, const auto& b) { return a.Query < b.Query; });
    EXPECT_EQ(SentQuery(sent[0]), "account=5001&ccy1=EUR&ccy2=USD&amount=150000&rate=1.3712&duration=0&"
                                  "execution=1&unit=CURRENCY&sb=B&neg=Y&sep=Y&trader_range=0&cond_type=I");
    EXPECT_NE(sent[1].Query.find("account=5002&ccy1=EUR&ccy2=USD&amount=300000&"), std::string::npos);
    EXPECT_NE(sent[1].Query.find("&execution=0&"), std::string::npos);

    // An entry order with a stop and a limit: whole-unit amounts for both.
    TOrderRequestContainer entry;
    // 0.333333 lots gives 33333.3 as the main amount, while the stop and limit amounts are the
    // whole 33333.
    entry.Add(AccountContainer().FindAccountById("5001"), false, 0.333333);
    entry.HasStop = entry.HasLimit = true;
    entry.StopRate = "1.36";
    // A comma is accepted as the decimal mark: "1,39" is sent as rateL=1.39.
    entry.LimitRate = "1,39";
    entry.StopRange = 5;
    // Duration 1 applies only to the entry order (duration=1); durationS and durationL stay 0.
    entry.Duration = 1;
    // The true in the order argument makes this a sell, sent as sb=S. The first placement passed
    // false and sent sb=B.
    OrderContainer().PlaceOrder({1, true, TOrderCondition::Entry, 1.38}, entry);
    sent = Received("doPlaceOrderWithStopAndLimitOrders");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(SentQuery(sent[0]),
              "account=5001&ccy1=EUR&ccy2=USD&amount=33333.3&rate=1.38&duration=1&"
              "execution=0&unit=CURRENCY&sb=S&neg=Y&sep=Y&trader_range=0&cond_type=E&Stop=true&"
              "rateS=1.36&amountS=33333&durationS=0&executionS=0&stop_rangeS=5&Limit=true&"
              "rateL=1.39&amountL=33333&durationL=0&executionL=0");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TradeRequestsTest, AccountsThatCannotBePlacedAreNamed) {
    LogIn();
    TOrderRequestContainer empty;
    // An empty request places nothing and shows no box.
    OrderContainer().PlaceOrder({1, false, TOrderCondition::Market, 1.3712}, empty);
    EXPECT_TRUE(boxes.empty());

    TOrderRequestContainer request;
    request.Add(AccountContainer().FindAccountById("5001"), false, 1);
    request.Add(AccountContainer().FindAccountById("5002"), false, 1);
    request.HasStop = true;
    // A stop rate that is not a number makes every account fail. The failures are gathered into a
    // single box that names each account with the rejected text, and each account adds one
    // activity line.
    request.StopRate = "soon";
    OrderContainer().PlaceOrder({1, false, TOrderCondition::Market, 1.3712}, request);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Order NOT placed for account D5001: 'soon'"), std::string::npos);
    EXPECT_NE(boxes[0].find("Order NOT placed for account D5002: 'soon'"), std::string::npos);
    EXPECT_EQ(activity->lines.size(), 2u);
}

TEST_F(TradeRequestsTest, ARequotedMarketOrderFillsOnceAccepted) {
    // One requote of 3 points: the 1.3712 buy comes back at 1.3712 + 0.0003 = 1.3715.
    LogIn("<scenario><requote times='1' points='3'/></scenario>");
    const TCreateOrderParams buy = MarketBuy("5001", "EUR", "USD", 100000, 1.3712);
    TradeRequests().CreateOrder(buy, TTradeRequests::TOrderOrigin::User);
    Received("doPlaceEntryOrder");
    // The requote notice marks the answer as processed; the Poll that follows brings the requoted
    // order into the order list.
    PumpUntil([&] { return !activity->lines.empty(); });
    Poll();
    ASSERT_EQ(requotes.size(), 2u); // the "R" rule and the status rule
    EXPECT_EQ(OrderListContainer().FindById(requotes[0])->RateText(), "1.3715");
    TradeRequests().AcceptRejected(requotes[0]);
    // Accepting sends only the requoted order's id.
    EXPECT_EQ(SentQuery(Received("doConfirmRequotedOrder")[0]), "order=" + requotes[0]);
    const int trades = OpenPositionContainer().Count();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The fill shows up in some later batch, so polling continues until the trade count grows, or
    // for at most 10 seconds.
    while (OpenPositionContainer().Count() == trades && std::chrono::steady_clock::now() < deadline)
        Poll();
    EXPECT_EQ(OpenPositionContainer().Count(), trades + 1);
    EXPECT_EQ(OrderListContainer().FindById(requotes[0]), nullptr);
}

TEST_F(TradeRequestsTest, ClosingATradeRemovesItsStopAndLimitAndKeepsTheirRatesOnTheClosedRecord) {
    LogIn();
    // Trade 7001 already has stop 8001 at 1.3550; this adds a limit at 1.3900, so the trade has
    // both.
    TradeRequests().CreateLimitOnTrade("5001", "7001", 0, 1.3900);
    Received("doPlaceConditionalOrderAgainstTrade");
    Poll();
    ASSERT_NE(OrderListContainer().FindLimitByTradeId("7001"), nullptr);
    ASSERT_NE(OrderListContainer().FindStopByTradeId("7001"), nullptr);
    const int ordersBefore = OrderListContainer().Count();

    TradeRequests().ClosePosition("7001", 100000, 1.3712, 0, false);
    Received("doCloseTrade");
    Poll();
    EXPECT_EQ(OpenPositionContainer().FindById("7001"), nullptr);
    EXPECT_EQ(OrderListContainer().FindById("8001"), nullptr);
    EXPECT_EQ(OrderListContainer().FindLimitByTradeId("7001"), nullptr);
    // Closing the trade removes both its stop and its limit, hence two fewer orders.
    EXPECT_EQ(OrderListContainer().Count(), ordersBefore - 2);
    // The other account's stop on its own trade stays.
    EXPECT_NE(OrderListContainer().FindById("8002"), nullptr);
    const TClosedPositionModel* closed = ClosedPositionContainer().FindById("7001");
    ASSERT_NE(closed, nullptr);
    // The closed record keeps the rates of the orders that were removed with the trade.
    EXPECT_EQ(closed->StopRateText, "1.3550");
    EXPECT_EQ(closed->LimitRateText, "1.3900");
}

TEST_F(TradeRequestsTest, AnEntryOrderIsAStopBeyondTheMarketAndALimitShortOfIt) {
    LogIn();
    // EUR/USD starts at 1.3709 / 1.3712 and moves a few points a step: 100 points away is safe.
    struct Case {
        bool sell;
        double rate;
        const char* condType;
    };
    // The rates sit 100 points from the market: a buy at ask 1.3712 + 0.0100 is beyond it (ES), a
    // buy at 1.3712 − 0.0100 is short of it (EL), and a sell is measured from bid 1.3709 the other
    // way round.
    const Case cases[] = {
        {false, 1.3812, "ES"}, {false, 1.3612, "EL"}, {true, 1.3609, "ES"}, {true, 1.3809, "EL"}};
    for (const Case& c : cases) {
        TCreateOrderParams p = MarketBuy("5001", "EUR", "USD", 25000, c.rate);
        p.Sell = c.sell;
        p.Condition = TOrderCondition::Entry;
        // No origin is passed, so the call uses CreateOrder's default origin.
        TradeRequests().CreateOrder(p);
    }
    Received("doPlaceEntryOrder", std::size(cases));
    Poll();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate));
        IOrderListModelPtr found;
        // Each order is looked up by its rate within 1e-9, since the ids the server gives are not
        // known to the test.
        for (int i = 0; i < OrderListContainer().Count(); ++i)
            if (std::abs(OrderListContainer().GetItem(i)->Rate() - c.rate) < 1e-9)
                found = OrderListContainer().GetItem(i);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->CondType(), c.condType);
        EXPECT_EQ(found->Side(), SideOf(c.sell));
    }
}

TEST_F(TradeRequestsTest, AnEntryOrdersStopWaitsOnItAndIsRemovedWithIt) {
    LogIn();
    TCreateOrderParams p = MarketBuy("5001", "EUR", "USD", 30000, 1.3850);
    p.Condition = TOrderCondition::Entry;
    // The entry order carries a stop that waits for the entry order to execute.
    p.Attachments = TOrderAttachments::Stop;
    p.StopRate = 1.3750;
    p.StopAmount = 30000;
    TradeRequests().CreateOrder(p);
    Received("doPlaceOrderWithStopOrder");
    Poll();
    IOrderListModelPtr entry;
    for (int i = 0; i < OrderListContainer().Count(); ++i)
        if (std::abs(OrderListContainer().GetItem(i)->Rate() - 1.3850) < 1e-9)
            entry = OrderListContainer().GetItem(i);
    ASSERT_NE(entry, nullptr);
    // The attached stop is found through the id of the entry order it waits on.
    const IOrderListModelPtr stop = OrderListContainer().FindStopByIfExecutedId(entry->OrderId());
    ASSERT_NE(stop, nullptr);
    // The stop is on the opposite side to the buy entry, so it is a sell.
    EXPECT_EQ(stop->Side(), TTradeSide::Sell);
    EXPECT_NEAR(stop->Rate(), 1.3750, 1e-9);
    const int before = OrderListContainer().Count();

    TradeRequests().DeleteOrder(entry->OrderId());
    Received("doDeleteOrder");
    Poll();
    EXPECT_EQ(OrderListContainer().FindById(entry->OrderId()), nullptr);
    EXPECT_EQ(OrderListContainer().FindById(stop->OrderId()), nullptr);
    // Deleting the entry order removes its waiting stop too, hence two fewer orders.
    EXPECT_EQ(OrderListContainer().Count(), before - 2);
}
