#pragma once
#include "chart/Geometry.h"

namespace korvane {

class TGrFrame;
struct TselFrame;

// The zoom rectangle tool of a pane: the band drawn with the mouse, and the zoom to it on the
// drop when it is more than two pixels wide and high (the time scale by the width share with the
// left edge kept, the price axis to the rectangle's prices; a step that Undo Zoom takes back).
// Owned by the pane's mouse, which paints the band and changes the mode; main thread only.
class TPaneZoomRect {
public:
    TPaneZoomRect(TGrFrame& pane, TselFrame& band) : pane_(pane), band_(band) {}

    void Down(int x, int y);
    void Move(int x, int y);
    void Up();
    void ZoomTo(const TRect& rect);

private:
    TGrFrame& pane_;
    TselFrame& band_;
};

} // namespace korvane
