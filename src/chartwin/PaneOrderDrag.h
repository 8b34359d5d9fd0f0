#pragma once

namespace korvane {

class TBg;
class TGrFrame;

// What dropping the drag line of a pending order opens: the change-rate dialog for an entry
// order (or a line without its order), the stop/limit dialog for a trade's stop or limit while
// the chart shows individual positions, nothing in the other display modes or for a drop at the
// start height. A consolidated order's line likewise, its stops and limits while the chart shows
// consolidated positions, nothing without its model.
enum class TOrderDropAction { None, ChangeRate, StopLimit };
struct TOrderDrop {
    TOrderDropAction Action = TOrderDropAction::None;
    bool Stop = false;
};
TOrderDrop DecideOrderDrop(const TBg& pressed, int displayMode, bool moved);

// A press on this object drags its order to a new price: the line of a pending (or consolidated)
// entry, stop or limit order (never a position's line).
bool StartsOrderDrag(const TBg& object);

// Opens what the drop decided, at the dropped price, as modal dialogs of the order entry.
void OpenOrderDrop(TGrFrame& pane, const TBg& pressed, const TOrderDrop& drop, double price);

} // namespace korvane
