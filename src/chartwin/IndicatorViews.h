#pragma once
#include "chart/ChartObject.h"

namespace korvane {

class TGraphicsScreen;
class TGraphicsSet;
class TGraphicsView;
class TGrFrame;
class TGrFrameSet;
class TLayerContainer;
class TSignalHolder;

// What a new indicator view of the pane model draws with: the chart's pens and brushes, the pane
// model's axes and layer.
TChartObjectContext IndicatorViewContext(TGraphicsScreen& model, TGraphicsSet& set);

// The view of a chart model's pane models that shows the indicator instance; null when none.
TGraphicsView* FindIndicatorView(TGraphicsScreen& model, const TSignalHolder& instance);

// A view for the instance added to the pane model; from then on every row the instance computes
// becomes a line segment of that view (a restarted instance starts the view over). Rows reach
// the view through the chart model, so a view removed with its pane simply stops receiving them.
TGraphicsView& AddIndicatorView(TGraphicsScreen& model, TGraphicsSet& set, TSignalHolder& instance);

// The pane the instance belongs on: of the instance's value type and pane id (for a definition
// that is not standard, any pane of that id), the last that matches; null when none.
TGrFrame* FindInstancePane(TGrFrameSet& body, const TSignalHolder& instance);

// The chart model's instances (with their descendants), loaded from a desktop, onto the panes
// of the body: the pane of the instance's value type and pane id (for a definition that is not
// standard, any pane of that id), else a new pane of its own that fits its prices.
void PlaceIndicatorInstances(TGrFrameSet& body, TGraphicsScreen& model, TLayerContainer& layers);

} // namespace korvane
