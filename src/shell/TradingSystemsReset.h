#pragma once

namespace korvane {

// What the login does to the trading systems before the user logs in: every running instance
// goes, trading switched off first (the new session's charts attach their own). The trading
// systems bind it through the composition step; unbound, none runs to clear. Main thread.
class ITradingSystemsReset {
public:
    virtual void ClearTradingSystems() = 0;

protected:
    ~ITradingSystemsReset() = default;
};

} // namespace korvane
