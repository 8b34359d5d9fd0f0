#pragma once
// Records what the quotes grids ask of the price alerts' dialogs.
#include "shell/PriceAlertWindows.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace korvane::test {

struct RecordedPriceAlerts final : IPriceAlertWindows {
    std::vector<std::pair<int32_t, double>> newAlerts; // instrument, price
    void ShowPriceAlertsWindow() override {}
    void NewPriceAlert(int32_t instrumentId, double price) override {
        newAlerts.emplace_back(instrumentId, price);
    }
};

} // namespace korvane::test
