/*
 * Tests the list of open trades: how a trade is valued against the dealing quotes, how a snapshot
 * merges into the list, how bad trades are skipped, how deletions and re-adds keep the order, how
 * stop and limit changes reach their orders, and how a valuation runs in steps. Each test starts
 * from account "1" with a balance of 10000, and trades come in through LoadTrades. The last tests
 * drive a seeded random book of new, changed and closed trades and moved quotes. After each batch
 * they check that incremental valuation gives the same results as a full Recalculate of every
 * trade, including the summary, the consolidated positions and the account totals that follow it.
 */
#include "AccountsFixture.h"
#include "core/Seam.h"
#include "market/PAMOpenPositionContainer.h"
#include "market/SummaryOpenPositionContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

using namespace korvane;
using namespace korvane::test;

namespace {

// Fixture that puts one account in place before every test, after the set-up of its base.
class OpenPositions : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        LoadAccounts("<accounts>" + AccountXml("1", "10000") + "</accounts>");
    }
    // This is a reference to the global container, so helpers such as TradeIds see the same list.
    // Its contents carry over between tests unless a test clears them.
    TOpenPositionContainer& positions = OpenPositionContainer();
};

// Lists the trade ids in list order, so tests can check where merges, deletions and re-adds leave
// each trade.
std::vector<std::string> TradeIds() {
    std::vector<std::string> ids;
    for (int i = 0; i < OpenPositionContainer().Count(); ++i)
        ids.push_back(OpenPositionContainer().GetItem(i)->TradeId);
    return ids;
}

} // namespace

// The fixture's EUR/USD is 1.2050/1.2052 and the default open rate is 1.2000. The buy closes at
// the bid: (1.2050-1.2000)/0.0001 = 50 pips, 500 gross for one lot, and 495 net after the -5
// commission. The sell closes at the ask: -52 pips, -520 gross and -525 net, which is why the
// account's net total is 495-525.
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
    // Dec swaps "." for the user's decimal separator, so the label and hint compare under any
    // locale.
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
    // Equity adds only gross P/L: 10000+500-520 = 9980, with the two commissions left out.
    EXPECT_NEAR(account.Equity, 10000 + 500 - 520, 1e-7); // balance plus gross P/L
}

TEST_F(OpenPositions, SnapshotMergesUpdatesAndRemovesTrades) {
    // The container holds only the raw pointer. The unique_ptr frees the log when the test ends,
    // which comes after RemoveWaiter takes it off the global container.
    auto* counts = new CodeLog;
    std::unique_ptr<CodeLog> owner(counts);
    positions.Waiters().AddWaiter(counts);

    LoadTrades("<trades>" + TradeXml({.id = "A"}) + TradeXml({.id = "B"}) + "</trades>");
    const TOpenPositionPtr kept = positions.FindById("B");
    // B appears twice in the second snapshot. The later entry, with amount 300000, is the one that
    // stays, which gives 3 lots.
    LoadTrades("<trades>" + TradeXml({.id = "C"}) + TradeXml({.id = "D"}) +
               TradeXml({.id = "B", .amount = "200000"}) + TradeXml({.id = "B", .amount = "300000"}) +
               "</trades>");
    // A is missing from the second snapshot, so it is removed. B keeps its place, and the new C
    // and D follow it in snapshot order.
    EXPECT_EQ(TradeIds(), (std::vector<std::string>{"B", "C", "D"}));
    EXPECT_EQ(positions.FindById("B"), kept); // the same trade, updated in place
    EXPECT_DOUBLE_EQ(kept->Lots, 3);
    // The two notifications match the two loads. Clear then adds a third.
    EXPECT_EQ(counts->codes, (std::vector<int32_t>{WaiterItemChanged, WaiterItemChanged}));

    positions.Clear();
    EXPECT_EQ(positions.Count(), 0);
    EXPECT_EQ(counts->codes.size(), 3u);
    positions.Waiters().RemoveWaiter(counts);
}

