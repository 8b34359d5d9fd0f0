#include "chartwin/ChartWindowsRefresh.h"

#include "chartwin/ChartBody.h"
#include "chartwin/ChartWindow.h"
#include "shell/WindowManager.h"

namespace korvane {

void TChartWindowsRefresh::RefreshCharts() {
    TWindowManager& windows = WindowManager();
    for (int i = 0; i < windows.WindowCount(); ++i)
        if (auto* chart = dynamic_cast<TGraphBase_Window*>(windows.GetWindow(i)); chart && chart->Body())
            chart->Body()->UpdateAccountsRatesItem();
}

} // namespace korvane
