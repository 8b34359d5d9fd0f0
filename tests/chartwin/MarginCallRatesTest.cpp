// The chart toolbar's margin-call rates: a table of the accounts whose trades the chart shows,
// and the one rate that matters as the item's caption.
#include "market/AccountsFixture.h"

#include "chartwin/ChartBody.h"
#include "chartwin/ChartWindow.h"
#include "core/ui/ToolbarItems.h"
#include "market/AccountCalculations.h"

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// Each test builds its own chart window after the accounts fixture is set up, and releases it in
// TearDown before the fixture's own teardown runs.
class MarginCallRatesItem : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        window = std::make_unique<TGraphBase_Window>();
        window->InitChart(1, 1, TQuoteSide::Bid, 0);
    }
    void TearDown() override {
        window.reset();
        AccountsTest::TearDown();
    }
    // The item is refreshed first, so each call reflects the current accounts, trades and marks. A
    // missing action returns "(no item)", which makes the comparison fail with a readable value
    // instead of dereferencing null.
    std::string Caption() {
        window->Body()->UpdateAccountsRatesItem();
        auto* item = window->Body()->findChild<QAction*>(QStringLiteral("MCRates_TBSubmenuItem"));
        return item ? item->text().toStdString() : "(no item)";
    }
    // Reads columns 0 and 1 of the grid row by row. Row 0 holds the headers, as the expected
    // tables show. A missing grid gives an empty table rather than a crash.
    std::vector<std::vector<std::string>> Table() {
        auto* grid = window->Body()->findChild<TTBGridItemEh*>(QStringLiteral("MCRatesGrid"));
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; grid && r < grid->RowCount(); ++r)
            rows.push_back({grid->Cell(0, r).toStdString(), grid->Cell(1, r).toStdString()});
        return rows;
    }
    // The id must name a loaded account, because the lookup result is used without a check.
    void Mark(const std::string& id, bool on) { AccountContainer().FindAccountById(id)->SetSelected(on); }

    std::unique_ptr<TGraphBase_Window> window;
};

} // namespace

TEST_F(MarginCallRatesItem, OneRowPerShownAccountAndTheRateThatMattersAsCaption) {
    LoadAccounts("<accounts>" + AccountXml("1", "1000") + AccountXml("2", "1000") + "</accounts>");
    // With more than one account shown and none holding a position, the caption falls back to the
    // item's plain name.
    EXPECT_EQ(Caption(), "MCRates") << "two accounts, no position";
    EXPECT_EQ(Table(), (std::vector<std::vector<std::string>>{
                           {"Account", "MC Rates"}, {"N1", "N/A"}, {"N2", "N/A"}}));

    // Opened at the bid: the usable margin stays 1000, so 1000 / 100000 below the bid.
    LoadTrades("<trades>" + TradeXml({.id = "L", .openRate = "1.2050", .comm = "0"}) + "</trades>");
    // The trades are recalculated after loading, before the rate is read from them.
    AccountContainer().Recalculate();
    const std::string rate = MarginCallRateText(*AccountContainer().FindAccountById("1"), 1);
    EXPECT_EQ(rate, Dec("1.1950"));
    EXPECT_EQ(Caption(), rate) << "the one account that holds the instrument";
    EXPECT_EQ(Table(), (std::vector<std::vector<std::string>>{
                           {"Account", "MC Rates"}, {"N1", rate}, {"N2", "N/A"}}));

    // Only the marked accounts: the one shown has no position.
    window->Body()->TradeLineSettings.AllAccounts = false;
    Mark("1", false);
    EXPECT_EQ(Caption(), "N/A");
    EXPECT_EQ(Table(), (std::vector<std::vector<std::string>>{{"Account", "MC Rates"}, {"N2", "N/A"}}));

    LoadTrades("<trades>" + TradeXml({.id = "L", .openRate = "1.2050", .comm = "0"}) +
               TradeXml({.id = "S", .account = "2", .side = "S", .openRate = "1.2052", .comm = "0"}) +
               "</trades>");
    AccountContainer().Recalculate();
    // The short on account 2 puts its rate above the open: 1.2052 + 1000 / 100000 = 1.2152.
    EXPECT_EQ(Caption(), Dec("1.2152"));
    Mark("1", true);
    // Marking account 1 again shows two accounts holding the instrument, so the caption returns to
    // the name. The table then has the header plus two rows.
    EXPECT_EQ(Caption(), "MCRates") << "two accounts hold it";
    EXPECT_EQ(Table().size(), 3u);
}

TEST_F(MarginCallRatesItem, ColumnsAreSixBoldLettersWide) {
    LoadAccounts("<accounts>" + AccountXml("1", "1000") + "</accounts>");
    window->Body()->UpdateAccountsRatesItem();
    auto* grid = window->Body()->findChild<TTBGridItemEh*>(QStringLiteral("MCRatesGrid"));
    ASSERT_NE(grid, nullptr);
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int w = QFontMetrics(bold).horizontalAdvance(QLatin1Char('W'));
    // The width is six advances of a bold 'W' in the application font, plus 6 pixels for column 0
    // and 2 pixels for column 1.
    EXPECT_EQ(grid->ColWidth(0), 6 * w + 6);
    EXPECT_EQ(grid->ColWidth(1), 6 * w + 2);
    EXPECT_EQ(Caption(), "N/A") << "one account shown";
}
