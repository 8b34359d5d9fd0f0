// A trader's day through the real start-up and the composition step, against the simulated
// server: the default desktop, a market order from the quotes, its close from open positions,
// the logs, and a re-quote. Nothing is wired by hand.
#include "TerminalFixture.h"

#include "chart/GraphicsSet.h"
#include "chart/PositionLines.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "core/ActivityLog.h"
#include "core/ui/InformationDialog.h"
#include "core/ui/MessageWindows.h"
#include "core/ui/WindowFrame.h"
#include "grids/ui/MessagesWindow.h"
#include "grids/ui/OpenPositionsFrame.h"
#include "grids/ui/OpenPositionsModel.h"
#include "grids/ui/OpenPositionsWindow.h"
#include "grids/ui/SpreadSheetFrame.h"
#include "grids/ui/SpreadsheetWindow.h"
#include "market/AccountContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/OpenPositionContainer.h"
#include "shell/NavigatorWindow.h"
#include "shell/WindowManager.h"

#include <QMouseEvent>
#include <QScreen>
#include <QTreeView>
#include <QTreeWidget>

#include <filesystem>

using namespace korvane;
using namespace korvane::test;

namespace {

// Fixture for a trader's day: each test gets a terminal built by the real start-up and composition
// step, and the scenario text goes to the simulated server through the base fixture. The default
// is an empty scenario; RequotedDay passes a requote instead.
class TradersDay : public Terminal {
protected:
    explicit TradersDay(const std::string& scenario = "") : Terminal(scenario) {}

    // Logs in and waits for the default desktop's windows.
    void Begin() {
        // The wait allows 10 s scaled by Slowdown. Afterwards only account 5001 stays selected,
        // which is why the later checks find exactly one doPlaceEntryOrder and a query that starts
        // with account=5001.
        StartAndLogInAsDemo(terminal);
        ASSERT_TRUE(PumpUntil([&] { return WindowManager().WindowCount() == 4; },
                              10000 * Slowdown)); // three lists and the EUR/USD chart
        // One account trades, so that one order goes out.
        for (int i = 0; i < AccountContainer().Count(); ++i)
            AccountContainer().Items(i).SetSelected(AccountContainer().Items(i).acct_id == "5001");
    }
    // Runs for every test, including one stopped early by a failed ASSERT. The terminal is shut
    // down first and only then does the base fixture's own teardown run.
    void TearDown() override {
        terminal.Shutdown();
        Terminal::TearDown();
    }

