#pragma once
#include <string>

namespace korvane {

// What an options load asks of the open windows; the window manager implements it.
class IOptionsWindows {
public:
    virtual ~IOptionsWindows() = default;
    // Every chart window that follows the program-wide settings re-reads them.
    virtual void ReloadChartOptions() = 0;
    // Every open window applies the options (kind 0: all; 1: windows of the named class).
    virtual void ApplyOptionsToWindows(int kind, const std::string& className) = 0;
    // Every chart window's objects of that class drop their own look and take the new defaults;
    // `data` narrows the class (for "TGrSignal" the indicator definition's ID).
    virtual void NotifyDefaultsChanged(const std::string& className, const std::string& data) = 0;
};

} // namespace korvane
