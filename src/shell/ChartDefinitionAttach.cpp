/*
 * Routes a clicked library definition to the active chart window. It checks that the active
 * managed window is a chart, picks the indicator or trading-system library by kind, and looks the
 * definition up by id. It then hands the definition to the chart-side attach interface read
 * through Seam. Each missing piece ends the call; a missing definition or an unbound interface
 * also leaves a warning in the program log.
 */
#include "shell/ChartDefinitionAttach.h"

#include "core/DetailedLog.h"
#include "core/Seam.h"
#include "script/SignalList.h"
#include "shell/ChartActionState.h"
#include "shell/WindowManager.h"

namespace korvane {

void AttachDefinitionToActiveChart(int libraryKind, const std::string& definitionId) {
    IManagedWindow* active = WindowManager().ActiveWindow();
    // A window that does not implement the chart-state interface counts as no chart, so the call
    // ends silently before any library lookup.
    if (!dynamic_cast<IChartWindowState*>(active))
        return;
    // Any kind other than the indicators value is treated as trading systems, not only 2.
    const bool indicator = libraryKind == static_cast<int>(TSignalLibraryKind::Indicators);
    TSignalList* library = indicator ? IndicatorLibrary() : TradingSystemLibrary();
    TSignal* definition = library ? library->FindByID(definitionId) : nullptr;
    const std::string what = indicator ? "indicator" : "trading system";
    if (!definition) {
        WriteLog("The " + what + " " + definitionId + " is no longer in its library: nothing attached",
                 LogName::KorvaneState, LogLevel::Warn, Now());
        return;
    }
    IChartDefinitionAttach* charts = Seam<IChartDefinitionAttach>();
    if (!charts) {
        WriteLog("Chart windows cannot take " + what + " \"" + definition->SigName +
                     "\" yet: nothing attached",
                 LogName::KorvaneState, LogLevel::Warn, Now());
        return;
    }
    if (indicator)
        charts->AttachStudyToChart(*active, *definition);
    else
        charts->AddTradingSystem(*active, *definition);
}

} // namespace korvane
