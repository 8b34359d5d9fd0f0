#pragma once

namespace korvane {

class ITradeLineDialogs;

// The trading lines' dialogs: a line's "Properties" open the trading-line look dialog over the
// program options. Kept in a unit of its own: the chart's trade-line commands and the trade
// requests use the same name for different things. One for the process; main thread.
ITradeLineDialogs* TradeLineLookDialogs();

} // namespace korvane