    // Clicks the ask (buy) of EUR/USD in the quotes window and confirms the new-position dialog
    // with 1 lot.
    void BuyOneLotOfEurUsd() {
        // The quotes grid fills from the server after login, so the rows are waited for before one
        // is picked.
        TSpreadSheetFrame& frame = *composition.ListWindows().Spreadsheet()->SpreadSheetFrame();
        ASSERT_TRUE(PumpUntil([&] { return !frame.Rows().empty(); }, 10000 * Slowdown));
        // Stays -1 if EUR/USD never appears, which the ASSERT below reports. If EUR/USD appears
        // more than once, the last matching row wins.
        int row = -1;
        for (size_t i = 0; i < frame.Rows().size(); ++i)
            if (frame.Rows()[i]->Ccy1 == "EUR" && frame.Rows()[i]->Ccy2 == "USD")
                row = static_cast<int>(i);
        ASSERT_GE(row, 0);
        QTreeView* tree = frame.VST();
        // Column 2 is the ask cell that the method's comment names. The point is the cell's centre
        // in viewport coordinates, and the events below also carry it mapped to global
        // coordinates.
        const QPoint at = tree->visualRect(tree->model()->index(row, 2)).center();
        bool dialogShown = false;
        // The first lambda clicks; the second receives the dialog that the click opens and fills
        // it in.
        RunModal(
            [&] {
                QMouseEvent press(QEvent::MouseButtonPress, at, tree->viewport()->mapToGlobal(at),
                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                // A click needs both events. The release reports Qt::NoButton as the held buttons
                // because none is held once it ends.
                QMouseEvent release(QEvent::MouseButtonRelease, at, tree->viewport()->mapToGlobal(at),
                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(tree->viewport(), &press);
                QApplication::sendEvent(tree->viewport(), &release);
                return 0;
            },
            [&](QDialog* d) {
                // Records whether the dialog that opened is the new-position one. Any other dialog
                // fails the ASSERT after RunModal.
                dialogShown = d->objectName() == "Proposal_Win";
                d->findChild<QLineEdit*>(QStringLiteral("Volume_Edit"))->setText(QStringLiteral("1"));
                // Armed before OK is clicked. The confirmation that OK brings up runs its own
                // loop, and the timer's 20 ms shot fires inside that loop.
                ConfirmNextQuestion(d);
                Click(d, "ButtonOK");
            });
        ASSERT_TRUE(dialogShown);
    }

    // Answers the order confirmation that follows the dialog's OK.
    static void ConfirmNextQuestion(QDialog* dialog) {
        // Clicks OK only on a modal TConfirmWindow other than the dialog itself. If no
        // confirmation is up after 20 ms, nothing is clicked.
        QTimer::singleShot(20, [dialog] {
            if (auto* w = qobject_cast<TConfirmWindow*>(QApplication::activeModalWidget()); w && w != dialog)
                Click(w, "OkBitBtn");
        });
    }

    TTerminalStartup terminal;
    TTerminalComposition composition;
};

class RequotedDay : public TradersDay {
protected:
    // The simulated server requotes the next two orders by 3 points each, so both buys in the
    // requote test get a requote box.
    RequotedDay() : TradersDay("<scenario><requote times='2' points='3'/></scenario>") {}

    // Looks among top-level widgets for a visible one named TRejectOrderDialog. It returns nullptr
    // while none is shown, which lets tests both wait for the box and check that it has closed.
    static QDialog* RequoteWindow() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("TRejectOrderDialog") && w->isVisible())
                return qobject_cast<QDialog*>(w);
        return nullptr;
    }
};

// The price pane's order and position lines of that trade (its stop's line hangs on it).
template <class Line> std::vector<Line*> LinesOf(TGraphBase_Window& window) {
    // Collects the user objects in the price pane's first graphics set whose dynamic type is
    // exactly Line, so types derived from Line are left out. When there is no body, pane or set
    // the list is empty, and waits on it simply keep polling.
    std::vector<Line*> lines;
    TGrFrame* pane = window.Body() ? window.Body()->GetPricePane() : nullptr;
    if (!pane || !pane->FirstGraphicsSet())
        return lines;
    for (TBg* object : pane->FirstGraphicsSet()->UserObjects().Members())
        if (auto* line = dynamic_cast<Line*>(object); line && typeid(*line) == typeid(Line))
            lines.push_back(line);
    return lines;
}

// A missing or unreadable file counts as size 0, so any first write to a log not yet created
// counts as growth.
std::uintmax_t FileSize(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

} // namespace

// Covers the default desktop's layout, one buy and its close, each of which must reach the server
// once, plus the message and activity logs.
TEST_F(TradersDay, DefaultDesktopTradeAndCloseReachTheServerOnceEach) {
    Begin();
    TListWindows& windows = composition.ListWindows();
    for (QWidget* w :
         std::initializer_list<QWidget*>{windows.Spreadsheet(), windows.OpenPositions(), windows.Messages()})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    // The default layout in the font in use: the navigator's labels whole, the windows beside it.
    TLeftToolWindow& navigator = *terminal.NavigatorWindow();
    ASSERT_TRUE(PumpUntil([&] { return navigator.TradingTree() && navigator.TradingTree()->isVisible(); },
                          10000 * Slowdown));
    QTreeWidget& tree = *navigator.TradingTree();
    // Each top-level navigator label must be at least as wide as its text and must end inside the
    // viewport, so no label is clipped.
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tree.topLevelItem(i);
        const QRect label = tree.visualRect(tree.indexFromItem(item));
        EXPECT_GE(label.width(), tree.fontMetrics().horizontalAdvance(item->text(0)))
            << item->text(0).toStdString();
        EXPECT_LT(label.right(), tree.viewport()->width()) << item->text(0).toStdString();
    }
    // The layout is drawn in outer bounds for a 1,600-pixel screen: the windows beside the navigator
    // make the room it grew by, and on the narrower test screen a window that does not fit is moved
    // until its title bar lies inside the work area.
    EXPECT_GE(FrameBounds(*windows.Spreadsheet()).left(), FrameBounds(navigator).right() + 1);
    const QRect area = navigator.screen()->availableGeometry();
    for (QWidget* w : std::initializer_list<QWidget*>{windows.Spreadsheet(), windows.OpenPositions(),
                                                      windows.Messages()}) {
        const QRect frame = FrameBounds(*w);
        // The title bar is the frame's top strip, one pixel taller than the top margin. Its width
        // is clamped to the work area, so a window wider than the screen passes when its left edge
        // and top lie inside.
        const QRect titleBar(frame.topLeft(),
                             QSize(std::min(frame.width(), area.width()), FrameMarginsOf(*w).top() + 1));
        EXPECT_TRUE(area.contains(titleBar)) << w->objectName().toStdString();
    }
    Shot(windows.Spreadsheet(), "desktop-spreadsheet");

