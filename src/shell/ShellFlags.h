#pragma once

namespace korvane {

// Program-wide start-up and shut-down state; main thread.
struct TShellFlags {
    // True after a successful login; false before and during an off-line start.
    bool LoggedIn = false;
    // The login form was left by Exit or the title bar: options, desktop and user state are not saved.
    bool SkipSaveOnExit = false;
    // Set first thing by the shut-down procedure.
    bool ShuttingDown = false;
    // The shut-down procedure has run (a second request is refused).
    bool TerminateProcRan = false;
    // The desktop was loaded after the login: only then is it saved at exit.
    bool DesktopReady = false;
    // The exit has written the user's files (once per run), and whether a save failed.
    bool UserFilesSaved = false;
    bool UserFileSaveFailed = false;
};

TShellFlags& ShellFlags();

} // namespace korvane
