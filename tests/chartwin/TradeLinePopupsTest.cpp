// The popups of a pane's trade lines: which lines the selector groups at one price, which popup
// a label opens, and which items the trade behind a line enables.
#include "market/AccountsFixture.h"

#include "chart/ChartPens.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/ObjectGroup.h"
#include "chart/PositionLines.h"
#include "chart/ScreenConstants.h"
#include "chart/VGridDescr.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneMenu.h"
#include "chartwin/TradeLineCommands.h"
#include "chartwin/TradeLinePopups.h"
#include "market/OrderListModel.h"
#include "settings/ProgramOptions.h"
#include "support/DialogTestKit.h"
#include "support/ScopedSeam.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include "PricePaneFixture.h"
#include "RecordingObjectDialogs.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// A body with one price pane showing 1.2 to 1.3, over the accounts and trades of the fixture.
class TradeLinePopupsTest : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        pane = test::ShowWithPricePane(body, 1.2, 1.3);
        popups = TradeLinePopupsOf(*pane);
    }
    void TearDown() override {
        // Clear the group first so that no line outlives its pane. Then put the screen constants
        // back to 1024 by 768, because the selector test changes the screen height through
        // SetScrnConst and later tests would otherwise run with its last height.
        Objects().Clear(true);
        SetScrnConst(ScreenConstantsFor(1024, 768));
        AccountsTest::TearDown();
    }
    // Every line made by the helpers below goes into this group of the pane's first graphics set,
    // and the right-click tests find their lines among these objects.
    Tgroup& Objects() { return pane->FirstGraphicsSet()->UserObjects(); }
    TVGridDescr& Axis() { return pane->FirstGraphicsSet()->PriceAxis(); }
    // Only the time axis and price axis are set, which is all that NewChartObject needs here to
    // place a line at a price; the other slots stay null.
    TChartObjectContext Context() { return {nullptr, nullptr, &body.TimeAxis(), &Axis(), nullptr, nullptr}; }
    // Builds a sell order model with the given id, condition type and rate, then wraps it in a
    // Torder line at that rate. Ownership passes to the pane's group through release and Add, so
    // the raw pointer returned stops being valid once the group is cleared or the line is removed.
    Torder* Order(const std::string& id, const std::string& kind, double rate) {
        auto model = std::make_shared<TOrderListModel>();
        model->SetOrderId(id);
        model->SetCondType(kind);
        model->SetSide(TTradeSide::Sell);
        model->SetRate(rate);
        auto line = NewChartObject<Torder>(Context(), 0.0, rate);
        line->SetModel(model);
        Torder* raw = line.release();
        Objects().Add(raw);
        return raw;
    }
    // Same as Order, but the line sits at the trade's open rate and its model is the trade itself.
    TPosition* Position(const TOpenPositionPtr& trade) {
        auto line = NewChartObject<TPosition>(Context(), 0.0, trade->OpenRateValue);
        line->SetModel(trade);
        TPosition* raw = line.release();
        Objects().Add(raw);
        return raw;
    }
    // A missing item also reads as disabled, so these checks cannot tell an absent item from a
    // greyed one.
    static bool Enabled(const QMenu& menu, const char* name) {
        const QAction* a = PaneMenuItem(menu, name);
        return a && a->isEnabled();
    }

    TGrFrameSet body{nullptr, 0};
    TGrFrame* pane = nullptr;
    TTradeLinePopups* popups = nullptr;
};

} // namespace

