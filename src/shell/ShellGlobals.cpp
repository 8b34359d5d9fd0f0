// The shell's program-wide objects.
#include "shell/NavigatorInterface.h"
#include "shell/ShellFlags.h"

namespace korvane {

namespace {
INavigator* g_navigator = nullptr;
} // namespace

TShellFlags& ShellFlags() {
    static TShellFlags flags;
    return flags;
}

INavigator* Navigator() {
    return g_navigator;
}
void SetNavigator(INavigator* navigator) {
    g_navigator = navigator;
}

} // namespace korvane
