// The shell's part of ResetGlobalState: the desktop manager freed, the window manager forgets every window
// and listener.
#include "shell/DesktopManager.h"
#include "shell/WindowManager.h"
#include "support/GlobalState.h"

namespace korvane::test {

namespace {

const GlobalReset ShellPart([] {
    FreeDesktopManager(false);
    WindowManager().Reset();
});

} // namespace

} // namespace korvane::test