TEST_F(OpenPositions, BadTradesAreReportedAndSkipped) {
    // X names an instrument no pair has, Y has none of a trade's fields, Z has an amount that is
    // not a number, and W has a commission that is not a number. Only V is well formed.
    LoadTrades("<trades>" + TradeXml({.id = "X", .ccy1 = "AUD"}) + "<trade trade_id=\"Y\" acct_id=\"1\"/>" +
               TradeXml({.id = "Z", .amount = "lots"}) + TradeXml({.id = "W", .comm = "n/a"}) +
               TradeXml({.id = "V"}) + "</trades>");
    EXPECT_EQ(TradeIds(), (std::vector<std::string>{"Z", "V"}));
    EXPECT_TRUE(positions.FindById("Z")->HasError); // kept, flagged
    EXPECT_FALSE(positions.FindById("V")->HasError);
    ASSERT_EQ(activity->lines.size(), 3u);
    EXPECT_EQ(activity->lines[0], "trade container error: unknown instrument");
    EXPECT_EQ(activity->lines[1], "trade container error: Not find trade_n attribute");
    // Three lines are reported. The third is checked only for its prefix, so its wording may vary.
    EXPECT_EQ(activity->lines[2].rfind("trade container error: ", 0), 0u);
}

TEST_F(OpenPositions, ATradeOnAZeroLotSizeIsSkippedAndTheOthersAreValued) {
    std::string pairs = "<pairs>" + PairXml({1, 1, "EUR", "USD", "0.0001", "1.2052", "1.2050"}) +
                        PairXml({3, 3, "GBP", "USD", "0.0001", "1.5002", "1.5000"}) + "</pairs>";
    // 17 is the length of lot_size="100000". find returns the first match, so only the EUR/USD
    // pair gets a lot size of 0.
    pairs.replace(pairs.find("lot_size=\"100000\""), 17, "lot_size=\"0\"");
    LoadPairs(pairs);
    LoadTrades("<trades>" + TradeXml({.id = "E"}) +
               TradeXml({.id = "G", .openRate = "1.4990", .ccy1 = "GBP"}) + "</trades>");
    ASSERT_EQ(positions.Count(), 2);
    // The trade on the zero lot size pair stays in the list, but its label stays empty.
    EXPECT_EQ(positions.FindById("E")->ChartLabel, "");
    // G opened at 1.4990 and closes at the 1.5000 bid: 10 pips at 0.0001.
    EXPECT_NEAR(positions.FindById("G")->PipPL, 10, 1e-9);
}

TEST_F(OpenPositions, TradesOfUnknownAccountsOrPairsWithoutQuotesKeepTheirValues) {
    LoadTrades("<trades>" + TradeXml({.id = "U", .account = "9"}) +
               TradeXml({.id = "J", .ccy1 = "USD", .ccy2 = "JPY"}) + "</trades>");
    ASSERT_EQ(positions.Count(), 2);
    EXPECT_EQ(positions.FindById("U")->AccountNumber, "");
    // An account the list does not know leaves the account number empty and the lots at 0, but the
    // trade is still kept.
    EXPECT_EQ(positions.FindById("U")->Lots, 0);
    // No quote model for a pair means a new trade is not taken.
    LoadRates("<pairs>" + PairXml({1, 1, "EUR", "USD", "0.0001", "1.2052", "1.2050"}) + "</pairs>");
    LoadTrades("<trades>" + TradeXml({.id = "U", .account = "9"}) + TradeXml({.id = "K", .ccy1 = "GBP"}) +
               "</trades>");
    // J is gone because the second snapshot does not list it. K is refused because the rate reload
    // left only EUR/USD, so GBP/USD has no quote model.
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
    // Deleting an id that is not in the list removes nothing, but the change count still moves.
    positions.DeleteById("none");
    EXPECT_EQ(positions.Count(), 2);
    EXPECT_NE(positions.ChangeCount(), changes);

    auto twin = std::make_shared<TOpenPositionModel>();
    twin->TradeId = "A";
    // The twin goes at the end, behind the original A.
    positions.AddModel(twin);
    positions.DeleteById("A"); // the last one with the id goes
    EXPECT_EQ(TradeIds(), (std::vector<std::string>{"A", "B"}));
    // FindById returns the first A in order, which is the original, now that the twin is gone.
    EXPECT_NE(positions.FindById("A"), twin);
}

