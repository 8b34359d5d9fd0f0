#pragma once

namespace korvane {

// The navigator's "Indicators quick list" (mode 0) and "Trading systems quick list" (mode 1)
// windows. The trading-system tools bind it through the composition step; unbound, the items do
// nothing. Main thread.
class IQuickListWindows {
public:
    virtual void ShowQuickList(int mode) = 0;

protected:
    ~IQuickListWindows() = default;
};

} // namespace korvane
