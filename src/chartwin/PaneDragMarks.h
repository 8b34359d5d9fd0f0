#pragma once

namespace korvane {

class TGrFrame;

// The marks a drag of objects, handles or labels leaves on the chart while it lasts: the first
// step marks every pane of the body dragging (or the pane alone, without a body) and repaints
// them; the drop clears the marks. Owned by the pane's mouse; main thread only.
class TPaneDragMarks {
public:
    explicit TPaneDragMarks(TGrFrame& pane) : pane_(pane) {}

    void Step();
    void End();
    // A drag that leaves the chart unmarked (an order's line, a new object).
    void Unmarked() { started_ = true; }

private:
    TGrFrame& pane_;
    bool started_ = false;
};

} // namespace korvane
