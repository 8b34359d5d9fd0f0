#pragma once
#include <string>

namespace korvane {

enum class TTradingSystemChange; // script/SignalList.h

// What a chart window hears of the running trading systems through the window manager: a system
// that leaves the charts or is made again, and an instance whose parameters or looks changed. The
// chart windows implement it and hand it to their chart body. Main thread.
class IChartTradingSystemBroadcasts {
public:
    virtual ~IChartTradingSystemBroadcasts() = default;
    // To the instances of the definition id attached to the window (by definition), or to the
    // instance: Remove detaches them, Reload takes their symbols off the bars, and
    // ResetMirroredViews makes the instance's lines again on every pane.
    virtual void ApplyTradingSystemChange(bool byDefinition, const std::string& definitionId,
                                          const std::string& instanceId, TTradingSystemChange change) = 0;
    // The instance's lines take its current label, caption, parameters and output looks.
    virtual void UpdateTradingSystemInfo(const std::string& instanceId) = 0;
};

} // namespace korvane
