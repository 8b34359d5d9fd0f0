/*
 * Tests of the open-position summary. Trades are grouped into one line per account and side, each
 * with lots, a lot-weighted average open rate, pips, gross, commission and net. Chart summaries
 * then merge those lines across accounts per side for one instrument. The fixture loads accounts
 * 1001 and 2002 over the accounts base, where the EUR/USD bid is 1.2050. TearDown refreshes the
 * summary after the base is torn down, so it ends with no lines.
 */
#include "AccountsFixture.h"
#include "market/SummaryOpenPositionContainer.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class PositionSummaryTest : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp(); // EUR/USD bid 1.2050
        CreateOpenPositionContainers();
        LoadAccounts("<accounts>" + AccountXml("1001", "10000") + AccountXml("2002", "10000") +
                     "</accounts>");
    }
    void TearDown() override {
        AccountsTest::TearDown();
        SummaryOpenPositionContainer().Refresh(); // no trades: no lines
    }
    // Linear search over the summary lines; returns null when no line matches both account and
    // side.
    static const TSummaryOpenPositionLine* Line(const std::string& account, TTradeSide side) {
        const TSummaryOpenPositionContainer& summary = SummaryOpenPositionContainer();
        for (int i = 0; i < summary.Count(); ++i)
            if (summary.Lines(i).AccountId == account && summary.Lines(i).Side == side)
                return &summary.Lines(i);
        return nullptr;
    }
};

} // namespace

TEST_F(PositionSummaryTest, LinesAverageOpenRatesByLotsPerAccountAndSide) {
    LoadSettings(R"(<settings><setting name="DEFAULT_CURRENCY" value="USD"/></settings>)");
    CodeLog log;
    SummaryOpenPositionContainer().Waiters().AddWaiter(&log);
    // The loaded trades form three lines: 1001 buy (trades 1 and 2), 1001 sell (trade 3) and 2002
    // buy (trade 4).
    LoadTrades("<trades>" + TradeXml({.id = "1", .account = "1001"}) +
               TradeXml({.id = "2", .account = "1001", .amount = "300000", .openRate = "1.2100"}) +
               TradeXml({.id = "3", .account = "1001", .side = "S"}) +
               TradeXml({.id = "4", .account = "2002"}) + "</trades>");
    SummaryOpenPositionContainer().Waiters().RemoveWaiter(&log);
    // One trades load raises a single change notice on the summary.
    EXPECT_EQ(log.codes, std::vector<int32_t>{WaiterItemChanged});

    ASSERT_EQ(SummaryOpenPositionContainer().Count(), 3);
    const TSummaryOpenPositionLine& buys = *Line("1001", TTradeSide::Buy);
    EXPECT_DOUBLE_EQ(buys.Lots, 4);
    // Weighted by lots: (1 × 1.2000 + 3 × 1.2100) / 4 = 4.83 / 4 = 1.2075.
    EXPECT_NEAR(buys.AverageOpenRate, 1.2075, 1e-12);
    EXPECT_EQ(buys.AverageOpenText, Dec("1.2075"));
    EXPECT_EQ(buys.AverageCloseText, Dec("1.2050"));
    EXPECT_EQ(buys.LotsText, Dec("4.0"));
    // 400000 total amount shown in thousands.
    EXPECT_EQ(buys.ThousandsText, Dec("400.00"));
    EXPECT_NEAR(buys.Pips, -100, 1e-9); // +50 on the first, -150 on the second
    // At 10 USD per pip per lot (0.0001 × 100000), -100 pips gives -1000. Net then adds the -10
    // commission, giving -1010.
    EXPECT_NEAR(buys.Gross, -1000, 1e-6);
    EXPECT_NEAR(buys.Net, -1010, 1e-6);
    EXPECT_NEAR(buys.Commission, -10, 1e-9);
    EXPECT_EQ(buys.NetText, Dec("-1010.00"));
    ASSERT_NE(Line("1001", TTradeSide::Sell), nullptr);
    ASSERT_NE(Line("2002", TTradeSide::Buy), nullptr);

    // A trade gone: its line goes at the next refresh.
    LoadTrades("<trades>" + TradeXml({.id = "1", .account = "1001"}) + "</trades>");
    ASSERT_EQ(SummaryOpenPositionContainer().Count(), 1);
    EXPECT_EQ(Line("1001", TTradeSide::Buy)->AverageOpenText, Dec("1.2000"));
}

