/*
 * Drives a shown TSpreadSheetFrame over eight loaded pairs with synthetic mouse events,
 * context-menu requests and dialog runners, and checks its rows, column widths, one-click trading,
 * popup captions, saved form and property dialogs. SetUp loads the pairs before building and
 * refreshing the frame, and replaces the frame's OrderRoute callbacks so that sent orders and
 * opened new-position dialogs are only recorded in sent_ and dialogs_. Activity log messages go to
 * a RecordingSink for comparison. One-click mode, dealer mode, settings and program options reach
 * beyond one test, so TearDown resets the sink and one-click mode, and the tests that touch the
 * others put them back.
 */
#include "grids/ui/SpreadSheetFrame.h"
#include "core/ui/DvPageControl.h"
#include "grids/ui/SpreadsheetWindow.h"
#include "RecordedPriceAlerts.h"
#include "support/ScopedSeam.h"
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include "gridbase/TableProperties.h"

#include "core/ActivityLogSink.h"
#include "core/ui/QtText.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/AccountsFixture.h"
#include "market/MarketFixture.h"
#include "market/SettingsContainer.h"
#include "market/UsersContainer.h"
#include "core/GlobalVar.h"
#include "platform/TickCount.h"
#include "settings/ProgramOptions.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeView>

#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::LoadPairs;
using test::PairData;
using test::PairXml;

// Eight pairs, bid/ask as a dealing desk quotes them.
std::string EightPairs() {
    // The last two strings of each row are the quotes: EUR/USD's 1.28463 becomes the Buy (ask)
    // caption 1.2846 and 1.28431 the Sell (bid) caption 1.2843 at the pair's four-digit step,
    // which gives the three-point spread in column 4.
    const std::vector<PairData> pairs = {{1, 1, "EUR", "USD", "0.0001", "1.28463", "1.28431"},
                                         {2, 2, "USD", "JPY", "0.01", "107.524", "107.482"},
                                         {3, 3, "GBP", "USD", "0.0001", "1.61217", "1.61183"},
                                         {4, 4, "USD", "CHF", "0.0001", "0.91234", "0.91201"},
                                         {5, 5, "AUD", "USD", "0.0001", "0.76542", "0.76519"},
                                         {6, 6, "USD", "CAD", "0.0001", "1.34127", "1.34096"},
                                         {7, 7, "EUR", "JPY", "0.01", "138.125", "138.087"},
                                         {8, 8, "NZD", "USD", "0.0001", "0.69871", "0.69843"}};
    // PairXml turns each row into one pair element; the whole string goes to LoadPairs in SetUp
    // and to LoadRates after the rates are cleared.
    std::string xml = "<pairs>";
    for (const PairData& p : pairs)
        xml += PairXml(p);
    return xml + "</pairs>";
}

// Flattens each activity log entry to "kind/action first-text" so a test can compare whole lines;
// texts.at(0) throws if an entry carries no text.
struct RecordingSink : IActivityLogSink {
    std::vector<std::string> lines;
    void AddMessage(MessageKind kind, uint8_t action, const std::vector<std::string>& texts,
                    TDateTime) override {
        lines.push_back(std::to_string(kind) + "/" + std::to_string(action) + " " + texts.at(0));
    }
};

class SpreadSheetFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ProgramOptions())
            CreateProgramOptions(nullptr);
        // The frame's rows come from these pairs, so they are loaded before the frame is built and
        // refreshed.
        LoadPairs(EightPairs());
        frame_ = std::make_unique<TSpreadSheetFrame>();
        frame_->LocalizeCaptions();
        frame_->ResetOrder();
        frame_->resize(460, 320);
        // Sized and shown before RefreshRows so rows and columns are fitted to a real viewport,
        // which the height and width checks depend on.
        frame_->show();
        frame_->RefreshRows();
        sink_ = std::make_shared<RecordingSink>();
        SetActivityLogSink(sink_);
        // Replacing the routes keeps every test off the trading path: a one-click order and a
        // new-position dialog each become just the instrument name with B for buy or S for sell.
        frame_->OrderRoute.PlaceOneClickOrders = [this](TInstrumentModel& i, bool sell) {
            sent_.push_back(i.Name() + (sell ? " S" : " B"));
        };
        frame_->OrderRoute.ShowNewPosition = [this](TInstrumentModel& i, bool sell, double) {
            dialogs_.push_back(i.Name() + (sell ? " S" : " B"));
        };
    }
    void TearDown() override {
        SetActivityLogSink(nullptr);
        // One-click mode outlives the frame, so it is switched off here for the next test.
        SetOneClickMode(0);
        frame_.reset();
    }

    // In the tree's model, column 0 is the instrument, 1 the bid (sell), 2 the ask (buy), 3 the
    // one-click tick and 4 the spread.
    QTreeView* Tree() const { return frame_->VST(); }
    std::string Cell(int row, int column) const {
        return FromQ(Tree()->model()->index(row, column).data().toString());
    }
    // A press and release at the centre of a cell, with the tick counter at `ms`.
    void ClickAt(int row, int column, uint32_t ms, Qt::MouseButton button = Qt::LeftButton) {
        // Clearing the bias first lets GetTickCount read the counter without the previous click's
        // bias, so the bias set next puts this click at ms plus a fixed 10,000,000 and clicks keep
        // the spacing of their ms values.
        SetTickCountBiasForTests(0);
        SetTickCountBiasForTests(ms - GetTickCount() + 10'000'000u);
        // visualRect is in viewport coordinates, which is why both events are sent to the viewport
        // rather than to the tree.
        const QPoint at = Tree()->visualRect(Tree()->model()->index(row, column)).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, Tree()->viewport()->mapToGlobal(at), button, button,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, Tree()->viewport()->mapToGlobal(at), button,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Tree()->viewport(), &press);
        QApplication::sendEvent(Tree()->viewport(), &release);
    }

    std::unique_ptr<TSpreadSheetFrame> frame_;
    std::shared_ptr<RecordingSink> sink_;
    std::vector<std::string> sent_;
    std::vector<std::string> dialogs_;
};

TEST_F(SpreadSheetFrameTest, RowsFillTheFrameAndShowInstrumentAndSpread) {
    ASSERT_EQ(Tree()->model()->rowCount(), 8);
    const int H = Tree()->height();
    // FitRows splits the tree height into a header and eight rows, the first Extra rows one pixel
    // taller; header plus rows come to three pixels under the height, as in the layout test where
    // 203 gives 45 + 3 × 39 + 38 = 200.
    const TRowFit fit = FitRows(H, 8);
    EXPECT_EQ(Tree()->header()->height(), fit.HeaderHeight);
    int total = Tree()->header()->height();
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(Tree()->visualRect(Tree()->model()->index(row, 0)).height(), fit.HeightOf(row)) << row;
        total += fit.HeightOf(row);
    }
    EXPECT_EQ(total, H - 3);
    EXPECT_EQ(Cell(0, 0), "EUR/USD");
    EXPECT_EQ(Cell(0, 4), "3"); // 1.2846 / 1.2843 at the pair's four digits
    EXPECT_EQ(Cell(1, 4), "4");
    EXPECT_TRUE(Tree()->isColumnHidden(3)); // one-click off
    int visible = 0;
    for (int c = 0; c < 5; ++c)
        visible += Tree()->isColumnHidden(c) ? 0 : Tree()->columnWidth(c);
    // The shown columns add up to the tree width less five plus one, the same total the layout
    // tests leave to column 0.
    EXPECT_EQ(visible, Tree()->width() - 5 + 1);
}

