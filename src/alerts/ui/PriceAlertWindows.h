#pragma once
#include "shell/PriceAlertWindows.h"

namespace korvane {

class TalertList;

// Opens the price alerts' dialogs for the navigator, the quotes grids and the chart panes'
// "Price Alert" item, which it registers while it lives. The composition step owns it. Main
// thread.
class TPriceAlertWindows final : public IPriceAlertWindows {
public:
    explicit TPriceAlertWindows(TalertList& alerts);
    ~TPriceAlertWindows();
    TPriceAlertWindows(const TPriceAlertWindows&) = delete;
    TPriceAlertWindows& operator=(const TPriceAlertWindows&) = delete;

    void ShowPriceAlertsWindow() override;
    void NewPriceAlert(int32_t instrumentId, double price) override;

private:
    TalertList& alerts_;
};

} // namespace korvane
