#pragma once

namespace korvane {

// The price alerts, checked after each message batch: fires a copy of every alert whose price
// the current quote of its side crossed. The alerts subsystem binds it (and keeps the alerts in
// the per-user data file as one of the user state's lists); unbound, no alert fires. Main thread.
class IPriceAlertCheck {
public:
    virtual void CheckRates() = 0;

protected:
    ~IPriceAlertCheck() = default;
};

} // namespace korvane