TEST_F(SpreadSheetFrameTest, OneClickSendsAtOnceAndRefusesARepeatWithinTheDelay) {
    // ApplyTradingMode makes the frame pick up the global mode set on the line before.
    SetOneClickMode(1);
    frame_->ApplyTradingMode();
    // Only a ticked instrument is sent at once and guarded by the click delay.
    InstrumentContainer().FindByCurrencies("EUR", "USD")->SetChecked(true);
    // Column 2 is the ask, so this buys; the repeat at 1500 is refused and restarts the delay, so
    // the one at 3000 is refused too, while the sell cell at 3100 is sent because the lock holds
    // only the clicked cell.
    ClickAt(0, 2, 0);
    ClickAt(0, 2, 1500);
    ClickAt(0, 2, 3000);
    ClickAt(0, 1, 3100); // the other rate cell is another order
    EXPECT_EQ(sent_, (std::vector<std::string>{"EUR/USD B", "EUR/USD S"}));
    // One line per refused click; the two sent orders add none.
    ASSERT_EQ(sink_->lines.size(), 2u);
    EXPECT_EQ(sink_->lines[0],
              "0/14 1-Click Order Request: EUR/USD BUY was not executed due to 1CO click delay");
    // The sell cell was last clicked at 3100 and its lock is over by 5200, so this one is sent.
    ClickAt(0, 1, 5200);
    EXPECT_EQ(sent_.size(), 3u);
    EXPECT_TRUE(dialogs_.empty());
    // The clicked cell loses its rounded frame until the delay is over.
    EXPECT_TRUE(frame_->OneClickFrameHidden(0, 1));
    EXPECT_FALSE(frame_->OneClickFrameHidden(0, 2));
    ClickAt(5, 0, 7300); // the instrument cell: no trade, the delay is over
    EXPECT_FALSE(frame_->OneClickFrameHidden(0, 1));
}

