#pragma once
#include <string>

namespace korvane {

class TGrFrame;

// A pane asks its chart window for the chart's "Trading systems" list with one instance selected:
// the id is kept as the pending instance and, after the current event, the window runs the price
// pane's command "ViewTradingSystems", which selects it. Nothing outside a chart window or while
// no command is registered. Main thread.
void ShowTradingSystemWindow(TGrFrame& pane, const std::string& instanceId);
// The instance the list being opened selects; empty when it opens otherwise.
const std::string& PendingTradingSystemId();

} // namespace korvane
