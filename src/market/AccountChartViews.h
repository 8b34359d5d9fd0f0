#pragma once

namespace korvane {

// The account-dependent values the charts show (balance lines, margin levels), redrawn when the
// accounts grid changes what an account shows. The chart subsystem binds it through the
// composition step; unbound, charts redraw on their own flags only. Main thread.
class IAccountChartViews {
public:
    virtual void RefreshAccountViews() = 0;

protected:
    ~IAccountChartViews() = default;
};

} // namespace korvane