TEST_F(SpreadSheetFrameTest, DraggingARowReordersWithoutTrading) {
    SetOneClickMode(1);
    frame_->ApplyTradingMode();
    QWidget* viewport = Tree()->viewport();
    const QPoint from = Tree()->visualRect(Tree()->model()->index(0, 2)).center();
    const QPoint to = Tree()->visualRect(Tree()->model()->index(3, 2)).center();
    QMouseEvent press(QEvent::MouseButtonPress, from, viewport->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, to, viewport->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // Press on an ask cell, move three rows down and release: with one-click on, the drag reorders
    // rows and the press is not sent as an order.
    QApplication::sendEvent(viewport, &press);
    QApplication::sendEvent(viewport, &move);
    QApplication::sendEvent(viewport, &release);
    // RefreshRows makes the model show the new order: EUR/USD moves to row 3 and USD/JPY rises to
    // row 0.
    frame_->RefreshRows();
    EXPECT_TRUE(sent_.empty());
    EXPECT_EQ(Cell(0, 0), "USD/JPY");
    EXPECT_EQ(Cell(3, 0), "EUR/USD");
}

TEST_F(SpreadSheetFrameTest, PopupCaptionsCarryTheRowsRates) {
    QMenu* popup = frame_->PopupMenu();
    // Requesting the context menu fills the popup's captions from EUR/USD's rates; it is hidden at
    // once so its actions can be read without a running menu.
    QMetaObject::invokeMethod(frame_->VST(), "customContextMenuRequested", Q_ARG(QPoint, QPoint(5, 5)));
    popup->hide();
    const QList<QAction*> items = popup->actions();
    // Buy shows the ask and Sell the bid, each cut to the pair's four digits.
    EXPECT_EQ(items[0]->text(), QString::fromStdString("Buy: (" + test::Dec("1.2846") + ")"));
    EXPECT_EQ(items[1]->text(), QString::fromStdString("Sell: (" + test::Dec("1.2843") + ")"));
    EXPECT_TRUE(items[0]->isVisible());
    EXPECT_EQ(items[7]->text(), "Instruments");
}

TEST_F(SpreadSheetFrameTest, SetPriceAlertOpensTheEditorOnTheRowsInstrumentAtItsAskOnlyWithThePriceAlerts) {
    const auto popupItem = [this] {
        QMetaObject::invokeMethod(frame_->VST(), "customContextMenuRequested", Q_ARG(QPoint, QPoint(5, 5)));
        frame_->PopupMenu()->hide();
        return frame_->PopupMenu()->findChild<QAction*>("IDM_Setpricealert");
    };
    // The popup is rebuilt on each call; with no price alert windows bound the item exists but is
    // disabled.
    ASSERT_NE(popupItem(), nullptr);
    EXPECT_EQ(popupItem()->text(), "Set price alert");
    EXPECT_FALSE(popupItem()->isEnabled());
    test::RecordedPriceAlerts alerts;
    // Binding the recorder as the price alert windows enables the item on the next build.
    test::ScopedSeam<IPriceAlertWindows> bound(&alerts);
    QAction* item = popupItem();
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    // The editor gets instrument 1 and the full-precision ask 1.28463, not the four-digit caption.
    EXPECT_EQ(alerts.newAlerts, (std::vector<std::pair<int32_t, double>>{{1, 1.28463}}));
}

TEST_F(SpreadSheetFrameTest, EntryItemsShowTheDefaultRatesAndDealersSeeTheirShift) {
    // A stop distance of 5 points from the market for everyone, and a buy shift of 2 points for
    // user 5 that dealer mode shows below.
    test::LoadSettings(R"(<settings><setting name="STOP_RATE_FROM_MARKET" type="0" system_id="0" value="5"/>
                    <setting name="TRADER_BUY_RATE_SHIFT" type="0" system_id="5" value="2"/></settings>)");
    auto openMenu = [this] {
        QMetaObject::invokeMethod(frame_->VST(), "customContextMenuRequested", Q_ARG(QPoint, QPoint(5, 5)));
        frame_->PopupMenu()->hide();
        return frame_->PopupMenu()->actions();
    };
    QList<QAction*> items = openMenu();
    // The stop items move 5 points past the market, 1.2846 + 0.0005 = 1.2851 and 1.2843 − 0.0005 =
    // 1.2838, while the buy limit stays one point under the ask at 1.2845.
    EXPECT_EQ(items[2]->text(), QString::fromStdString("Entry Buy Stop (" + test::Dec("1.2851") + ")"));
    EXPECT_EQ(items[3]->text(), QString::fromStdString("Enty Buy Limit (" + test::Dec("1.2845") + ")"));
    EXPECT_EQ(items[4]->text(), QString::fromStdString("Entry Sell Stop (" + test::Dec("1.2838") + ")"));
    EXPECT_TRUE(items[5]->isVisible());

    // Dealer mode: the one marked account's owner is a known user with a buy shift of 2 points.
    pugi::xml_document users;
    ASSERT_TRUE(users.load_string(R"(<users><user login="Owner" user_id="5"/></users>)"));
    UsersContainer().OpenFromXML(users.document_element());
    // Both accounts start marked; unmarking 1002 leaves 1001 as the one current account.
    test::LoadAccounts("<accounts>" + test::AccountXml("1001", "1000") + test::AccountXml("1002", "1000") + "</accounts>");
    DealerMode = true;
    AccountContainer().FindAccountById("1002")->SetSelected(false);
    items = openMenu();
    // In dealer mode the Buy caption adds the shift, 2 points written as 0.0002, after two spaces.
    EXPECT_EQ(items[0]->text(), QString::fromStdString("Buy (" + test::Dec("1.2846") + ")  " + test::Dec("0.0002")));
    EXPECT_TRUE(items[0]->isEnabled());
    AccountContainer().FindAccountById("1002")->SetSelected(true); // two marked: no current account
    items = openMenu();
    EXPECT_EQ(items[0]->text(), "Buy");
    EXPECT_FALSE(items[0]->isEnabled());
    // Dealer mode and the three containers are shared, so they are cleared for later tests.
    DealerMode = false;
    AccountContainer().Clear();
    UsersContainer().Clear();
    SettingsContainer().Clear();
}

TEST_F(SpreadSheetFrameTest, RightClickNeverTradesAndAnUntickedInstrumentOpensTheDialog) {
    SetOneClickMode(1);
    frame_->ApplyTradingMode();
    InstrumentContainer().FindByCurrencies("USD", "JPY")->SetChecked(false);
    // A right click on the ask cell of the unticked row neither sends nor opens anything.
    ClickAt(1, 2, 0, Qt::RightButton);
    EXPECT_TRUE(sent_.empty());
    EXPECT_TRUE(dialogs_.empty());
    // A left click on the bid of the unticked USD/JPY opens the new-position dialog as a sell
    // instead of sending.
    ClickAt(1, 1, 100);
    EXPECT_EQ(dialogs_, (std::vector<std::string>{"USD/JPY S"}));
    ClickAt(1, 3, 300); // the "1CO" cell ticks it
    EXPECT_TRUE(InstrumentContainer().FindByCurrencies("USD", "JPY")->Checked());
    // Once ticked, the same bid click is sent as a one-click sell.
    ClickAt(1, 1, 400);
    EXPECT_EQ(sent_, (std::vector<std::string>{"USD/JPY S"}));
}

TEST_F(SpreadSheetFrameTest, RowsOutliveAReloadOfTheRates) {
    // The rows are painted before the refresh the reload posted has run.
    DealingRatesContainer().Clear();
    frame_->grab();
    EXPECT_EQ(Cell(0, 0), "");
    test::LoadRates(EightPairs());
    frame_->grab();
    EXPECT_EQ(Cell(0, 0), "EUR/USD");
}

TEST_F(SpreadSheetFrameTest, CopyAndSavedFormRoundTrip) {
    frame_->CopyToClipboard();
    const std::string copy = FromQ(QApplication::clipboard()->text());
    // Only the header line and the first row are compared: tab-separated, bid before ask, and the
    // data line ends in a tab before CRLF.
    EXPECT_EQ(copy.substr(0, copy.find("USD/JPY")), "Quotes\tBid (Sell)\tAsk (Buy)\r\nEUR/USD\t" +
                                                        test::Dec("1.2843") + "\t" + test::Dec("1.2846") +
                                                        "\t\r\n");

    // Hiding EUR/USD leaves seven shown rows, and moving the last of them, NZD/USD, to shown row 0
    // sets the order the saved form must carry.
    frame_->Lists().Visible.erase(frame_->Lists().Visible.begin());
    frame_->Lists().MoveShownRow(6, 0);
    frame_->DrawArrows = true;
    pugi::xml_document doc;
    // SaveToNode adds a TSpreadSheetFrame child, which a second frame of another size reads back.
    frame_->SaveToNode(doc);
    TSpreadSheetFrame other;
    other.resize(300, 200);
    other.show();
    other.LoadFromNode(doc.child("TSpreadSheetFrame"));
    other.RefreshRows();
    ASSERT_EQ(other.VST()->model()->rowCount(), 7);
    EXPECT_EQ(FromQ(other.VST()->model()->index(0, 0).data().toString()), "NZD/USD");
    EXPECT_TRUE(other.DrawArrows);
}

TEST_F(SpreadSheetFrameTest, AdvancedPropertiesWithoutFrameColourChangeNothing) {
    frame_->DrawCells = false;
    frame_->LastDigitsPercent = 150;
    pugi::xml_document doc;
    // The node sets arrows, cells and the last-digit percent but no frame colour, and with it the
    // frame keeps DrawCells and LastDigitsPercent as they were.
    doc.load_string(R"(<advProperty DrawArrows="true" DrawCells="true" lstRate="110"/>)");
    frame_->LoadAdvProperties(doc.first_child());
    EXPECT_FALSE(frame_->DrawCells);
    EXPECT_EQ(frame_->LastDigitsPercent, 150);
}

TEST_F(SpreadSheetFrameTest, WindowShowsMovingQuotesWithTheirTime) {
    TProgramOptions* options = ProgramOptions();
    // Saved here and restored at the end so the option is left as this test found it.
    const bool confirmation = options->GetBool("1COConfirmation");
    options->SetBool("1COConfirmation", false);
    TSpreadsheetWindow window;
    window.Localize();
    window.resize(520, 380);
    window.show();
    // Clicking the switch turns one-click on for the window's frame; SetOneClickMode(0) below
    // turns it off again.
    window.OneClickSwitch()->click();
    window.SpreadSheetFrame()->DrawArrows = true;
    InstrumentContainer().FindByCurrencies("EUR", "JPY")->SetChecked(false);
    // Each rate gets a buy and a sell direction and a time; only index 4 carries the later time
    // text, and the page control's added text is that text in long form.
    for (int i = 0; i < DealingRatesContainer().Count(); ++i) {
        TDealingRatesModel& m = DealingRatesContainer().Items(i);
        m.BuyDirection = i % 3 == 0 ? -1 : 1;
        m.SellDirection = i % 2 == 0 ? 1 : -1;
        m.ReceiveTime = i < 3 ? 2.0 : 1.5;
        m.TimeText = i == 4 ? "20261214174512345" : "20261214174400000";
    }
    window.SpreadSheetFrame()->RefreshRows();
    EXPECT_EQ(window.PageControl()->AddText(), "2026 12/14 17:45");
    // At 520 by 380 the frame's fitted font comes out above 12 pixels.
    EXPECT_GT(window.SpreadSheetFrame()->FittedFont().pixelSize(), 12);
    // Setting KORVANE_SHOTS to a directory saves a picture of the window there.
    if (const char* dir = std::getenv("KORVANE_SHOTS"))
        window.grab().save(QString::fromUtf8(dir) + "/spreadsheet-window.png");
    SetOneClickMode(0);
    options->SetBool("1COConfirmation", confirmation);
}

TEST_F(SpreadSheetFrameTest, DrawingPropertiesEditSwitchesAndColours) {
    frame_->DrawArrows = false;
    frame_->SetShowSpread(false);
    QStringList tabs;
    bool sizeBoxShown = true, switchesShown = false;
    // The runner stands in for the modal Table properties dialog: it records the tabs and which
    // controls are visible, edits the switches and last-digit settings, presses OK and returns the
    // dialog's result.
    SetTablePropertiesRunner([&](TTxtWndProperties& d) {
        for (int i = 0; i < d.PageControl()->count(); ++i)
            tabs << d.PageControl()->tabText(i);
        sizeBoxShown = d.FsComboBox()->isVisibleTo(&d);
        switchesShown = d.cbxShowSpread->isVisibleTo(&d);
        d.cbxArrows->setChecked(true);
        d.cbxShowSpread->setChecked(true);
        d.lstExcessSpinEdit->setValue(150);
        d.fsBoldCheckBox->setChecked(true);
        d.OKButton()->click();
        return d.result();
    });
    frame_->Drawingproperties1Click();
    // Cleared straight after so no later test runs this lambda.
    SetTablePropertiesRunner(nullptr);
    EXPECT_EQ(tabs, QStringList({"Drawing cells", "Grid property"}));
    EXPECT_FALSE(sizeBoxShown) << "the spreadsheet fits its font to its size";
    EXPECT_TRUE(switchesShown);
    EXPECT_TRUE(frame_->DrawArrows);
    EXPECT_TRUE(frame_->ShowSpread());
    EXPECT_EQ(frame_->LastDigitsPercent, 150);
    EXPECT_TRUE(frame_->LastDigitsFont.Bold);
    // After these accepted edits the frame no longer reports default properties.
    EXPECT_FALSE(frame_->DefaultProperties());
}

TEST_F(SpreadSheetFrameTest, ARefreshRepaintsOnlyTheRateCellsThatChanged) {
    // A first refresh settles the cells with the sell direction at 0, so the next refresh has
    // nothing to change.
    DealingRatesContainer().FindByCurrencies("EUR", "USD")->SellDirection = 0;
    frame_->RefreshRows();
    std::vector<std::pair<int, int>> cells;
    QObject::connect(Tree()->model(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to) {
                         for (int r = from.row(); r <= to.row(); ++r)
                             for (int c = from.column(); c <= to.column(); ++c)
                                 cells.emplace_back(r, c);
                     });
    // An unchanged refresh emits no dataChanged at all.
    frame_->RefreshRows();
    EXPECT_TRUE(cells.empty());
    // The delegate paints the move beside the rate: a move with the same rate repaints the cell.
    DealingRatesContainer().FindByCurrencies("EUR", "USD")->SellDirection = 1;
    // Only the bid cell, row 0 column 1, is reported, since only the sell direction moved.
    frame_->RefreshRows();
    EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{0, 1}}));
}

} // namespace
} // namespace korvane
