#include "market/AccountsFixture.h"

#include "gridbase/GridFonts.h"
#include "grids/ui/OpenPositionsFrame.h"
#include "grids/ui/OpenPositionsWindow.h"
#include "gridbase/PropertyPages.h"
#include "gridbase/TableProperties.h"

#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QTabWidget>

#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTreeView>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace korvane;
using namespace korvane::test;

namespace {

class OpenPositionsGrid : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        LoadAccounts("<accounts>" + AccountXml("1001", "10000") + AccountXml("1002", "25000") +
                     "</accounts>");
        LoadTrades(
            "<trades>" + TradeXml({.id = "5001", .account = "1001", .amount = "200000"}) +
            TradeXml(
                {.id = "5002", .account = "1001", .side = "S", .amount = "100000", .openRate = "1.2080"}) +
            TradeXml(
                {.id = "5003", .account = "1001", .amount = "50000", .openRate = "1.4950", .ccy1 = "GBP"}) +
            TradeXml({.id = "5004", .account = "1002", .amount = "1000000", .openRate = "1.2060"}) +
            TradeXml({.id = "5005",
                      .account = "1002",
                      .side = "S",
                      .amount = "300000",
                      .openRate = "110.10",
                      .ccy1 = "USD",
                      .ccy2 = "JPY"}) +
            TradeXml({.id = "5006",
                      .account = "1002",
                      .side = "S",
                      .amount = "150000",
                      .openRate = "1.5010",
                      .ccy1 = "GBP"}) +
            "</trades>");
        frame.resize(900, 220);
        frame.show();
        Deliver();
    }
    static void Deliver() { QCoreApplication::sendPostedEvents(); }
    std::string Cell(int row, const char* field) {
        return frame.Positions()->CellText(frame.Positions()->SourceRow(row), frame.FindColumn(field));
    }
    int RowOf(const char* ticket) {
        for (int row = 0; row < frame.Positions()->RowCount(); ++row)
            if (Cell(row, "Ticket") == ticket)
                return row;
        return -1;
    }
    void Select(std::initializer_list<const char*> tickets) {
        frame.VST()->clearSelection();
        for (const char* t : tickets)
            frame.VST()->selectionModel()->select(frame.Positions()->index(RowOf(t), 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    void MoveRates(const char* eurBid, const char* eurAsk) {
        LoadRates("<pairs>" + PairXml({1, 1, "EUR", "USD", "0.0001", eurAsk, eurBid}) +
                  PairXml({2, 2, "USD", "JPY", "0.01", "110.02", "110.00"}) +
                  PairXml({3, 3, "GBP", "USD", "0.0001", "1.5022", "1.5020"}) + "</pairs>");
        OpenPositionContainer().Recalculate();
        OpenPositionContainer().NotifyChanged(0);
        Deliver();
    }
    TOpenPositionsFrame frame;
};

} // namespace

TEST_F(OpenPositionsGrid, ShowsEveryTradeAndFollowsTheRates) {
    ASSERT_EQ(frame.Positions()->RowCount(), 6);
    EXPECT_EQ(frame.Caption(), "Open Positions for All Accounts");
    const int row = RowOf("5004");
    const std::string before = Cell(row, "PL");
    MoveRates("1.2090", "1.2092");
    EXPECT_EQ(frame.Positions()->RowCount(), 6);
    EXPECT_NE(Cell(RowOf("5004"), "PL"), before) << "P/L follows the quotes";
    EXPECT_EQ(Cell(RowOf("5004"), "Close"), Dec("1.2090"));
    // Profit rows and loss rows take their row types' colours.
    frame.RowTypes().Items(1).ColorInGrid = clSilver;
    frame.Positions()->InvalidateRows();
    EXPECT_EQ(frame.Positions()->data(frame.Positions()->index(RowOf("5004"), 0), Qt::BackgroundRole),
              QVariant(ToQColor(clWhite)));
    EXPECT_EQ(frame.Positions()->data(frame.Positions()->index(RowOf("5002"), 0), Qt::BackgroundRole),
              QVariant(ToQColor(clSilver)));
    frame.SetGridColor(0x6B2408); // a dark blue selection, as the options give it
    frame.AutoFitColumns(true);
    if (const char* dir = std::getenv("KORVANE_SHOTS"))
        frame.grab().save(QString::fromUtf8(dir) + QStringLiteral("/open-positions.png"));
}

TEST_F(OpenPositionsGrid, MenuFollowsTheSelection) {
    Select({"5001"});
    frame.UpdatePopupMenu();
    EXPECT_TRUE(frame.PM_OrderRemove->isEnabled());
    EXPECT_TRUE(frame.PM_HedgeTrade->isEnabled()); // 2 lots buy against 1 sell
    EXPECT_TRUE(frame.PM_CloseWithHedge->isEnabled());
    EXPECT_FALSE(frame.PM_CloseSelected->isEnabled());

    Select({"5001", "5004"});
    frame.UpdatePopupMenu();
    for (QAction* a : {frame.PM_OrderRemove, frame.PM_CloseWithHedge, frame.PM_HedgeTrade, frame.PM_OrderStop,
                       frame.PM_OrderLimit})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(frame.PM_CloseSelected->isEnabled());

    std::vector<std::string> handed;
    frame.Actions.CloseSelected = [&](const std::vector<TOpenPositionPtr>& list) {
        for (const auto& p : list)
            handed.push_back(p->TradeId);
    };
    frame.PM_CloseSelected->trigger();
    EXPECT_EQ(handed, (std::vector<std::string>{"5001", "5004"}));
}

TEST_F(OpenPositionsGrid, MarkedAccountsFilterAndSavedForm) {
    AccountContainer().FindAccountById("1002")->SetSelected(false);
    frame.IDM_Selectedaccounts->trigger();
    Deliver();
    EXPECT_EQ(frame.Positions()->RowCount(), 3);
    EXPECT_EQ(frame.Caption(), "Open Positions for All Account(s) N1001");
    EXPECT_TRUE(frame.IDM_Selectedaccounts->isChecked());

    pugi::xml_document doc;
    pugi::xml_node node = frame.SaveToNode(doc.append_child("Window"));
    EXPECT_STREQ(node.attribute("ShowBySelectedAccount").value(), "1");
    EXPECT_TRUE(node.child("GridColPropertyList"));
    EXPECT_TRUE(node.child("OpenPositionTypeList"));

    TOpenPositionsFrame other;
    other.LoadFromNode(node);
    EXPECT_TRUE(other.ShowBySelectedAccount());
}

TEST_F(OpenPositionsGrid, TradeClosedBeforeTheClickDoesNothing) {
    Select({"5003"});
    int opened = 0;
    frame.Actions.Close = [&](const TOpenPositionPtr&) { ++opened; };
    OpenPositionContainer().DeleteById("5003");
    frame.PM_OrderRemove->trigger();
    EXPECT_EQ(opened, 0);
}

TEST_F(OpenPositionsGrid, WindowHidesOnCloseAndKeepsFilterAndSort) {
    TOpenPositionsWindow window;
    window.show();
    Deliver();
    TOpenPositionsFrame& f = *window.Frame();
    EXPECT_EQ(window.windowTitle().toStdString(), "Open Positions for All Accounts");
    f.IDM_Selectedaccounts->trigger();
    f.SortBy(f.FindColumn("Lot"), Qt::AscendingOrder);
    Deliver();
    window.close();
    EXPECT_FALSE(window.isVisible());
    window.show();
    Deliver();
    EXPECT_TRUE(f.ShowBySelectedAccount());
    EXPECT_EQ(f.Positions()->SortColumn(), f.FindColumn("Lot"));
    EXPECT_EQ(window.windowTitle().toStdString(), "Open Positions for All Account(s) N1001, N1002");
}

TEST_F(OpenPositionsGrid, DestroyedRightAfterABatchChangedItsRows) {
    // Row colours are read while the frame's widgets go down; the sanitizer build sees a read
    // of anything freed before them.
    auto shown = std::make_unique<TOpenPositionsFrame>();
    shown->resize(900, 220);
    shown->show();
    Deliver();
    shown->VST()->setCurrentIndex(shown->Positions()->index(0, 0));
    OpenPositionContainer().DeleteById("5002");
    OpenPositionContainer().NotifyChanged(0);
    Deliver();
    shown.reset();
    Deliver();
    EXPECT_EQ(frame.Positions()->SnapshotCount(), 5);
}

// Default widths hold each column's sample in the font the view paints with, also when that is
// wider than the frame's own cell font (a localised family, the platform's default size).
TEST_F(OpenPositionsGrid, DefaultWidthsHoldTheSamplesInTheFontInUse) {
    QFont wide(QStringLiteral("DejaVu Sans"));
    wide.setPointSize(10);
    frame.VST()->setFont(wide);
    frame.VST()->header()->setFont(wide);
    frame.FitColumnsToHeaders(true);
    const QFontMetrics metrics(wide);
    for (const auto& [field, sample] : {std::pair{"PL", "9999"}, std::pair{"Com", "9999"},
                                        std::pair{"GrossPL", "999999.99"}, std::pair{"Time", "0000-00-00 00:00:00"}})
        EXPECT_GE(frame.VST()->columnWidth(frame.FindColumn(field)),
                  metrics.horizontalAdvance(QString::fromLatin1(sample)) + 15)
            << field;
}

TEST_F(OpenPositionsGrid, PropertiesFontSizesAndColumnHints) {
    frame.LocalizeCaptions();
    EXPECT_EQ(frame.Model()->headerData(frame.FindColumn("Cur1"), Qt::Horizontal, Qt::ToolTipRole).toString(),
              "Currency1");
    ASSERT_NE(frame.ID_Tablefont, nullptr);
    EXPECT_EQ(frame.ID_Tablefont->actions().size(), 14);
    QStringList tabs;
    SetTablePropertiesRunner([&](TTxtWndProperties& d) {
        for (int i = 0; i < d.PageControl()->count(); ++i)
            tabs << d.PageControl()->tabText(i);
        // Hide the second column on the Cells page.
        auto& cells = CellsPropertyPage();
        cells.ColListBox()->item(1)->setCheckState(Qt::Unchecked);
        d.OKButton()->click();
        return d.result();
    });
    frame.Properties->trigger();
    SetTablePropertiesRunner(nullptr);
    EXPECT_EQ(tabs, QStringList({"Drawing cells", "Grid property", "Cells propertyes"}));
    EXPECT_FALSE(frame.ColumnVisible(frame.FindColumn("AcctN")));
    EXPECT_FALSE(frame.DefaultProperties());
}
