#pragma once
#include <cstdint>

namespace korvane {

// Which trades and orders a price pane shows (the chart body's settings): every account or
// only the selected ones; individual trades (0), a summary per pair (1) or the consolidated
// view (2).
struct TTradeLineSettings {
    bool AllAccounts = true;
    int32_t DisplayMode = 0;
};

} // namespace korvane
