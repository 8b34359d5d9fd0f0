/*
 * Holds the start and end lines of a range border and draws one of them at a time as a not-xor
 * column line.
 */
#include "chartwin/RegressionBorder.h"

namespace korvane {

void TRegrBorder::Start(TData* bar, int x, int index) {
    StartBar = EndBar = bar;
    StartX = EndX = x;
    StartIndex = EndIndex = index;
    PrevEndX = -10;
    Active = true;
}

void TRegrBorder::MoveEnd(TData* bar, int x, int index) {
    PrevEndX = EndX;
    EndBar = bar;
    EndX = x;
    EndIndex = index;
}

void DrawRegressionBorder(const TRegrBorder& border, TCanvas& canvas, const TRect& rect, int which) {
    const int x = which == 0 ? border.StartX : which == 1 ? border.EndX : border.PrevEndX;
    // An end line on the start column is not drawn, so it does not stroke over the start line and
    // remove it.
    if (which != 0 && x == border.StartX)
        return;
    const TPen saved = canvas.Pen();
    canvas.SetPen(TPen{clBlack, TPenStyle::Solid, 2, TPenMode::NotXor});
    canvas.MoveTo(x, 0);
    canvas.LineTo(x, rect.Bottom);
    canvas.SetPen(saved);
}

} // namespace korvane
