#include "shell/ChartActionState.h"

#include <QAction>

namespace korvane {

namespace {

void Set(const std::function<QAction*(const char*)>& find, const char* name, bool enabled, int checked = -1) {
    if (QAction* a = find(name)) {
        a->setEnabled(enabled);
        if (checked >= 0) {
            a->setCheckable(true);
            a->setChecked(checked == 1);
        }
    }
}

} // namespace

const std::vector<TChartCodeButton>& IntervalButtons() {
    static const std::vector<TChartCodeButton> buttons = {
        {"tickTBItem", 0},         {"M1_ActionTBItem", 1},  {"M3_ActionTBItem", 3},  {"M5_ActionTBItem", 5},
        {"M10ActionTBItem", 10},   {"M15ActionTBItem", 15}, {"M30ActionTBItem", 30}, {"M60ActionTBItem", 60},
        {"Hour2TBItem", 120},      {"Hour4TBItem", 240},    {"DayTBItem", 24},       {"WeekTBItem", 7},
        {"MonthActionTBItem", 31},
    };
    return buttons;
}

const std::vector<TChartCodeButton>& ChartTypeButtons() {
    static const std::vector<TChartCodeButton> buttons = {
        {"CVCandle_ActionTBItem", 0},       {"CVOutlineCandleActionTBItem", 5},
        {"CVBarActionTBItem", 1},           {"CVBarWOActionTBItem", 2},
        {"CloseConnected_ActionTBItem", 3}, {"CVHeikinAshi_ActionTBItem", 7},
        {"CVPointFigureAction_TBItem", 6},  {"CVRenkoAction_TBItem", 8},
    };
    return buttons;
}

const std::vector<TChartToolButton>& ChartToolButtons() {
    static const std::vector<TChartToolButton> buttons = {
        {"Selection", "ArrowTBItem"},
        {"HRtool", "ZoomTBItem"},
        {"HCP", "HCPTBItem"},
        {"Trandline", "TrendLineTBItem"},
        {"Comments", "commentsTBItem"},
        {"Symbol", "symbolTBItem"},
        {"FibVertical", "VerticalFibTBItem"},
        {"FibHorizontal", "HorizontalFibTBItem"},
        {"FibAngled", "AngledFibTBItem"},
        {"FibArc", "FibonacciArcTBItem"},
        {"VerticalLine", "DrawVLine_TBItem"},
        {"FibFan", "FibonacciFanTBItem"},
        {"RegrLine", "RegreshionLine_TBItem"},
        {"StdDevChannels", "StandardDeviationChannelTBItem"},
        {"StdErrChannels", "StandardErrorChannelTBItem"},
        {"RaffRegrChannels", "RaffRegressionChannelTBItem"},
        {"GannLine", "GannLineTBItem"},
        {"GannFan", "GannFanTBItem"},
        {"GannGrid", "GannGridTBItem"},
        {"EquidistantChannel", "EquidistantChannelTBItem"},
        {"AndrewsPitchFork", "AndrewsPitchForkTBItem"},
        {"HorizontalLine", "DrawHLine_TBItem"},
    };
    return buttons;
}

void ApplyChartActionState(const IChartWindowState& chart, const std::function<QAction*(const char*)>& find) {
    const int interval = chart.IntervalCode();
    for (const TChartCodeButton& b : IntervalButtons())
        Set(find, b.Button, true, b.Code == interval ? 1 : 0);
    const int type = chart.PricePanePosition() >= 0 ? chart.PricePaneChartType() : -1;
    for (const TChartCodeButton& b : ChartTypeButtons())
        Set(find, b.Button, interval != 0, b.Code == type ? 1 : 0);

    const std::string tool = chart.MouseToolName();
    for (const TChartToolButton& b : ChartToolButtons())
        Set(find, b.Button, true, tool == b.Tool ? 1 : 0);

    const int position = chart.PricePanePosition();
    const bool pane = position >= 0;
    Set(find, "FrameUpAction", pane && position > 0);
    Set(find, "FrameDownAction", pane && position < chart.PaneCount() - 1);
    Set(find, "FrameDelAction", pane && chart.PricePaneDeletable());
    Set(find, "FitToY_ActionTBItem", true, pane && chart.PricePaneAutoSize() ? 1 : 0);
    Set(find, "Grid_ActionTBItem", true, pane && chart.PricePaneGrid() ? 1 : 0);
    Set(find, "CrossHair_TBItem", true, chart.CrossHairOn() ? 1 : 0);
    Set(find, "AutoScroll_ActionTBItem", true, chart.AutoScrollOn() ? 1 : 0);
    if (QAction* zoom = find("ZoomTBItem"))
        zoom->setEnabled(!chart.Scale11Active());
}

} // namespace korvane
