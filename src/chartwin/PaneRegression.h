#pragma once
#include "chartwin/PaneLookups.h"

#include <string>

namespace korvane {

class TGrFrame;
class TGraphicsView;
class TRegrLine;
class Tgroup;

// The view whose bar objects a regression line of the pane fits: the main view, or for a line
// that follows an indicator output, the view of that instance; null when it is missing.
TGraphicsView* RegressionView(const TGrFrame& pane, const TRegrLine& line);
// A new line on an indicator pane follows the first output of the pane's last shown indicator.
void BindRegressionToIndicator(const TGrFrame& pane, TRegrLine& line);
// The item of the line's view nearest to the column, its index counted as the line counts it
// (from the newest row for a line that follows an indicator).
std::optional<TNearestBar> RegressionItemAt(const TGrFrame& pane, const TRegrLine& line, int x);
// The line fitted again to the items nearest to its two range borders.
void RefitRegressionLine(const TGrFrame& pane, TRegrLine& line);
// Every regression line of the pane fitted again, and every drawing tool's alert starting at the
// newest bar; after the pane's data changed.
void RefitRegressionLinesAndAlerts(TGrFrame& pane);
// The regression lines of the pane that follow the instance (by its id) leave the selection (when
// the pane's mouse has one) and the pane and are freed.
void RemoveRegressionLinesOf(TGrFrame& pane, Tgroup* selection, const std::string& instanceId);

} // namespace korvane
