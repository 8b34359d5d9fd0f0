/*
 * Tests the closed positions list, whose row 0 is a totals row ahead of the trades. Trade builds a
 * EUR/USD trade with a commission of -1 and a net P/L one below gross. SortedColumn orders row
 * indices with the list's own Compare and reads one column back in that order. The fixture loads
 * three accounts, two in USD and one in JPY, so the accounts a test's trades use decide whether
 * money totals can be summed.
 */
#include "market/AccountsFixture.h"

#include "grids/ClosedPositionsList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

using namespace korvane;
using namespace korvane::test;

namespace {

TClosedPositionModel Trade(const std::string& number, const std::string& account, double lots, double pips,
                           double gross) {
    TClosedPositionModel t;
    t.TradeNumber = number;
    t.AccountId = account;
    t.Ccy1 = "EUR";
    t.Ccy2 = "USD";
    t.Lots = lots;
    t.PipPL = pips;
    t.GrossPL = gross;
    t.NetPL = gross - 1;
    t.CommValue = -1;
    return t;
}

std::vector<std::string> SortedColumn(const TClosedPositionsList& list, const std::string& field,
                                      bool descending, const std::string& shown) {
    std::vector<int> rows(static_cast<size_t>(list.Count()));
    std::iota(rows.begin(), rows.end(), 0);
    // Compare's sign drives the order: a negative result puts a first when ascending, and a
    // positive one puts a first when descending, so one comparator serves both directions.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const int c = list.Compare(a, b, field, descending);
        return descending ? c > 0 : c < 0;
    });
    std::vector<std::string> out;
    for (int row : rows)
        out.push_back(list.CellText(row, shown));
    return out;
}

class ClosedPositionsList : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        LoadAccounts("<accounts>" + AccountXml("1", "1000", "USD") + AccountXml("2", "1000", "JPY") +
                     AccountXml("3", "1000", "USD") + "</accounts>");
    }
    TClosedPositionsList list;
};

} // namespace

TEST_F(ClosedPositionsList, WithoutTradesOnlyTheZeroTotalShows) {
    list.Clear();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.CellText(0, "Ticket"), "Total");
    EXPECT_EQ(list.CellText(0, "PL"), Dec("0.00"));
    for (const char* money : {"GrossPL", "NetPL", "Com", "Prm"})
        EXPECT_EQ(list.CellText(0, money), Dec("0.00")) << money;
    EXPECT_EQ(list.CellText(0, "Cur1"), "");
}

TEST_F(ClosedPositionsList, AccountsOfTwoCurrenciesLeaveMoneyTotalsOpen) {
    const TClosedPositionModel usd = Trade("1", "1", 2, 10, 100), jpy = Trade("2", "2", 1.5, -4, -5000);
    list.Clear();
    list.Add(usd);
    list.Add(jpy);
    EXPECT_FALSE(list.SingleCurrency());
    // Lots and pips are still summed across currencies, 2 + 1.5 = 3.5 lots and 10 + (-4) = 6 pips;
    // only the money columns turn to N/A.
    EXPECT_EQ(list.CellText(0, "Lot"), Dec("3.5"));
    EXPECT_EQ(list.CellText(0, "PL"), Dec("6.00"));
    for (const char* money : {"GrossPL", "NetPL", "Com", "Prm"})
        EXPECT_EQ(list.CellText(0, money), "N/A") << money;

    const TClosedPositionModel usd2 = Trade("3", "3", 1, 1, 50);
    list.Clear();
    list.Add(usd);
    list.Add(usd2);
    // Both trades now sit on USD accounts 1 and 3, so the gross total is summed: 100 + 50 = 150.
    EXPECT_EQ(list.CellText(0, "GrossPL"), Dec("150.00"));
}

TEST_F(ClosedPositionsList, TotalStaysFirstAndLotsSortAsNumbers) {
    const TClosedPositionModel a = Trade("7", "1", 2, 1, 1), b = Trade("8", "1", 10, 1, 1),
                               c = Trade("9", "1", 0.5, 1, 1);
    list.Clear();
    for (const TClosedPositionModel* t : {&a, &b, &c})
        list.Add(*t);
    // The totals row stays first in both directions, and the lots compare as numbers: descending
    // 10, 2, 0.5 gives tickets 8, 7, 9, where a text sort would put "2" above "10".
    EXPECT_EQ(SortedColumn(list, "Lot", true, "Ticket"), (std::vector<std::string>{"Total", "8", "7", "9"}));
    EXPECT_EQ(SortedColumn(list, "Lot", false, "Ticket"), (std::vector<std::string>{"Total", "9", "7", "8"}));
}

TEST_F(ClosedPositionsList, OnlyProfitsAndTheTotalTakeTheFirstColour) {
    const TClosedPositionModel win = Trade("1", "1", 1, 0.5, 1), flat = Trade("2", "1", 1, 0, 0),
                               loss = Trade("3", "1", 1, -3, -1);
    list.Clear();
    for (const TClosedPositionModel* t : {&win, &flat, &loss})
        list.Add(*t);
    // The total and the win of 0.5 take colour 0; the flat trade at exactly 0 and the loss take
    // colour 1.
    EXPECT_EQ(list.ColorIndex(0), 0);
    EXPECT_EQ(list.ColorIndex(1), 0);
    EXPECT_EQ(list.ColorIndex(2), 1) << "a P/L of exactly 0 is not a profit";
    EXPECT_EQ(list.ColorIndex(3), 1);
}
