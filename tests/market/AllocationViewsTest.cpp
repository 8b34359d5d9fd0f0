#include "OrderFixture.h"
#include "market/PAMOpenPositionContainer.h"
#include "market/PAMOrderListContainer.h"
#include "core/ReleaseInSlices.h"
#include "core/Seam.h"
#include "support/FreedOverTurns.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

struct Confirmation : IOrderRemovalConfirmation {
    bool answer = false;
    int asked = 0;
    bool ConfirmRemoveOrder(const std::string&) override {
        ++asked;
        return answer;
    }
};

// Three accounts, each with a buy of 1 lot EUR/USD at 1.2345 (bid 1.2000), and one more buy of
// account 1001 at 1.2346.
class AllocationViewsTest : public OrdersTest {
protected:
    void SetUp() override {
        OrdersTest::SetUp();
        CreateOpenPositionContainers();
        LoadAccounts("<accounts>" + AccountXml("1001", "0") + AccountXml("2002", "0") +
                     AccountXml("3003", "0") + "</accounts>");
        std::string trades = "<trades>";
        for (const char* account : {"1001", "2002", "3003"})
            trades += TradeXml({.id = std::string("T") + account, .account = account, .openRate = "1.2345"});
        LoadTrades(trades + TradeXml({.id = "T4", .account = "1001", .openRate = "1.2346"}) + "</trades>");
        BindSeam<IOrderRemovalConfirmation>(&confirmation);
    }
    void TearDown() override {
        BindSeam<IOrderRemovalConfirmation>(nullptr);
        OrdersTest::TearDown();
        PAMOpenPositionContainer().Clear();
        PAMOrderListContainer().Clear();
    }
    static std::string StopsOnTrades(const std::string& rate) {
        std::vector<OrderAttrs> stops;
        for (const char* account : {"1001", "2002", "3003"})
            stops.push_back({.id = std::string("S") + account,
                             .condType = "S",
                             .side = "S",
                             .rate = rate,
                             .tradeId = std::string("T") + account,
                             .account = account});
        return OrdersXml(stops);
    }

    Confirmation confirmation;
};

} // namespace

TEST_F(AllocationViewsTest, TradesOfOneRateAcrossAccountsFormOnePosition) {
    const std::vector<TPAMOpenPositionPtr> groups = PAMOpenPositionContainer().GetGroupsOfInstrument(1);
    ASSERT_EQ(groups.size(), 2u);
    const TPAMOpenPositionModel& group = *groups[0];
    EXPECT_EQ(group.Count(), 3);
    EXPECT_EQ(group.OpenRateText(), Dec("1.2345"));
    EXPECT_DOUBLE_EQ(group.SumLots(), 3);
    EXPECT_DOUBLE_EQ(group.SumAmount(), 300000);
    EXPECT_TRUE(group.IsLoss());
    EXPECT_EQ(group.Label(), Dec("Consolidated 3.0 B 1.2345 P/L -1035.0 (3)"));
    EXPECT_TRUE(group.Hint().starts_with(
        Dec("Consolidated Position 3.0 B 1.2345\r\n - MO T1001 Lots: 1.0 P/L: -345.0 Acc: N1001")))
        << group.Hint();
    EXPECT_EQ(groups[1]->Count(), 1);
    EXPECT_TRUE(PAMOpenPositionContainer().GetGroupsOfInstrument(2).empty());

    AccountContainer().FindAccountById("1001")->SetSelected(false);
    EXPECT_TRUE(PAMOpenPositionContainer().GetSelectedGroupsOfInstrument(1).empty());
    AccountContainer().FindAccountById("1001")->SetSelected(true);
    EXPECT_EQ(PAMOpenPositionContainer().GetSelectedGroupsOfInstrument(1).size(), 2u);

    // The 1.2346 trade closes: its group turns invalid and leaves at the next rebuild.
    const TPAMOpenPositionPtr single = groups[1];
    LoadTrades("<trades>" + TradeXml({.id = "T1001", .account = "1001", .openRate = "1.2345"}) +
               TradeXml({.id = "T2002", .account = "2002", .openRate = "1.2345"}) + "</trades>");
    EXPECT_FALSE(single->IsValid());
    EXPECT_EQ(single->Label(), Dec("Consolidated 1.0 B 1.2346 P/L -346.0 (1)"))
        << "texts never asked for still come from the last members";
    ASSERT_EQ(PAMOpenPositionContainer().Count(), 1);
    EXPECT_EQ(PAMOpenPositionContainer().Items(0)->Count(), 2);
}

