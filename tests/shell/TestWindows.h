#pragma once
// Managed windows standing for a list window and a chart window in shell tests.
#include "shell/BaseWindow.h"
#include "shell/ChartActionState.h"
#include "shell/ChartCommands.h"
#include "shell/DesktopFile.h"
#include "shell/WindowManager.h"

#include <QCoreApplication>
#include <QWidget>

#include <vector>

namespace korvane::test {

class TListWindow : public TBase_Window {
public:
    explicit TListWindow(const std::string& className) : TBase_Window(className) {
        WindowManager().RegisterSingleInstance(className, this);
    }
};

// A chart window: its state as the test sets it; its body is a child widget that records what
// reaches it, and the commands it gets are recorded (a tool becomes its mouse tool).
class TChartDouble : public TBase_Window, public IChartWindowState, public IChartCommands {
public:
    TChartDouble() : TBase_Window(ChartWindowType), body(new QWidget(this)) {}
    bool ChartPageActive() const override { return true; }
    int32_t InstrumentId() const override { return instrument; }
    int IntervalCode() const override { return interval; }
    std::string MouseToolName() const override { return tool; }
    int PricePanePosition() const override { return pricePane; }
    int PaneCount() const override { return panes; }
    bool PricePaneDeletable() const override { return false; }
    bool PricePaneAutoSize() const override { return true; }
    bool PricePaneGrid() const override { return false; }
    int PricePaneChartType() const override { return chartType; }
    bool CrossHairOn() const override { return crossHair; }
    bool AutoScrollOn() const override { return true; }
    bool Scale11Active() const override { return false; }
    QWidget* ChartBody() const override { return body; }
    void ShowServerTime(const std::string& text) override { serverTime = text; }
    void SetIndicatorEventsFlag(int value) override { indicatorEvents = value; }
    bool TradingSystemRunning() const override { return tradingSystemRunning; }
    void RunChartCommand(TChartToolbarCommand command) override {
        commands.push_back(command);
        if (command == TChartToolbarCommand::CrossHair)
            crossHair = !crossHair;
    }
    void StartMouseTool(const std::string& name) override { tool = name; }
    void SwitchInterval(int32_t code) override { interval = code; }
    void SwitchChartType(int type) override { chartType = type; }

    int32_t instrument = 1;
    int interval = 60;
    int chartType = 0;
    std::string tool = "Selection";
    int pricePane = 0;
    int panes = 1;
    QWidget* body;
    std::string serverTime = "unset";
    int indicatorEvents = -1;
    bool tradingSystemRunning = false;
    bool crossHair = false;
    std::vector<TChartToolbarCommand> commands;
};

// Delivers the posted deferred shows.
inline void ProcessPosted() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace korvane::test
