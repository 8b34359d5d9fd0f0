#pragma once
#include "trading/ChartWindowsRefresh.h"

namespace korvane {

// After each message batch every open chart window's margin-call rates follow the accounts, the
// trades and the quotes. Main thread.
class TChartWindowsRefresh final : public IChartWindowsRefresh {
public:
    void RefreshCharts() override;
};

} // namespace korvane
