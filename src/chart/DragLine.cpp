#include "chart/DragLine.h"

#include "chart/GridDescriptor.h"
#include "chart/VGridDescr.h"
#include "market/OrderListContainer.h"

namespace korvane {

TOrtLine_mo::TOrtLine_mo(const TChartObjectContext& context, double time, double price, std::string orderId,
                         IOrderListModelPtr orderModel, IDragCursorView* cursor, TDragged dragged)
    : TOrtLine(context, time, price), orderId_(std::move(orderId)), orderModel_(std::move(orderModel)),
      cursor_(cursor), dragged_(dragged) {
    if (cursor_)
        savedCursor_ = cursor_->Cursor();
}

TOrtLine_mo::~TOrtLine_mo() {
    if (cursor_)
        cursor_->SetCursor(savedCursor_);
}

void TOrtLine_mo::Paint(TCanvas& canvas, const TPaintContext& context) {
    if (!TimeAxis() || !PriceAxis())
        return;
    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    TColor color = ~context.Background & 0xFFFFFF;
    TPenMode mode = context.Mode;
    if (mode == TPenMode::Erase) {
        mode = TPenMode::Copy;
        color = context.Background;
    }
    canvas.SetPen(TPen{color, TPenStyle::Solid, 1, mode});
    canvas.SetBrush(mode == TPenMode::NotXor ? TBrush{clWhite, TBrushStyle::Clear, {}}
                                             : TBrush{context.Background, TBrushStyle::Solid, {}});
    SetXorPenColor(canvas, mode);
    DrawAcross(canvas);
    canvas.SetPen(pen);
    canvas.SetBrush(brush);
}

void TOrtLine_mo::Allow(bool allowed, double price) {
    DropAllowed = allowed;
    if (allowed)
        Price = price;
    if (cursor_)
        cursor_->SetCursor(allowed ? TDragCursor::Hand : TDragCursor::NoDrop);
}

void TOrtLine_mo::MoveByPixels(TFPoint, TFPoint to) {
    if (!PriceAxis())
        return;
    const double candidate = PriceAxis()->PixelToValueF(to.y);
    switch (dragged_) {
    case TDragged::Order: {
        const IOrderListModelPtr order = OrderListContainer().FindById(orderId_);
        if (!order) {
            DropAllowed = false;
            return;
        }
        Allow(order->IsRateAllowed(candidate), candidate);
        break;
    }
    case TDragged::PAMOrder:
        if (!orderModel_) {
            DropAllowed = false;
            return;
        }
        Allow(orderModel_->IsRateAllowed(candidate), candidate);
        break;
    case TDragged::Alert:
    case TDragged::IndicatorOrder:
        Allow(true, candidate);
        break;
    case TDragged::Other:
        break;
    }
}

} // namespace korvane
