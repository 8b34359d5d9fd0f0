#pragma once
#include "chartwin/PaneStudies.h"
#include "shell/ChartDefinitionAttach.h"
#include "shell/QuickListWindows.h"

namespace korvane {

class TGraphBase_Window;
class TTradingSystemsSet;

// The indicators of the chart windows as the rest of the terminal reaches them: the navigator's
// library nodes attach a definition to the active chart, its quick-list items open the quick-list
// windows, and a pane's "Add Indicator" and "Attached Indicators" items open the selector and
// the studies window, and its "Add Trading System" the selector of the trading systems
// (registered while this lives); a pane's quick lists attach through it and
// it asks for a definition's editing password. Main thread.
class TChartStudies : public IChartDefinitionAttach, public IQuickListWindows, public IPaneStudies {
public:
    TChartStudies();
    ~TChartStudies();
    TChartStudies(const TChartStudies&) = delete;
    TChartStudies& operator=(const TChartStudies&) = delete;

    void AttachStudyToChart(IManagedWindow& chart, TSignal& definition) override;
    // Attaches a new instance of the trading system to the chart, asking for its settings on the
    // chart's market; nothing until the set is given.
    void AddTradingSystem(IManagedWindow& chart, TSignal& definition) override;
    void SetTradingSystems(TTradingSystemsSet* set) { tradingSystems_ = set; }
    void ShowQuickList(int mode) override;
    bool AttachStudy(TGrFrameSet& body, const std::string& definitionId, TSignalHolder* parent) override;
    bool AskEditPassword(const TSignal& definition) override;
    bool AttachTradingSystem(TGrFrameSet& body, const std::string& definitionId) override;

private:
    bool AttachTradingSystemToChart(TGraphBase_Window& window, const std::string& definitionId);

    TTradingSystemsSet* tradingSystems_ = nullptr; // not owned
};

} // namespace korvane
