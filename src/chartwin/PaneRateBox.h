#pragma once
#include <QPoint>

#include <memory>

class QMenu;

namespace korvane {

class TGrFrame;
class TchartWND;

// A left press on the chart area: a click on the Sell or Buy half of the Sell/Buy box trades at
// the rate it shows. True when the press traded.
bool RateBoxMouseDown(TGrFrame& pane, QPoint click);
// The popup of the Sell/Buy box under `click`: market orders, the entry orders of the half under
// it, its properties, place and hiding; null when no "BuySell" box is there. Owned by the caller.
std::unique_ptr<QMenu> BuildRateBoxMenu(TGrFrame& pane, QPoint click);

// The mouse on a price pane's rate boxes, while they are shown: a click on the Sell/Buy box
// trades, a press elsewhere on a box moves it, on a handle resizes it, and hovering a handle
// shows the sizing cursor. The pane's input router asks it before the pane's own mouse. Owned by
// the router; main thread only.
class TPaneRateBox {
public:
    explicit TPaneRateBox(TGrFrame& pane) : pane_(pane) {}

    // Each answers whether the box took the event.
    bool Press(QPoint p);
    bool Move(QPoint p);
    bool Release();

private:
    TGrFrame& pane_;
    TchartWND* dragged_ = nullptr;
    QPoint last_;
    bool overHandle_ = false;
};

} // namespace korvane
