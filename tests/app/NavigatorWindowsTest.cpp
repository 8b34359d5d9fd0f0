// The list windows from the navigator of the running terminal: opened from the trading tree,
// listed in the Window menu, hidden by closing, and back with their bounds from a saved desktop.
#include "TerminalFixture.h"

#include "core/ui/WindowFrame.h"
#include "gridbase/GridFonts.h"
#include "grids/ui/AccountInformationFrame.h"
#include "grids/ui/AccountInformationWindow.h"
#include "grids/ui/ClosedPositionsWindow.h"
#include "grids/ui/MessagesWindow.h"
#include "grids/ui/OpenPositionsWindow.h"
#include "grids/ui/OrderListWindow.h"
#include "grids/ui/SpreadsheetWindow.h"
#include "grids/ui/SummaryByOpenPositionWin.h"
#include "grids/ui/SummaryOpenPositionFrame.h"
#include "orders/ui/InputAmountByAccountGrFrame.h"
#include "shell/DesktopManager.h"
#include "shell/NavigatorTree.h"
#include "shell/NavigatorWindow.h"
#include "shell/WindowManager.h"

#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <QTreeWidget>

using namespace korvane;
using namespace korvane::test;

TEST_F(Terminal, TradingWindowsOpenFromTheTreeAndComeBackFromASavedDesktop) {
    TTerminalStartup terminal;
    TTerminalComposition composition;
    StartAndLogInAsDemo(terminal);
    ASSERT_TRUE(
        PumpUntil([] { return WindowManager().WindowCount() == 4; })); // three lists and the EUR/USD chart
    TLeftToolWindow& navigator = *terminal.NavigatorWindow();
    if (navigator.Collapsed())
        navigator.SetCollapsed(false);
    WindowManager().CloseAll();
    ASSERT_EQ(WindowManager().WindowCount(), 0);

    QTreeWidget& tree = *navigator.TradingTree();
    QTreeWidgetItem* windows = tree.findItems("Trading windows", Qt::MatchExactly).first();
    const std::pair<const char*, QWidget*> nodes[] = {
        {"Dealing Rates", composition.ListWindows().Spreadsheet()},
        {"Open Positions", composition.ListWindows().OpenPositions()},
        {"Messages", composition.ListWindows().Messages()},
        {"Orders", composition.ListWindows().Orders()},
        {"Account information", composition.ListWindows().Accounts()},
        {"Summary By Accounts", composition.ListWindows().Summary()},
        {"Closed Positions", composition.ListWindows().ClosedPositions()},
    };
    for (const auto& [caption, window] : nodes) {
        QTreeWidgetItem* node = nullptr;
        for (int i = 0; i < windows->childCount(); ++i)
            if (windows->child(i)->text(0) == caption)
                node = windows->child(i);
        ASSERT_NE(node, nullptr) << caption;
        emit tree.itemClicked(node, 0);
        EXPECT_TRUE(PumpUntil([w = window] { return w->isVisible(); }, 2000)) << caption;
    }
    // The windows the default desktop does not place open inside the work area beside the
    // navigator, at their own size as far as the area holds it.
    // Bounds are outer bounds, frames included.
    const QRect area = navigator.screen()->availableGeometry();
    const QRect navigatorFrame = FrameBounds(navigator);
    const QRect beside(navigatorFrame.right() + 1, area.top(), area.right() - navigatorFrame.right(),
                       area.height());
    for (QWidget* window : {static_cast<QWidget*>(composition.ListWindows().Orders()),
                            static_cast<QWidget*>(composition.ListWindows().Accounts()),
                            static_cast<QWidget*>(composition.ListWindows().Summary()),
                            static_cast<QWidget*>(composition.ListWindows().ClosedPositions())}) {
        const QRect frame = FrameBounds(*window);
        EXPECT_TRUE(beside.contains(frame))
            << window->windowTitle().toStdString() << " at " << frame.x() << "," << frame.y() << " "
            << frame.width() << "x" << frame.height();
    }
    QWidget& accounts = *composition.ListWindows().Accounts();
    EXPECT_EQ(FrameBounds(accounts).size(),
              QSize(730, 427).grownBy(FrameMarginsOf(accounts)).boundedTo(beside.size()));
    // The demo's trades: EUR/USD bought on both accounts, USD/JPY sold, and the total.
    TSummaryOpenPositionFrame& summary = *composition.ListWindows().Summary()->Frame();
    ASSERT_TRUE(PumpUntil([&] { return summary.Model()->RowCount() == 3; }, 2000));
    EXPECT_EQ(summary.Lines().Lines(2).CellText("Cur1"), "Total");
    EXPECT_TRUE(summary.Lines().FindLine("EUR", "USD", "B"));
    EXPECT_TRUE(summary.Lines().FindLine("USD", "JPY", "S"));
    // The closed positions window asked for its days at its first show; the reply enables Submit.
    EXPECT_TRUE(PumpUntil(
        [&] { return composition.ListWindows().ClosedPositions()->SubmitButton()->isEnabled(); }, 5000));

    navigator.RebuildWindowMenu();
    QStringList listed;
    for (QAction* a : navigator.findChild<QMenu*>("WindowMenu")->actions())
        listed << a->text();
    for (const auto& [caption, window] : nodes)
        EXPECT_TRUE(listed.contains(window->windowTitle())) << window->windowTitle().toStdString();

    QWidget* positions = composition.ListWindows().OpenPositions();
    positions->setGeometry(60, 300, 700, 280);
    positions->close();
    EXPECT_FALSE(positions->isVisible());
    emit tree.itemClicked(windows->child(2), 0); // open positions again, where it was
    ASSERT_TRUE(PumpUntil([&] { return positions->isVisible(); }, 2000));
    ASSERT_TRUE(DesktopManager().SaveAs("Trader"));
    positions->setGeometry(250, 50, 400, 200);
    ASSERT_TRUE(DesktopManager().LoadByIndex(0));
    ASSERT_TRUE(PumpUntil([&] { return positions->isVisible(); }, 2000));
    EXPECT_EQ(positions->geometry(), QRect(60, 300, 700, 280));

    // The order dialogs' amount grid shows its selection in the accounts grid's colours.
    composition.ListWindows().Accounts()->Frame()->SetGridColor(0x3366CC);
    TInputAmountByAccountGrFrame amounts;
    amounts.Reload();
    EXPECT_EQ(amounts.VST()->palette().color(QPalette::Active, QPalette::Highlight), ToQColor(0x3366CC));
    EXPECT_EQ(terminal.Shutdown(), 0);
}
