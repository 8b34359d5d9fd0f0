#pragma once
#include "chart/ChartCanvas.h"

#include <string>

namespace korvane {

class TCanvas;
class TGrFrame;

// The marks the trading systems attached to a chart's price pane put on it, made from their
// output rows over the visible bars: a symbol per output event above a bar's high or below its
// low, a bar drawn in an output's colour, and trend bands in the trend pane, one row per system
// that shows trends. The rows come through Seam<IChartTradingSystems>(); unbound, nothing is
// marked. Symbols live in their bar's list, bands in their system's group. Main thread.

// On a price pane of kind 0 whose first and last visible bars have data: the paint-bar colours
// of the visible bars and every attached group's bands made again, the groups' symbols on the
// visible bars brought up to date (a symbol whose event is gone or whose output draws none goes).
// Runs after the visible data was recomputed.
void BuildTradingSystemSymbols(TGrFrame& pricePane);

// While the layer "TradingSystems" is shown: on the trend pane the bands of the price pane's
// groups, each row closed by a line; on every pane of a chart with a trend pane the vertical
// lines at the ends of the bands whose output shows them.
void PaintTradingSystemMarks(TGrFrame& pane, TCanvas& canvas, int width, int height);

// The instance whose symbol lies under the point among the pane's visible bars; empty when none.
std::string TradingSystemSymbolAt(const TGrFrame& pane, TPoint p);

} // namespace korvane
