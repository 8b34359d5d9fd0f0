#include "AccountsFixture.h"
#include "core/Seam.h"
#include "market/PAMOpenPositionContainer.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class OpenPositions : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        LoadAccounts("<accounts>" + AccountXml("1", "10000") + "</accounts>");
    }
    TOpenPositionContainer& positions = OpenPositionContainer();
};

std::vector<std::string> TradeIds() {
    std::vector<std::string> ids;
    for (int i = 0; i < OpenPositionContainer().Count(); ++i)
        ids.push_back(OpenPositionContainer().GetItem(i)->TradeId);
    return ids;
}

} // namespace

TEST_F(OpenPositions, ValuesABuyAtTheBidAndASellAtTheAsk) {
    LoadTrades("<trades>" + TradeXml({.id = "T1"}) + TradeXml({.id = "T2", .side = "S"}) + "</trades>");
    ASSERT_EQ(positions.Count(), 2);

    const TOpenPositionModel& buy = *positions.FindById("T1");
    EXPECT_EQ(buy.CloseRate, Dec("1.2050"));
    EXPECT_DOUBLE_EQ(buy.Lots, 1);
    EXPECT_NEAR(buy.PipPL, 50, 1e-9);
    EXPECT_NEAR(buy.GrossPL, 500, 1e-7);
    EXPECT_DOUBLE_EQ(buy.CommValue, -5);
    EXPECT_NEAR(buy.NetPL, 495, 1e-7);
    EXPECT_EQ(buy.NetPLText, Dec("495.00"));
    EXPECT_EQ(buy.Comm, Dec("-5.00"));
    EXPECT_EQ(buy.AccountNumber, "N1");
    EXPECT_EQ(buy.BaseCurrency, "USD");
    EXPECT_EQ(buy.InstrumentId, 1);
    EXPECT_FALSE(buy.HasError);
    EXPECT_EQ(buy.ChartLabel, "MO,T1," + Dec("1.0") + "B," + Dec("1.2000") + ",P/L" + Dec("50.0") + ",AC.N1");
    EXPECT_EQ(buy.ChartHint, "Account N1 \r\n T1 " + Dec("1.0") + " B \r\n PL " + Dec("50.0"));

    const TOpenPositionModel& sell = *positions.FindById("T2");
    EXPECT_EQ(sell.CloseRate, Dec("1.2052"));
    EXPECT_NEAR(sell.PipPL, -52, 1e-9);
    EXPECT_NEAR(sell.GrossPL, -520, 1e-7);

    const TAccountModel& account = *AccountContainer().FindAccountById("1");
    AccountContainer().Recalculate();
    EXPECT_DOUBLE_EQ(account.LotsTotal, 2);
    EXPECT_NEAR(account.NetPLTotal, 495 - 525, 1e-7);
    EXPECT_NEAR(account.Equity, 10000 + 500 - 520, 1e-7); // balance plus gross P/L
}

TEST_F(OpenPositions, SnapshotMergesUpdatesAndRemovesTrades) {
    auto* counts = new CodeLog;
    std::unique_ptr<CodeLog> owner(counts);
    positions.Waiters().AddWaiter(counts);

    LoadTrades("<trades>" + TradeXml({.id = "A"}) + TradeXml({.id = "B"}) + "</trades>");
    const TOpenPositionPtr kept = positions.FindById("B");
    LoadTrades("<trades>" + TradeXml({.id = "C"}) + TradeXml({.id = "D"}) +
               TradeXml({.id = "B", .amount = "200000"}) + TradeXml({.id = "B", .amount = "300000"}) +
               "</trades>");
    EXPECT_EQ(TradeIds(), (std::vector<std::string>{"B", "C", "D"}));
    EXPECT_EQ(positions.FindById("B"), kept); // the same trade, updated in place
    EXPECT_DOUBLE_EQ(kept->Lots, 3);
    EXPECT_EQ(counts->codes, (std::vector<int32_t>{WaiterItemChanged, WaiterItemChanged}));

    positions.Clear();
    EXPECT_EQ(positions.Count(), 0);
    EXPECT_EQ(counts->codes.size(), 3u);
    positions.Waiters().RemoveWaiter(counts);
}

TEST_F(OpenPositions, BadTradesAreReportedAndSkipped) {
    LoadTrades("<trades>" + TradeXml({.id = "X", .ccy1 = "AUD"}) + "<trade trade_id=\"Y\" acct_id=\"1\"/>" +
               TradeXml({.id = "Z", .amount = "lots"}) + TradeXml({.id = "W", .comm = "n/a"}) +
               TradeXml({.id = "V"}) + "</trades>");
    EXPECT_EQ(TradeIds(), (std::vector<std::string>{"Z", "V"}));
    EXPECT_TRUE(positions.FindById("Z")->HasError); // kept, flagged
    EXPECT_FALSE(positions.FindById("V")->HasError);
    ASSERT_EQ(activity->lines.size(), 3u);
    EXPECT_EQ(activity->lines[0], "trade container error: unknown instrument");
    EXPECT_EQ(activity->lines[1], "trade container error: Not find trade_n attribute");
    EXPECT_EQ(activity->lines[2].rfind("trade container error: ", 0), 0u);
}

