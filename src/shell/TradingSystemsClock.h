#pragma once

namespace korvane {

// The trading systems' one-second tick, run every second once a login succeeded. The trading
// systems bind it through the composition step; unbound, the tick does nothing. Main thread.
class ITradingSystemsClock {
public:
    virtual void EverySecond() = 0;

protected:
    ~ITradingSystemsClock() = default;
};

} // namespace korvane
