// The shell's part of ResetGlobalState: the window manager forgets every window and listener.
#include "shell/WindowManager.h"
#include "support/GlobalState.h"

namespace korvane::test {

namespace {

const GlobalReset ShellPart([] { WindowManager().Reset(); });

} // namespace

} // namespace korvane::test
