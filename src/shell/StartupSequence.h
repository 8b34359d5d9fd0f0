#pragma once
#include "shell/ServiceThread.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

class TTradingSession;

// A failure that ends start-up: shown as "FATAL EXCEPTION ON INITIALIZATION: " and the message.
class EStartupFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The login form's results.
enum class LoginOutcome { LoggedIn = 1, Closed = 2, Exit = 3, WorkOffline = 5 };

// The object-creation step of start-up and what follows the login: builds every global object
// in its fixed order, processing pending window messages between the steps so the logo keeps
// painting. Owns the service thread and the trading session. Main thread.
class TStartupSequence {
public:
    struct Callbacks {
        std::function<void()> ProcessMessages;     // pending window messages
        std::function<void()> CreateReusableForms; // the login form and the other reusable forms
        std::function<void()> CreateListWindows;
        std::function<void()> RegisterShutdown; // makes the application run the shut-down on exit
        // Runs the update form; answers whether the program must end (a setup was started, or this
        // build is no longer supported). Unset: no update.
        std::function<bool()> RunUpdate;
    };

    explicit TStartupSequence(Callbacks callbacks);
    ~TStartupSequence();
    TStartupSequence(const TStartupSequence&) = delete;
    TStartupSequence& operator=(const TStartupSequence&) = delete;

    // Every global object in order; EStartupFailure when the languages cannot be loaded.
    void CreateMainObjects();
    // Names of the steps run, in order.
    const std::vector<std::string>& Steps() const { return steps_; }

    // The update step: unless DisableUpdate, and only with an Internet connection. True when
    // the update ran.
    bool RunUpdateStep();

    // What the login result asks for; false when the program must exit.
    bool AfterLogin(LoginOutcome outcome);

    // Stops the service thread (shut-down, before the process ends).
    void StopServiceThread() { serviceThread_.reset(); }

private:
    void Step(const char* name, const std::function<void()>& work, int pumps = 1);
    void ReadSettingsAndLanguages();
    void LoadServers();
    void CreateSession();
    void CreateOptions();

    Callbacks callbacks_;
    std::vector<std::string> steps_;
    std::unique_ptr<TServiceThread> serviceThread_;
    std::unique_ptr<TTradingSession> session_;
};

// Selects the language whose id is `lastLanguageId`, else "ENU", else the first; none when the
// list is empty.
void SelectStartLanguage(int lastLanguageId);

} // namespace korvane
