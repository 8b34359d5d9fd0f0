// The managed windows' part of ResetGlobalState: the toolbar layouts and
// the desktop manager freed, the window manager forgets every window
// and listener; the start-up flags, seams and Korvane.ini values put
// back, the help closed, and the stores and libraries start-up creates freed.
#include "core/Seam.h"
#include "market/AccountTRGroupContainer.h"
#include "market/TicCandleStorage.h"
#include "script/SignalList.h"
#include "shell/AutoTradingConfirmation.h"
#include "shell/DesktopManager.h"
#include "shell/HelpViewer.h"
#include "shell/IndicatorMru.h"
#include "shell/NavigatorIni.h"
#include "shell/NavigatorInterface.h"
#include "shell/RunningTradingSystems.h"
#include "shell/ShellFlags.h"
#include "shell/ToolbarLayout.h"
#include "shell/TradingSystemsClock.h"
#include "shell/UserState.h"
#include "shell/WindowManager.h"
#include "support/GlobalState.h"

namespace korvane::test {

namespace {

const GlobalReset ShellPart([] {
    FreeToolbarLayoutManager();
    HelpViewer().ShutDown();
    HelpViewer().SetHelpFile({});
    FreeDesktopManager(false);
    WindowManager().Reset();
    BindSeam<IAutoTradingSystems>(nullptr);
    ShellFlags() = TShellFlags();
    BindSeam<INavigator>(nullptr);
    BindSeam<IUserState>(nullptr);
    BindSeam<IIndicatorMru>(nullptr);
    BindSeam<ITradingSystemsClock>(nullptr);
    BindSeam<IRunningTradingSystems>(nullptr);
    NavigatorIni() = TNavigatorIniSettings();
    FreeTicCandleStorage();
    FreeAccountTRGroupContainer();
    FreeSignalLibraries();
    BindSeam<ISignalChartNotifier>(nullptr);
});

} // namespace

} // namespace korvane::test
