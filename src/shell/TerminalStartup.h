#pragma once
#include "shell/KOApplication.h"
#include "shell/LoginForm.h"
#include "shell/LogoWindow.h"
#include "shell/NavigatorWindow.h"
#include "shell/ShutdownProcedure.h"
#include "shell/StartupSequence.h"

#include <QObject>

#include <functional>
#include <memory>

namespace korvane {

class IListWindows;
class TEverySecond;
class TMouseWheelHook;
class TSingleInstanceManager;

// The program's frame in time: shows the logo, whose timer creates the global objects, runs the
// update step and the login form and restores the user's state; after the event loop ends, runs
// the shut-down once. Main thread.
class TTerminalStartup : public QObject {
    Q_OBJECT
public:
    TTerminalStartup();
    ~TTerminalStartup() override;

    // Work that need not delay the first window (the program connects its subsystems here): runs
    // once after the logo's first paint, and at the latest before the logo's timer goes on with
    // the start-up. A failure there is a failed start-up. Set before Start.
    void SetAfterFirstPaint(std::function<void()> step) { afterFirstPaint_ = std::move(step); }
    void Start();
    // What the File menu's Exit does, from wherever the request comes (a termination signal):
    // the user's files are written, then the navigator closes, logging out and ending the event
    // loop; during the login the form ends as by its Exit button. A request while one is under
    // way does nothing.
    void RequestExit();
    // The shut-down; answers the process's exit code.
    int Shutdown();

    TKOApplication& Application() { return *application_; }
    TLogoWindow& Logo() { return *logo_; }
    TLoginForm* LoginForm() { return loginForm_.get(); }
    TLeftToolWindow* NavigatorWindow() { return navigator_.get(); }
    const TStartupSequence& Sequence() const { return *sequence_; }
    // A failure during start-up: the text of the fatal message box; empty when none.
    const std::string& FatalError() const { return fatalError_; }

    // Shows the fatal box of a failed start-up.
    static void ShowFatalError(const std::string& message);

private:
    void OnLogoTimer();
    void RunAfterFirstPaint();
    // Runs a start-up step; a failure shows the fatal box and ends the event loop.
    void RunGuarded(const std::function<void()>& step);
    void RunStartup();
    // The heartbeat, the wheel hook and the single-instance manager: made after the global
    // objects, gone first at shut-down.
    void StartBackgroundServices();
    void StopBackgroundServices();
    void BringForward();
    TShutdownActions ShutdownActions();

    std::unique_ptr<TKOApplication> application_;
    std::unique_ptr<TLogoWindow> logo_;
    std::unique_ptr<TLoginForm> loginForm_;
    std::unique_ptr<TStartupSequence> sequence_;
    std::unique_ptr<TLeftToolWindow> navigator_; // before the session goes
    std::unique_ptr<TEverySecond> everySecond_;
    std::unique_ptr<TMouseWheelHook> wheelHook_;
    std::unique_ptr<TSingleInstanceManager> singleInstance_;
    IListWindows* listWindows_ = nullptr; // the bound ones it created, freed at shut-down
    bool listWindowsCreated_ = false;
    std::string fatalError_;
    std::function<void()> afterFirstPaint_;
};

} // namespace korvane
