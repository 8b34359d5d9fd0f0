// Trading from the lines of a live chart in the running terminal: the selector over lines at one
// price, removing and changing orders from their popups, the entry order of the rate box, and
// the look and comment a trade line keeps across its rebuilds.
#include "TerminalFixture.h"
#include "support/DialogTestKit.h"

#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/ObjectGroup.h"
#include "chart/OrderLooks.h"
#include "chart/OrtLine.h"
#include "chart/PlainText.h"
#include "chart/PositionLines.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/PaneMenu.h"
#include "chartwin/PaneRateBox.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/TradeLineClass.h"
#include "chartwin/TradeLineLooks.h"
#include "chartwin/TradeLinePopups.h"
#include "core/ui/CurrencyMaskEdit.h"
#include "core/ui/MessageWindows.h"
#include "core/ui/SelfSizingControls.h"
#include "market/AccountContainer.h"
#include "market/InstrumentContainer.h"
#include "orders/EntryOrderRules.h"
#include "orders/ui/OrderRequestWinEx.h"
#include "orders/ui/StopLimitDialog.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTextEdit>
#include <QTreeWidget>

#include <algorithm>

using namespace korvane;
using namespace korvane::test;

namespace {

// Two trades at 1.3650 (the built-in ones), an entry order at the same rate, and a limit on the
// first trade; the built-in stops of both trades stay.
const char* Scenario = R"(<scenario><snapshot><orders>
  <order order_id="8001" order_n="8001" acct_id="5001" ccy1="EUR" ccy2="USD" sb="S" rate="1.3550" time="1765785600000" amount="100000" cond_type="S" trade_id="7001" duration="0" if_executed_order_id="0" oco_order_id="0"/>
  <order order_id="8002" order_n="8002" acct_id="5002" ccy1="EUR" ccy2="USD" sb="S" rate="1.3550" time="1765785600000" amount="100000" cond_type="S" trade_id="7002" duration="0" if_executed_order_id="0" oco_order_id="0"/>
  <order order_id="8010" order_n="8010" acct_id="5001" ccy1="EUR" ccy2="USD" sb="S" rate="1.3650" time="1765785600000" amount="200000" cond_type="ES" trade_id="0" duration="0" if_executed_order_id="0" oco_order_id="0"/>
  <order order_id="8012" order_n="8012" acct_id="5001" ccy1="EUR" ccy2="USD" sb="S" rate="1.3800" time="1765785600000" amount="100000" cond_type="L" trade_id="7001" duration="0" if_executed_order_id="0" oco_order_id="0"/>
</orders></snapshot></scenario>)";

// Fixture for a chart window with trade lines. It logs in with a scenario of orders, opens a
// chart, and offers lookups of trade lines by trade or order id. The terminal, composition,
// window, pane and popups are shared by each test.
class ChartTradeLines : public Terminal {
protected:
    // The scenario given here is passed to the Terminal fixture. Subclasses pass their own, such
    // as ConsolidatedTradeLines.
    explicit ChartTradeLines(const char* scenario = Scenario) : Terminal(scenario) {}

