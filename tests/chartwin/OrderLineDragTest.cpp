// Dragging a pending order's line: which lines start the drag, what the drop opens by the order's
// type and the chart's position display, and the change-rate dialog preset to the dropped price;
// alert and indicator-order lines open their change dialogs through the later subsystems.
#include "chart/DragLine.h"
#include "chart/GraphicsSet.h"
#include "chart/LabeledLines.h"
#include "chart/LogicalLayers.h"
#include "chart/ObjectGroup.h"
#include "chart/OrderLines.h"
#include "chart/PositionLines.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/DragAutoScroll.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/PaneOrderDrag.h"
#include "core/Seam.h"
#include "core/ui/CurrencyMaskEdit.h"
#include "market/MarketFixture.h"
#include "market/OrderListContainer.h"
#include "market/OrderListModel.h"
#include "market/PAMOrderListContainer.h"
#include "orders/ui/ChangeOrderRateWindow.h"
#include "support/DialogTestKit.h"
#include "PricePaneFixture.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace korvane;

namespace {

// Builds a buy EUR/USD order with the fixed id "O7" and number "107"; only the condition type and
// rate vary, and the rate text is std::to_string of the rate, so 1.18 gives "1.180000" unless a
// test overwrites it.
std::shared_ptr<TOrderListModel> Order(const std::string& type, double rate) {
    auto order = std::make_shared<TOrderListModel>();
    order->SetOrderId("O7");
    order->SetOrderNumber("107");
    order->SetCondType(type);
    order->SetSide(TTradeSide::Buy);
    order->SetInstrumentId(1);
    order->SetCcy1("EUR");
    order->SetCcy2("USD");
    order->SetRate(rate);
    order->SetRateText(std::to_string(rate));
    return order;
}

// Only the time and price axes are filled in; the other four slots stay null, which is all the
// line objects in these tests need.
TChartObjectContext Context(TGridDescriptor* time, TVGridDescr* price) {
    return {nullptr, nullptr, time, price, nullptr, nullptr};
}

} // namespace

TEST(OrderLineDrop, WhatTheDropOpensByOrderTypeAndDisplayMode) {
    TGridDescriptor time;
    TVGridDescr price;
    // One row of the table: the order's condition type, the chart's position display mode, whether
    // the pointer moved between press and release, and the expected action and Stop flag.
    struct Case {
        const char* type;
        int displayMode;
        bool moved;
        TOrderDropAction action;
        bool stop;
    };
    // Entry orders (EL, ES) open the change-rate dialog in modes 0 and 1. S and L open the
    // stop/limit dialog only in mode 0, and only S sets Stop. In modes 1 and 2 they open nothing.
    // A drop with no movement is always None.
    const Case cases[] = {
        {"EL", 0, true, TOrderDropAction::ChangeRate, false},
        {"ES", 1, true, TOrderDropAction::ChangeRate, false},
        {"S", 0, true, TOrderDropAction::StopLimit, true},
        {"L", 0, true, TOrderDropAction::StopLimit, false},
        {"S", 1, true, TOrderDropAction::None, false}, // summary display: nothing opens
        {"L", 2, true, TOrderDropAction::None, false},
        {"EL", 0, false, TOrderDropAction::None, false}, // dropped at its start height
    };
    // Each case builds a fresh line and model, so no state carries from one case to the next;
    // every type in the table is expected to start a drag.
    for (const Case& c : cases) {
        auto line = NewChartObject<Torder>(Context(&time, &price), 0.0, 1.25);
        line->SetModel(Order(c.type, 1.25));
        EXPECT_TRUE(StartsOrderDrag(*line)) << c.type;
        const TOrderDrop drop = DecideOrderDrop(*line, c.displayMode, c.moved);
        EXPECT_EQ(drop.Action, c.action) << c.type << " mode " << c.displayMode;
        EXPECT_EQ(drop.Stop, c.stop) << c.type;
    }
    // A line without a model still falls through to ChangeRate when moved in mode 0.
    auto bare = NewChartObject<Torder>(Context(&time, &price), 0.0, 1.25);
    EXPECT_EQ(DecideOrderDrop(*bare, 0, true).Action, TOrderDropAction::ChangeRate)
        << "an order without its model";

    auto other = NewChartObject<Torder>(Context(&time, &price), 0.0, 1.25);
    other->SetModel(Order("T", 1.25));
    EXPECT_FALSE(StartsOrderDrag(*other)) << "a trailing order does not drag";
    // A consolidated order: its stops and limits only in the consolidated display.
    auto group = std::make_shared<TPAMOrderListModel>("1.2500");
    auto member = Order("S", 1.25);
    member->SetRateText("1.2500");
    OrderListContainer().Add(member);
    group->Add(member);
    auto consolidated = NewChartObject<TPAMOrder>(Context(&time, &price), 0.0, 1.25);
    consolidated->SetModel(group);
    EXPECT_TRUE(StartsOrderDrag(*consolidated));
    EXPECT_EQ(DecideOrderDrop(*consolidated, 2, true).Action, TOrderDropAction::StopLimit);
    EXPECT_EQ(DecideOrderDrop(*consolidated, 0, true).Action, TOrderDropAction::None);
    // Without a model, a consolidated line opens nothing even in mode 2.
    auto modelless = NewChartObject<TPAMOrder>(Context(&time, &price), 0.0, 1.25);
    EXPECT_EQ(DecideOrderDrop(*modelless, 2, true).Action, TOrderDropAction::None);
    // Empties the global order list so the member added above does not leak into later tests.
    OrderListContainer().Clear();

    auto position = NewChartObject<TPosition>(Context(&time, &price), 0.0, 1.25);
    EXPECT_FALSE(StartsOrderDrag(*position)) << "a position's line never drags an order";
}

