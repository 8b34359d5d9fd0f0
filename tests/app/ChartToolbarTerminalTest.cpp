// The chart toolbar of the default desktop's chart in the running terminal: the margin-call
// rates of the demo accounts that hold the chart's instrument, and the way to Renko and back.
#include "ChartWindowNode.h"
#include "TerminalFixture.h"

#include "chart/GraphicsScreen.h"
#include "chart/SignalContainer.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "core/ui/ToolbarItems.h"
#include "market/AccountCalculations.h"
#include "market/AccountContainer.h"
#include "shell/ToolbarLayout.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

using namespace korvane;
using namespace korvane::test;

namespace {

// Picks the item of the chart toolbar's submenu; the change runs once the menu has closed.
void Pick(TGraphBase_Window& chart, const char* submenu, const char* item) {
    // The submenu's QAction is found by object name under the chart body. Emitting aboutToShow by
    // hand runs whatever is connected to it before the loop reads the item list.
    QMenu* menu = chart.Body()->findChild<QAction*>(QString::fromLatin1(submenu))->menu();
    emit menu->aboutToShow();
    // Items are matched on their displayed text. Every action with that text is triggered, and
    // nothing happens when none matches.
    for (QAction* a : menu->actions())
        if (a->text() == QString::fromLatin1(item))
            a->trigger();
}

// Reads the account from the shared account container on each call, so every poll compares against
// a rate computed from the latest quotes. A missing account gives "(no account)", which never
// equals a grid cell, so the waits below fail instead of dereferencing null.
std::string RateOf(const char* accountId) {
    const TAccountModel* account = AccountContainer().FindAccountById(accountId);
    return account ? MarginCallRateText(*account, 1) : "(no account)";
}

} // namespace

TEST_F(Terminal, TheChartToolbarShowsTheMarginCallRatesOfTheAccountsHoldingItsInstrument) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    // LogInToDesktopChart logs in and hands back the chart of the default desktop, or null when
    // there is none.
    TGraphBase_Window* chart = LogInToDesktopChart(terminal);
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->InstrumentId(), 1);
    TGrFrameSet& body = *chart->Body();
    // Both objects are looked up by object name under the chart body: the toolbar's submenu action
    // and the grid it shows.
    auto* item = body.findChild<QAction*>(QStringLiteral("MCRates_TBSubmenuItem"));
    auto* grid = body.findChild<TTBGridItemEh*>(QStringLiteral("MCRatesGrid"));
    ASSERT_TRUE(item && grid);
    auto* bar = body.findChild<QToolBar*>(QStringLiteral("ChartToolsTBToolbar"));
    // A non-null widgetForAction means the item is actually placed on the toolbar, not only
    // created.
    ASSERT_TRUE(bar && bar->widgetForAction(item));
    // The layout is fetched by the toolbar's object name from the layout manager. With the default
    // items, MCRates stays on the toolbar.
    const TToolbarLayout* layout = GetToolbarLayoutManager().FindLayout("ChartToolsTBToolbar");
    ASSERT_NE(layout, nullptr) << "the chart toolbar's layout is kept with the desktop";
    EXPECT_EQ(layout->CurrentItems, ChartToolbarDefaultItems());

    // Both demo accounts hold EUR/USD: a row each, with a rate computed from the live quotes.
    ASSERT_TRUE(PumpUntil([&] { return grid->RowCount() == 3 && RateOf("5001") != "N/A"; }));
    EXPECT_EQ(item->text().toStdString(), "MCRates");
    EXPECT_EQ(grid->Cell(0, 0).toStdString(), "Account");
    EXPECT_EQ(grid->Cell(1, 0).toStdString(), "MC Rates");
    EXPECT_EQ(grid->Cell(0, 1).toStdString(), "D5001");
    EXPECT_EQ(grid->Cell(0, 2).toStdString(), "D5002");
    // The quotes move on every poll; a batch brings the table up to date.
    EXPECT_TRUE(PumpUntil([&] {
        return grid->Cell(1, 1).toStdString() == RateOf("5001") && grid->Cell(1, 2).toStdString() == RateOf("5002");
    }));
    // Column 1, row 1 is D5001's rate. It must parse as a number inside the range (0, 1.3650).
    const double rate = std::stod(grid->Cell(1, 1).toStdString());
    EXPECT_GT(rate, 0);
    EXPECT_LT(rate, 1.3650) << "a long position runs out of margin below its price";

    // Screenshots are taken only when the environment variable names a file. The chart is saved to
    // that path and the open menu to the same path with ".menu.png" appended.
    if (const char* shot = std::getenv("KORVANE_MCRATES_SHOT")) {
        chart->resize(1250, 500);
        PumpUntil([&] { return chart->ChartShown(); }, 20000);
        QMenu* menu = item->menu();
        menu->popup(bar->mapToGlobal(bar->widgetForAction(item)->geometry().bottomLeft()));
        // A predicate that never holds turns PumpUntil into a fixed 500 ms wait. The popup gets
        // painted before it is grabbed.
        PumpUntil([] { return false; }, 500);
        chart->grab().save(QString::fromUtf8(shot));
        menu->grab().save(QString::fromUtf8(shot) + QStringLiteral(".menu.png"));
        menu->hide();
    }

    // Only the first account shown: its rate becomes the item's caption.
    body.TradeLineSettings.AllAccounts = false;
    AccountContainer().FindAccountById("5002")->SetSelected(false);
    body.RefreshDefault();
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_TRUE(PumpUntil([&] { return item->text().toStdString() == RateOf("5001"); }));
    // Puts back the selection changed above on the shared account container.
    AccountContainer().FindAccountById("5002")->SetSelected(true);
    EXPECT_EQ(terminal.Shutdown(), 0);
}

