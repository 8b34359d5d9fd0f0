#pragma once
#include <string>

namespace korvane {

// The activity log file, as the message handling and the trade requests write their lines to
// it. The composition step binds the process's activity log; unbound, lines go there all the
// same. Main thread.
class IActivityFile {
public:
    virtual void AddLine(const std::string& line) = 0;

protected:
    ~IActivityFile() = default;
};

} // namespace korvane
