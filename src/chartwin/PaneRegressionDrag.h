#pragma once
#include "chart/ChartCanvas.h"

namespace korvane {

class TGrFrame;
class TRegrLine;
class Tgroup;
struct TRegrBorder;

// A drag of a selection that is one regression line over the items it fits (the pane's bars or
// its indicator's output): the line's range shifts by the pointer's time offset and snaps to the
// items nearest to its ends, shown by the border, and the line is fitted again there, so it never
// moves vertically. False for any other selection, which the caller drags as usual.
bool DragRegressionLine(TGrFrame& pane, Tgroup& selection, TPoint from, TPoint to, TRegrBorder& border);

// The border's start line on the item of the line's view nearest to the column; false (border
// hidden) when the view has none there.
bool StartRegressionBorder(const TGrFrame& pane, const TRegrLine& line, int x, TRegrBorder& border);
// The border's end line on the item nearest to the column and the line fitted between the two
// lines; nothing without a border or an item there.
void MoveRegressionBorder(const TGrFrame& pane, TRegrLine& line, int x, TRegrBorder& border);

// The press on an end handle of a regression line: the other end stays on its item as the
// border's start line while the dragged end follows the pointer from item to item. False when
// the line has no view to fit on the pane or nothing is near its other end.
bool StartRegressionHandleDrag(const TGrFrame& pane, const TRegrLine& line, int handle, TRegrBorder& border);
// The drop: the line keeps the border's items as its range from now on; the border goes.
void FinishRegressionHandleDrag(TRegrLine& line, TRegrBorder& border);

} // namespace korvane