    // Must run first in each test. It fills window, pane and popups, which stay null until then.
    void OpenChart() {
        // The composition is built here and not at construction, so it exists only once a test
        // opens its chart.
        composition = std::make_unique<TTerminalComposition>();
        ASSERT_TRUE(LogInToDesktop(terminal));
        // dynamic_cast gives null when the created window is not a chart window, and the assert
        // stops there.
        window =
            dynamic_cast<TGraphBase_Window*>(WindowManager().CreateChartWindow(1, 5, TQuoteSide::Bid, 0));
        ASSERT_NE(window, nullptr);
        window->resize(900, 600);
        ASSERT_TRUE(PumpUntil([&] { return window->ChartShown(); }, 20000)) << window->LoadingText();
        pane = window->Body()->GetPricePane();
        // Trade lines arrive after the chart is shown, so the test waits for both positions and
        // the stop order 8001 before building any popup.
        ASSERT_TRUE(PumpUntil([&] { return Position("7001") && Position("7002") && OrderLine("8001"); }));
        popups = TradeLinePopupsOf(*pane);
        ASSERT_NE(popups, nullptr);
        // The lines' rates in view.
        // The lines lie below the candles: the edge label brings them into view.
        pane->ChartArea()->repaint();
        TspravLabelSet& below = pane->OffRangeLabels(TGrFrame::Below);
        // Each shown label below the range is clicked at its centre. For example, a Rect of 10..50
        // by 200..220 is clicked at (30, 210).
        for (int i = 0; i < below.Count(); ++i)
            if (const TRect r = below.Items(i).Rect; below.Items(i).Shown)
                pane->OffRangePriceLabelClick((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        // Lets the click's scroll take effect before the tests read pixels from the price axis.
        QApplication::processEvents();
    }
    // The trade lines are user objects of the pane's first graphics set. Every lookup below walks
    // this group.
    Tgroup& Objects() { return pane->FirstGraphicsSet()->UserObjects(); }
    // Returns the first order-class line whose model has that order id. It gives null when the
    // line is gone or has no model.
    Torder* OrderLine(const std::string& id) {
        for (TBg* o : Objects().Members())
            if (auto* line = dynamic_cast<Torder*>(o); line &&
                                                       TradeLineClassOf(*o) == TTradeLineClass::Order &&
                                                       line->GetModel() && line->GetModel()->OrderId() == id)
                return line;
        return nullptr;
    }
    // The static_cast relies on TradeLineClassOf reporting Position only for TPosition objects.
    // Null means no line of that trade is shown.
    TPosition* Position(const std::string& id) {
        for (TBg* o : Objects().Members())
            if (TradeLineClassOf(*o) == TTradeLineClass::Position)
                if (auto* line = static_cast<TPosition*>(o); line->GetPositionModel()->TradeId == id)
                    return line;
        return nullptr;
    }
    // Triggers the item; a dialog that comes up is recorded and cancelled.
    std::vector<std::string> TriggerCancelling(QAction* item) {
        std::vector<std::string> opened;
        RunModal(
            [&] {
                item->trigger();
                QApplication::processEvents();
                return 0;
            },
            [&](QDialog* d) {
                opened.push_back(d->objectName().toStdString());
                d->reject();
            });
        return opened;
    }

    // The order of the fields matters. The terminal is declared before the composition, so it is
    // constructed first and destroyed last.
    TTerminalStartup terminal;
    std::unique_ptr<TTerminalComposition> composition;
    TGraphBase_Window* window = nullptr;
    TGrFrame* pane = nullptr;
    TTradeLinePopups* popups = nullptr;
};

// The chart with the popup drawn where it opens, for looking at by hand.
void ShotWithMenu(QWidget* window, QMenu& menu, QPoint at, const char* name) {
    // Does nothing unless KORVANE_SHOTS is set. When set, it names the directory the picture goes
    // to as <name>.png.
    if (!std::getenv("KORVANE_SHOTS"))
        return;
    // The window is grabbed before the popup opens. The menu is painted onto this still image at
    // the point mapped into the window.
    QImage picture = window->grab().toImage();
    menu.popup(at);
    QApplication::processEvents();
    QPainter painter(&picture);
    painter.drawPixmap(window->mapFromGlobal(at), menu.grab());
    // When the first item has a submenu, it is opened at the menu's right edge overlapping by 4
    // px, as a user hovering it would see. It is painted at that same offset.
    if (QMenu* sub = menu.actions().front()->menu()) {
        menu.setActiveAction(menu.actions().front());
        sub->popup(at + QPoint(menu.width() - 4, 0));
        QApplication::processEvents();
        painter.drawPixmap(window->mapFromGlobal(at + QPoint(menu.width() - 4, 0)), sub->grab());
        sub->hide();
    }
    painter.end();
    menu.hide();
    picture.save(QString::fromUtf8(std::getenv("KORVANE_SHOTS")) + "/" + name + ".png");
}

} // namespace

// An entry order at the same rate as both trades gives three lines at 1.3650. This is where the
// selector menu comes in.
TEST_F(ChartTradeLines, TheSelectorListsTheLinesAtOnePriceAndTheLabelOpensItsOwnPopup) {
    OpenChart();
    Torder* entry = OrderLine("8010");
    // The second argument true asks for the selector over every line at the line's price. false
    // gives the line's own popup, as checked further down.
    auto selector = popups->Build(entry, true);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->objectName().toStdString(), "OPselector_PopupMenu");
    std::vector<std::string> captions;
    for (QAction* a : selector->actions())
        captions.push_back(a->text().toStdString());
    EXPECT_EQ(captions, (std::vector<std::string>{"position: 7001", "position: 7002", "order: 8010"}))
        << "each line at 1.3650 once, in the pane's order";
    // The order's entry carries its popup's visible items.
    QMenu* orderEntry = selector->actions().back()->menu();
    ASSERT_NE(orderEntry, nullptr);
    EXPECT_NE(PaneMenuItem(*orderEntry, "oRemov_MenuItem"), nullptr);
    EXPECT_EQ(PaneMenuItem(*orderEntry, "delComment_order"), nullptr) << "hidden items are not copied";
    // The pixel row of 1.3650 on the price axis. It is used both for the screenshot and for the
    // right click on the lines.
    const int row = pane->FirstGraphicsSet()->PriceAxis().ValueToPixel(1.3650);
    ShotWithMenu(window, *selector, pane->ChartArea()->mapToGlobal(QPoint(300, row)), "trade-line-selector");

