#include "market/AccountsFixture.h"

#include "grids/SummaryPositions.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class SummaryPositions : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        LoadSettings(
            R"(<settings><setting name="DEFAULT_CURRENCY" type="0" system_id="" value="USD"/></settings>)");
        LoadAccounts("<accounts>" + AccountXml("1", "10000") + AccountXml("2", "10000") + "</accounts>");
    }
    void Build(bool marginCall = true) { list.Build(SummaryTrades(false), infos, {false, marginCall}); }
    const TSummaryPosLine& Line(const char* cur1, const char* cur2, const char* side) {
        const TSummaryPosLine* line = list.FindLine(cur1, cur2, side);
        EXPECT_NE(line, nullptr) << cur1 << "/" << cur2 << " " << side;
        static const TSummaryPosLine none("", "", "", "");
        return line ? *line : none;
    }

    TSummaryPosList list;
    TSummaryPosInfoList infos;
};

} // namespace

TEST_F(SummaryPositions, AveragesOpenRatesByWeightAndSumsLots) {
    LoadTrades("<trades>" + TradeXml({.id = "1", .amount = "100000", .openRate = "1.2000"}) +
               TradeXml({.id = "2", .account = "2", .amount = "300000", .openRate = "1.2100"}) + "</trades>");
    Build();
    const TSummaryPosLine& buy = Line("EUR", "USD", "B");
    EXPECT_DOUBLE_EQ(buy.Lots, 4);
    EXPECT_DOUBLE_EQ(buy.Weight, 4);
    EXPECT_NEAR(buy.AverageOpen, 1.2075, 1e-12);
    EXPECT_EQ(buy.AvOpenText, Dec("1.2075"));
    EXPECT_EQ(buy.LotText, Dec("4.0"));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_TRUE(list.Lines(1).Total) << "the total line comes last";
    EXPECT_EQ(list.Lines(1).LotText, Dec("4.0"));
}

TEST_F(SummaryPositions, NetHedgeShowsOnTheLargerSideOnly) {
    struct Case {
        const char* buy;
        const char* sell;
        const char* buyNH;
        const char* sellNH;
    };
    for (const Case& c : {Case{"500000", "200000", "3.0", ""}, Case{"200000", "500000", "", "3.0"},
                          Case{"200000", "200000", "", ""}}) {
        LoadTrades("<trades>" + TradeXml({.id = "b", .amount = c.buy}) +
                   TradeXml({.id = "s", .account = "2", .side = "S", .amount = c.sell}) + "</trades>");
        Build();
        EXPECT_EQ(Line("EUR", "USD", "B").NHText, Dec(c.buyNH)) << c.buy << " against " << c.sell;
        EXPECT_EQ(Line("EUR", "USD", "S").NHText, Dec(c.sellNH)) << c.buy << " against " << c.sell;
    }
}

TEST_F(SummaryPositions, BreakEvenMovesPastTheCostsInWholePoints) {
    // Commission 12 on one lot of 100000 at a point of 0.0001: 1.2 points, rounded away to 2.
    LoadTrades("<trades>" + TradeXml({.id = "b", .amount = "100000", .openRate = "1.2000", .comm = "12"}) +
               TradeXml({.id = "s",
                         .account = "2",
                         .side = "S",
                         .amount = "100000",
                         .openRate = "1.2000",
                         .comm = "12"}) +
               "</trades>");
    Build();
    EXPECT_EQ(Line("EUR", "USD", "B").BEPText, Dec("1.2002"));
    EXPECT_EQ(Line("EUR", "USD", "S").BEPText, Dec("1.1998"));
}

TEST_F(SummaryPositions, TradeOfAPairWithoutReferenceRecordAddsNothing) {
    LoadTrades("<trades>" + TradeXml({.id = "1", .amount = "200000"}) + "</trades>");
    // The reference records are reloaded without EUR/USD.
    pugi::xml_document doc;
    doc.load_string(
        ("<pairs>" + PairXml({2, 2, "USD", "JPY", "0.01", "110.27", "110.25"}) + "</pairs>").c_str());
    CurrencyReferenceRatesContainer().OpenFromXML(doc.first_child());
    Build();
    EXPECT_DOUBLE_EQ(Line("EUR", "USD", "B").Lots, 0);
    EXPECT_DOUBLE_EQ(list.Lines(list.Count() - 1).Lots, 0);
}

TEST_F(SummaryPositions, WithoutTradesOnlyTheTotalShowsItsCurrency) {
    Build();
    ASSERT_EQ(list.Count(), 1);
    const TSummaryPosLine& total = list.Lines(0);
    for (const std::string& field : SummaryFields()) {
        const std::string expected = field == "Cur1" ? "Total" : (field == "Cur" ? "USD" : "");
        EXPECT_EQ(total.CellText(field), expected) << field;
    }
}

TEST_F(SummaryPositions, ChosenConversionOutlivesTheRebuildAndSetsTheLineCurrency) {
    AccountsCurrency() = "USD";
    LoadTrades("<trades>" + TradeXml({.id = "1"}) + "</trades>");
    Build();
    ASSERT_NE(Line("EUR", "USD", "B").Info, nullptr);
    Line("EUR", "USD", "B").Info->Currency = "EUR";
    Build();
    EXPECT_EQ(Line("EUR", "USD", "B").Currency, "EUR");
    EXPECT_EQ(ChosenCurrency(infos, "EUR", "USD", "B"), "EUR");
    AccountsCurrency().clear();
    Build();
    EXPECT_EQ(Line("EUR", "USD", "B").Currency, "") << "no account currency: no converted currency either";
}

TEST_F(SummaryPositions, NumberColumnsSortByValueWithTextsAfterNumbers) {
    TSummaryPosLine nine("A", "B", "B", ""), ten("C", "D", "B", ""), na("E", "F", "B", "");
    nine.LotText = "9.0";
    ten.LotText = "10.0";
    na.LotText = "N/A";
    EXPECT_LT(CompareSummaryLines(nine, ten, "Lot"), 0);
    EXPECT_LT(CompareSummaryLines(ten, na, "Lot"), 0);
    EXPECT_GT(CompareSummaryLines(na, nine, "Lot"), 0);
    // Descending, a line sorts first when the comparison is positive: texts still come last.
    EXPECT_GT(CompareSummaryLines(ten, nine, "Lot", true), 0);
    EXPECT_LT(CompareSummaryLines(na, nine, "Lot", true), 0);
    EXPECT_LT(CompareSummaryLines(nine, ten, "Cur1"), 0) << "text columns stay text";
}
