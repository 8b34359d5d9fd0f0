#pragma once
#include <string>

namespace korvane {

// The starter copy is the program file under the name "zozuviruri", made so that the program
// can run while "korvane" itself is replaced. At exit: when `programFile` is the starter copy
// (its name in any letter case), it is copied over "korvane" in its folder; otherwise a
// leftover starter copy in that folder (any letter case) is deleted. Failures are logged.
void ApplyStarterCopyRule(const std::string& programFile);

} // namespace korvane
