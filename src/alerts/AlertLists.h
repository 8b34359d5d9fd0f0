#pragma once
#include "alerts/AlertFiring.h"
#include "alerts/PriceAlertList.h"
#include "alerts/ToolAlertLists.h"
#include "core/ChartUpdateFlags.h"

namespace korvane {

// The program's three alert lists with the firing steps they share and the candle views' checks
// of the tool alerts. The composition step owns one and binds its seams. Main thread.
struct TAlertLists {
    TAlertFiring Firing;
    TalertList Prices{Firing};
    TFibAlertList Fibonacci{Firing, chartflag::FibonacciAlerts};
    TDrawToolAlertList Tools{Firing, chartflag::DrawingToolAlerts};
    TViewAlertChecks Checks{Fibonacci, Tools};
};

} // namespace korvane
