#pragma once
#include "alerts/AlertFiring.h"
#include "alerts/IndicatorOrderList.h"
#include "alerts/PriceAlertList.h"
#include "alerts/ToolAlertLists.h"
#include "core/ChartUpdateFlags.h"

namespace korvane {

// The program's three alert lists with the firing steps they share and the candle views' checks
// of the tool alerts, and the indicator orders. The composition step owns one and binds its
// seams. Main thread.
struct TAlertLists {
    TIndicatorsOrderList IndicatorOrders;
    TAlertFiring Firing;
    TalertList Prices{Firing};
    TFibAlertList Fibonacci{Firing, chartflag::FibonacciAlerts};
    TDrawToolAlertList Tools{Firing, chartflag::DrawingToolAlerts};
    TViewAlertChecks Checks{Fibonacci, Tools};
};

} // namespace korvane
