#pragma once

namespace korvane {

// The navigator's "Running trading systems": the list of every running trading-system instance.
// The trading-system windows bind it through the composition step; unbound, the item does
// nothing. Main thread.
class IRunningTradingSystemsList {
public:
    virtual void ShowRunningTradingSystems() = 0;

protected:
    ~IRunningTradingSystemsList() = default;
};

} // namespace korvane
