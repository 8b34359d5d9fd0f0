#pragma once
#include "chart/Geometry.h"

namespace korvane {

class TGrFrame;

// Grabbing the chart with the mouse: the pointer's way across the chart area scrolls the body's
// time scroll bar (past the newest bar, one empty bar more each step) and, on a pane whose price
// scale is kept, the pane's vertical scroll bar. Owned by the pane's mouse; main thread only.
class TPaneGrabScroll {
public:
    explicit TPaneGrabScroll(TGrFrame& pane) : pane_(pane) {}

    void Start(TPoint p) { last_ = p; }
    void Move(int x, int y);

private:
    TGrFrame& pane_;
    TPoint last_;
};

} // namespace korvane