TEST_F(PositionSummaryTest, WithoutDefaultCurrencyTheConvertedTotalsAreZero) {
    // Accounts in two currencies: nothing stands in for the missing setting.
    LoadSettings("<settings/>");
    LoadAccounts("<accounts>" + AccountXml("1001", "10000") + AccountXml("2002", "10000", "EUR") +
                 "</accounts>");
    LoadTrades("<trades>" + TradeXml({.id = "1", .account = "1001"}) + "</trades>");
    const TSummaryOpenPositionLine& line = *Line("1001", TTradeSide::Buy);
    // The account currencies differ and no default currency is set, so converted amounts stay 0.
    // Pips still come out, as 1.2050 − 1.2000 = 50.
    EXPECT_EQ(line.Gross, 0);
    EXPECT_EQ(line.GrossText, Dec("0.00"));
    EXPECT_NEAR(line.Pips, 50, 1e-9);
    EXPECT_EQ(line.InterestInAccountCurrency, 0);
}

TEST_F(PositionSummaryTest, ChartSummariesCombineAccountsPerSide) {
    // Lines in trade order: 0 EUR/USD sell, 1 USD/JPY buy, 2 EUR/USD buy (1001), 3 EUR/USD buy (2002).
    LoadTrades("<trades>" + TradeXml({.id = "1", .account = "1001", .side = "S"}) +
               TradeXml({.id = "2", .account = "1001", .ccy1 = "USD", .ccy2 = "JPY"}) +
               TradeXml({.id = "3", .account = "1001"}) +
               TradeXml({.id = "4", .account = "2002", .amount = "300000", .openRate = "1.2100"}) +
               "</trades>");
    TChartModelList chart;
    // Instrument 1 is EUR/USD, so the USD/JPY line is left out. The sell line and the two buy
    // lines merged across accounts give two models.
    SummaryOpenPositionContainer().GetChartSummaryAll(chart, 1);
    ASSERT_EQ(chart.size(), 2u);
    EXPECT_EQ(chart[0]->Side, TTradeSide::Sell);
    EXPECT_EQ(chart[0]->TradeId, "600");
    EXPECT_EQ(chart[1]->TradeId, "552");
    EXPECT_EQ(chart[1]->TradeNumber, "552");
    const auto& buys = static_cast<const TSummaryOpenPositionModel&>(*chart[1]);
    EXPECT_TRUE(buys.AllAccounts);
    // Merged buys: 1 lot from 1001 plus 3 lots from 2002, with the same 1.2075 weighted average
    // and -100 pips as a single account would give.
    EXPECT_DOUBLE_EQ(buys.Lots, 4);
    EXPECT_EQ(buys.OpenRate, Dec("1.2075"));
    EXPECT_EQ(buys.ChartLabel, Dec("Summary 4.0B,1.2075,P/L-100.0"));

    // Only selected accounts: 2002 drops out.
    AccountContainer().FindAccountById("2002")->SetSelected(false);
    TChartModelList selected;
    SummaryOpenPositionContainer().GetChartSummarySelected(selected, 1);
    ASSERT_EQ(selected.size(), 2u);
    // With 2002 deselected, only 1001's single buy lot remains.
    EXPECT_DOUBLE_EQ(selected[1]->Lots, 1);
    EXPECT_FALSE(static_cast<const TSummaryOpenPositionModel&>(*selected[1]).AllAccounts);

    // The sell closes: its model leaves the chart's list at the next call; the buys are kept.
    LoadTrades("<trades>" + TradeXml({.id = "3", .account = "1001"}) +
               TradeXml({.id = "4", .account = "2002", .amount = "0", .openRate = "1.2100"}) + "</trades>");
    SummaryOpenPositionContainer().GetChartSummaryAll(chart, 1);
    ASSERT_EQ(chart.size(), 1u);
    EXPECT_EQ(chart[0]->Side, TTradeSide::Buy);
    EXPECT_DOUBLE_EQ(chart[0]->Lots, 1);

    // A line of 0 lots makes no model.
    LoadTrades("<trades>" + TradeXml({.id = "4", .account = "2002", .amount = "0"}) + "</trades>");
    TChartModelList fresh;
    SummaryOpenPositionContainer().GetChartSummaryAll(fresh, 1);
    EXPECT_TRUE(fresh.empty());
}
