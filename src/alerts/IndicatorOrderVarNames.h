#pragma once
#include <string>
#include <vector>

namespace korvane {

// The indicator orders as the correction of removed output variables changes them: orders of
// one indicator definition bound to an output variable (its name compared ignoring case) are moved
// to another variable or removed. Implemented by the indicator-order list, which tells the charts
// and saves the user state when a call changes anything. Main thread; a call may throw
// std::exception. The script editor reaches the list through Seam<IIndicatorOrderVarNames>();
// unbound, there are no indicator orders and an edit removes outputs without a question.
class IIndicatorOrderVarNames {
public:
    virtual ~IIndicatorOrderVarNames() = default;
    virtual void replaceForIndicatorVarName(const std::string& indicatorId, const std::string& oldName,
                                            const std::string& newName) = 0;
    virtual void removeForIndicatorVarName(const std::string& indicatorId, const std::string& oldName) = 0;
    // Drops from `names` those no order of the indicator is bound to.
    virtual void ExcludeNonUsedVarNames(const std::string& indicatorId, std::vector<std::string>& names) const = 0;
};

} // namespace korvane