// Runs the whole mouse path on a shown price pane from 1.15 to 1.35: press on the line, move,
// release, and the modal dialog that the release opens.
TEST(OrderLineDrop, AnEntryOrderDroppedHigherOpensTheChangeDialogAtTheDroppedPrice) {
    test::LoadPairs(test::StandardPairs());
    TGrFrameSet body(nullptr, 0);
    TGrFrame* pane = test::ShowWithPricePane(body, 1.15, 1.35);
    TGraphicsSet& model = *pane->FirstGraphicsSet();
    const std::shared_ptr<TOrderListModel> order = Order("EL", 1.1800);
    OrderListContainer().Add(order);
    auto owned = NewChartObject<Torder>(Context(&body.TimeAxis(), &model.PriceAxis()), 0.0, 1.1800);
    owned->SetModel(order);
    // Ownership passes to the pane's user objects. The raw pointer is kept to check later that the
    // order's own line did not move. The count recorded next lets the test check that the
    // temporary drag line is removed after the drop.
    Torder* line = owned.release();
    model.UserObjects().Add(line);
    const int objects = model.UserObjects().Count();

    TPaneMouse& mouse = pane->Mouse();
    // The press must land on the line's own pixel row for the drag to start; x = 300 is just a
    // column inside the pane.
    const int row = model.PriceAxis().ValueToPixel(1.1800);
    mouse.OnMouseDown(mousebutton::Left, keystate::LeftHeld, 300, row);
    ASSERT_NE(mouse.OrderDragLine(), nullptr) << "the press starts the order's drag";
    // Up, staying below the market's ask of 1.2002.
    mouse.PaneMoveHandler(keystate::LeftHeld, 300, row - 30);
    // The drag line is a separate object from the order's line; its Price is read here, before the
    // release removes it.
    const auto* drag = static_cast<const TOrtLine_mo*>(mouse.OrderDragLine());
    const double dropped = drag->Price;
    // Up into the top edge, above the market where a buy limit cannot go: the line keeps the
    // last price its order took and the chart does not scroll.
    mouse.PaneMoveHandler(keystate::LeftHeld, 300, 2);
    EXPECT_DOUBLE_EQ(drag->Price, dropped);
    EXPECT_FALSE(mouse.AutoScroll().Running());
    std::string shown;
    // The first lambda performs the release that opens the dialog. The second receives the dialog,
    // copies the text of its rate field and rejects it so the test does not block.
    test::RunModal(
        [&] {
            mouse.OnMouseUp(mousebutton::Left, 0, 300, row - 30);
            return 0;
        },
        [&](QDialog* dialog) {
            auto* window = static_cast<TChangeOrderRateWindow*>(dialog);
            shown = window->RateMaskEdit->text().toStdString();
            window->reject();
        });
    EXPECT_GT(dropped, 1.1800) << "the drag line followed the pointer up";
    // The dialog's rate field is parsed back and must match the dropped price within 1e-4,
    // allowing for the rounding of the displayed text.
    EXPECT_NEAR(std::stod(shown), dropped, 1e-4);
    EXPECT_DOUBLE_EQ(line->Price, 1.1800) << "the order's own line waits for the server";
    EXPECT_EQ(mouse.OrderDragLine(), nullptr);
    EXPECT_EQ(model.UserObjects().Count(), objects) << "the drag line is gone";

    // Pressed and released at the same height: a click, no dialog.
    mouse.OnMouseDown(mousebutton::Left, keystate::LeftHeld, 300, row);
    ASSERT_NE(mouse.OrderDragLine(), nullptr);
    mouse.OnMouseUp(mousebutton::Left, 0, 300, row);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(model.UserObjects().Count(), objects);
    // Clears the global order list so the order added above does not reach later tests.
    OrderListContainer().Clear();
}

