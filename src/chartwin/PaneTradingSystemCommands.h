#pragma once
#include <string>

class QMenu;

namespace korvane {

class TGrFrame;
class TSignalHolder;

// The trading-system items of a pane's indicator popup, shown for a trading system's mirrored
// line or label only and acting on the running instance it mirrors: its parameters, Auto-Trade
// Mode, script, output flags and events; "Delete Trading System" stops the system and takes it
// off every chart, asking nothing; "Detach Trading System" takes it off this chart, where it
// keeps running; the summary opens the chart's list of systems with it selected. On any other
// instance they do nothing. Main thread.
void AddTradingSystemItems(QMenu& menu, TGrFrame& pane, const TSignalHolder& instance);

// "Show Trend Frame": the chart gets its trend pane when a system attached to the price pane
// shows trends and it has none.
void ShowTrendPane(TGrFrame& pane);

} // namespace korvane
