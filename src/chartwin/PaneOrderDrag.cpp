/*
 * Decides and carries out what happens when the line of an order, a price alert or an indicator
 * order is dragged to a new price on a pane. TPaneOrderLineDrag::Start asks NewOrderDragLine for a
 * temporary line at the press point and remembers the pressed object. Finish takes that line out
 * of the selection and object groups and frees it. If the pressed object is still among the pane's
 * objects, Finish passes DecideOrderDrop's choice and the dragged line's price to OpenOrderDrop.
 * Alert and indicator-order dialogs are reached through the seam, while the change-rate and
 * stop/limit dialogs are opened directly.
 */
#include "chartwin/PaneOrderDrag.h"

#include "chart/DragLine.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/LabeledLines.h"
#include "chart/ObjectGroup.h"
#include "chart/OrderLines.h"
#include "chart/PositionLines.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "core/Seam.h"
#include "orders/ui/ChangeOrderRateWindow.h"
#include "orders/ui/StopLimitDialog.h"

#include <memory>
#include <typeinfo>

namespace korvane {

namespace {
// Kinds of lines are told apart by their exact class: a position's or the last price's line
// derives from the order line but is not one.
const Torder* PendingOrderLine(const TBg& object) {
    // typeid on a reference to a polymorphic object yields its dynamic type, so a subclass of
    // Torder fails this test even though dynamic_cast would accept it.
    return typeid(object) == typeid(Torder) ? static_cast<const Torder*>(&object) : nullptr;
}
const TPAMOrder* ConsolidatedOrderLine(const TBg& object) {
    return typeid(object) == typeid(TPAMOrder) ? static_cast<const TPAMOrder*>(&object) : nullptr;
}
const TGrAlert* AlertLine(const TBg& object) {
    return typeid(object) == typeid(TGrAlert) ? static_cast<const TGrAlert*>(&object) : nullptr;
}
const TGrIndicatorOrder* IndicatorOrderLine(const TBg& object) {
    return typeid(object) == typeid(TGrIndicatorOrder) ? static_cast<const TGrIndicatorOrder*>(&object)
                                                       : nullptr;
}
// Trade-line display modes in which stop/limit dialogs open: individual orders need mode 0 and
// consolidated orders need mode 2. Every other mode opens nothing for stops and limits.
constexpr int IndividualPositions = 0, ConsolidatedPositions = 2;

// Only these four type codes can be dragged. Any other code, an empty one included, makes
// StartsOrderDrag return false for order lines.
bool Draggable(const std::string& type) {
    return type == "ES" || type == "EL" || type == "S" || type == "L";
}
} // namespace

bool StartsOrderDrag(const TBg& object) {
    if (AlertLine(object) || IndicatorOrderLine(object))
        return true;
    // A consolidated order line whose model is gone never starts a drag.
    if (const TPAMOrder* group = ConsolidatedOrderLine(object))
        return group->GetPAMModel() && Draggable(group->GetPAMModel()->CondType());
    const Torder* line = PendingOrderLine(object);
    return line && Draggable(line->GetOrderType());
}

TOrderDrop DecideOrderDrop(const TBg& pressed, int displayMode, bool moved) {
    // A drop on the row where the press started opens nothing, whatever kind of line was pressed.
    if (!moved)
        return {};
    if (AlertLine(pressed))
        return {TOrderDropAction::ChangeAlert, false};
    if (IndicatorOrderLine(pressed))
        return {TOrderDropAction::ChangeIndicatorOrder, false};
    if (const TPAMOrder* group = ConsolidatedOrderLine(pressed)) {
        // A consolidated order without its model opens nothing; its stops and limits only while
        // the chart shows the consolidated positions.
        if (!group->GetPAMModel())
            return {};
        const std::string type = group->GetPAMModel()->CondType();
        // Every type other than a stop or a limit goes to the change-rate dialog, whatever the
        // display mode.
        if (type != "S" && type != "L")
            return {TOrderDropAction::ChangeRate, false};
        if (displayMode != ConsolidatedPositions)
            return {};
        return {TOrderDropAction::StopLimit, type == "S"};
    }
    const Torder* line = PendingOrderLine(pressed);
    if (!line)
        return {};
    const IOrderListModelPtr order = line->GetModel();
    // A line whose model is gone yields an empty type. That falls to the change-rate dialog, which
    // then opens with no order set (see OpenOrderDrop).
    const std::string type = order ? order->CondType() : std::string();
    if (type != "S" && type != "L")
        return {TOrderDropAction::ChangeRate, false};
    if (displayMode != IndividualPositions)
        return {};
    return {TOrderDropAction::StopLimit, type == "S"};
}

void OpenOrderDrop(TGrFrame& pane, const TBg& pressed, const TOrderDrop& drop, double price) {
    if (drop.Action == TOrderDropAction::None)
        return;
    QWidget* owner = pane.window();
    if (drop.Action == TOrderDropAction::ChangeAlert ||
        drop.Action == TOrderDropAction::ChangeIndicatorOrder) {
        IOrderLineDropDialogs* dialogs = Seam<IOrderLineDropDialogs>();
        // With no implementation bound to the seam, alert and indicator-order drops do nothing.
        if (!dialogs)
            return;
        if (const TGrAlert* line = AlertLine(pressed); line && line->Alert()) {
            const TGraphicsScreen* chart = pane.Body() ? pane.Body()->ChartModel() : nullptr;
            // Without a chart body or chart model, the instrument id passed on is 0.
            dialogs->ChangePriceAlert(*line->Alert(), chart ? chart->InstrumentId() : 0, price, owner);
        } else if (const TGrIndicatorOrder* order = IndicatorOrderLine(pressed)) {
            const TGraphicsSet* set = pane.FirstGraphicsSet();
            // The price digits fall back to 4 when the pane has no model set.
            dialogs->ChangeIndicatorOrderPrice(order->GetModelId(), set ? set->PriceDigits : 4, price, owner);
        }
        return;
    }
    if (const TPAMOrder* group = ConsolidatedOrderLine(pressed)) {
        if (!group->GetPAMModel())
            return;
        if (drop.Action == TOrderDropAction::StopLimit) {
            ShowStopLimitForModel(IDataModelPtr(group->GetPAMModel()), drop.Stop, price, owner);
            return;
        }
        TChangeOrderRateWindow dialog(owner);
        dialog.ProposeRate(price);
        dialog.SetConsolidatedOrder(group->GetPAMModel());
        dialog.ShowModal();
        return;
    }
    const Torder* line = PendingOrderLine(pressed);
    if (!line)
        return;
    if (drop.Action == TOrderDropAction::StopLimit) {
        ShowStopLimitForModel(IDataModelPtr(line->GetModel()), drop.Stop, price, owner);
        return;
    }
    TChangeOrderRateWindow dialog(owner);
    dialog.ProposeRate(price);
    if (line->GetModel())
        dialog.SetOrder(line->GetModel());
    dialog.ShowModal();
}

std::unique_ptr<TBg> NewOrderDragLine(const TGrFrame& pane, const TBg& order, int x, int y) {
    TGraphicsSet* set = pane.FirstGraphicsSet();
    if (!set)
        return nullptr;
    // This dynamic_cast accepts Torder and any class derived from it. Which lines reach this point
    // therefore differs from the exact-type rule that StartsOrderDrag uses.
    const auto* line = dynamic_cast<const Torder*>(&order);
    const bool alert = AlertLine(order) != nullptr;
    if (!line && !alert && !IndicatorOrderLine(order))
        return nullptr;
    const TVGridDescr& axis = set->PriceAxis();
    const TChartObjectContext context{nullptr, nullptr, pane.TimeAxis(), &set->PriceAxis(), nullptr, nullptr};
    // Without a time axis the drag line is placed at time 0.
    const double time = pane.TimeAxis() ? pane.TimeAxis()->PixelToValueF(x) : 0.0;
    // A consolidated order's line asks its first order which prices it takes.
    const TPAMOrder* group = ConsolidatedOrderLine(order);
    const IOrderListModelPtr first =
        group && group->GetPAMModel() ? group->GetPAMModel()->FirstOrder() : nullptr;
    const std::string orderId = line && line->GetModel() ? line->GetModel()->OrderId() : std::string();
    // The first matching kind wins: consolidated order, then order line, then alert, and otherwise
    // indicator order.
    const TOrtLine_mo::TDragged dragged = group   ? TOrtLine_mo::TDragged::PAMOrder
                                          : line  ? TOrtLine_mo::TDragged::Order
                                          : alert ? TOrtLine_mo::TDragged::Alert
                                                  : TOrtLine_mo::TDragged::IndicatorOrder;
    return std::make_unique<TOrtLine_mo>(context, time, axis.PixelToValueF(y), orderId, first, nullptr,
                                         dragged);
}

TBg* TPaneOrderLineDrag::Start(TBg* order, int x, int y) {
    // A null order, or one that gets no drag line, returns null and leaves any drag already held
    // untouched.
    std::unique_ptr<TBg> drag = order ? NewOrderDragLine(pane_, *order, x, y) : nullptr;
    if (!drag)
        return nullptr;
    order_ = order;
    // Ownership stays with this drag as a raw pointer until Finish wraps it again. The caller
    // inserts the line into the pane's groups but must not free it.
    line_ = drag.release();
    startY_ = y;
    return line_;
}

void TPaneOrderLineDrag::Finish(Tgroup& selection, Tgroup& objects, int y) {
    if (!line_)
        return;
    // The line is wrapped again first, so it is freed on every path out, including the early
    // return. Both fields are cleared before any dialog opens, so a later Finish sees no drag.
    std::unique_ptr<TBg> line(line_);
    TBg* pressed = order_;
    line_ = nullptr;
    order_ = nullptr;
    // The line leaves both groups before the unique_ptr frees it, so neither group keeps a pointer
    // to freed memory.
    selection.Remove(line.get(), false);
    objects.Remove(line.get(), false);
    // The pressed line may have been removed from the pane while it was dragged; then the drop
    // only frees the temporary line.
    if (!pressed || !objects.Contains(pressed))
        return;
    // Without a chart body the display mode counts as 0, the individual-positions mode.
    const int mode = pane_.Body() ? pane_.Body()->TradeLineSettings.DisplayMode : 0;
    const TOrderDrop drop = DecideOrderDrop(*pressed, mode, y != startY_);
    // The cast relies on Start having made the line through NewOrderDragLine, which only creates
    // TOrtLine_mo. The price is wherever the dragged line ended up.
    OpenOrderDrop(pane_, *pressed, drop, static_cast<const TOrtLine_mo*>(line.get())->Price);
}

} // namespace korvane
