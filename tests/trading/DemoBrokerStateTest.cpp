// The simulated server keeps the trader's state for the whole of its run, as a broker does: a
// part of a trade closes, orders carry the wire's durations, and a new login sees what changed.
#include "DemoSessionFixture.h"
#include "market/AccountContainer.h"
#include "market/OpenPositionContainer.h"
#include "market/OrderListContainer.h"
#include "server/KOCommand.h"
#include "server/Services.h"
#include "trading/TradeRequests.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class DemoBrokerStateTest : public DemoSessionTest {
protected:
    // The server logs a request before it applies it: the request's answer shows it applied.
    void Sent(const std::string& method, size_t count = 1) {
        ASSERT_TRUE(PumpUntil([&] { return server->RequestsFor(method).size() >= count; })) << method;
        ASSERT_TRUE(PumpUntil([&] { return session->Trading().RunningRequests()->Count() == 0; })) << method;
    }
    static IOrderListModelPtr OrderAt(double rate) {
        for (int i = 0; i < OrderListContainer().Count(); ++i)
            if (std::abs(OrderListContainer().GetItem(i)->Rate() - rate) < 1e-9)
                return OrderListContainer().GetItem(i);
        return nullptr;
    }
    static double TradeAmount(const std::string& id) {
        const TOpenPositionPtr trade = OpenPositionContainer().FindById(id);
        return trade ? trade->AmountValue : -1;
    }
};

TCreateOrderParams Order(const std::string& account, double amount, double rate, TOrderCondition condition,
                         int32_t duration = 0) {
    TCreateOrderParams p;
    p.AccountId = account;
    p.Ccy1 = "EUR";
    p.Ccy2 = "USD";
    p.Amount = amount;
    p.Rate = rate;
    p.Condition = condition;
    p.Duration = duration;
    return p;
}

} // namespace

TEST_F(DemoBrokerStateTest, APartialCloseKeepsTheRestOpenAndANewLoginSeesTheServersState) {
    LogIn();
    // The scenario's own orders carry the wire's good-till-cancelled.
    ASSERT_NE(OrderListContainer().FindById("8003"), nullptr);
    EXPECT_EQ(OrderListContainer().FindById("8003")->Duration(), "0");

    // 7001 buys 100,000 EUR/USD at 1.3650 with 5 of commission; 40,000 close at 1.3712.
    TradeRequests().ClosePosition("7001", 40000, 1.3712, 0, false);
    Sent("doCloseTrade");
    // An entry order good till cancelled with a stop, one for the day, and a market order.
    TCreateOrderParams gtc = Order("5001", 30000, 1.3850, TOrderCondition::Entry);
    gtc.Attachments = TOrderAttachments::Stop;
    gtc.StopRate = 1.3750;
    gtc.StopAmount = 30000;
    TradeRequests().CreateOrder(gtc);
    TradeRequests().CreateOrder(Order("5001", 20000, 1.3560, TOrderCondition::Entry, 1));
    TradeRequests().CreateOrder(Order("5002", 10000, 1.3712, TOrderCondition::Market));
    Sent("doPlaceOrderWithStopOrder");
    Sent("doPlaceEntryOrder", 2);
    Poll();

    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(TradeAmount("7001"), 60000);
        ASSERT_NE(OrderListContainer().FindById("8001"), nullptr);
        EXPECT_EQ(OrderListContainer().FindById("8001")->Amount(), "60000"); // its stop shrank with it
        EXPECT_EQ(OpenPositionContainer().Count(), 4);
        ASSERT_NE(AccountContainer().FindAccountById("5001"), nullptr);
        EXPECT_NEAR(AccountContainer().FindAccountById("5001")->BalanceValue, 100000 + 0.0062 * 40000 - 2,
                    1e-6);
        const IOrderListModelPtr entry = OrderAt(1.3850), day = OrderAt(1.3560), stop = OrderAt(1.3750);
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(day, nullptr);
        ASSERT_NE(stop, nullptr);
        EXPECT_EQ(entry->Duration(), "0");
        EXPECT_EQ(day->Duration(), "1");
        EXPECT_EQ(stop->Duration(), "0");
        EXPECT_EQ(stop->IfExecutedOrderId(), entry->OrderId());
    };
    check("after the batch");
    LogInAgain();
    check("after a new login");
}