namespace {

// A fixed alert at 1.26 with id "A5"; only the id and the dropped price end up in the recorded
// calls.
class TTestAlert : public IPriceAlertModel {
public:
    std::string Id() const override { return "A5"; }
    double Price() const override { return 1.26; }
    int Decimals() const override { return 4; }
};

// Only Id is passed on: the recorded call reads "MACD cross", not the caption.
class TTestEvent : public IIndicatorEventModel {
public:
    std::string Id() const override { return "MACD cross"; }
    std::string Caption() const override { return "Buy on MACD cross"; }
};

// What the drops asked the later subsystems' dialogs for.
class TRecordedDropDialogs : public IOrderLineDropDialogs {
public:
    // Records the alert's id and the dropped price; the integer and widget arguments are ignored.
    void ChangePriceAlert(IPriceAlertModel& alert, int32_t, double price, QWidget*) override {
        calls.push_back("alert " + alert.Id());
        prices.push_back(price);
    }
    // Records the event name together with the digits passed in, which the test expects to equal
    // the pane's PriceDigits of 5.
    void ChangeIndicatorOrderPrice(const std::string& eventName, int digits, double price,
                                   QWidget*) override {
        calls.push_back("indicator order " + eventName + " digits " + std::to_string(digits));
        prices.push_back(price);
    }
    std::vector<std::string> calls;
    std::vector<double> prices;
};

} // namespace

TEST(OrderLineDrop, AlertAndIndicatorOrderLinesDragToTheirChangeDialogs) {
    TGrFrameSet body(nullptr, 0);
    TGrFrame* pane = test::ShowWithPricePane(body, 1.15, 1.35);
    TGraphicsSet& model = *pane->FirstGraphicsSet();
    // Set to 5 so the digits that reach ChangeIndicatorOrderPrice can be told apart from the
    // alert's own 4 decimals.
    model.PriceDigits = 5;
    const TChartObjectContext context = Context(&body.TimeAxis(), &model.PriceAxis());
    auto alert = NewChartObject<TGrAlert>(context, 0.0, 1.26);
    alert->SetAlert(std::make_unique<TTestAlert>());
    auto order = NewChartObject<TGrIndicatorOrder>(context, 0.0, 1.20);
    order->SetEvent(std::make_unique<TTestEvent>());
    EXPECT_TRUE(StartsOrderDrag(*alert));
    EXPECT_TRUE(StartsOrderDrag(*order));
    EXPECT_EQ(DecideOrderDrop(*alert, 1, true).Action, TOrderDropAction::ChangeAlert);
    EXPECT_EQ(DecideOrderDrop(*order, 2, true).Action, TOrderDropAction::ChangeIndicatorOrder);
    EXPECT_EQ(DecideOrderDrop(*alert, 0, false).Action, TOrderDropAction::None) << "a click is no change";
    // The lines are handed to the pane only after the decision checks, which need nothing more
    // than the objects themselves.
    model.UserObjects().Add(alert.release());
    model.UserObjects().Add(order.release());

    TRecordedDropDialogs dialogs;
    // The guard declared next unbinds the seam on every exit from the test, including an early
    // return from a failed ASSERT, so the stack-allocated recorder is never left bound.
    BindSeam<IOrderLineDropDialogs>(&dialogs);
    struct TUnbind {
        ~TUnbind() { BindSeam<IOrderLineDropDialogs>(nullptr); }
    } unbind;
    TPaneMouse& mouse = pane->Mouse();
    // Presses on the row of `from`, moves dy pixels (negative is up, toward higher prices), reads
    // the drag line's price while it still exists, then releases. It returns 0 when no drag
    // started.
    const auto dragTo = [&](double from, int dy) {
        const int row = model.PriceAxis().ValueToPixel(from);
        mouse.OnMouseDown(mousebutton::Left, keystate::LeftHeld, 300, row);
        EXPECT_NE(mouse.OrderDragLine(), nullptr) << "the press starts the line's drag";
        mouse.PaneMoveHandler(keystate::LeftHeld, 300, row + dy);
        const double price =
            mouse.OrderDragLine() ? static_cast<const TOrtLine_mo*>(mouse.OrderDragLine())->Price : 0;
        mouse.OnMouseUp(mousebutton::Left, 0, 300, row + dy);
        return price;
    };
    // Moving the alert 40 px up must raise its price; moving the indicator order 25 px down must
    // lower it. Both prices must reach the dialogs unchanged and in drag order.
    const double alertPrice = dragTo(1.26, -40);
    const double orderPrice = dragTo(1.20, 25);
    EXPECT_EQ(dialogs.calls, (std::vector<std::string>{"alert A5", "indicator order MACD cross digits 5"}));
    ASSERT_EQ(dialogs.prices.size(), 2u);
    EXPECT_GT(alertPrice, 1.26);
    EXPECT_DOUBLE_EQ(dialogs.prices[0], alertPrice);
    EXPECT_LT(orderPrice, 1.20);
    EXPECT_DOUBLE_EQ(dialogs.prices[1], orderPrice);

    // Without the dialogs a drop opens nothing and leaves the line where it was.
    BindSeam<IOrderLineDropDialogs>(nullptr);
    dragTo(1.26, -30);
    EXPECT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
