#pragma once
#include <functional>

namespace korvane {

// Start-up and shut-down steps that belong to subsystems not built yet. The composition step
// sets each hook once its subsystem exists; until then an unset hook is a step with nothing to
// do. Main thread.
struct TLaterSubsystemHooks {
    // Self-update (the start-up sets it): runs the update form; answers whether the program must end (a setup was
    // started, or this build is no longer supported). Unset: no update.
    std::function<bool()> RunUpdate;
    // The trading systems and alerts: the user's indicator orders, alerts and window state. Save
    // failures raise.
    std::function<void()> LoadUserState;
    std::function<void()> SaveUserState;
    // The trading systems' one-second tick; runs every second once a login succeeded.
    std::function<void()> TradingSystemsTick;
    // The indicator library: the indicators' most-recently-used list "MRUList.dat".
    std::function<void()> LoadIndicatorMru;
    std::function<void()> SaveIndicatorMru;
};

TLaterSubsystemHooks& LaterSubsystemHooks();

} // namespace korvane