// A closing batch deletes its trades one message at a time; the list drops them together.
TEST_F(OpenPositions, DeletedTradesLeaveTheListInOrderAndMayComeBack) {
    LoadTrades("<trades>" + TradeXml({.id = "A"}) + TradeXml({.id = "B"}) + TradeXml({.id = "C"}) +
               TradeXml({.id = "D"}) + "</trades>");
    // a and d keep the models alive after deletion, so the test can re-add d and check pointer
    // identity.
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
    // After C is deleted, instrument 1 holds A and D, two one-lot buys on the same side.
    EXPECT_EQ(positions.GetPositionsOfInstrument(1).size(), 2u);
    EXPECT_DOUBLE_EQ(positions.SumLots("1", "EUR", "USD", TTradeSide::Buy).Same, 2);

    // A snapshot after deletions: a deleted id it lists again is a new trade, at the end.
    positions.DeleteById("A");
    positions.DeleteById("D");
    // B and A were both deleted before this snapshot. Both come back as new models, in snapshot
    // order.
    LoadTrades("<trades>" + TradeXml({.id = "B"}) + TradeXml({.id = "A"}) + "</trades>");
    EXPECT_EQ(TradeIds(), (std::vector<std::string>{"B", "A"}));
    EXPECT_NE(positions.FindById("A"), a);
    positions.DeleteById("B");
    positions.Clear();
    EXPECT_EQ(positions.Count(), 0);
    EXPECT_EQ(positions.FindById("A"), nullptr);
}

namespace {

// Records each order request as text so the test can compare the sequence. Every call reports 1.
// std::to_string prints a double with six decimals, so 1.18 becomes "1.180000".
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
    // The address of a static char serves as an opaque order. The deleter does nothing, so the
    // shared_ptr never frees it.
    const auto stop = std::shared_ptr<IOrderListModel>(reinterpret_cast<IOrderListModel*>(&stopHandle),
                                                       [](IOrderListModel*) {});
    TOpenPositionOrderLinks& links = OpenPositionOrderLinks();
    // Only trade T has a stop order, and no trade has a limit order.
    links.FindStopByTradeId = [&](const std::string& id) { return id == "T" ? stop : nullptr; };
    links.RateText = [&](const IOrderListModel& o) { return &o == stop.get() ? "1.19" : "?"; };
    links.OrderId = [&](const IOrderListModel& o) { return &o == stop.get() ? "O7" : "?"; };
    RecordedRequests requests;
    BindSeam<ITradeOrderRequests>(&requests);

    LoadTrades("<trades>" + TradeXml({.id = "T"}) + TradeXml({.id = "U"}) + "</trades>");
    TOpenPositionModel& trade = *positions.FindById("T");
    EXPECT_EQ(trade.StopOrder, stop);
    // The link's "1.19" is shown with the pair's four decimals.
    EXPECT_EQ(trade.StopRateText, Dec("1.1900"));
    EXPECT_EQ(trade.LimitRateText, "");
    // T already has a stop, so the new rate goes to order O7. T has no limit and U has no stop, so
    // those two calls create new orders on the trade with the range given.
    trade.SetStopOrLimit(true, 3, 1.18);
    trade.SetStopOrLimit(false, 3, 1.25);
    positions.FindById("U")->SetStopOrLimit(true, 0, 1.1);
    EXPECT_EQ(requests.calls, (std::vector<std::string>{"change O7 1.180000", "limit 1 T 3", "stop 1 U 0"}));

    // The seam and the links are global, and the lambdas capture stop by reference. Both are reset
    // before stop goes out of scope so later tests do not call into them.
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
    // The texts are cleared so the test can see which trades a step values again.
    for (int i = 0; i < positions.Count(); ++i)
        positions.GetItem(i)->NetPLText.clear();

