#pragma once
#include "chart/ChartObject.h"

#include <vector>

namespace korvane {

class TCanvas;

// Labels of lines at one price would all sit on the same spot at the pane's edge. Before the
// lines paint, this gives every label in its default place a shift along the edge so that no
// two of them overlap: positions (and alert lines) keep the edge, order labels follow in the
// order of their stacking numbers, each next to the labels already placed in its rows. Labels
// the user moved keep their place and are left out. A label that cannot show (pushed past the
// surface's width, lying off it, or after one of its rows that was pushed past the width) gets a
// shift of at least that width and paints nothing. Main thread.
void StackDefaultLabels(const std::vector<TBg*>& objects, TCanvas& canvas);

} // namespace korvane
