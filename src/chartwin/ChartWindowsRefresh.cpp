/*
 * Makes every open chart body refresh its margin-call rates item whenever the trading side calls
 * RefreshCharts.
 */
#include "chartwin/ChartWindowsRefresh.h"

#include "chartwin/ChartBody.h"
#include "chartwin/ChartWindow.h"

namespace korvane {

void TChartWindowsRefresh::RefreshCharts() {
    ForEachChartBody([](TGrFrameSet& body) { body.UpdateAccountsRatesItem(); });
}

} // namespace korvane