    // A deadline already passed: each step values one chunk of 64 trades.
    positions.ValueAllNext();
    TTradeValuation valuation(positions);
    // A deadline that has already passed stops the valuation after each step. The 150 trades then
    // take three steps: trades 0 to 63, 64 to 127, and 128 to 149.
    const auto past = TTradeValuation::Clock::time_point::min();
    EXPECT_FALSE(valuation.RunUntil(past));
    EXPECT_FALSE(positions.GetItem(63)->NetPLText.empty());
    EXPECT_TRUE(positions.GetItem(64)->NetPLText.empty());
    EXPECT_FALSE(valuation.RunUntil(past));
    EXPECT_FALSE(valuation.RunUntil(past));
    for (int i = 0; i < positions.Count(); ++i)
        EXPECT_EQ(positions.GetItem(i)->NetPLText, valued[i]) << i;
    // The consolidated list is emptied so the test can show it is refilled only in its own step,
    // not in the summary's.
    PAMOpenPositionContainer().Clear();
    EXPECT_FALSE(valuation.RunUntil(past)) << "the summary, alone in its step";
    EXPECT_EQ(PAMOpenPositionContainer().Count(), 0);
    EXPECT_FALSE(valuation.RunUntil(past)) << "the consolidated positions, alone in theirs";
    EXPECT_GT(PAMOpenPositionContainer().Count(), 0);
    // The sixth call reports that the valuation is done.
    EXPECT_TRUE(valuation.RunUntil(past));
    PAMOpenPositionContainer().Clear();
}