    // A right click on the line itself opens the selector; its own popup without the choice.
    ASSERT_TRUE(popups->RightClick(300, row));
    ASSERT_NE(popups->ShownPopup(), nullptr);
    EXPECT_EQ(popups->ShownPopup()->objectName().toStdString(), "OPselector_PopupMenu");
    popups->ShownPopup()->close();
    // Built without the selector choice, the same order gets its own popup, named Order_PopupMenu.
    auto own = popups->Build(entry, false);
    EXPECT_EQ(own->objectName().toStdString(), "Order_PopupMenu");
    EXPECT_EQ(popups->Collected().size(), 1u);
    EXPECT_EQ(terminal.Shutdown(), 0);
}

// Covers the remove flow of entry order 8010: a cancelled question, a confirmed one, and a popup
// left over after its line is gone.
TEST_F(ChartTradeLines, RemoveAsksWithTheNumberAndSendsOneDeleteAndAGoneLineDoesNothing) {
    OpenChart();
    auto menu = popups->Build(OrderLine("8010"), false);
    QAction* remove = PaneMenuItem(*menu, "oRemov_MenuItem");
    ASSERT_TRUE(remove && remove->isEnabled());

    std::string question;
    // The first attempt reads the question and answers Cancel. The question must name the order.
    RunModal(
        [&] {
            remove->trigger();
            return 0;
        },
        [&](QDialog* d) {
            question = static_cast<TMessageWindowBase*>(d)->Text().toStdString();
            Click(d, "CancelBitBtn");
        });
    EXPECT_NE(question.find("8010"), std::string::npos) << question;
    // The second attempt confirms with OK, which should send the delete request.
    RunModal(
        [&] {
            remove->trigger();
            return 0;
        },
        [](QDialog* d) { Click(d, "OkBitBtn"); });
    ASSERT_TRUE(PumpUntil([&] { return !server.RequestsFor("doDeleteOrder").empty(); }));
    // The order leaves the server's next batch; its line goes.
    ASSERT_TRUE(PumpUntil([&] { return OrderLine("8010") == nullptr; }));
    const auto sent = server.RequestsFor("doDeleteOrder");
    ASSERT_EQ(sent.size(), 1u) << "the cancelled question sent nothing";
    EXPECT_NE(sent[0].Query.find("order=8010"), std::string::npos) << sent[0].Query;

    // The popup of the gone line acts no more.
    EXPECT_TRUE(TriggerCancelling(remove).empty());
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(server.RequestsFor("doDeleteOrder").size(), 1u);
    EXPECT_EQ(terminal.Shutdown(), 0);
}

