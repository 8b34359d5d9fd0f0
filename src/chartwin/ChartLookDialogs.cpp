/*
 * Holds the single process-wide, unowned binding of the chart properties dialogs; it is null until
 * set.
 */
#include "chartwin/ChartLookDialogs.h"

namespace korvane {

namespace {
IChartLookDialogs* dialogs_ = nullptr;
}

IChartLookDialogs* ChartLookDialogs() {
    return dialogs_;
}

void SetChartLookDialogs(IChartLookDialogs* dialogs) {
    dialogs_ = dialogs;
}

} // namespace korvane
