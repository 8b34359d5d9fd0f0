#pragma once
#include <cstdint>
#include <memory>
#include <string>

class QWidget;

namespace korvane {

class IPriceAlertModel;
class TBg;
class TGrFrame;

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

} // namespace korvane