TEST_F(OpenPositions, ATradeOnAZeroLotSizeIsSkippedAndTheOthersAreValued) {
    std::string pairs = "<pairs>" + PairXml({1, 1, "EUR", "USD", "0.0001", "1.2052", "1.2050"}) +
                        PairXml({3, 3, "GBP", "USD", "0.0001", "1.5002", "1.5000"}) + "</pairs>";
    pairs.replace(pairs.find("lot_size=\"100000\""), 17, "lot_size=\"0\"");
    LoadPairs(pairs);
    LoadTrades("<trades>" + TradeXml({.id = "E"}) +
               TradeXml({.id = "G", .openRate = "1.4990", .ccy1 = "GBP"}) + "</trades>");
    ASSERT_EQ(positions.Count(), 2);
    EXPECT_EQ(positions.FindById("E")->ChartLabel, "");
    EXPECT_NEAR(positions.FindById("G")->PipPL, 10, 1e-9);
}

TEST_F(OpenPositions, TradesOfUnknownAccountsOrPairsWithoutQuotesKeepTheirValues) {
    LoadTrades("<trades>" + TradeXml({.id = "U", .account = "9"}) +
               TradeXml({.id = "J", .ccy1 = "USD", .ccy2 = "JPY"}) + "</trades>");
    ASSERT_EQ(positions.Count(), 2);
    EXPECT_EQ(positions.FindById("U")->AccountNumber, "");
    EXPECT_EQ(positions.FindById("U")->Lots, 0);
    // No quote model for a pair means a new trade is not taken.
    LoadRates("<pairs>" + PairXml({1, 1, "EUR", "USD", "0.0001", "1.2052", "1.2050"}) + "</pairs>");
    LoadTrades("<trades>" + TradeXml({.id = "U", .account = "9"}) + TradeXml({.id = "K", .ccy1 = "GBP"}) +
               "</trades>");
    EXPECT_EQ(TradeIds(), (std::vector<std::string>{"U"}));
}

TEST_F(OpenPositions, SameOpenRateComparesTenThousandths) {
    LoadTrades("<trades>" + TradeXml({.id = "T"}) + "</trades>");
    const TOpenPositionModel& trade = *positions.FindById("T");
    const struct {
        double rate;
        bool same;
    } cases[] = {{1.20004, true}, {1.20006, false}, {1.19996, true}, {1.2, true}};
    for (const auto& c : cases)
        EXPECT_EQ(trade.SameOpenRate(c.rate), c.same) << c.rate;
}

TEST_F(OpenPositions, FindAndDeleteById) {
    LoadTrades("<trades>" + TradeXml({.id = "A"}) + TradeXml({.id = "B"}) + "</trades>");
    const uint64_t changes = positions.ChangeCount();
    EXPECT_EQ(positions.FindById("none"), nullptr);
    positions.DeleteById("none");
    EXPECT_EQ(positions.Count(), 2);
    EXPECT_NE(positions.ChangeCount(), changes);

    auto twin = std::make_shared<TOpenPositionModel>();
    twin->TradeId = "A";
    positions.AddModel(twin);
    positions.DeleteById("A"); // the last one with the id goes
    EXPECT_EQ(TradeIds(), (std::vector<std::string>{"A", "B"}));
    EXPECT_NE(positions.FindById("A"), twin);
}

