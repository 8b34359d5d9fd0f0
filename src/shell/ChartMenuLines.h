#pragma once

namespace korvane {

// What the window manager asks of a chart window when any popup menu of the program closes:
// every pane stops its menu-line timer and repaints, so no line marks the row of a menu that
// is gone. The chart windows implement it beside their managed-window interface. Main thread.
class IChartMenuLines {
public:
    virtual ~IChartMenuLines() = default;
    virtual void StopMenuLine() = 0;
};

} // namespace korvane