// The clicked order sits at pixel row 200 and a second order rowsApart rows below it. A third
// order at row 260 is never close enough to join. The grouping distance grows with the screen
// height. At 768 px, 2 rows apart is grouped and 3 is not. At 864 px, 3 rows is grouped. At 1024
// px, 4 rows is grouped and 5 is not.
TEST_F(TradeLinePopupsTest, TheSelectorGroupsLinesWithinTheSamePriceRowsOfTheScreen) {
    struct Case {
        int screenHeight, rowsApart;
        bool grouped;
    };
    for (const Case c : {Case{768, 2, true}, Case{768, 3, false}, Case{864, 3, true}, Case{1024, 4, true},
                         Case{1024, 5, false}}) {
        SetScrnConst(ScreenConstantsFor(1280, c.screenHeight));
        // Clear on each round, so that orders from the case before cannot join this case's group.
        Objects().Clear(true);
        // Prices come from PixelToValueF, so the distance between lines is a number of screen rows
        // rather than a price step.
        Torder* clicked = Order("1", "ES", Axis().PixelToValueF(200));
        Order("2", "EL", Axis().PixelToValueF(200 + c.rowsApart));
        Order("3", "EL", Axis().PixelToValueF(260));
        auto menu = popups->Build(clicked, true);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName() == "OPselector_PopupMenu", c.grouped)
            << c.screenHeight << " px high, " << c.rowsApart << " rows apart";
        // When grouped, Collected holds the clicked order and its neighbour, and never the order
        // at row 260.
        EXPECT_EQ(popups->Collected().size(), c.grouped ? 2u : 1u) << c.screenHeight << "/" << c.rowsApart;
        if (c.grouped) {
            // The item at index 1 names the neighbour order by its id; the test does not check the
            // item at index 0.
            EXPECT_EQ(menu->actions().at(1)->text().toStdString(), "order: 2");
        }
    }
}

// Both orders share the price 1.25. A click on the second line's label opens the Order popup for
// that line alone. A click on the shared row away from any label opens the selector, which holds
// both lines with the first one first.
TEST_F(TradeLinePopupsTest, ALabelOpensItsOwnLinesPopupAndTheLineTheSelector) {
    Torder* first = Order("11", "ES", 1.25);
    Torder* second = Order("12", "EL", 1.25);
    // The second line's label sits above the shared row, where a paint would put it.
    const int row = Axis().ValueToPixel(1.25);
    // The label is 16 px high and ends 2 px above the row, so its centre at (80, row - 10) is off
    // the row itself.
    second->Label().Rect = {20, row - 18, 140, row - 2};
    const TRect label = second->Label().Rect;
    ASSERT_TRUE(popups->RightClick((label.Left + label.Right) / 2, (label.Top + label.Bottom) / 2));
    ASSERT_NE(popups->ShownPopup(), nullptr);
    EXPECT_EQ(popups->ShownPopup()->objectName().toStdString(), "Order_PopupMenu");
    ASSERT_EQ(popups->Collected().size(), 1u);
    EXPECT_EQ(popups->Collected()[0].Line, second);
    // Close the shown popup before the next right click.
    popups->ShownPopup()->close();

    ASSERT_TRUE(popups->RightClick(600, Axis().ValueToPixel(1.25)));
    EXPECT_EQ(popups->ShownPopup()->objectName().toStdString(), "OPselector_PopupMenu");
    ASSERT_EQ(popups->Collected().size(), 2u);
    EXPECT_EQ(popups->Collected()[0].Line, first);
    popups->ShownPopup()->close();
    // 1.28 lies inside the pane's 1.2 to 1.3 range but holds no line, so RightClick returns false.
    EXPECT_FALSE(popups->RightClick(600, Axis().ValueToPixel(1.28))) << "nothing there";
}

TEST_F(TradeLinePopupsTest, TheOrderKindDecidesItsItems) {
    struct Case {
        const char* kind;
        bool place, change, stopLimit;
    };
    for (const Case c :
         {Case{"T", true, false, false}, Case{"R", true, false, false}, Case{"EL", false, true, true},
          Case{"ES", false, true, true}, Case{"S", false, true, false}, Case{"I", false, false, false}}) {
        // Clear on each round, so the group holds only this case's order.
        Objects().Clear(true);
        auto menu = popups->Build(Order("5", c.kind, 1.25), false);
        EXPECT_EQ(Enabled(*menu, "Placeorder"), c.place) << c.kind;
        EXPECT_EQ(Enabled(*menu, "oChange_MenuItem"), c.change) << c.kind;
        EXPECT_EQ(Enabled(*menu, "oStop_MenuItem"), c.stopLimit) << c.kind;
        EXPECT_EQ(Enabled(*menu, "oLimit_MenuItem"), c.stopLimit) << c.kind;
        EXPECT_TRUE(Enabled(*menu, "oRemov_MenuItem")) << c.kind;
        // Dialogs not there yet leave their items disabled, the comment editor's among them.
        EXPECT_FALSE(Enabled(*menu, "oProp_MenuItem"));
        // No IObjectPropertiesDialogs seam is bound in this test. The comment test at the end
        // binds one, and there the same item is enabled.
        EXPECT_TRUE(PaneMenuItem(*menu, "EnterComments_order")->isVisible());
        EXPECT_FALSE(Enabled(*menu, "EnterComments_order"));
    }
}