// Order 8012 is the limit at 1.3800 on trade 7001, and order 8010 is the entry stop. The same item
// opens a different dialog for each.
TEST_F(ChartTradeLines, ChangeOpensTheLimitDialogOnALimitOrderAndTheRateDialogOnAnEntryOrder) {
    OpenChart();
    auto menu = popups->Build(OrderLine("8012"), false);
    QAction* change = PaneMenuItem(*menu, "oChange_MenuItem");
    ASSERT_TRUE(change->isEnabled());
    // On a limit order, the stop and place-order items are disabled, and only Change applies.
    EXPECT_FALSE(PaneMenuItem(*menu, "oStop_MenuItem")->isEnabled());
    EXPECT_FALSE(PaneMenuItem(*menu, "Placeorder")->isEnabled());
    std::string title, rate;
    RunModal(
        [&] {
            change->trigger();
            return 0;
        },
        [&](QDialog* d) {
            // qobject_cast gives null for any other dialog type. The assert then names the dialog
            // that did open.
            auto* dialog = qobject_cast<TStopLimit*>(d);
            ASSERT_NE(dialog, nullptr) << d->objectName().toStdString();
            title = d->windowTitle().toStdString();
            rate = dialog->ValueAmountMaskEdit->text().toStdString();
            d->reject();
        });
    EXPECT_TRUE(title.ends_with("Limit")) << title;
    // The dialog is expected to be filled with the order's rate, 1.38, written with instrument 1's
    // rate format.
    EXPECT_EQ(rate, InstrumentContainer().FindById(1)->FormatRate(1.38));

    // An entry order moves through the change-rate dialog.
    menu = popups->Build(OrderLine("8010"), false);
    std::string opened;
    RunModal(
        [&] {
            PaneMenuItem(*menu, "oChange_MenuItem")->trigger();
            return 0;
        },
        [&](QDialog* d) {
            opened = d->objectName().toStdString();
            d->reject();
        });
    EXPECT_EQ(opened, "TChangeOrderRateWindow");
    EXPECT_EQ(terminal.Shutdown(), 0);
}

// Covers the rate box's sell half: its menu offers only the sell entry stop, and it sends one
// entry order.
TEST_F(ChartTradeLines, EntryStopSellOfTheBoxSendsAnEntryOrder) {
    OpenChart();
    ASSERT_TRUE(PumpUntil([&] { return pane->RateBox() && pane->RateBox()->Shown; }));
    // Only 5001 is selected, so the dialog places one order, and exactly one request is expected.
    for (int i = 0; i < AccountContainer().Count(); ++i)
        AccountContainer().Items(i).SetSelected(AccountContainer().Items(i).acct_id == "5001");
    const TRect sell = pane->RateBox()->SellArea;
    // The menu is built for the centre of the box's sell area. For example, Left 10, Right 70, Top
    // 5, Bottom 25 gives (40, 15).
    auto menu = BuildRateBoxMenu(*pane, {(sell.Left + sell.Right) / 2, (sell.Top + sell.Bottom) / 2});
    ASSERT_NE(menu, nullptr);
    QAction* entry = PaneMenuItem(*menu, "EntryStopSell");
    // On the sell half, EntryStopSell is visible and EntryStopBuy is hidden.
    ASSERT_TRUE(entry && entry->isVisible());
    EXPECT_FALSE(PaneMenuItem(*menu, "EntryStopBuy")->isVisible());
    std::string shownRate, defaultRate;
    std::string correlation;
    RunModal(
        [&] {
            entry->trigger();
            return 0;
        },
        [&](QDialog* d) {
            auto* dialog = qobject_cast<TOrderRequestWinEx*>(d);
            ASSERT_NE(dialog, nullptr);
            correlation = dialog->Correlate_Label->Caption().toStdString();
            shownRate = dialog->Rate_Edit->text().toStdString();
            // The default is computed while the dialog is open, close in time to when the dialog
            // filled its rate. Quotes move every poll, so computing it later could give another
            // value.
            defaultRate = FormatDefaultEntryRate(1, TQuoteSide::Bid, true);
            dialog->Volume_Edit->setText(QStringLiteral("1"));
            // Scheduled before OK is clicked. The confirmation is expected to open during that
            // click, and the timer fires inside its modal loop to confirm it.
            QTimer::singleShot(20, [] {
                if (auto* w = qobject_cast<TConfirmWindow*>(QApplication::activeModalWidget()))
                    Click(w, "OkBitBtn");
            });
            Click(d, "OkBitBtn");
        });
    EXPECT_EQ(correlation, "<") << "a sell stop lies below the market";
    EXPECT_EQ(shownRate, defaultRate);
    ASSERT_TRUE(PumpUntil([&] { return !server.RequestsFor("doPlaceEntryOrder").empty(); }));
    const auto sent = server.RequestsFor("doPlaceEntryOrder");
    ASSERT_EQ(sent.size(), 1u);
    // The request must carry an entry condition and the sell side.
    EXPECT_NE(sent[0].Query.find("cond_type=E"), std::string::npos) << sent[0].Query;
    EXPECT_NE(sent[0].Query.find("sb=S"), std::string::npos) << sent[0].Query;
    EXPECT_EQ(terminal.Shutdown(), 0);
}