    TOpenPositionsFrame& positions = *windows.OpenPositions()->Frame();
    // Counts taken before the trade, so the new row, the new log lines and the growth of the
    // activity file can each be told apart.
    const int rowsBefore = positions.Positions()->RowCount();
    const int logLinesBefore = windows.Messages()->Lines().Count();
    const std::string activityFile = ActivityLog().FilePaths().file;
    const auto activityBefore = FileSize(activityFile);

    BuyOneLotOfEurUsd();
    ASSERT_TRUE(
        PumpUntil([&] { return positions.Positions()->RowCount() == rowsBefore + 1; }, 10000 * Slowdown));
    const auto orders = server.RequestsFor("doPlaceEntryOrder");
    ASSERT_EQ(orders.size(), 1u);
    // rfind with position 0 matching at 0 means the query begins with this prefix. The 1 lot typed
    // into the dialog goes out as amount=100000.
    EXPECT_EQ(orders[0].Query.rfind("account=5001&ccy1=EUR&ccy2=USD&amount=100000&", 0), 0u)
        << orders[0].Query;

    // The new trade is the one not there before; close it from the grid's menu.
    TOpenPositionPtr trade;
    int row = -1;
    // The new trade is the row on account 5001 that is not trade 7001, which was there before the
    // buy. SourceRow maps the view's row to the model's own row before Trade looks it up.
    for (int r = 0; r < positions.Positions()->RowCount(); ++r) {
        const TOpenPositionPtr& t = positions.Positions()->Trade(positions.Positions()->SourceRow(r));
        if (t->AccountId == "5001" && t->TradeId != "7001") {
            trade = t;
            row = r;
        }
    }
    ASSERT_TRUE(trade);
    positions.VST()->selectionModel()->select(positions.Positions()->index(row, 0),
                                              QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
    // Refreshed after the selection changes, so that PM_OrderRemove acts on the selected trade.
    positions.UpdatePopupMenu();
    const int result = RunModal(
        [&] {
            positions.PM_OrderRemove->trigger();
            return 0;
        },
        [&](QDialog* d) {
            ConfirmNextQuestion(d);
            Click(d, "OKButton");
        });
    (void)result;
    const std::string closedId = trade->TradeId;
    // The grid follows at the end of the batch, which may come a few slices after the trade left.
    ASSERT_TRUE(PumpUntil([&] { return positions.Positions()->RowCount() == rowsBefore; }, 10000 * Slowdown));
    EXPECT_FALSE(OpenPositionContainer().FindById(closedId));
    const auto closes = server.RequestsFor("doCloseTrade");
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].Query.rfind("trade=" + closedId + "&amount=100000&", 0), 0u) << closes[0].Query;

    EXPECT_TRUE(PumpUntil([&] { return windows.Messages()->Lines().Count() >= logLinesBefore + 2; },
                          10000 * Slowdown));
    EXPECT_TRUE(PumpUntil([&] { return FileSize(activityFile) > activityBefore; }, 5000 * Slowdown))
        << activityFile;
    // Idles for 300 ms so that any repeated order or close would arrive before the counts are
    // checked.
    PumpUntil([] { return false; }, 300); // nothing more goes out
    EXPECT_EQ(server.RequestsFor("doPlaceEntryOrder").size(), 1u);
    EXPECT_EQ(server.RequestsFor("doCloseTrade").size(), 1u);
}

// The first requote is deleted and must send no confirmation. The second is accepted: it sends one
// confirmation starting with order=, the position appears, and the box closes. Both buys count as
// placed orders.
TEST_F(RequotedDay, DeletingARequoteSendsNothingAndAcceptingConfirmsIt) {
    Begin();
    TOpenPositionsFrame& positions = *composition.ListWindows().OpenPositions()->Frame();
    const int rowsBefore = positions.Positions()->RowCount();

    BuyOneLotOfEurUsd();
    ASSERT_TRUE(PumpUntil([] { return RequoteWindow() != nullptr; }));
    Click(RequoteWindow(), "Delete_BitBtn");
    PumpUntil([] { return false; }, 300);
    EXPECT_TRUE(server.RequestsFor("doConfirmRequotedOrder").empty());

    BuyOneLotOfEurUsd();
    ASSERT_TRUE(PumpUntil([] { return RequoteWindow() != nullptr; }));
    Click(RequoteWindow(), "Accept_BitBtn");
    ASSERT_TRUE(PumpUntil([&] { return server.RequestsFor("doConfirmRequotedOrder").size() == 1u; }));
    EXPECT_EQ(server.RequestsFor("doConfirmRequotedOrder")[0].Query.rfind("order=", 0), 0u);
    EXPECT_TRUE(PumpUntil([&] { return positions.Positions()->RowCount() == rowsBefore + 1; }));
    EXPECT_EQ(RequoteWindow(), nullptr);
    EXPECT_EQ(server.RequestsFor("doPlaceEntryOrder").size(), 2u);
}

