#pragma once

namespace korvane {

// The news service's refresh period in minutes, set from the general properties dialog. The news
// service binds it through the composition step; unbound, the option takes effect when that
// service starts. Main thread.
class INewsRefresh {
public:
    virtual void SetNewsRefreshMinutes(int minutes) = 0;

protected:
    ~INewsRefresh() = default;
};

} // namespace korvane
