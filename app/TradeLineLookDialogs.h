#pragma once

namespace korvane {

// Binds (or unbinds) the trading lines' dialogs: a line's "Properties" open the trading-line look
// dialog over the program options. Kept in a unit of its own: the chart's trade-line commands and
// the trade requests use the same name for different things. Main thread.
void BindTradeLineDialogs(bool bound);

} // namespace korvane
