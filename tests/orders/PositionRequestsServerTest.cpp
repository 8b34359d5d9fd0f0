// Closing, hedging and removing through the order dialogs' rules against the simulated server:
// exactly what the server receives.
#include "core/Seam.h"
#include "support/DialogTestKit.h"
#include "trading/DemoSessionFixture.h"

#include "market/OpenPositionContainer.h"
#include "orders/PositionCloseRules.h"
#include "orders/ui/RemoveOrderDialog.h"
#include "trading/OrderContainer.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace korvane;
using namespace korvane::test;

namespace {

class PositionRequests : public DemoSessionTest {
protected:
    void SetUp() override {
        DemoSessionTest::SetUp();
        LogIn();
    }
    std::vector<std::string> Queries(const std::string& method, size_t count) {
        PumpUntil([&] { return server->RequestsFor(method).size() >= count; });
        std::vector<std::string> out;
        for (const DemoRequest& r : server->RequestsFor(method))
            out.push_back(r.Query.substr(0, r.Query.find("&_reqid=")));
        // Each request goes out on its own thread: they may arrive in any order.
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::string WithoutRate(const std::string& query) {
        const size_t from = query.find("&rate=");
        return query.substr(0, from) + query.substr(query.find('&', from + 1));
    }
};

} // namespace

TEST_F(PositionRequests, CloseSendsCurrencyUnitsAndTheHedgeExecution) {
    const TOpenPositionPtr trade = OpenPositionContainer().FindById("7001");
    ASSERT_TRUE(trade);
    ASSERT_EQ(SendClose(*trade, 0.5, 3, false), TCloseOutcome::Sent);
    ASSERT_EQ(SendClose(*trade, 1, 0, true), TCloseOutcome::Sent);
    const auto sent = Queries("doCloseTrade", 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(WithoutRate(sent[0]), "trade=7001&amount=100000&execution=2&trader_range=0&execution=2");
    EXPECT_EQ(WithoutRate(sent[1]), "trade=7001&amount=50000&execution=0&trader_range=3&execution=0");
}

TEST_F(PositionRequests, HedgeAllSendsOneOppositeOrderPerUnbalancedPosition) {
    std::vector<TOpenPositionPtr> all;
    for (int i = 0; i < OpenPositionContainer().Count(); ++i)
        all.push_back(OpenPositionContainer().GetItem(i));
    int sent = 0;
    for (const THedgeOrder& o :
         PlanHedgeOrders(PositionsToClose("EUR", "USD", 0, true, TTradeSide::Buy), all))
        sent +=
            Seam<IPositionCloseRequests>()->PlaceHedgeOrder(o.AccountId, o.InstrumentId, o.Side, o.Lots, o.Rate) > 0;
    EXPECT_EQ(sent, 2); // 7001 on 5001 and 7002 on 5002, each alone on its side
    const auto orders = Queries("doPlaceEntryOrder", 2);
    ASSERT_EQ(orders.size(), 2u);
    for (const std::string& q : orders) {
        EXPECT_NE(q.find("ccy1=EUR&ccy2=USD&amount=100000"), std::string::npos) << q;
        EXPECT_NE(q.find("&sb=S&"), std::string::npos) << q;
    }
    EXPECT_EQ(orders[0].rfind("account=5001&", 0), 0u) << orders[0];
    EXPECT_EQ(orders[1].rfind("account=5002&", 0), 0u) << orders[1];
}

TEST_F(PositionRequests, RemovingAnOrderSendsOnlyAfterOk) {
    EXPECT_FALSE(RunModal([] { return AskAndDeleteOrder("8001", "8001") ? 1 : 0; },
                          [](QDialog* d) { Click(d, "CancelBitBtn"); }));
    EXPECT_TRUE(RunModal([] { return AskAndDeleteOrder("8001", "8001") ? 1 : 0; },
                         [](QDialog* d) { Click(d, "OkBitBtn"); }));
    EXPECT_EQ(Queries("doDeleteOrder", 1), std::vector<std::string>{"order=8001"});
}
