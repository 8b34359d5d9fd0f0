#pragma once

namespace korvane {

// What the window manager asks of a chart window after the program options were replaced (an
// import of properties): a chart that follows the program-wide chart settings takes them again;
// one with settings of its own keeps them. The chart windows implement it beside their
// managed-window interface. Main thread.
class IChartOptionsReload {
public:
    virtual ~IChartOptionsReload() = default;
    virtual void ReloadChartOptions() = 0;
};

} // namespace korvane
