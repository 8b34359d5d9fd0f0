#pragma once
#include "shell/TrayItemList.h"

#include <QObject>

#include <memory>
#include <string>
#include <vector>

class QMenu;
class QSystemTrayIcon;

namespace korvane {

class TKOApplication;

// Listeners of the application's activation and window state (the navigator).
class IApplicationListener {
public:
    virtual ~IApplicationListener() = default;
    virtual void OnAppActivate(TKOApplication& application) = 0;
    virtual void OnAppDeactivate(TKOApplication& application) = 0;
    virtual void OnAppRestore(TKOApplication& application) = 0;
    virtual void OnAppMinimize(TKOApplication& application) = 0;
};

// The program's own application object beside QApplication: relays activation to its listeners,
// owns the tray icon with its blinking state image and its menu, keeps the tray item names
// ("IconMenu.xml") and performs the exit. One instance, made by main; main thread.
class TKOApplication : public QObject {
    Q_OBJECT
public:
    TKOApplication();
    ~TKOApplication() override;

    void AddListener(IApplicationListener* listener);
    void RemoveListener(IApplicationListener* listener);
    int ListenerCount() const { return int(listeners_.size()); }

    // Blinks the tray icon: state image 0 against 2 while logged out, against 3 while trading
    // systems run, steady 0 otherwise. The one-second tick calls it.
    void UpdateTrayIcon();
    // Cut to 63 characters.
    void SetTrayHint(const std::string& text);
    std::string TrayHint() const;
    void SetTrayEnabled(bool on);
    bool TrayVisible() const;

    TTrayItemList& TrayItems() { return trayItems_; }
    void LoadIconMenu() { trayItems_.Load(IconMenuFile()); }
    void SaveIconMenu() const { trayItems_.Save(IconMenuFile()); }
    // Rebuilds the tray menu from the navigator's items named in the list.
    void RebuildTrayMenu();
    QMenu* TrayMenu() const { return trayMenu_.get(); }
    // A right click on the tray icon: while a modal dialog is open the program only comes to the
    // front; otherwise the tray menu pops up at the cursor. True when the menu was shown.
    bool TrayContextRequested();

    void SetStartupComplete(bool on) { startupComplete_ = on; }
    bool Terminating() const { return terminating_; }
    // Applies the starter-copy rule to the running program file and asks the application to
    // quit; the shut-down then runs once, after the event loop.
    void Exit();

private:
    void ShowStateImage(int index);
    void ApplicationStateChanged(Qt::ApplicationState state);

    std::vector<IApplicationListener*> listeners_;
    std::unique_ptr<QSystemTrayIcon> tray_;
    std::unique_ptr<QMenu> trayMenu_;
    TTrayItemList trayItems_;
    bool trayEnabled_ = true;
    bool blinkPhase_ = false;
    bool startupComplete_ = true;
    bool terminating_ = false;
    bool active_ = false;
};

// Ends the program's event loop with every window left as it is (Qt's quit() would first close
// them all, and closed windows are not saved with the desktop at shut-down). Outside a running
// event loop it does nothing, as nothing is there to end.
void ExitEventLoop();

} // namespace korvane
