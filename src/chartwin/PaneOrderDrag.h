#pragma once
#include <cstdint>
#include <memory>
#include <string>

class QWidget;

namespace korvane {

class IPriceAlertModel;
class TBg;
class TGrFrame;
class Tgroup;

// The dialogs a dropped alert or indicator-order line opens at the dropped price (the alerts and
// indicator-order subsystems implement them; the composition step binds them, read through
// Seam<IOrderLineDropDialogs>(); unbound, those drops open nothing). Modal; main thread.
class IOrderLineDropDialogs {
public:
    virtual ~IOrderLineDropDialogs() = default;
    // The price alert editor changing that alert of the chart's instrument, preset to the price.
    virtual void ChangePriceAlert(IPriceAlertModel& alert, int32_t instrumentId, double price,
                                  QWidget* owner) = 0;
    // The new level of an indicator order (by its id), offered at the price with the pane's digits.
    virtual void ChangeIndicatorOrderPrice(const std::string& eventName, int digits, double price,
                                           QWidget* owner) = 0;
};

// What dropping the drag line of a pending order opens: the change-rate dialog for an entry
// order (or a line without its order), the stop/limit dialog for a trade's stop or limit while
// the chart shows individual positions, nothing in the other display modes or for a drop at the
// start height. A consolidated order's line likewise, its stops and limits while the chart shows
// consolidated positions, nothing without its model. A price alert's or indicator order's line
// opens its change dialog.
enum class TOrderDropAction { None, ChangeRate, StopLimit, ChangeAlert, ChangeIndicatorOrder };
struct TOrderDrop {
    TOrderDropAction Action = TOrderDropAction::None;
    bool Stop = false;
};
TOrderDrop DecideOrderDrop(const TBg& pressed, int displayMode, bool moved);

// A press on this object drags its order to a new price: the line of a pending (or consolidated)
// entry, stop or limit order (never a position's line), of a price alert or an indicator order.
bool StartsOrderDrag(const TBg& object);

// The temporary line whose drag moves that order's line (of a pending or consolidated order, a
// price alert or an indicator order) to a new price, pressed at the point; none for other lines
// or on a pane without models.
std::unique_ptr<TBg> NewOrderDragLine(const TGrFrame& pane, const TBg& order, int x, int y);
// Opens what the drop decided, at the dropped price, as modal dialogs of the order entry.
void OpenOrderDrop(TGrFrame& pane, const TBg& pressed, const TOrderDrop& drop, double price);

// A press on a pending order's line drags a temporary line to a new price; its drop opens the
// dialog that changes the order there (the order itself does not move). The drag line belongs to
// this drag until the drop frees it. Owned by the pane's mouse; main thread only.
class TPaneOrderLineDrag {
public:
    explicit TPaneOrderLineDrag(TGrFrame& pane) : pane_(pane) {}

    // The drag line of the pressed order, for the caller to put among the pane's objects and
    // select; null when the order has none.
    TBg* Start(TBg* order, int x, int y);
    TBg* Line() const { return line_; }
    // The drop at the row: the line leaves the groups and is freed, and the dialog opens unless
    // the pressed line has gone meanwhile (with a trade-line pass). Nothing without a drag.
    void Finish(Tgroup& selection, Tgroup& objects, int y);

private:
    TGrFrame& pane_;
    TBg* order_ = nullptr; // the order line pressed
    TBg* line_ = nullptr;
    int startY_ = 0;
};

} // namespace korvane