TEST_F(AllocationViewsTest, TradesOfABigCloseAreFreedABoundedNumberATurnAndAllInTheEnd) {
    const size_t count = 3 * ReleasedPerTurn + 7;
    std::string trades = "<trades>";
    for (size_t t = 0; t < count; ++t)
        trades += TradeXml({.id = "B" + std::to_string(t),
                            .account = t % 2 ? "1001" : "2002",
                            .openRate = "1.23" + std::to_string(10 + t % 40)});
    LoadTrades(trades + "</trades>");
    std::vector<std::weak_ptr<TOpenPositionModel>> held;
    for (int i = 0; i < OpenPositionContainer().Count(); ++i)
        held.push_back(OpenPositionContainer().GetItem(i));
    ASSERT_EQ(held.size(), count);

    LoadTrades("<trades></trades>"); // all closed: their groups go
    EXPECT_EQ(PAMOpenPositionContainer().Count(), 0);
    EXPECT_GE(test::ExpectFreedOverTurns(held, ReleasedPerTurn), 3);
}

// Closing most of a big book message by message, then one more trade: the groups are those of
// the trades left, whichever way each batch's change is taken in.
TEST_F(AllocationViewsTest, ABatchClosingMostTradesLeavesTheGroupsOfTheRest) {
    constexpr int count = 4000;
    std::string trades = "<trades>";
    for (int t = 0; t < count; ++t)
        trades += TradeXml({.id = "B" + std::to_string(t), .openRate = "1.23" + std::to_string(10 + t % 40)});
    LoadTrades(trades + "</trades>");
    ASSERT_EQ(PAMOpenPositionContainer().Count(), 40);
    const auto valueAsABatchDoes = [] {
        TTradeValuation valuation(OpenPositionContainer());
        while (!valuation.RunUntil(TTradeValuation::Clock::time_point::max())) {
        }
    };
    for (int t = 0; t < count; ++t)
        if (t % 40 >= 2)
            OpenPositionContainer().DeleteById("B" + std::to_string(t));
    valueAsABatchDoes();
    ASSERT_EQ(PAMOpenPositionContainer().Count(), 2);
    EXPECT_EQ(PAMOpenPositionContainer().Items(0)->Count(), count / 40);
    EXPECT_EQ(PAMOpenPositionContainer().Items(1)->Count(), count / 40);

    OpenPositionContainer().DeleteById("B1");
    valueAsABatchDoes();
    ASSERT_EQ(PAMOpenPositionContainer().Count(), 2);
    EXPECT_EQ(PAMOpenPositionContainer().Items(1)->Count(), count / 40 - 1);
    EXPECT_EQ(PAMOpenPositionContainer().FindGroup(OpenPositionContainer().FindById("B0").get())->Count(),
              count / 40);
}

