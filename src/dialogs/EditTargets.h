#pragma once
#include <functional>

namespace korvane {

// What a properties dialog's OK step does with its controls: object mode writes the object,
// defaults mode the program's defaults; without a target, neither.
struct TEditTargets {
    bool DefaultsMode = false;
    bool HasTarget = true;
    // May refuse OK, after telling the trader why; none: nothing to check.
    std::function<bool()> Check = nullptr;
    std::function<void()> SaveDefaults;
    std::function<void()> WriteObject;
};

// The OK step of a dialog's done(): the check first, then the defaults or the object take the
// controls. False when the check refused, and the dialog stays open; any result but OK passes
// untouched. Main thread.
bool TakeEdits(int result, const TEditTargets& targets);

} // namespace korvane
