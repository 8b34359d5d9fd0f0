#pragma once
#include "shell/LoginThreads.h"
#include "shell/StartupSequence.h"

#include <functional>
#include <string>

namespace korvane {

class TserverDescriptor;

// What the login form does once its OK button is pressed, free of widgets: checks the login,
// remembers it, empties the data containers, configures the session and runs the version check,
// the login and the initial loading one after the other, each in its own thread, reporting
// progress lines and the outcome to the form. Main thread.
class TLoginProcedure {
public:
    struct View {
        std::function<void(const std::string& line)> AddLine;
        std::function<void()> ShowLogPage;                  // the steps started
        std::function<void(bool running)> StepButtonsState; // Cancel enabled while running
        std::function<void(LoginOutcome)> Close;
    };

    explicit TLoginProcedure(View view);

    // False when the login is empty (a message box says so and nothing is sent).
    bool Submit(const std::string& login, const std::string& password, const TserverDescriptor& server);
    void Cancel();
    // "Work offline": true when the form may close with that result; otherwise the off-line
    // data could not be read and a message box says so.
    bool WorkOffline();
    bool Cancelled() const { return cancelled_; }
    bool StepRunning() const { return runner_.Running(); }

private:
    void Configure(TTradingSession& session, const std::string& login, const std::string& password,
                   const TserverDescriptor& server) const;
    void OnVersionChecked(int outcome);
    void OnLoginDone(int result);
    void OnLoadingDone(int snapshotLoaded);
    void Error(const std::string& text);

    View view_;
    TLoginStepRunner runner_;
    bool cancelled_ = false;
    std::string login_;
};

// Empties every data container before a login.
void EmptyDataContainers();

} // namespace korvane
