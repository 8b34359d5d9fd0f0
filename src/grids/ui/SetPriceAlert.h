#pragma once
#include <string>

namespace korvane {

// "Set price alert" of the quotes grids: the alert editor for a new alert on the pair's
// instrument, preset to its current ask. Nothing without a quote or without the price alerts
// (IPriceAlertWindows unbound), when the item is disabled. Main thread.
bool CanSetPriceAlert();
void SetPriceAlert(const std::string& ccy1, const std::string& ccy2);

} // namespace korvane
