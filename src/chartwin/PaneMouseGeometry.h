#pragma once
#include "chart/ChartCanvas.h"
#include "chart/Geometry.h"

#include <cstdint>

namespace korvane {

// The point at distance |AB| (whole pixels) from Q on the perpendicular to P1P2 through Q, on
// the side of A (the third point of the angled Fibonacci and the pitchfork).
TFPoint PerpendicularPoint(TFPoint a, TFPoint b, TFPoint q, TFPoint p1, TFPoint p2);

// A rate box dropped on a chart area of that size: shifted inside without resizing; a box
// taller than the area goes to the top.
TRect ClampRateBox(TRect box, int width, int height);
// A resized rate box: the edge that left the area is cut back to it.
TRect ClipRateBox(TRect box, int width, int height);

// Pixels kept free below the data of a pane of that kind on a screen of that height.
int PaneBottomMargin(uint32_t paneKind, int screenHeight);
// The same for the screen the program runs on.
int PaneBottomMargin(uint32_t paneKind);

// An Alt-dragged line end that keeps the line's direction: the point on the line through `fixed`
// and `dragged` (the end's place at the press) as far from `fixed` as the pointer is, on the side
// that makes at most a right angle with the pointer's direction; rounded to whole pixels.
TPoint KeepDirection(TFPoint fixed, TFPoint dragged, TPoint pointer);

// The rubber band normalised to left <= right, top <= bottom.
TRect NormalisedRect(TPoint a, TPoint b);

// The selection rectangle: two corners and an active flag.
struct TselFrame {
    TPoint A, B;
    bool Active = false;
    TRect Rect() const { return NormalisedRect(A, B); }
};

} // namespace korvane