// The setting with value 0 is keyed to system_id 1002, so only trade C, which is on account 1002,
// loses Close, Close with hedge and Hedge. Its stop item stays enabled. Trade B on account 1001
// keeps all five items.
TEST_F(TradeLinePopupsTest, AnAccountThatMayNotCloseDisablesCloseAndHedge) {
    LoadAccounts("<accounts>" + AccountXml("1001", "10000") + AccountXml("1002", "10000") + "</accounts>");
    LoadTrades("<trades>" + TradeXml({.id = "B", .account = "1001", .amount = "200000"}) +
               TradeXml({.id = "S", .account = "1001", .side = "S"}) +
               TradeXml({.id = "C", .account = "1002", .amount = "200000"}) + "</trades>");
    LoadSettings(
        R"(<settings><setting name="ACCOUNT_CLOSE_ANY_POSITION" type="0" system_id="1002" value="0"/>)"
        "</settings>");
    // Accounts, trades and settings are all loaded before the recalculation, and the popups are
    // built only after it.
    AccountContainer().Recalculate();
    auto free = popups->Build(Position(OpenPositionContainer().FindById("B")), false);
    EXPECT_EQ(free->objectName().toStdString(), "Position_PopupMenu");
    for (const char* item :
         {"pStop_MenuItem", "pLimit_MenuItem", "pClose_MenuItem", "ClosewidthHedge", "Hedgeposition"})
        EXPECT_TRUE(Enabled(*free, item)) << item;
    auto bound = popups->Build(Position(OpenPositionContainer().FindById("C")), false);
    for (const char* item : {"pClose_MenuItem", "ClosewidthHedge", "Hedgeposition"})
        EXPECT_FALSE(Enabled(*bound, item)) << item;
    EXPECT_TRUE(Enabled(*bound, "pStop_MenuItem"));
}

// First, a popup is built for a line with its own look, and the line is freed while the menu is
// still open. Its Set default item must then do nothing. Second, a new line shows Set default
// disabled until it has its own look. Triggering the item on that line clears its own look.
TEST_F(TradeLinePopupsTest, AnItemOfAFreedLineDoesNothingAndSetDefaultNeedsAnOwnLook) {
    Torder* line = Order("21", "EL", 1.25);
    line->SetOwnLook(true);
    auto menu = popups->Build(line, false);
    ASSERT_TRUE(Enabled(*menu, "oDefProp_MenuItem"));
    Objects().Remove(line, true);
    // Set default on the freed line would touch freed memory; it must not run.
    PaneMenuItem(*menu, "oDefProp_MenuItem")->trigger();
    // The check passes if the popups either dropped the collected line or no longer report it as
    // live.
    EXPECT_TRUE(popups->Collected().empty() || !popups->IsLiveObject(popups->Collected()[0]));

    Torder* other = Order("22", "EL", 1.25);
    EXPECT_FALSE(Enabled(*popups->Build(other, false), "oDefProp_MenuItem"));
    other->SetOwnLook(true);
    auto again = popups->Build(other, false);
    PaneMenuItem(*again, "oDefProp_MenuItem")->trigger();
    EXPECT_FALSE(other->GetOwnLook());
}

