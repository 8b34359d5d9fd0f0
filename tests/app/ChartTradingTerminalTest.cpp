// Market orders from a live chart of the running terminal: the pane menu's Buy and the box's
// Buy half open the new-position dialog, OK sends one order per checked account, Cancel none.
#include "TerminalFixture.h"
#include "support/DialogTestKit.h"

#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/PaneMenu.h"
#include "core/ui/MessageWindows.h"
#include "market/AccountContainer.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

using namespace korvane;
using namespace korvane::test;

namespace {
// Types one lot, confirms and answers the confirmation.
void OkWithOneLot(QDialog* d) {
    // The volume field gets one lot. That is enough for the dialog to accept OK.
    d->findChild<QLineEdit*>(QStringLiteral("Volume_Edit"))->setText(QStringLiteral("1"));
    // Scheduled before ButtonOK is clicked. The confirmation is expected to open modally during
    // that click, and this timer fires inside its loop to confirm it.
    QTimer::singleShot(20, [] {
        if (auto* w = qobject_cast<TConfirmWindow*>(QApplication::activeModalWidget()))
            Click(w, "OkBitBtn");
    });
    Click(d, "ButtonOK");
}

// Counts the accounts selected in the shared container. The test expects one market order from
// each per OK.
int SelectedAccounts() {
    int n = 0;
    for (int i = 0; i < AccountContainer().Count(); ++i)
        n += AccountContainer().Items(i).Selected() ? 1 : 0;
    return n;
}
} // namespace

TEST_F(Terminal, MarketOrdersFromTheChartGoThroughTheNewPositionDialog) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    ASSERT_TRUE(LogInToDesktop(terminal));
    auto* window =
        dynamic_cast<TGraphBase_Window*>(WindowManager().CreateChartWindow(1, 5, TQuoteSide::Bid, 0));
    ASSERT_NE(window, nullptr);
    window->resize(900, 600);
    ASSERT_TRUE(PumpUntil([&] { return window->ChartShown(); }, 20000)) << window->LoadingText();
    TGrFrame& pane = *window->Body()->GetPricePane();
    ASSERT_TRUE(PumpUntil([&] { return pane.RateBox() && pane.RateBox()->Shown; }));
    EXPECT_EQ(pane.RateBox()->Title, "EUR/USD");
    // Taken before any order is sent. Every later count of requests is a multiple of it.
    const size_t accounts = static_cast<size_t>(SelectedAccounts());
    ASSERT_GT(accounts, 0u);

    // Cancel sends nothing.
    auto menu = BuildPaneMenu(pane, {300, 100});
    if (std::getenv("KORVANE_SHOTS")) {
        menu->popup(pane.ChartArea()->mapToGlobal(QPoint(300, 100)));
        Shot(window, "chart-box");
        Shot(menu.get(), "pane-menu");
        menu->hide();
    }
    QAction* buy = PaneMenuItem(*menu, "BuyMarketOrder");
    ASSERT_TRUE(buy->isEnabled()) << buy->text().toStdString();
    // The first attempt cancels. The exact count checked after OK proves this attempt sent
    // nothing.
    RunModal([&] { buy->trigger(); return 0; }, [](QDialog* d) { Click(d, "ButtonCancel"); });

    // OK: one market order a checked account (and none left from the cancelled dialog: they
    // would have reached the server first).
    RunModal([&] { buy->trigger(); return 0; }, OkWithOneLot);
    // Waits for at least one request per account, then asserts the exact number, so an extra
    // request also fails.
    ASSERT_TRUE(PumpUntil([&] { return server.RequestsFor("doPlaceEntryOrder").size() >= accounts; }));
    auto sent = server.RequestsFor("doPlaceEntryOrder");
    ASSERT_EQ(sent.size(), accounts);
    for (const auto& r : sent) {
        EXPECT_NE(r.Query.find("sb=B"), std::string::npos) << r.Query;
        // Each request must be a buy with condition type I.
        EXPECT_NE(r.Query.find("cond_type=I"), std::string::npos) << r.Query;
    }

    // The box's Buy half.
    QWidget* area = pane.ChartArea();
    const TRect buyArea = pane.RateBox()->BuyArea;
    // The centre of the box's buy area, moved 5 px down. For example, Top 10 and Bottom 30 give a
    // y of 25.
    const QPointF at((buyArea.Left + buyArea.Right) / 2.0, (buyArea.Top + buyArea.Bottom) / 2.0 + 5);
    RunModal(
        [&] {
            // sendEvent delivers the press straight to the chart area, so any dialog it opens runs
            // inside RunModal's first lambda.
            QMouseEvent press(QEvent::MouseButtonPress, at, area->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(area, &press);
            return 0;
        },
        OkWithOneLot);
    // The box's buy adds another request per account. The last request sent must again be a buy.
    ASSERT_TRUE(PumpUntil([&] { return server.RequestsFor("doPlaceEntryOrder").size() >= 2 * accounts; }));
    sent = server.RequestsFor("doPlaceEntryOrder");
    EXPECT_EQ(sent.size(), 2 * accounts);
    EXPECT_NE(sent.back().Query.find("sb=B"), std::string::npos) << sent.back().Query;
    EXPECT_EQ(terminal.Shutdown(), 0);
}
