#pragma once
#include "chart/Geometry.h"

#include <cstdint>

namespace korvane {

class TBg;
class TGrFrame;
class TplainText;
struct TRegrBorder;

// Dragging one handle of the one selected object: a line's end (with Alt along its direction),
// a Gann tool's vertex by whole bars, a regression line's range border from item to item (shown
// by the border it is given), a comment's corner turning its frame and its edge resizing it.
// Owned by the pane's mouse, which binds its mode to it; main thread only.
class TPaneHandleDrag {
public:
    TPaneHandleDrag(TGrFrame& pane, TRegrBorder& border) : pane_(pane), border_(border) {}

    // The press on the handle: what the drag will need.
    void Start(TBg* object, int handle, TPoint p);
    // False when the dragged object has gone from the selection.
    bool Move(uint8_t keys, int x, int y);
    // The drop: a regression line keeps its new range, the border goes.
    void Finish();
    // The object left the selection: later moves leave it alone.
    void Forget() { object_ = nullptr; }

private:
    void DragComment(TplainText& comment, TPoint p);

    TGrFrame& pane_;
    TRegrBorder& border_;
    TBg* object_ = nullptr;
    int index_ = -1;
    TFPoint fixed_, dragged_; // pixels of a line's ends at the press
    // A comment's corner handle: the pointer's angle about the frame's centre; an edge handle:
    // its distance to the opposite edge. At the previous step.
    double commentRef_ = 0;
};

} // namespace korvane
