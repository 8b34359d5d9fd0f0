#pragma once
#include <functional>
#include <string>
#include <vector>

class QAction;
class QWidget;

namespace korvane {

// What the shell reads and sets of a chart window: the state the navigator's chart toolbars check
// and enable their buttons by, the body the wheel goes to, the status-bar clock and the
// indicator-events flag. The chart windows implement it. Main thread.
class IChartWindowState {
public:
    virtual ~IChartWindowState() = default;
    // The chart page is showing, not one of the window's grid tabs.
    virtual bool ChartPageActive() const = 0;
    virtual int32_t InstrumentId() const = 0;
    virtual int IntervalCode() const = 0;
    // The chart's current mouse tool ("Selection", "Trandline", "FibArc", ...).
    virtual std::string MouseToolName() const = 0;
    // The price pane's position among the chart's panes, -1 without one.
    virtual int PricePanePosition() const = 0;
    virtual int PaneCount() const = 0;
    virtual bool PricePaneDeletable() const = 0;
    virtual bool PricePaneAutoSize() const = 0;
    virtual bool PricePaneGrid() const = 0;
    // The price pane's chart type (0 candles, 1 bars, ... 8 Renko, 9 Kagi).
    virtual int PricePaneChartType() const = 0;
    virtual bool CrossHairOn() const = 0;
    virtual bool AutoScrollOn() const = 0;
    virtual bool Scale11Active() const = 0;

    // The chart body: receives the wheel turned over any control of the window (TChartWheelEvent).
    virtual QWidget* ChartBody() const = 0;
    // The status bar's server-time panel; empty while logged out.
    virtual void ShowServerTime(const std::string& text) = 0;
    virtual void SetIndicatorEventsFlag(int value) = 0;
    // A trading system runs on the chart.
    virtual bool TradingSystemRunning() const = 0;
};

// A drawing-tool button of the navigator and the chart's mouse tool it starts and is checked by.
struct TChartToolButton {
    const char* Tool;   // "Selection", "HRtool", "Trandline", ...
    const char* Button; // "ArrowTBItem", "ZoomTBItem", "TrendLineTBItem", ...
};
const std::vector<TChartToolButton>& ChartToolButtons();

// An interval or chart-type button of the navigator and the interval or chart-type code it sets
// and is checked by.
struct TChartCodeButton {
    const char* Button; // "tickTBItem", "CVCandle_ActionTBItem", ...
    int Code;
};
const std::vector<TChartCodeButton>& IntervalButtons();
const std::vector<TChartCodeButton>& ChartTypeButtons();

// Checks and enables the navigator's chart buttons as the chart window's state says: its
// interval and its price pane's chart type checked (ticks disable the chart types), its mouse
// tool's button checked, the pane moves enabled by the price pane's place. `find` answers an action by name
// or null.
void ApplyChartActionState(const IChartWindowState& chart, const std::function<QAction*(const char*)>& find);

} // namespace korvane
