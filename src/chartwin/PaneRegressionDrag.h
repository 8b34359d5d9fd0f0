#pragma once
#include "chart/ChartCanvas.h"

namespace korvane {

class TGrFrame;
class Tgroup;

// A drag of a selection that is one regression line over the pane's bars: the line's range
// shifts by the pointer's time offset and snaps to the bars nearest to its ends, and the line is
// fitted again there, so it never moves vertically. False for any other selection (or a line
// bound to an indicator's output), which the caller drags as usual.
bool DragRegressionLine(TGrFrame& pane, Tgroup& selection, TPoint from, TPoint to);

} // namespace korvane
