#pragma once
#include "chart/ChartCanvas.h"

namespace korvane {

class TData;

// The range border of the regression and export tools: the bars at its start and end lines with
// their columns and indexes, and the end column before the last move.
struct TRegrBorder {
    bool Active = false;
    TData* StartBar = nullptr;
    TData* EndBar = nullptr;
    int StartX = 0, EndX = 0;
    int PrevEndX = -10;
    int StartIndex = 0, EndIndex = 0;
    // A new border at one bar: both lines there.
    void Start(TData* bar, int x, int index);
    // The end line moved to that bar.
    void MoveEnd(TData* bar, int x, int index);
};

// One line of the border from row 0 to the rectangle's bottom: its start (which 0), end (1) or
// previous end (2); the last two only where they differ from the start. Black, solid, 2 pixels,
// in NOT-XOR, so that drawing it twice removes it; the canvas's pen comes back afterwards.
void DrawRegressionBorder(const TRegrBorder& border, TCanvas& canvas, const TRect& rect, int which);

} // namespace korvane
