#include "shell/ShutdownProcedure.h"

#include "core/DetailedLog.h"
#include "core/Dictionarys.h"
#include "core/GlobalVar.h"
#include "core/Seam.h"
#include "market/AccountTRGroupContainer.h"
#include "market/ReciverManager.h"
#include "market/TicCandleStorage.h"
#include "settings/ProgramOptions.h"
#include "shell/IndicatorMru.h"
#include "shell/NavigatorIni.h"
#include "shell/NavigatorInterface.h"
#include "shell/ShellFlags.h"
#include "shell/UserState.h"

#include <stdexcept>

namespace korvane {

namespace {

// Runs one step; a failure is logged and remembered.
class TGuardedSteps {
public:
    void Run(const char* operation, const std::function<void()>& step) {
        try {
            step();
        } catch (const std::exception& e) {
            LogFailure(std::string("Shut-down: ") + operation, e);
            failed_ = true;
        }
    }
    bool Failed() const { return failed_; }

private:
    bool failed_ = false;
};

void SaveOptionsDesktopAndUserState() {
    if (TProgramOptions* options = ProgramOptions()) {
        if (!options->SaveToFile(ProgramFolder() + LanguageDataDir() + "properies.xml"))
            throw std::runtime_error("the program options could not be written");
        INavigator* navigator = Seam<INavigator>();
        if (options->GetBoolDef("AUTOSAVE", false) && ShellFlags().DesktopReady && navigator)
            navigator->SaveCurrentDesktop();
    }
    if (IUserState* userState = Seam<IUserState>())
        userState->Save();
}

} // namespace

bool SaveUserFiles(const TShutdownActions& actions) {
    TShellFlags& flags = ShellFlags();
    if (flags.UserFilesSaved)
        return true;
    flags.UserFilesSaved = true;
    TGuardedSteps steps;
    if (!flags.SkipSaveOnExit)
        steps.Run("saving the options, desktop and user state", SaveOptionsDesktopAndUserState);
    if (INavigator* navigator = Seam<INavigator>())
        steps.Run("writing the desktop index", [&] { navigator->SaveDesktopIndex(); });
    steps.Run("writing Korvane.ini", [] {
        if (!WriteNavigatorIni(ProgramFolder() + NavigatorIniFileName, NavigatorIni()))
            throw std::runtime_error("the navigator settings could not be written");
    });
    if (flags.LoggedIn)
        steps.Run("writing Offline.xml", [] {
            if (!ReciverManager().SaveOfflineSnapshot())
                throw std::runtime_error("Offline.xml could not be written");
        });
    if (const TAccountTRGroupContainer* groups = AccountTRGroupContainer())
        steps.Run("writing AccountsTr.xml", [groups] {
            if (!groups->SaveToFile())
                throw std::runtime_error("AccountsTr.xml could not be written");
        });
    if (actions.SaveIconMenu)
        steps.Run("writing IconMenu.xml", actions.SaveIconMenu);
    if (IIndicatorMru* mru = Seam<IIndicatorMru>())
        steps.Run("writing MRUList.dat", [mru] { mru->Save(); });
    FlushDetailedLog(); // the failures above
    flags.UserFileSaveFailed = steps.Failed();
    return !steps.Failed();
}

std::optional<int> RunShutdown(const TShutdownActions& actions) {
    TShellFlags& flags = ShellFlags();
    flags.ShuttingDown = true;
    if (flags.TerminateProcRan)
        return std::nullopt;
    flags.TerminateProcRan = true;

    // The files first: hiding the windows repaints and stopping the session waits for the server,
    // and a deadline may end the process during either.
    SaveUserFiles(actions);
    TGuardedSteps steps;
    // The navigator is looked up at each step: a step may have freed it.
    if (INavigator* navigator = Seam<INavigator>())
        steps.Run("hiding the windows", [&] { navigator->HideAllManagedWindows(); });
    if (actions.SwitchTrayOff)
        steps.Run("switching the tray icon off", actions.SwitchTrayOff);
    if (INavigator* navigator = Seam<INavigator>())
        steps.Run("disabling the navigator", [&] { navigator->SetNavigatorEnabled(false); });
    if (actions.StopSession)
        steps.Run("stopping the session", actions.StopSession);
    steps.Run("freeing the candle storage", FreeTicCandleStorage);
    FlushDetailedLog();
    steps.Run("freeing the account groups", FreeAccountTRGroupContainer);
    FlushDetailedLog(); // the failures above
    return steps.Failed() || flags.UserFileSaveFailed ? 1 : 0;
}

} // namespace korvane