// Covers Set default on trade 7001's line and a comment that outlives a hidden line: the look
// record keeps it and hands it back.
TEST_F(ChartTradeLines, SetDefaultIsStoredAndACommentOutlivesItsLineInTheRecord) {
    OpenChart();
    TGraphicsScreen& model = *window->Body()->ChartModel();
    TPosition* line = Position("7001");
    // The line gets its own look with a colour change, so Set default has something to reset.
    line->SetOwnLook(true);
    line->Color = 0x00FF00;
    auto menu = popups->Build(line, false);
    QAction* setDefault = PaneMenuItem(*menu, "pDefProp_MenuItem");
    ASSERT_TRUE(setDefault->isEnabled());
    // Set default clears the line's own look. The record for trade 7001 in OpenPositionLooks shows
    // the same, and the item is disabled because there is nothing left to reset.
    setDefault->trigger();
    EXPECT_FALSE(line->GetOwnLook());
    TOrderPropertyModel* record = &model.OpenPositionLooks.GetOrAdd(7001);
    EXPECT_FALSE(record->OwnLook);
    EXPECT_FALSE(PaneMenuItem(*popups->Build(line, false), "pDefProp_MenuItem")->isEnabled());

    // The line's comment stays with its trade while the accounts' selection hides the line.
    TChartObjectContext context{nullptr, nullptr, line->TimeAxis(), line->PriceAxis(), nullptr, nullptr};
    line->SetComment(NewChartObject<TOrtLine>(context, 0.0, 1.37));
    // Writes the lines' looks, comment included, into the chart model's records before the line is
    // taken away.
    StoreTradeLineLooks(model, Objects());
    TBg* comment = line->GetComment();
    window->Body()->TradeLineSettings.AllAccounts = false;
    AccountContainer().FindAccountById("5001")->SetSelected(false);
    // With AllAccounts off and 5001 deselected, the resync removes 7001's line. Its record then
    // holds the comment and owns it.
    pane->SyncTradeObjects(0xFF);
    ASSERT_EQ(Position("7001"), nullptr);
    record = &model.OpenPositionLooks.GetOrAdd(7001);
    EXPECT_EQ(record->Comment(), comment);
    EXPECT_TRUE(record->OwnsComment());
    AccountContainer().FindAccountById("5001")->SetSelected(true);
    // Selecting 5001 again rebuilds the line. The new line takes the same comment object back, and
    // the record stops owning it.
    pane->SyncTradeObjects(0xFF);
    ASSERT_NE(Position("7001"), nullptr);
    EXPECT_EQ(Position("7001")->GetComment(), comment) << "the new line took its trade's comment back";
    EXPECT_FALSE(record->OwnsComment());
    EXPECT_EQ(terminal.Shutdown(), 0);
}

