#include "market/AccountsFixture.h"

#include "grids/ui/OpenPositionsModel.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class OpenPositionsGridModel : public AccountsTest {
protected:
    void LoadAccountsWith(const std::string& extra1 = "") {
        LoadAccounts("<accounts>" + AccountXml("1001", "10000", "USD", extra1) + AccountXml("1002", "10000") +
                     "</accounts>");
    }
    TTradeMenuState MenuFor(const char* id, int selected = 1) {
        return TradeMenuState(OpenPositionContainer().Count(), selected,
                              OpenPositionContainer().FindById(id).get());
    }
};

std::vector<std::string> Column(const TOpenPositionsModel& m, const char* field) {
    std::vector<std::string> out;
    for (int row = 0; row < m.RowCount(); ++row)
        out.push_back(m.CellText(m.SourceRow(row), m.FindColumn(field)));
    return out;
}

} // namespace

TEST_F(OpenPositionsGridModel, HedgeItemsFollowTheLotsOfBothSides) {
    LoadAccountsWith();
    struct Case {
        const char* buy;
        const char* sell; // nullptr: no sell trade
        bool hedgeTrade, closeWithHedge;
    };
    for (const Case& c : {Case{"200000", "100000", true, true}, Case{"100000", "200000", false, true},
                          Case{"100000", nullptr, true, false}}) {
        std::string xml = "<trades>" + TradeXml({.id = "B", .account = "1001", .amount = c.buy});
        if (c.sell)
            xml += TradeXml({.id = "S", .account = "1001", .side = "S", .amount = c.sell});
        xml += TradeXml({.id = "O", .account = "1002", .side = "S", .amount = "900000"}) + "</trades>";
        LoadTrades(xml);
        const TTradeMenuState s = MenuFor("B");
        EXPECT_EQ(s.HedgeTrade, c.hedgeTrade) << c.buy << " against " << (c.sell ? c.sell : "none");
        EXPECT_EQ(s.CloseWithHedge, c.closeWithHedge) << c.buy << " against " << (c.sell ? c.sell : "none");
        EXPECT_TRUE(s.Close && s.Stop && s.Limit);
        EXPECT_FALSE(s.CloseSelected);
    }
}

TEST_F(OpenPositionsGridModel, AccountRightsAndSelectionsDisableItems) {
    LoadAccountsWith();
    LoadSettings(
        R"(<settings><setting name="ACCOUNT_CLOSE_ANY_POSITION" type="0" system_id="1001" value="0"/>)"
        "</settings>");
    LoadTrades("<trades>" + TradeXml({.id = "B", .account = "1001", .amount = "200000"}) +
               TradeXml({.id = "S", .account = "1001", .side = "S"}) + "</trades>");
    AccountContainer().Recalculate(); // the account takes its rights from the settings
    TTradeMenuState s = MenuFor("B");
    EXPECT_FALSE(s.Close || s.HedgeTrade || s.CloseWithHedge);
    EXPECT_TRUE(s.Stop && s.Limit);

    s = MenuFor("B", 2);
    EXPECT_TRUE(s.CloseSelected);
    EXPECT_FALSE(s.Close || s.HedgeTrade || s.CloseWithHedge || s.Stop || s.Limit);

    s = TradeMenuState(0, 0, nullptr);
    EXPECT_FALSE(s.Close || s.CloseSelected || s.Stop);
}

TEST_F(OpenPositionsGridModel, SortsByNumberWhereTheValueIsANumber) {
    LoadAccountsWith();
    LoadTrades("<trades>" + TradeXml({.id = "10", .account = "1001", .amount = "1000000"}) +
               TradeXml({.id = "9", .account = "1001", .amount = "200000"}) +
               TradeXml({.id = "x", .account = "1002", .amount = "300000"}) + "</trades>");
    OpenPositionContainer().FindById("9")->StopRateText = "1.1000";
    TOpenPositionsModel m;
    m.ResetRows(m.TakeSnapshot(false));
    m.SortRows(m.FindColumn("Lot"), Qt::AscendingOrder);
    EXPECT_EQ(Column(m, "Lot"), (std::vector<std::string>{Dec("2.0"), Dec("3.0"), Dec("10.0")}));
    m.SortRows(m.FindColumn("Ticket"), Qt::AscendingOrder);
    EXPECT_EQ(Column(m, "Ticket"), (std::vector<std::string>{"x", "9", "10"})); // "x" counts as 0
    m.SortRows(m.FindColumn("Stop"), Qt::DescendingOrder);
    EXPECT_EQ(Column(m, "Ticket").front(), "9"); // trades without a stop go last when descending
}

TEST_F(OpenPositionsGridModel, ProfitRowsOnlyAboveZeroAndCaptionOfMarkedAccounts) {
    LoadAccountsWith();
    TOpenPositionModel trade;
    TOpenPositionsModel m;
    trade.PipPL = 0.01;
    EXPECT_EQ(m.RowColor(trade), clWhite);
    trade.PipPL = 0;
    EXPECT_EQ(m.RowColor(trade), clSilver);
    trade.PipPL = -3;
    EXPECT_EQ(m.RowColor(trade), clSilver);

    EXPECT_EQ(OpenPositionsCaption(false), "Open Positions for All Accounts");
    EXPECT_EQ(OpenPositionsCaption(true), "Open Positions for All Account(s) N1001, N1002");
    AccountContainer().Items(0).SetSelected(false);
    AccountContainer().Items(1).SetSelected(false);
    EXPECT_EQ(OpenPositionsCaption(true), "Open Positions for All Account(s) ");
}

TEST_F(OpenPositionsGridModel, MarkedAccountsOnlyDropsUnknownAccounts) {
    LoadAccountsWith();
    LoadTrades("<trades>" + TradeXml({.id = "A", .account = "1001"}) +
               TradeXml({.id = "B", .account = "1002"}) + TradeXml({.id = "C", .account = "77"}) +
               "</trades>");
    AccountContainer().FindAccountById("1002")->SetSelected(false);
    TOpenPositionsModel m;
    EXPECT_EQ(m.TakeSnapshot(false), 3);
    EXPECT_EQ(m.TakeSnapshot(true), 1);
    EXPECT_EQ(m.Trade(0)->TradeId, "A");
}
