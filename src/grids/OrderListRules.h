#pragma once
#include <string>

namespace korvane {

// Whether the orders grid lists an order of that condition type: entry, market and requoted
// orders always, stops and limits only on request, anything else never.
bool OrderRowShown(const std::string& condType, bool showStopLimitOrders);

// "GTC" for duration "0", "DAY" for any other value.
std::string DurationText(const std::string& duration);

// Which order items of the grid's context menu are enabled.
struct TOrderMenuState {
    bool PlaceOrder = false;
    bool Change = false;
    bool Remove = false;
    bool Stop = false;
    bool Limit = false;
};
// `condType` is that of the selected order; empty when none is selected.
TOrderMenuState OrderMenuState(bool hasRows, const std::string& condType);

} // namespace korvane
