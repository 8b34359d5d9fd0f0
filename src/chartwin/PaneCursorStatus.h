#pragma once
#include <cstdint>
#include <string>

namespace korvane {

class TData;
class TGrFrame;

// What a chart window tells of the point under the pointer of one of its panes: its status
// line's first text is the date and time of the pane model's bar nearest to the pointer, the
// second the price at the pointer, the third the values of the hovered candle or Renko brick;
// a shown data window follows the column. Main thread.

// Called by the pane's chart area on every pointer move (after the mode's handler): the two
// texts, the hovered bar (not while a drawing tool is on) and the data window.
void ShowCursorStatus(TGrFrame& pane, bool drawing, int x, int y);
// The third text for this bar of the pane (empty for items other than candles and bricks), and
// cleared again.
void ShowItemInfo(TGrFrame& pane, const TData& item);
void ClearItemInfo(TGrFrame& pane);
// A shown data window takes the pane's rightmost column (after a scroll or when it opens).
void ShowLastBarInDataWindow(TGrFrame& pane);
// The chart type of the pane's main view (filled candles without one).
int PaneChartType(const TGrFrame& pane);

// The third text of a candle or Renko brick with the chart type's fields and the digits; empty
// for anything else.
std::string ItemInfoText(const TData& item, int chartType, int digits);

} // namespace korvane
