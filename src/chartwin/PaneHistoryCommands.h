#pragma once

namespace korvane {

class TGrFrame;

// The history commands of the pane menu. Main thread.

// "Copy All Chart History Data": every bar of the price pane's main view, exported as text;
// nothing without one.
void CopyAllChartHistory(TGrFrame& pane);

// "Delete Cached Chart History Data": the history cache file of the chart's instrument and
// interval goes (a missing file counts as deleted) and an information box says so and that a
// restart is needed; the open charts keep their bars. Nothing for an unknown instrument.
void FlushChartHistoryCache(TGrFrame& pane);

} // namespace korvane