TEST_F(Terminal, BackFromRenkoTheDesktopChartReturnsWithItsIndicator) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    TGraphBase_Window* chart = LogInToDesktopChart(terminal);
    ASSERT_NE(chart, nullptr);
    // One signal holder is the EMA that must survive the round trip.
    ASSERT_EQ(chart->ChartModel()->SignalHolders.Count(), 1) << "the desktop chart's EMA";

    // Pick goes through the same submenu the user sees. The switch is checked by polling, not
    // right after the trigger.
    Pick(*chart, "chartType_TBSubmenuItem", "Renko");
    // DesktopChart() is read again on every poll, and the old `chart` pointer is not used after
    // the switch. 8 is the chart type the test expects once Renko is picked.
    ASSERT_TRUE(PumpUntil([&] { return DesktopChart() && DesktopChart()->ChartType() == 8; }));
    TGraphBase_Window* renko = DesktopChart();
    // The Renko chart carries no indicator, and its price pane is a Renko pane.
    EXPECT_EQ(renko->ChartModel()->SignalHolders.Count(), 0);
    EXPECT_EQ(renko->Body()->GetPricePane()->Kind(), panekind::Renko);
    // Failing, the message shows the chart's loading text to tell a slow load from a stuck one.
    ASSERT_TRUE(PumpUntil([&] { return renko->ChartShown(); }, 20000)) << renko->LoadingText();

    Pick(*renko, "chartType_TBSubmenuItem", "Candlesticks (filled)");
    // 0 is the type the test expects after "Candlesticks (filled)". The pointer is again taken
    // from DesktopChart().
    ASSERT_TRUE(PumpUntil([&] { return DesktopChart() && DesktopChart()->ChartType() == 0; }));
    TGraphBase_Window* back = DesktopChart();
    // Coming back restores the EMA together with the instrument and interval the chart had before
    // Renko.
    EXPECT_EQ(back->ChartModel()->SignalHolders.Count(), 1) << "the EMA is back";
    EXPECT_EQ(back->InstrumentId(), 1);
    EXPECT_EQ(back->Interval(), 1);
    ASSERT_TRUE(PumpUntil([&] { return back->ChartShown(); }, 20000)) << back->LoadingText();
    EXPECT_EQ(terminal.Shutdown(), 0);
}
