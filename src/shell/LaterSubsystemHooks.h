#pragma once
#include <functional>

namespace korvane {

// Start-up and shut-down steps that belong to subsystems built later. Each subsystem sets its
// hooks when it is linked in; an unset hook is a step with nothing to do. Main thread.
struct TLaterSubsystemHooks {
    // Self-update: runs the update form; answers whether the program must end (a setup was
    // started, or this build is no longer supported). Unset: no update.
    std::function<bool()> RunUpdate;
    // The user's indicator orders, alerts and window state. Save failures raise.
    std::function<void()> LoadUserState;
    std::function<void()> SaveUserState;
    // The indicators' most-recently-used list "MRUList.dat".
    std::function<void()> LoadIndicatorMru;
    std::function<void()> SaveIndicatorMru;
};

TLaterSubsystemHooks& LaterSubsystemHooks();

} // namespace korvane