TEST_F(AllocationViewsTest, StopsOfAConsolidatedPositionFormOneGroupUntilARateMoves) {
    LoadOrders(StopsOnTrades("1.19"));
    ASSERT_EQ(PAMOrderListContainer().Count(), 1);
    const TPAMOrderListPtr stops = PAMOrderListContainer().Items(0);
    const TPAMOpenPositionPtr position = PAMOpenPositionContainer().Items(0);
    EXPECT_EQ(stops->Count(), 3);
    EXPECT_EQ(stops->Parent(), position);
    EXPECT_EQ(stops->Label(), Dec("Consolidated Stop 3.0 S 1.1900 (3)"));
    EXPECT_TRUE(
        stops->Hint().starts_with(Dec("Consolidated Stop 3.0 S 1.1900\r\n - Id: S1001 Lots: 1.0 Acc: N1001")))
        << stops->Hint();
    EXPECT_EQ(PAMOpenPositionContainer().FindGroupOfOrder(OrderListContainer().FindById("S2002")), position);
    EXPECT_FALSE(position->HasMixedRates(true));
    EXPECT_FALSE(position->HasMixedRates(false)); // no limits at all
    EXPECT_EQ(position->FirstStopOrder(), OrderListContainer().FindById("S1001"));

    // A stop moves: the position sees mixed rates, the next rebuild moves that stop out.
    const IOrderListModelPtr moved = OrderListContainer().FindById("S3003");
    moved->SetRateText(Dec("1.1850"));
    EXPECT_TRUE(position->HasMixedRates(true));
    OrderListContainer().RefreshLinks();
    ASSERT_EQ(PAMOrderListContainer().Count(), 2);
    EXPECT_TRUE(stops->IsValid());
    EXPECT_EQ(stops->Count(), 2);
    EXPECT_FALSE(stops->Contains(moved));
    EXPECT_TRUE(PAMOrderListContainer().FindGroup(moved)->Contains(moved));
}

TEST_F(AllocationViewsTest, GroupActionsReachEveryMember) {
    LoadOrders(StopsOnTrades("1.19"));
    const TPAMOpenPositionPtr position = PAMOpenPositionContainer().Items(0);
    position->DeleteStopsOrLimits(true);
    EXPECT_EQ(confirmation.asked, 1);
    EXPECT_TRUE(requests.sent.empty()); // cancelled: nothing goes out
    confirmation.answer = true;
    position->DeleteStopsOrLimits(true);
    EXPECT_EQ(requests.sent, (std::vector<std::string>{"delete S1001", "delete S2002", "delete S3003"}));

    requests.sent.clear();
    PAMOrderListContainer().Items(0)->ChangeRate(false, true, 3, 1.18);
    EXPECT_EQ(requests.sent, (std::vector<std::string>{Dec("rate S1001 1.18"), Dec("rate S2002 1.18"),
                                                       Dec("rate S3003 1.18")}));
}

TEST_F(AllocationViewsTest, EntryOrdersCarryTheGroupsOfTheirStops) {
    std::vector<OrderAttrs> orders;
    for (const char* account : {"1001", "2002"}) {
        const std::string id = std::string("E") + account;
        orders.push_back({.id = id, .condType = "EL", .side = "B", .rate = "1.19", .account = account});
        orders.push_back({.id = "S" + id,
                          .condType = "S",
                          .side = "S",
                          .rate = "1.18",
                          .ifExecuted = id,
                          .account = account});
    }
    LoadOrders(OrdersXml(orders));
    const std::vector<TPAMOrderListPtr> groups = PAMOrderListContainer().GetGroupsOfInstrument(1);
    ASSERT_EQ(groups.size(), 2u);
    const TPAMOrderListPtr entries = groups[0];
    const TPAMOrderListPtr stops = groups[1];
    EXPECT_EQ(entries->Label(), Dec("Consolidated EL 2.0 B 1.1900 (2)"));
    EXPECT_TRUE(entries->Hint().starts_with(Dec("Consolidated Entry Limit 2.0 B 1.1900\r\n")))
        << entries->Hint();
    EXPECT_EQ(entries->Parent(), nullptr);
    EXPECT_EQ(stops->Parent(), entries);
    EXPECT_FALSE(entries->HasMixedRates(true));
    EXPECT_FALSE(stops->HasMixedRates(true)); // not an entry group
    EXPECT_EQ(entries->FirstStopOrder(), OrderListContainer().FindById("SE1001"));

    entries->DeleteAll(1);
    entries->DeleteAll(-1);
    entries->DeleteAll(0); // no limits
    EXPECT_EQ(requests.sent,
              (std::vector<std::string>{"delete SE1001", "delete SE2002", "delete E1001", "delete E2002"}));
}
