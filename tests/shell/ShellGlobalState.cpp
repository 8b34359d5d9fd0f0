// The shell's part of the global reset between tests.
#include "market/AccountTRGroupContainer.h"
#include "market/TicCandleStorage.h"
#include "shell/LaterSubsystemHooks.h"
#include "shell/NavigatorIni.h"
#include "shell/NavigatorInterface.h"
#include "shell/ShellFlags.h"
#include "support/GlobalState.h"

namespace korvane::test {

namespace {

const GlobalReset ShellPart([] {
    ShellFlags() = TShellFlags();
    SetNavigator(nullptr);
    LaterSubsystemHooks() = TLaterSubsystemHooks();
    NavigatorIni() = TNavigatorIniSettings();
    FreeTicCandleStorage();
    FreeAccountTRGroupContainer();
});

} // namespace

} // namespace korvane::test
