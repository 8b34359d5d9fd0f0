// The managed windows' part of ResetGlobalState: the toolbar layouts and
// the desktop manager freed, the window manager forgets every window
// and listener.
#include "shell/DesktopManager.h"
#include "shell/ToolbarLayout.h"
#include "shell/WindowManager.h"
#include "support/GlobalState.h"

namespace korvane::test {

namespace {

const GlobalReset ShellPart([] {
    FreeToolbarLayoutManager();
    FreeDesktopManager(false);
    WindowManager().Reset();
});

} // namespace

} // namespace korvane::test
