// The chart's part of ResetGlobalState: the shared pens, tolerances and screen constants put
// back to their state before start-up, and the chart drawing colours and fonts cleared.
#include "chart/CandleView.h"
#include "chart/ChartObjectReaders.h"
#include "chart/ChartPens.h"
#include "chart/DrawToolAlerts.h"
#include "chart/IndicatorEventQueue.h"
#include "chart/LabeledLines.h"
#include "chart/SignalHolder.h"
#include "core/Seam.h"
#include "settings/DrawingGlobals.h"
#include "settings/ProgramOptions.h"
#include "support/GlobalState.h"

namespace korvane::test {

namespace {
const GlobalReset reset([] {
    ReleaseChartDrawingGlobals();
    ClearChartObjectReaders();
    BindSeam<IStoredLineModels>(nullptr);
    BindSeam<IViewAlertChecks>(nullptr);
    ChartObjectColors = {};
    ChartObjectPenWidths = {};
    ChartObjectFonts = {}; // they point into the options a test made
    BindSeam<IIndicatorEventQueue>(nullptr);
    BindSeam<IDrawToolAlertList>(nullptr);
    BindSeam<IFibAlertList>(nullptr);
    // A terminal's options outlive its test (start-up keeps them): their chart settings stay too.
    if (TProgramOptions* options = ProgramOptions())
        options->ApplyToDrawingGlobals();
});
}

} // namespace korvane::test
