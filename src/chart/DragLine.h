#pragma once
#include "chart/OrtLine.h"
#include "market/OrderListModel.h"

#include <string>

namespace korvane {

// The mouse cursor the drag line shows over the pane (the pane's widget implements it).
enum class TDragCursor { Default, Hand, NoDrop };
class IDragCursorView {
public:
    virtual ~IDragCursorView() = default;
    virtual TDragCursor Cursor() const = 0;
    virtual void SetCursor(TDragCursor cursor) = 0;
};

// The temporary line that follows the mouse while the user drags an order, alert or
// indicator-order line to a new price: it decides whether the new price may be dropped there
// and shows it with the cursor, which it puts back when it goes. Never saved; main thread.
class TOrtLine_mo : public TOrtLine {
public:
    enum class TDragged { Order, PAMOrder, Alert, IndicatorOrder, Other };

    // `orderModel` is the percent-allocation order's model (none for the others); `cursor` may
    // be none.
    TOrtLine_mo(const TChartObjectContext& context, double time, double price, std::string orderId,
                IOrderListModelPtr orderModel, IDragCursorView* cursor, TDragged dragged);
    ~TOrtLine_mo() override;

    void Paint(TCanvas& canvas, const TPaintContext& context) override;
    void PaintHandles(TCanvas&, const TPaintContext&) override {}
    // The price at the new point becomes the line's when the dragged line may take it.
    void MoveByPixels(TFPoint from, TFPoint to) override;

    bool DropAllowed = false;

private:
    void Allow(bool allowed, double price);

    std::string orderId_;
    IOrderListModelPtr orderModel_;
    IDragCursorView* cursor_;
    TDragCursor savedCursor_ = TDragCursor::Default;
    TDragged dragged_;
};

} // namespace korvane
