#pragma once
#include <string>

namespace korvane {

// The indicator orders as the correction of removed output variables changes them: orders of
// one indicator definition bound to an output variable (its name compared ignoring case) are moved
// to another variable or removed. Implemented by the indicator-order list, which tells the charts
// and saves the user state when a call changes anything. Main thread; a call may throw
// std::exception.
class IIndicatorOrderVarNames {
public:
    virtual ~IIndicatorOrderVarNames() = default;
    virtual void replaceForIndicatorVarName(const std::string& indicatorId, const std::string& oldName,
                                            const std::string& newName) = 0;
    virtual void removeForIndicatorVarName(const std::string& indicatorId, const std::string& oldName) = 0;
};

} // namespace korvane