TEST_F(ChartTradeLines, AddCommentAttachesTheTypedTextAndTheTradeKeepsIt) {
    OpenChart();
    auto menu = popups->Build(Position("7001"), false);
    QAction* add = PaneMenuItem(*menu, "EnterComments_position");
    ASSERT_TRUE(add->isVisible() && add->isEnabled());
    // Triggering only starts placement. The comment is made by the mouse press and release that
    // follow.
    add->trigger();
    // The next press and release on the pane place the comment; the editor opens on it.
    const int result = RunModal(
        [&] {
            TPaneMouse& mouse = pane->Mouse();
            mouse.OnMouseDown(mousebutton::Left, keystate::LeftHeld, 120, 80);
            mouse.OnMouseUp(mousebutton::Left, 0, 260, 120);
            return 0;
        },
        [](QDialog* d) {
            EXPECT_EQ(d->windowTitle().toStdString(), "Edit comments");
            d->findChild<QTextEdit*>(QStringLiteral("Memo"))->setPlainText(QStringLiteral("Take half here"));
            Click(d, "OKButton");
        });
    EXPECT_EQ(result, 0);
    auto* comment = dynamic_cast<TplainText*>(Position("7001")->GetComment());
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->Text, "Take half here");
    // The comment belongs to the line and is not one of the pane's user objects, so it is expected
    // to travel with the line.
    EXPECT_FALSE(Objects().Contains(comment)) << "the line's, not the pane's";

    // A rebuild of the trade lines gives the trade's new line the same comment.
    window->Body()->TradeLineSettings.AllAccounts = false;
    AccountContainer().FindAccountById("5001")->SetSelected(false);
    pane->SyncTradeObjects(0xFF);
    AccountContainer().FindAccountById("5001")->SetSelected(true);
    pane->SyncTradeObjects(0xFF);
    ASSERT_NE(Position("7001"), nullptr);
    EXPECT_EQ(Position("7001")->GetComment(), comment);
    auto again = popups->Build(Position("7001"), false);
    // Once a comment exists, the popup hides Add comment and shows Delete comment.
    EXPECT_FALSE(PaneMenuItem(*again, "EnterComments_position")->isVisible());
    EXPECT_TRUE(PaneMenuItem(*again, "delComment_position")->isVisible());
    EXPECT_EQ(terminal.Shutdown(), 0);
}

namespace {

// Entry orders of both accounts at one rate whose stops differ, besides the built-in stops of
// the two trades (equal).
const char* ConsolidatedScenario = R"(<scenario><snapshot><orders>
  <order order_id="8001" order_n="8001" acct_id="5001" ccy1="EUR" ccy2="USD" sb="S" rate="1.3550" time="1765785600000" amount="100000" cond_type="S" trade_id="7001" duration="0" if_executed_order_id="0" oco_order_id="0"/>
  <order order_id="8002" order_n="8002" acct_id="5002" ccy1="EUR" ccy2="USD" sb="S" rate="1.3550" time="1765785600000" amount="100000" cond_type="S" trade_id="7002" duration="0" if_executed_order_id="0" oco_order_id="0"/>
  <order order_id="8020" order_n="8020" acct_id="5001" ccy1="EUR" ccy2="USD" sb="S" rate="1.3600" time="1765785600000" amount="100000" cond_type="ES" trade_id="0" duration="0" if_executed_order_id="0" oco_order_id="8022"/>
  <order order_id="8021" order_n="8021" acct_id="5002" ccy1="EUR" ccy2="USD" sb="S" rate="1.3600" time="1765785600000" amount="100000" cond_type="ES" trade_id="0" duration="0" if_executed_order_id="0" oco_order_id="8023"/>
  <order order_id="8022" order_n="8022" acct_id="5001" ccy1="EUR" ccy2="USD" sb="B" rate="1.3700" time="1765785600000" amount="100000" cond_type="S" trade_id="0" duration="0" if_executed_order_id="8020" oco_order_id="0"/>
  <order order_id="8023" order_n="8023" acct_id="5002" ccy1="EUR" ccy2="USD" sb="B" rate="1.3710" time="1765785600000" amount="100000" cond_type="S" trade_id="0" duration="0" if_executed_order_id="8021" oco_order_id="0"/>
</orders></snapshot></scenario>)";

