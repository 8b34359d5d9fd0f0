#include "orders/PositionCloseRules.h"
#include "RecordingRequests.h"
#include "market/AccountsFixture.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class PositionClose : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        LoadAccounts("<accounts>" + AccountXml("1", "10000") + AccountXml("2", "10000") + "</accounts>");
    }
    static TOpenPositionModel& Trade(const char* id) { return *OpenPositionContainer().FindById(id); }
};

} // namespace

TEST_F(PositionClose, PartialCloseSendsCurrencyUnitsAtTheClosingRate) {
    LoadTrades("<trades>" + TradeXml({.id = "T", .amount = "150000"}) + "</trades>");
    CloseRecorder sent;
    ASSERT_EQ(SendClose(Trade("T"), 1.0, 7, false), TCloseOutcome::Sent);
    ASSERT_EQ(SendClose(Trade("T"), 1.5, 0, true), TCloseOutcome::Sent);
    ASSERT_EQ(sent.closes.size(), 2u);
    EXPECT_EQ(sent.closes[0].TradeId, "T");
    EXPECT_DOUBLE_EQ(sent.closes[0].Amount, 100000);
    EXPECT_EQ(sent.closes[0].TraderRange, 7);
    EXPECT_FALSE(sent.closes[0].Hedge);
    EXPECT_DOUBLE_EQ(sent.closes[0].Rate, 1.2050); // a buy closes at the bid
    EXPECT_DOUBLE_EQ(sent.closes[1].Amount, 150000);
    EXPECT_TRUE(sent.closes[1].Hedge);
}

TEST_F(PositionClose, CloseThatCannotGoOutIsNeverReportedSent) {
    LoadTrades("<trades>" + TradeXml({.id = "T"}) + "</trades>");
    EXPECT_EQ(SendClose(Trade("T"), 1, 0, false), TCloseOutcome::NotSent); // nothing bound
    CloseRecorder sent;
    TOpenPositionModel orphan;
    orphan.TradeId = "X";
    orphan.Ccy1 = "AUD";
    orphan.Ccy2 = "NZD";
    EXPECT_EQ(SendClose(orphan, 1, 0, false), TCloseOutcome::NoReference);
    EXPECT_TRUE(sent.closes.empty());
}

TEST_F(PositionClose, ConfirmationGoesTheOtherWayThanThePosition) {
    LoadTrades("<trades>" + TradeXml({.id = "B1", .amount = "150000"}) +
               TradeXml({.id = "S1", .side = "S", .amount = "100000"}) + "</trades>");
    EXPECT_EQ(CloseConfirmationText(Trade("B1"), 1, false),
              "On account N1 are placing   Close order to sell 100000.0EUR(buy " + Dec("120500.00") +
                  " USD) at " + Dec("1.2050"));
    EXPECT_EQ(CloseConfirmationText(Trade("S1"), 1, true),
              "On account N1 are placing   Close with Hedge order to buy 100000.0EUR(sell " +
                  Dec("120520.00") + " USD) at " + Dec("1.2052"));
}

TEST_F(PositionClose, ListsPairSideRateAndMarkedAccounts) {
    LoadTrades("<trades>" + TradeXml({.id = "A"}) + TradeXml({.id = "B", .account = "2"}) +
               TradeXml({.id = "C", .openRate = "1.2100"}) + TradeXml({.id = "D", .side = "S"}) +
               TradeXml({.id = "E", .ccy1 = "GBP", .ccy2 = "USD"}) + "</trades>");
    AccountContainer().FindAccountById("2")->SetSelected(false);
    auto ids = [](const std::vector<TOpenPositionPtr>& list) {
        std::vector<std::string> out;
        for (const auto& p : list)
            out.push_back(p->TradeId);
        return out;
    };
    EXPECT_EQ(ids(PositionsToClose("EUR", "USD", 0, false, TTradeSide::Buy)),
              (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(ids(PositionsToClose("EUR", "USD", 0, true, TTradeSide::Buy)),
              (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(ids(PositionsToClose("EUR", "USD", 1.21, true, TTradeSide::Buy)),
              (std::vector<std::string>{"C"}));
    EXPECT_TRUE(PositionsToClose("AUD", "NZD", 0, true, TTradeSide::Buy).empty());
}

TEST_F(PositionClose, HedgeAllStopsOnceAnAccountIsBalanced) {
    LoadTrades("<trades>" + TradeXml({.id = "B1"}) + TradeXml({.id = "B2"}) + TradeXml({.id = "B3"}) +
               TradeXml({.id = "S1", .side = "S"}) + TradeXml({.id = "X1", .account = "2"}) + "</trades>");
    std::vector<TOpenPositionPtr> all;
    for (int i = 0; i < OpenPositionContainer().Count(); ++i)
        all.push_back(OpenPositionContainer().GetItem(i));
    const auto orders = PlanHedgeOrders(PositionsToClose("EUR", "USD", 0, true, TTradeSide::Buy), all);
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_EQ(orders[0].AccountId, "1");
    EXPECT_EQ(orders[0].Side, TTradeSide::Sell);
    EXPECT_DOUBLE_EQ(orders[0].Lots, 1);
    EXPECT_DOUBLE_EQ(orders[0].Rate, 1.2050);
    EXPECT_EQ(orders[1].AccountId, "1");
    EXPECT_EQ(orders[2].AccountId, "2"); // account 2 has no sell at all
}
