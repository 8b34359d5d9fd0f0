#pragma once
#include <string>
#include <vector>

class QMenu;

namespace korvane {

// What start-up, login and shut-down ask of the navigator and, through it, of the window manager
// and the desktops, read through Seam<INavigator>(). The composition step binds the navigator
// window while it lives (NavigatorWidget()); while none is bound these steps are skipped.
// Main thread.
class INavigator {
public:
    virtual ~INavigator() = default;
    virtual void ShowNavigator() = 0;
    virtual void SetNavigatorEnabled(bool enabled) = 0;
    virtual void LoginStateChanged(bool loggedIn) = 0;
    // Window manager: hide every managed window; make the current active window active again.
    virtual void HideAllManagedWindows() = 0;
    virtual void ActivateCurrentWindow() = 0;
    // Desktops: load the current desktop or the default (false when it failed); save the current
    // desktop file; write the desktop index. Saving failures raise.
    virtual bool LoadCurrentOrDefaultDesktop() = 0;
    virtual void SaveCurrentDesktop() = 0;
    virtual void SaveDesktopIndex() = 0;
    // Adds to the tray menu a copy of each named menu item ("SeparatorItem": a separator).
    virtual void FillTrayMenu(QMenu& menu, const std::vector<std::string>& itemNames) = 0;
};

} // namespace korvane