namespace {

// What a valuation gives a trade, to compare two valuations field by field.
struct Valued {
    std::string id, closeRate, pipText, grossText, netText, chartLabel, chartHint, accountNumber;
    double lots, pipPL, grossPL, netPL;
    int32_t instrument;
    // The defaulted comparison includes the double fields, so the incremental and full valuations
    // must agree exactly, not just within a tolerance.
    bool operator==(const Valued&) const = default;
};

std::vector<Valued> ValuedTrades() {
    std::vector<Valued> all;
    for (int i = 0; i < OpenPositionContainer().Count(); ++i) {
        const TOpenPositionModel& t = *OpenPositionContainer().GetItem(i);
        all.push_back({t.TradeId, t.CloseRate, t.PipPLText, t.GrossPLText, t.NetPLText, t.ChartLabel,
                       t.ChartHint, t.AccountNumber, t.Lots, t.PipPL, t.GrossPL, t.NetPL, t.InstrumentId});
    }
    return all;
}

// Each account's trades in each instrument and their net amount, walked from the list.
std::vector<std::string> WalkedNets() {
    std::vector<std::string> nets;
    for (int32_t instrument = 1; instrument <= 3; ++instrument)
        for (const char* account : {"1", "2"}) {
            int trades = 0;
            int64_t net = 0;
            for (int i = 0; i < OpenPositionContainer().Count(); ++i) {
                const TOpenPositionModel& t = *OpenPositionContainer().GetItem(i);
                if (t.InstrumentId == instrument && t.AccountId == account) {
                    ++trades;
                    // Amounts are counted in hundredths as integers, so the sums compare exactly.
                    // For example, a buy of 5000 and a sell of 2000 give "2:300000".
                    net += (t.Side == TTradeSide::Sell ? -1 : 1) * std::llround(t.AmountValue * 100);
                }
            }
            nets.push_back(std::to_string(trades) + ":" + std::to_string(net));
        }
    return nets;
}

std::vector<std::string> KeptNets() {
    std::vector<std::string> nets;
    for (int32_t instrument = 1; instrument <= 3; ++instrument)
        for (const char* account : {"1", "2"}) {
            // The same "trades:hundredths" text as WalkedNets, but read from the net positions the
            // container keeps up to date itself.
            const TNetPositions::TNet net = OpenPositionContainer().NetPositionOf(instrument, account);
            nets.push_back(std::to_string(net.Trades) + ":" + std::to_string(net.Hundredths));
        }
    return nets;
}

// What the position summary, the consolidated positions and the accounts show.
std::vector<std::string> ShownTotals() {
    std::vector<std::string> shown;
    const TSummaryOpenPositionContainer& summary = SummaryOpenPositionContainer();
    for (int i = 0; i < summary.Count(); ++i) {
        const TSummaryOpenPositionLine& l = summary.Lines(i);
        shown.push_back("line " + std::to_string(l.InstrumentId) + l.AccountId + TradeSideLetter(l.Side) +
                        " " + l.LotsText + " " + l.ThousandsText + " " + l.AverageOpenText + " " +
                        l.AverageCloseText + " " + l.PipsText + " " + l.NetText + " " + l.GrossText + " " +
                        l.CommissionText + " " + l.InterestText);
    }
    for (int i = 0; i < PAMOpenPositionContainer().Count(); ++i) {
        const TPAMOpenPositionPtr group = PAMOpenPositionContainer().Items(i);
        std::string members;
        for (const TOpenPositionPtr& trade : group->Trades())
            members += trade->TradeId + ",";
        shown.push_back("group " + members + " " + group->Label());
    }
    // Account totals are read only after the accounts recalculate from the current trades.
    AccountContainer().Recalculate();
    for (const char* id : {"1", "2"}) {
        const TAccountModel& a = *AccountContainer().FindAccountById(id);
        shown.push_back(std::string("account ") + id + " " + a.LotsText + " " + a.NetPLText + " " +
                        a.CommissionText + " " + a.InterestText + " " + a.EquityText);
    }
    return shown;
}

// The summary's lines walked from the list: key, trades and lots, by key (a line keeps its place
// while it has trades, which the comparison with a full refresh checks).
std::vector<std::string> WalkedLines() {
    std::map<std::string, std::pair<int, double>> lines;
    for (int i = 0; i < OpenPositionContainer().Count(); ++i) {
        const TOpenPositionModel& t = *OpenPositionContainer().GetItem(i);
        // The map orders the lines by key text, so the result does not depend on list order.
        auto& [trades, lots] = lines[std::to_string(t.InstrumentId) + t.AccountId + TradeSideLetter(t.Side)];
        ++trades;
        lots += t.Lots;
    }
    std::vector<std::string> walked;
    for (const auto& [key, line] : lines)
        walked.push_back(key + " " + std::to_string(line.first) + " " + FormatFixed(line.second, 15, 6));
    return walked;
}

std::vector<std::string> KeptLines() {
    std::vector<std::string> kept;
    const TSummaryOpenPositionContainer& summary = SummaryOpenPositionContainer();
    for (int i = 0; i < summary.Count(); ++i) {
        const TSummaryOpenPositionLine& l = summary.Lines(i);
        // A summary line whose key the container's sums no longer hold shows "none", which never
        // matches a walked line.
        const auto sums = OpenPositionContainer().Sums().ByKey().find({l.InstrumentId, l.AccountId, l.Side});
        kept.push_back(std::to_string(l.InstrumentId) + l.AccountId + TradeSideLetter(l.Side) + " " +
                       (sums == OpenPositionContainer().Sums().ByKey().end()
                            ? "none"
                            : std::to_string(sums->second.Trades)) +
                       " " + FormatFixed(l.Lots, 15, 6));
    }
    // Sorting makes the comparison independent of the summary's line order.
    std::sort(kept.begin(), kept.end());
    return kept;
}

void ValueAsABatchDoes() {
    TTradeValuation valuation(OpenPositionContainer());
    // The summary and the consolidated positions each take a step of their own, so even a deadline
    // that never passes needs several calls before RunUntil reports done.
    while (!valuation.RunUntil(TTradeValuation::Clock::time_point::max())) {
    }
}

// A message's new trade, changed fields or close, or a moved quote, drawn at random.
class RandomBook {
public:
    // A fixed seed for each mix makes every failing batch reproducible.
    explicit RandomBook(unsigned seed) : random_(seed) {}
    void Step(int addWeight, int changeWeight, int closeWeight, int quoteWeight) {
        TOpenPositionContainer& trades = OpenPositionContainer();
        // pick falls in [0, sum of weights), and each branch subtracts its weight in turn. With
        // weights 6,1,1,2, values 0 to 5 add, 6 changes, 7 closes, and 8 or 9 move a quote. An
        // empty list always adds.
        int pick = Draw(addWeight + changeWeight + closeWeight + quoteWeight);
        if (trades.Count() == 0 || (pick -= addWeight) < 0)
            return Add();
        const TOpenPositionPtr trade = trades.GetItem(Draw(trades.Count()));
        if ((pick -= changeWeight) < 0) {
            // Amounts run from 1000 to 300000 in steps of 1000, and the amount text matches the
            // value.
            trade->AmountValue = 1000.0 * (1 + Draw(300));
            trade->Amount = std::to_string(static_cast<int>(trade->AmountValue));
            trade->Side = Draw(2) ? TTradeSide::Buy : TTradeSide::Sell;
            // Interest comes in quarters, from 0 to 24.75.
            trade->InterestValue = Draw(100) / 4.0;
            SetOpenRate(*trade);
            // This tells the container the trade must be valued again in the next batch.
            trades.MarkChanged(trade);
        } else if ((pick -= closeWeight) < 0) {
            trades.DeleteById(trade->TradeId);
        } else {
            // Through the quote path, which marks the pairs that move; a quote may stay put.
            const TDealingRatesModel& pair =
                DealingRatesContainer().Items(Draw(DealingRatesContainer().Count()));
            const double step = pair.Ccy2 == "JPY" ? 0.01 : 0.0001;
            // The bid moves by -10 to +10 price steps. Draw(21)-10 can be 0, so a quote may stay
            // where it is.
            const double bid = pair.SellRate + step * (Draw(21) - 10);
            // The ask is always two steps above the new bid.
            for (const auto& [side, rate] : {std::pair{"S", bid}, std::pair{"B", bid + 2 * step}}) {
                TOfferModel& offer = *DealingRatesContainer().FindOffer(pair.Ccy1, pair.Ccy2, side);
                offer.ApplyRate(rate, pair.TimeText, pair.QuoteTime,
                                InstrumentContainer().FindById(offer.InstrumentId));
            }
        }
    }

private:
    // below must be positive, since the modulo of zero is undefined. Step ensures this for the
    // trade count by adding whenever the list is empty.
    int Draw(int below) { return static_cast<int>(random_() % static_cast<unsigned>(below)); }
    // One of two open rates: the consolidated positions group trades by it.
    void SetOpenRate(TOpenPositionModel& trade) {
        const bool yen = trade.Ccy2 == "JPY", higher = Draw(2);
        // Each pair gets one of two open rates, and the rate text matches the value. This gives
        // the consolidated positions groups to form and split.
        trade.OpenRateValue = (yen ? 110.0 : 1.3) + (higher ? (yen ? 0.5 : 0.005) : 0);
        trade.OpenRate = yen ? (higher ? "110.50" : "110.00") : (higher ? "1.3050" : "1.3000");
    }
    void Add() {
        static const char* const pairs[][2] = {{"EUR", "USD"}, {"USD", "JPY"}, {"GBP", "USD"}};
        auto trade = std::make_shared<TOpenPositionModel>();
        const auto& pair = pairs[Draw(3)];
        // added_ only grows, so ids R1, R2 and so on never repeat within a book, even after
        // closes.
        trade->TradeId = "R" + std::to_string(++added_);
        trade->AccountId = Draw(2) ? "1" : "2";
        trade->Ccy1 = pair[0];
        trade->Ccy2 = pair[1];
        trade->AmountValue = 1000.0 * (1 + Draw(300));
        trade->Amount = std::to_string(static_cast<int>(trade->AmountValue));
        trade->Side = Draw(2) ? TTradeSide::Buy : TTradeSide::Sell;
        SetOpenRate(*trade);
        trade->CommValue = -5;
        OpenPositionContainer().AddModel(trade);
        // A new trade is valued when it is added, as a message's new trade would be.
        OpenPositionContainer().ValueTrade(*trade);
    }

