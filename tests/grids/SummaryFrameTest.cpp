#include "market/AccountsFixture.h"

#include "grids/ui/SummaryOpenPositionFrame.h"
#include "market/CurrencyList.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class SummaryGrid : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        LoadSettings(
            R"(<settings><setting name="DEFAULT_CURRENCY" type="0" system_id="" value="USD"/></settings>)");
        LoadAccounts("<accounts>" + AccountXml("1", "10000") + AccountXml("2", "20000") + "</accounts>");
        AccountsCurrency() = "USD";
        CurrencyList().Clear();
        CurrencyList().Rebuild();
        frame.Actions.CloseAll = [this](const std::string& c1, const std::string& c2, bool all,
                                        TTradeSide side) {
            closeAll.push_back(c1 + "/" + c2 + " " + TradeSideText(side) + (all ? " all" : " marked"));
        };
        frame.resize(900, 220);
        frame.show();
        Deliver();
    }
    void TearDown() override {
        CurrencyList().Clear();
        AccountsTest::TearDown();
    }
    static void Deliver() { QCoreApplication::sendPostedEvents(); }
    void LoadFourLines() {
        LoadTrades(
            "<trades>" + TradeXml({.id = "1", .amount = "300000", .openRate = "1.1900"}) +
            TradeXml({.id = "2", .account = "2", .side = "S", .amount = "100000", .openRate = "1.2100"}) +
            TradeXml({.id = "3", .amount = "100000", .openRate = "110.00", .ccy1 = "USD", .ccy2 = "JPY"}) +
            TradeXml({.id = "4", .account = "2", .amount = "200000", .openRate = "1.4000", .ccy1 = "GBP"}) +
            "</trades>");
        Deliver();
    }
    std::vector<std::string> Column(const char* field) {
        std::vector<std::string> out;
        TGridModel* m = frame.Model();
        for (int row = 0; row < m->RowCount(); ++row)
            out.push_back(m->CellText(m->SourceRow(row), frame.FindColumn(field)));
        return out;
    }
    void SelectLine(const char* cur1, const char* side) {
        TGridModel* m = frame.Model();
        for (int row = 0; row < m->RowCount(); ++row) {
            const TSummaryPosLine& line = frame.Lines().Lines(m->SourceRow(row));
            if (line.Cur1 == cur1 && line.Side == side)
                frame.VST()->setCurrentIndex(m->index(row, 0));
        }
    }
    TSummaryOpenPositionFrame frame;
    std::vector<std::string> closeAll;
};

} // namespace

TEST_F(SummaryGrid, WithoutTradesOnlyTotalShows) {
    EXPECT_EQ(Column("Cur1"), (std::vector<std::string>{"Total"}));
    EXPECT_EQ(Column("Cur"), (std::vector<std::string>{"USD"}));
    EXPECT_EQ(Column("Lot"), (std::vector<std::string>{""}));
}

TEST_F(SummaryGrid, TotalStaysLastWhicheverWayAvOpenSorts) {
    LoadFourLines();
    EXPECT_EQ(frame.Model()->RowCount(), 5);
    const int column = frame.FindColumn("AvOpen");
    frame.VSTHeaderClick(column, Qt::LeftButton);
    EXPECT_EQ(Column("AvOpen"),
              (std::vector<std::string>{Dec("1.1900"), Dec("1.2100"), Dec("1.4000"), Dec("110.00"), ""}));
    EXPECT_EQ(Column("Cur1").back(), "Total");
    frame.VSTHeaderClick(column, Qt::LeftButton);
    EXPECT_EQ(Column("AvOpen").front(), Dec("110.00")) << "numbers, so 110 comes above 1.4";
    EXPECT_EQ(Column("Cur1").back(), "Total");
    frame.RefreshNow();
    EXPECT_EQ(Column("Cur1").back(), "Total") << "a rebuild keeps the layout's sort";
}

TEST_F(SummaryGrid, ConversionSurvivesRebuildsAndTheDesktopAndDefaultClearsIt) {
    LoadFourLines();
    SelectLine("EUR", "B");
    frame.PopupMenuPopup();
    QAction* eur = nullptr;
    for (QAction* a : frame.IDM_ConverTo->actions())
        if (a->text() == "EUR")
            eur = a;
    ASSERT_NE(eur, nullptr);
    EXPECT_TRUE(frame.IDM_ConverTo->actions().front()->isChecked()) << "Default";
    eur->trigger();
    Deliver();
    OpenPositionContainer().NotifyChanged(0);
    Deliver();
    EXPECT_EQ(frame.Lines().FindLine("EUR", "USD", "B")->Currency, "EUR");
    EXPECT_EQ(frame.SelectedLine()->Cur1, "EUR") << "the selection follows the line's key";

    pugi::xml_document doc;
    frame.SaveToNode(doc.append_child("window"));
    TSummaryOpenPositionFrame reloaded;
    reloaded.LoadFromNode(doc.child("window").child("TSummaryOpenPositionFrame"));
    EXPECT_EQ(ChosenCurrency(reloaded.Infos(), "EUR", "USD", "B"), "EUR");
    EXPECT_EQ(ChosenCurrency(reloaded.Infos(), "EUR", "USD", "S"), "");

    frame.ConvertSelectedTo("");
    Deliver();
    EXPECT_EQ(frame.Lines().FindLine("EUR", "USD", "B")->Currency, "USD");
}

TEST_F(SummaryGrid, CloseAllOpensTheDialogForTheLinesPairAndSide) {
    LoadFourLines();
    SelectLine("EUR", "S");
    frame.PopupMenuPopup();
    ASSERT_TRUE(frame.CloseAllPosition->isEnabled());
    frame.CloseAllPosition->trigger();
    frame.SetShowBySelectedAccount(true);
    Deliver();
    SelectLine("GBP", "B");
    frame.CloseAllPosition->trigger();
    EXPECT_EQ(closeAll, (std::vector<std::string>{"EUR/USD S all", "GBP/USD B marked"}));
}