// Same fixture over a scenario in which both accounts hold entry orders at 1.3600 with differing
// attached stops, besides the trades' equal built-in stops.
class ConsolidatedTradeLines : public ChartTradeLines {
protected:
    ConsolidatedTradeLines() : ChartTradeLines(ConsolidatedScenario) {}

    // Sets the chart's trade-line display mode and resyncs every trade line. In these tests, mode
    // 2 shows consolidated lines and mode 1 shows summary lines.
    void ShowMode(int32_t mode) {
        window->Body()->TradeLineSettings.DisplayMode = mode;
        pane->SyncTradeObjects(0xFF);
    }
    // Returns the first user object of that trade-line class that pick accepts. An empty pick
    // accepts any.
    TBg* LineOf(TTradeLineClass kind, const std::function<bool(TBg&)>& pick = {}) {
        for (TBg* o : Objects().Members())
            if (TradeLineClassOf(*o) == kind && (!pick || pick(*o)))
                return o;
        return nullptr;
    }
    // The static_cast relies on the PAMOrder class check in LineOf. It picks the first
    // consolidated order whose members have that condition type.
    TPAMOrder* PAMOrder(const std::string& condType) {
        return static_cast<TPAMOrder*>(LineOf(TTradeLineClass::PAMOrder, [&](TBg& o) {
            return static_cast<TPAMOrder&>(o).GetPAMModel()->CondType() == condType;
        }));
    }
    // Triggers the item: the first dialog gets `first`, any later one is recorded and cancelled.
    std::vector<std::string> Trigger(QAction* item, const std::function<void(QDialog*)>& first) {
        std::vector<std::string> opened;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || d->property("seen").toBool())
                return;
            d->setProperty("seen", true);
            opened.push_back(d->objectName().toStdString());
            if (opened.size() == 1)
                first(d);
            else
                d->reject();
        });
        timer.start();
        // If the item runs a modal loop, trigger blocks here while the timer keeps firing inside
        // that loop. The local timer stops with the function.
        item->trigger();
        QApplication::processEvents();
        return opened;
    }
};

// The static_cast expects the dialog to be a message window.
std::string MessageText(QDialog* d) {
    return static_cast<TMessageWindowBase*>(d)->Text().toStdString();
}

} // namespace

// The consolidated stop order of the two trades holds 8001 and 8002. One confirmation must delete
// both.
TEST_F(ConsolidatedTradeLines, RemoveOnAConsolidatedOrderAsksOnceAndDeletesEveryMember) {
    OpenChart();
    ShowMode(2);
    TPAMOrder* stops = PAMOrder("S");
    ASSERT_NE(stops, nullptr);
    ASSERT_EQ(stops->GetPAMModel()->Count(), 2);
    auto menu = popups->Build(stops, false);
    std::string question;
    const auto opened = Trigger(PaneMenuItem(*menu, "oRemov_MenuItem"), [&](QDialog* d) {
        question = MessageText(d);
        Click(d, "OkBitBtn");
    });
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_NE(question.find("Consolidated"), std::string::npos) << question;
    // After the first two deletes, a fixed 200 ms wait lets any extra request arrive before the
    // list is checked.
    ASSERT_TRUE(PumpUntil([&] { return server.RequestsFor("doDeleteOrder").size() >= 2; }));
    PumpUntil([] { return false; }, 200);
    std::vector<std::string> sent;
    // Each request is reduced to its order id, and an unexpected query stays whole so the failure
    // shows it. The sort removes any dependence on the sending order.
    for (const auto& r : server.RequestsFor("doDeleteOrder"))
        sent.push_back(r.Query.find("order=8001") != std::string::npos   ? "8001"
                       : r.Query.find("order=8002") != std::string::npos ? "8002"
                                                                         : r.Query);
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (std::vector<std::string>{"8001", "8002"}));
    EXPECT_EQ(terminal.Shutdown(), 0);
}

