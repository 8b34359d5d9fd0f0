#pragma once

namespace korvane {

// The account-dependent values the charts show (balance lines, margin levels), redrawn when the
// accounts grid changes what an account shows: every chart view re-reads its last value. The
// charts' screen container answers it through the composition step; unbound, charts redraw on
// their own flags only. Main thread.
class IAccountChartViews {
public:
    virtual void RefreshAccountViews() = 0;

protected:
    ~IAccountChartViews() = default;
};

} // namespace korvane
