#pragma once

namespace korvane {

// How many trading systems run, for the tray icon's state picture. The trading systems bind it
// through the composition step; unbound, none runs. Main thread.
class IRunningTradingSystems {
public:
    virtual int RunningTradingSystemCount() const = 0;

protected:
    ~IRunningTradingSystems() = default;
};

} // namespace korvane
