#pragma once

namespace korvane {

// The chart windows redrawn after each message batch. The chart windows' subsystem binds it
// through the composition step; unbound, they redraw on their own flags only. Main thread.
class IChartWindowsRefresh {
public:
    virtual void RefreshCharts() = 0;

protected:
    ~IChartWindowsRefresh() = default;
};

} // namespace korvane
