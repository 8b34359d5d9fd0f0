#pragma once
#include <string>

namespace korvane {

class IManagedWindow;
class TSignal;

// What the navigator's library nodes ask of a chart window: an indicator definition attached to
// the chart as a study, a trading system offered to its price pane (which asks for the settings
// and attaches it on OK). The chart windows bind it through the composition step, read through
// Seam<IChartDefinitionAttach>(); unbound, nothing is attached. Main thread.
class IChartDefinitionAttach {
public:
    virtual void AttachStudyToChart(IManagedWindow& chart, TSignal& definition) = 0;
    virtual void AddTradingSystem(IManagedWindow& chart, TSignal& definition) = 0;

protected:
    ~IChartDefinitionAttach() = default;
};

// A library node was clicked: the definition of that library (1 indicators, 2 trading systems)
// goes to the active managed window when it is a chart window. Nothing happens for another
// window or none; when the chart windows cannot take it, or the definition has gone, the program
// log says why.
void AttachDefinitionToActiveChart(int libraryKind, const std::string& definitionId);

} // namespace korvane
