#pragma once
#include <cstdint>

namespace korvane {

// The price alerts' two dialogs as the navigator and the quotes grids reach them: the "Price
// Alerts" list and the alert editor for a new alert. The alerts subsystem binds it through the
// composition step; unbound, the navigator's item and the grids' "Set price alert" stay
// disabled. Modal; main thread.
class IPriceAlertWindows {
public:
    // Does nothing while the list is already open.
    virtual void ShowPriceAlertsWindow() = 0;
    // The editor for a new alert on that instrument (its list disabled), preset to the price.
    virtual void NewPriceAlert(int32_t instrumentId, double price) = 0;

protected:
    ~IPriceAlertWindows() = default;
};

} // namespace korvane