// With the IndOWarning option on, IndicatorOrderAtPrice first shows a modal disclaimer. Cancel
// stops the order dialog from being reached. OK passes the side and price on to the seam exactly
// once.
TEST_F(TradeLinePopupsTest, AnIndicatorOrderWaitsForTheDisclaimer) {
    struct TDialog : IIndicatorOrderDialog {
        void ShowIndicatorOrderDialog(const TIndicatorOrderStart& start, QWidget*) override {
            shown.push_back(start);
        }
        std::vector<TIndicatorOrderStart> shown;
    } dialog;
    // The program options may not exist in a test run yet, so they are created when missing.
    TProgramOptions* options = ProgramOptions() ? ProgramOptions() : CreateProgramOptions(nullptr);
    // The option's current value is kept here and restored at the end of the test.
    const bool saved = options->GetBool("IndOWarning");
    options->SetBool("IndOWarning", true);
    test::ScopedSeam<IIndicatorOrderDialog> bound(&dialog);
    // RunModal runs the first function, which opens the modal dialog, and the second function
    // answers that dialog.
    RunModal(
        [&] {
            IndicatorOrderAtPrice(*pane, TTradeSide::Sell, 1.2345);
            return 0;
        },
        [](QDialog* d) { Click(d, "CancelButton"); });
    EXPECT_TRUE(dialog.shown.empty()) << "declined";
    RunModal(
        [&] {
            IndicatorOrderAtPrice(*pane, TTradeSide::Sell, 1.2345);
            return 0;
        },
        [](QDialog* d) { Click(d, "OKButton"); });
    ASSERT_EQ(dialog.shown.size(), 1u);
    EXPECT_EQ(dialog.shown[0].Side, TTradeSide::Sell);
    EXPECT_DOUBLE_EQ(dialog.shown[0].Price, 1.2345);
    options->SetBool("IndOWarning", saved);
}

// Cases for adding a comment. Text confirmed with OK becomes the line's comment. Blank text
// confirmed with OK adds none. Cancel adds none. A line removed before the drag gets no editor at
// all.
TEST_F(TradeLinePopupsTest, AddCommentGivesTheLineTheCommentTypedInTheEditor) {
    TRecordingDialogs dialogs;
    // With the dialogs seam bound, the comment item is enabled here, unlike in the order-kind
    // test.
    ScopedSeam<IObjectPropertiesDialogs> seam(&dialogs);
    struct Case {
        const char* text;
        bool ok, lineStays, commented;
    };
    for (const Case c : {Case{"Stop above here", true, true, true}, Case{"   ", true, true, false},
                         Case{"Stop above here", false, true, false}, Case{"Gone", true, false, false}}) {
        Objects().Clear(true);
        dialogs.opened.clear();
        dialogs.text = c.text;
        dialogs.ok = c.ok;
        Torder* line = Order("31", "ES", 1.25);
        auto menu = popups->Build(line, false);
        QAction* add = PaneMenuItem(*menu, "EnterComments_order");
        ASSERT_TRUE(add && add->isVisible() && add->isEnabled());
        // Triggering the item arms the pane's mouse with tool code 4 in state 11. The editor is
        // not opened yet; only the drag that follows ends the tool.
        add->trigger();
        EXPECT_EQ(pane->Mouse().DrawToolCode(), 4);
        EXPECT_EQ(pane->Mouse().ToolStateNumber(), 11);
        // Removing the line between arming and dragging checks that the pending comment does not
        // reach a line that has gone.
        if (!c.lineStays)
            Objects().Remove(line, true);
        DragOnPane(*pane, 100, 100, 220, 140);
        EXPECT_EQ(pane->Mouse().ToolStateNumber(), 0) << "back to the selection: " << c.text;
        if (!c.lineStays) {
            EXPECT_TRUE(dialogs.opened.empty()) << "no editor for a line that went";
            continue;
        }
        EXPECT_EQ(dialogs.opened.size(), 1u) << c.text;
        EXPECT_EQ(line->GetComment() != nullptr, c.commented) << c.text << " " << c.ok;
        // The group still holds one member, the line, because the comment is attached to the line
        // instead of being added to the group.
        EXPECT_EQ(Objects().Members().size(), 1u) << "the comment is the line's, not the pane's";
        if (!c.commented)
            continue;
        const auto* comment = dynamic_cast<const TplainText*>(line->GetComment());
        ASSERT_NE(comment, nullptr);
        EXPECT_EQ(comment->Text, "Stop above here");
        EXPECT_TRUE(comment->GetOwnLook());
        // The line's popups show the comment items from now on.
        auto again = popups->Build(line, false);
        EXPECT_FALSE(PaneMenuItem(*again, "EnterComments_order")->isVisible());
        EXPECT_TRUE(PaneMenuItem(*again, "delComment_order")->isVisible());
        EXPECT_TRUE(PaneMenuItem(*again, "commentToDefPosition_order")->isVisible());
    }
}