TEST_F(TradersDay, AChartShowsANewTradeAndItsStopUntilTheTradeCloses) {
    Begin();
    auto* window =
        dynamic_cast<TGraphBase_Window*>(WindowManager().CreateChartWindow(1, 5, TQuoteSide::Ask, 0));
    ASSERT_NE(window, nullptr);
    window->resize(900, 560);
    window->show();
    // On timeout the chart's loading text is printed.
    ASSERT_TRUE(PumpUntil([&] { return window->ChartShown(); }, 20000)) << window->LoadingText();
    const auto tradeLine = [&](const std::string& id) -> TPosition* {
        for (TPosition* line : LinesOf<TPosition>(*window))
            if (line->GetPositionModel() && line->GetPositionModel()->TradeId == id)
                return line;
        return nullptr;
    };
    const size_t before = LinesOf<TPosition>(*window).size();

    BuyOneLotOfEurUsd();
    ASSERT_TRUE(PumpUntil([&] { return LinesOf<TPosition>(*window).size() == before + 1; }));
    TOpenPositionPtr trade;
    for (TPosition* line : LinesOf<TPosition>(*window))
        if (line->GetPositionModel()->AccountId == "5001" && line->GetPositionModel()->TradeId != "7001")
            trade = line->GetPositionModel();
    ASSERT_TRUE(trade);
    TPosition* line = tradeLine(trade->TradeId);
    EXPECT_EQ(line->Price, trade->OpenRateValue) << "at the open rate";
    EXPECT_EQ(line->Layer()->Name(), "OpenPositions");

    // The stop sits 0.0050 below the open rate; for example, an open of 1.3650 gives a stop line
    // at 1.3600.
    const double stopRate = trade->OpenRateValue - 0.0050;
    trade->SetStopOrLimit(true, 0, stopRate);
    // Finds the order line that belongs to the trade and whose StopLimitKind is 2. Its LinkedLine
    // must be the trade's own position line.
    const auto stopLine = [&]() -> Torder* {
        for (Torder* order : LinesOf<Torder>(*window))
            if (order->GetModel()->TradeId() == trade->TradeId && order->StopLimitKind == 2)
                return order;
        return nullptr;
    };
    ASSERT_TRUE(PumpUntil([&] { return stopLine() != nullptr; }));
    EXPECT_NEAR(stopLine()->Price, stopRate, 1e-9);
    EXPECT_EQ(stopLine()->LinkedLine, tradeLine(trade->TradeId)) << "the stop hangs on its trade";
    // Optional picture of the lines, saved after one second of pumping when the variable names a
    // file.
    if (const char* shot = std::getenv("KORVANE_TRADE_LINES_SHOT")) {
        PumpUntil([] { return false; }, 1000);
        window->grab().save(shot);
    }

    ASSERT_TRUE(window->Body()->GetPricePane());
    // Closes the trade from the open-positions grid as the first test does, selecting the row that
    // holds this same trade object. Both the trade's line and its stop's line must then leave the
    // chart.
    RunModal(
        [&] {
            TOpenPositionsFrame& positions = *composition.ListWindows().OpenPositions()->Frame();
            for (int r = 0; r < positions.Positions()->RowCount(); ++r)
                if (positions.Positions()->Trade(positions.Positions()->SourceRow(r)) == trade)
                    positions.VST()->selectionModel()->select(positions.Positions()->index(r, 0),
                                                              QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
            positions.UpdatePopupMenu();
            positions.PM_OrderRemove->trigger();
            return 0;
        },
        [&](QDialog* d) {
            ConfirmNextQuestion(d);
            Click(d, "OKButton");
        });
    EXPECT_TRUE(PumpUntil([&] { return !tradeLine(trade->TradeId) && !stopLine(); }))
        << "closing removes the trade's line and its stop's";
}
