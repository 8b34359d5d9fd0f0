#pragma once
#include "shell/KOApplication.h"
#include "shell/LoginForm.h"
#include "shell/LogoWindow.h"
#include "shell/NavigatorWindow.h"
#include "shell/StartupSequence.h"

#include <QObject>

#include <memory>

namespace korvane {

// The program's frame in time: shows the logo, whose timer creates the global objects, runs the
// update step and the login form and restores the user's state; after the event loop ends, runs
// the shut-down once. Main thread.
class TTerminalStartup : public QObject {
    Q_OBJECT
public:
    TTerminalStartup();
    ~TTerminalStartup() override;

    void Start();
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
    void RunStartup();

    std::unique_ptr<TKOApplication> application_;
    std::unique_ptr<TLogoWindow> logo_;
    std::unique_ptr<TLoginForm> loginForm_;
    std::unique_ptr<TStartupSequence> sequence_;
    std::unique_ptr<TLeftToolWindow> navigator_; // before the session goes
    std::string fatalError_;
};

} // namespace korvane