    std::mt19937 random_;
    int added_ = 0;
};

} // namespace

// After every batch only the trades that can have changed are valued again, and the summary,
// the consolidated positions and the accounts' totals take only what changed: all of them must
// be what valuing every trade and going over all of them gives, whatever mix of new trades,
// changed and closed ones and moved quotes (one of them converting through a second pair) came
// before.
TEST_F(OpenPositions, ValuingWhatChangedGivesWhatValuingEveryTradeGives) {
    // The summary and consolidated containers must exist before trades move so they can follow
    // every change.
    CreateOpenPositionContainers();
    // A second account in euros: its dollar trades convert through EUR/USD.
    LoadAccounts("<accounts>" + AccountXml("1", "10000") + AccountXml("2", "5000", "EUR") + "</accounts>");
    struct Mix {
        const char* name;
        unsigned seed;
        int add, change, close, quote;
    };
    const Mix mixes[] = {
        {"mostly new trades", 1, 6, 1, 1, 2}, {"mostly changes", 2, 2, 6, 1, 2},
        {"mostly closes", 3, 3, 1, 5, 1},     {"mostly quotes", 4, 2, 1, 1, 6},
        {"no quotes", 5, 3, 3, 2, 0},
    };
    for (const Mix& mix : mixes) {
        SCOPED_TRACE(mix.name);
        // Each mix starts from an empty list so its seed alone decides the book.
        positions.Clear();
        RandomBook book(mix.seed);
        for (int batch = 0; batch < 60; ++batch) {
            for (int step = 0; step < 4; ++step)
                book.Step(mix.add, mix.change, mix.close, mix.quote);
            ValueAsABatchDoes();
            const std::vector<Valued> incremental = ValuedTrades();
            const std::vector<std::string> nets = KeptNets();
            const std::vector<std::string> totals = ShownTotals();
            // This check comes before Recalculate, which would rebuild the summary from every
            // trade and hide a line that went stale.
            ASSERT_EQ(KeptLines(), WalkedLines()) << "batch " << batch;
            // Valuing every trade afterwards gives the reference values. The results captured
            // above come from the incremental path only.
            positions.Recalculate();
            ASSERT_EQ(incremental, ValuedTrades()) << "batch " << batch;
            ASSERT_EQ(nets, KeptNets()) << "batch " << batch;
            ASSERT_EQ(nets, WalkedNets()) << "batch " << batch;
            ASSERT_EQ(totals, ShownTotals()) << "batch " << batch;
        }
    }
    // The consolidated list is global and is emptied so it does not carry over into later tests.
    PAMOpenPositionContainer().Clear();
}