// Entry orders 8020 and 8021 carry stops at 1.3700 and 1.3710. Stop on their consolidated line
// must first ask whether to edit them anyway.
TEST_F(ConsolidatedTradeLines, StopOnEntryOrdersWithDifferentStopsAsksAndNoOpensNothing) {
    OpenChart();
    ShowMode(2);
    TPAMOrder* entries = PAMOrder("ES");
    ASSERT_NE(entries, nullptr);
    auto menu = popups->Build(entries, false);
    QAction* stop = PaneMenuItem(*menu, "oStop_MenuItem");
    ASSERT_TRUE(stop->isEnabled());
    EXPECT_FALSE(PaneMenuItem(*menu, "Placeorder")->isEnabled());
    std::string question;
    const auto opened = Trigger(stop, [&](QDialog* d) {
        question = MessageText(d);
        Click(d, "CancelBitBtn");
    });
    EXPECT_EQ(question,
              "Consolidated positions have different Stop orders. \nDo you want to edit them anyway?");
    // Trigger would record and reject any later dialog. A count of one means Cancel (No) led to no
    // stop dialog.
    EXPECT_EQ(opened.size(), 1u) << "No opens no stop dialog";
    EXPECT_EQ(terminal.Shutdown(), 0);
}

// Covers mode 1's summary popup, Close all in both account settings, and mode 2's consolidated
// position popup, whose all-position items appear.
TEST_F(ConsolidatedTradeLines, SummaryAndConsolidatedPopupsAndCloseAllOverTheChartsAccounts) {
    OpenChart();
    ShowMode(1);
    TBg* summary = LineOf(TTradeLineClass::Summary);
    ASSERT_NE(summary, nullptr);
    auto menu = popups->Build(summary, false);
    EXPECT_EQ(menu->objectName().toStdString(), "summary_PopupMenu");
    for (const char* hidden :
         {"StopAllPositions_MenuItem", "LimitAllPositions_MenuItem", "HedgeAllPositions_MenuItem"})
        EXPECT_FALSE(PaneMenuItem(*menu, hidden)->isVisible()) << hidden;
    // Every account's trades of that side, whatever their rate.
    int listed = 0;
    // The Close all dialog's list is counted, then rejected, so nothing is closed.
    Trigger(PaneMenuItem(*menu, "CloseAllPositons_MenuItem"), [&](QDialog* d) {
        listed = d->findChild<QTreeWidget*>(QStringLiteral("ListView"))->topLevelItemCount();
        d->reject();
    });
    // Two rows are the trades 7001 and 7002, one from each account.
    EXPECT_EQ(listed, 2);
    // Only the selected account's when the chart shows the selected accounts.
    window->Body()->TradeLineSettings.AllAccounts = false;
    AccountContainer().FindAccountById("5002")->SetSelected(false);
    pane->SyncTradeObjects(0xFF);
    menu = popups->Build(LineOf(TTradeLineClass::Summary), false);
    Trigger(PaneMenuItem(*menu, "CloseAllPositons_MenuItem"), [&](QDialog* d) {
        listed = d->findChild<QTreeWidget*>(QStringLiteral("ListView"))->topLevelItemCount();
        d->reject();
    });
    EXPECT_EQ(listed, 1);

    // AllAccounts is turned back on before switching to consolidated lines, so both trades join
    // one consolidated position.
    window->Body()->TradeLineSettings.AllAccounts = true;
    ShowMode(2);
    TBg* consolidated = LineOf(TTradeLineClass::PAMPosition);
    ASSERT_NE(consolidated, nullptr);
    menu = popups->Build(consolidated, false);
    for (const char* shown :
         {"StopAllPositions_MenuItem", "LimitAllPositions_MenuItem", "HedgeAllPositions_MenuItem"})
        EXPECT_TRUE(PaneMenuItem(*menu, shown)->isVisible()) << shown;
    // 7001 alone on its account's buy side: hedging it is possible.
    EXPECT_TRUE(PaneMenuItem(*menu, "HedgeAllPositions_MenuItem")->isEnabled());
    EXPECT_EQ(terminal.Shutdown(), 0);
}
