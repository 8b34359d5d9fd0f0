#pragma once
#include <functional>
#include <optional>

namespace korvane {

// Steps of the shut-down that the widget layer supplies.
struct TShutdownActions {
    std::function<void()> SwitchTrayOff;
    std::function<void()> SaveIconMenu; // raises when the file cannot be written
    std::function<void()> StopSession;  // stops the session's services and joins its requests
};

// The terminate procedure: hides the windows, saves the options, desktop and user state (unless
// SkipSaveOnExit), the desktop index, the navigator's keys of "Korvane.ini", "Offline.xml" when
// logged in, the candle storage, the detailed log, "AccountsTr.xml", "IconMenu.xml" and
// "MRUList.dat", each step guarded so that one failure does not stop the others. Answers the
// process's exit code (1 when any save failed), or nothing when it has run before. Main thread.
std::optional<int> RunShutdown(const TShutdownActions& actions);

} // namespace korvane