// A closing batch deletes its trades one message at a time; the list drops them together.
TEST_F(OpenPositions, DeletedTradesLeaveTheListInOrderAndMayComeBack) {
    LoadTrades("<trades>" + TradeXml({.id = "A"}) + TradeXml({.id = "B"}) + TradeXml({.id = "C"}) +
               TradeXml({.id = "D"}) + "</trades>");
    const TOpenPositionPtr a = positions.FindById("A"), d = positions.FindById("D");
    positions.DeleteById("B");
    positions.DeleteById("D");
    positions.DeleteById("D"); // already gone
    EXPECT_EQ(positions.FindById("B"), nullptr);
    EXPECT_EQ(positions.FindById("D"), nullptr);
    positions.AddModel(d); // back before the list was read: at the end, once
    EXPECT_EQ(TradeIds(), (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_EQ(positions.FindById("D"), d);
    positions.DeleteById("C");
    EXPECT_EQ(positions.GetPositionsOfInstrument(1).size(), 2u);
    EXPECT_DOUBLE_EQ(positions.SumLots("1", "EUR", "USD", TTradeSide::Buy).Same, 2);

    // A snapshot after deletions: a deleted id it lists again is a new trade, at the end.
    positions.DeleteById("A");
    positions.DeleteById("D");
    LoadTrades("<trades>" + TradeXml({.id = "B"}) + TradeXml({.id = "A"}) + "</trades>");
    EXPECT_EQ(TradeIds(), (std::vector<std::string>{"B", "A"}));
    EXPECT_NE(positions.FindById("A"), a);
    positions.DeleteById("B");
    positions.Clear();
    EXPECT_EQ(positions.Count(), 0);
    EXPECT_EQ(positions.FindById("A"), nullptr);
}

namespace {

struct RecordedRequests : ITradeOrderRequests {
    std::vector<std::string> calls;
    int32_t ChangeOrderRate(const std::string& orderId, double rate) override {
        calls.push_back("change " + orderId + " " + std::to_string(rate));
        return 1;
    }
    int32_t CreateStopOnTrade(const std::string& acct, const std::string& trade, int32_t range,
                              double) override {
        calls.push_back("stop " + acct + " " + trade + " " + std::to_string(range));
        return 1;
    }
    int32_t CreateLimitOnTrade(const std::string& acct, const std::string& trade, int32_t range,
                               double) override {
        calls.push_back("limit " + acct + " " + trade + " " + std::to_string(range));
        return 1;
    }
};

} // namespace

TEST_F(OpenPositions, LinkedOrdersGiveRatesAndStopChangesGoToTheirOrder) {
    // The order container is not part of this test: an order is an opaque handle whose id
    // and rate the links report.
    static char stopHandle;
    const auto stop = std::shared_ptr<IOrderListModel>(reinterpret_cast<IOrderListModel*>(&stopHandle),
                                                       [](IOrderListModel*) {});
    TOpenPositionOrderLinks& links = OpenPositionOrderLinks();
    links.FindStopByTradeId = [&](const std::string& id) { return id == "T" ? stop : nullptr; };
    links.RateText = [&](const IOrderListModel& o) { return &o == stop.get() ? "1.19" : "?"; };
    links.OrderId = [&](const IOrderListModel& o) { return &o == stop.get() ? "O7" : "?"; };
    RecordedRequests requests;
    BindSeam<ITradeOrderRequests>(&requests);

    LoadTrades("<trades>" + TradeXml({.id = "T"}) + TradeXml({.id = "U"}) + "</trades>");
    TOpenPositionModel& trade = *positions.FindById("T");
    EXPECT_EQ(trade.StopOrder, stop);
    EXPECT_EQ(trade.StopRateText, Dec("1.1900"));
    EXPECT_EQ(trade.LimitRateText, "");
    trade.SetStopOrLimit(true, 3, 1.18);
    trade.SetStopOrLimit(false, 3, 1.25);
    positions.FindById("U")->SetStopOrLimit(true, 0, 1.1);
    EXPECT_EQ(requests.calls, (std::vector<std::string>{"change O7 1.180000", "limit 1 T 3", "stop 1 U 0"}));

    BindSeam<ITradeOrderRequests>(nullptr);
    links = {};
    positions.Clear();
}

TEST_F(OpenPositions, AValuationInStepsValuesChunksUntilTheDeadlineAndEndsAsOneAtOnce) {
    CreateOpenPositionContainers(); // the summary and the consolidated positions follow
    std::string xml = "<trades>";
    for (int i = 0; i < 150; ++i)
        xml += TradeXml({.id = "T" + std::to_string(i), .side = i % 3 ? "B" : "S"});
    LoadTrades(xml + "</trades>");
    std::vector<std::string> valued;
    for (int i = 0; i < positions.Count(); ++i)
        valued.push_back(positions.GetItem(i)->NetPLText);
    for (int i = 0; i < positions.Count(); ++i)
        positions.GetItem(i)->NetPLText.clear();

    // A deadline already passed: each step values one chunk of 64 trades.
    TTradeValuation valuation(positions);
    const auto past = TTradeValuation::Clock::time_point::min();
    EXPECT_FALSE(valuation.RunUntil(past));
    EXPECT_FALSE(positions.GetItem(63)->NetPLText.empty());
    EXPECT_TRUE(positions.GetItem(64)->NetPLText.empty());
    EXPECT_FALSE(valuation.RunUntil(past));
    EXPECT_FALSE(valuation.RunUntil(past));
    for (int i = 0; i < positions.Count(); ++i)
        EXPECT_EQ(positions.GetItem(i)->NetPLText, valued[i]) << i;
    PAMOpenPositionContainer().Clear();
    EXPECT_FALSE(valuation.RunUntil(past)) << "the summary, alone in its step";
    EXPECT_EQ(PAMOpenPositionContainer().Count(), 0);
    EXPECT_FALSE(valuation.RunUntil(past)) << "the consolidated positions, alone in theirs";
    EXPECT_GT(PAMOpenPositionContainer().Count(), 0);
    EXPECT_TRUE(valuation.RunUntil(past));
    PAMOpenPositionContainer().Clear();
}
