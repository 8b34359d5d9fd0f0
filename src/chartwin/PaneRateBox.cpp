#include "chartwin/PaneRateBox.h"

#include "chartwin/ChartPane.h"
#include "chartwin/PaneTrading.h"
#include "settings/DrawingGlobals.h"

namespace korvane {

namespace {

bool BoxesActive(const TGrFrame& pane) {
    return IsPriceKind(pane.Kind()) && pane.GetChartInt(ChartIntSlot::BSwndVisible) != 0;
}

Qt::CursorShape HandleCursor(int handle) {
    switch (handle) {
    case 0:
    case 2:
        return Qt::SizeFDiagCursor;
    case 1:
    case 3:
        return Qt::SizeBDiagCursor;
    case 4:
    case 5:
        return Qt::SizeVerCursor;
    default:
        return Qt::SizeHorCursor;
    }
}
} // namespace

bool RateBoxMouseDown(TGrFrame& pane, QPoint click) {
    if (!BoxesActive(pane))
        return false;
    TchartWND* box = pane.RateBoxes().FindAt(click.x(), click.y());
    if (!box || box != pane.RateBox() || box->HitHandle(click.x(), click.y()) != TchartWND::NoHandle)
        return false;
    if (box->InSellArea(click.x(), click.y())) {
        PaneMarketOrder(pane, true, box->SellRate);
        return true;
    }
    if (box->InBuyArea(click.x(), click.y())) {
        PaneMarketOrder(pane, false, box->BuyRate);
        return true;
    }
    return false;
}

bool TPaneRateBox::Press(QPoint p) {
    if (!BoxesActive(pane_))
        return false;
    // A handle reaches a little outside the box.
    TchartWND* box = pane_.RateBox();
    const int handle = box ? box->HitHandle(p.x(), p.y()) : TchartWND::NoHandle;
    if (handle == TchartWND::NoHandle) {
        if (RateBoxMouseDown(pane_, p))
            return true;
        box = pane_.RateBoxes().FindAt(p.x(), p.y());
    }
    if (!box)
        return false;
    dragged_ = box;
    box->DraggedHandle = handle;
    last_ = p;
    return true;
}

bool TPaneRateBox::Move(QPoint p) {
    if (!dragged_) {
        // Hovering: the sizing cursor over a handle of a shown box.
        const TchartWND* box = BoxesActive(pane_) ? pane_.RateBox() : nullptr;
        const int handle = box ? box->HitHandle(p.x(), p.y()) : TchartWND::NoHandle;
        if (handle != TchartWND::NoHandle) {
            pane_.ChartArea()->setCursor(HandleCursor(handle));
            overHandle_ = true;
        } else if (overHandle_) {
            pane_.ChartArea()->unsetCursor();
            overHandle_ = false;
        }
        return false;
    }
    if (dragged_->DraggedHandle == TchartWND::NoHandle)
        dragged_->MoveBy(last_.y(), last_.x(), p.y(), p.x());
    else
        dragged_->ResizeByHandle(dragged_->DraggedHandle, p.y(), p.x());
    last_ = p;
    pane_.FullRepaint();
    return true;
}

bool TPaneRateBox::Release() {
    if (!dragged_)
        return false;
    const QWidget* area = pane_.ChartArea();
    dragged_->KeepInside({0, 0, area->width(), area->height()});
    dragged_->DraggedHandle = TchartWND::NoHandle;
    dragged_ = nullptr;
    pane_.FullRepaint();
    return true;
}

} // namespace korvane