// A batch that changed nothing a valuation reads values nothing; a changed trade is valued again.
TEST_F(OpenPositions, ABatchWithNothingNewValuesNothing) {
    LoadTrades("<trades>" + TradeXml({.id = "T1"}) + TradeXml({.id = "T2", .side = "S"}) + "</trades>");
    const std::string label = positions.FindById("T2")->ChartLabel;
    // A marker label shows which trades a valuation touches, since valuing a trade rewrites its
    // label.
    for (const char* id : {"T1", "T2"})
        positions.FindById(id)->ChartLabel = "not valued";
    {
        TTradeValuation quiet(positions);
        // Nothing has changed since the load, so the valuation has nothing to do and finishes on
        // its first call.
        EXPECT_FALSE(quiet.Changed());
        EXPECT_TRUE(quiet.RunUntil(TTradeValuation::Clock::time_point::max()));
    }
    EXPECT_EQ(positions.FindById("T2")->ChartLabel, "not valued");

    // A quote sent again as it stands, or moved and back before the batch ends, moved nothing.
    TOfferModel& bid = *DealingRatesContainer().FindOffer("EUR", "USD", "S");
    const double rate = bid.PairModel->SellRate;
    // The quote ends where it began, so no pair counts as moved.
    for (const double next : {rate, rate + 0.001, rate})
        bid.ApplyRate(next, "20260304100001", 0, InstrumentContainer().FindById(bid.InstrumentId));
    EXPECT_FALSE(TTradeValuation(positions).Changed());

    positions.MarkChanged(positions.FindById("T2"));
    ValueAsABatchDoes();
    EXPECT_EQ(positions.FindById("T1")->ChartLabel, "not valued");
    // Only the trade marked changed is valued again: T2 gets its label back, and T1 keeps the
    // marker.
    EXPECT_EQ(positions.FindById("T2")->ChartLabel, label);
}
