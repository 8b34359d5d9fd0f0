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

// The user's files: the options, the desktop and the user state (unless SkipSaveOnExit; the
// desktop only with auto-save and a desktop shown in this run), the desktop index, the
// navigator's keys of "Korvane.ini", "Offline.xml" when logged in, "AccountsTr.xml",
// "IconMenu.xml" and "MRUList.dat", each step guarded so that one failure does not stop the
// others. Written once per run, before the slow part of the exit (the logout, the windows); a
// second call does nothing. False when a save failed. Main thread.
bool SaveUserFiles(const TShutdownActions& actions);

// The terminate procedure: the user's files (SaveUserFiles, unless written already), then hides
// the windows, stops the session, frees the candle storage (which saves its files) and the account
// groups, and flushes the detailed log. Answers the process's exit code (1 when any save failed),
// or nothing when it has run before. Main thread.
std::optional<int> RunShutdown(const TShutdownActions& actions);

} // namespace korvane
