#pragma once
#include <string>

namespace korvane {

// After the Table properties dialog stored new defaults of a grid kind: every open window of that
// kind (by its frame's class name) still on the defaults reloads them. The composition step binds
// the window manager; unbound, open windows keep what they show until reopened. Main thread.
class ITableDefaultsApplier {
public:
    virtual void ApplyTableDefaults(const std::string& frameClassName) = 0;

protected:
    ~ITableDefaultsApplier() = default;
};

} // namespace korvane
