#pragma once
// The terminal as the program starts it: the real start-up with the composition step, a program
// folder naming the simulated server, and the login form driven from inside its modal loop.
#include "Composition.h"
#include "chartwin/ChartWindow.h"
#include "core/GlobalVar.h"
#include "core/MainThread.h"
#include "core/ui/MainThreadBinding.h"
#include "platform/IniFile.h"
#include "platform/InternetState.h"
#include "server/ServerList.h"
#include "shell/LoginThreads.h"
#include "shell/ShellFlags.h"
#include "shell/TerminalStartup.h"
#include "shell/WindowManager.h"
#include "support/DemoServerFixture.h"
#include "support/DialogTestKit.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace korvane::test {

// The address-checked build runs a terminal's turns several times slower: waits that a loaded
// machine can stretch are this many times longer there.
#ifdef __SANITIZE_ADDRESS__
constexpr int Slowdown = 4;
#else
constexpr int Slowdown = 1;
#endif

// Runs the events until `done` holds or the time is over; answers `done`.
inline bool PumpUntil(const std::function<bool()>& done, int ms = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < end) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        DrainMainThreadQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

// The first chart window the window manager holds (after the login, the default desktop's chart);
// null without one.
inline TGraphBase_Window* DesktopChart() {
    for (int i = 0; i < WindowManager().WindowCount(); ++i)
        if (auto* chart = dynamic_cast<TGraphBase_Window*>(WindowManager().GetWindow(i)))
            return chart;
    return nullptr;
}

// The desktop's chart once it shows its bars (after the login); null, with the loading label as
// the failure, when it does not within 20 s.
inline TGraphBase_Window* ShownDesktopChart() {
    if (!PumpUntil([] { return DesktopChart() != nullptr; })) {
        ADD_FAILURE() << "the desktop opened no chart";
        return nullptr;
    }
    TGraphBase_Window* window = DesktopChart();
    if (!PumpUntil([&] { return window->ChartShown(); }, 20000)) {
        ADD_FAILURE() << window->LoadingText();
        return nullptr;
    }
    return window;
}

class Terminal : public ::testing::Test {
protected:
    // `scenario`: the simulated server's scenario text; empty for the built-in one.
    explicit Terminal(const std::string& scenario = "")
        : serverHolder(std::make_unique<TDemoServer>(TDemoServer::Options{scenario})), server(*serverHolder) {
    }

    void SetUp() override {
        // An exit asked by an earlier test, with no event loop running, would end every modal
        // loop of this one at once; the application's own loop clears it.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QApplication::exec();
        SetInternetConnectedForTests(true);
        VersionCheckContainer().Reset();
        BindMainThreadQueueToEventLoop(); // as the program does: worker threads hand results over
        WriteFile(ServersFile(), "[SRV1]\nAlias=Demo\nAddress=127.0.0.1\nPort=" +
                                     std::to_string(server.HttpPort) + "\nTimeOut=10\n");
        TIniFile ini(ProgramFolder() + "Korvane.ini");
        ini.WriteString("NetOptions", "ConnectionProbeURL", server.BaseUrl() + "/");
        ini.WriteString("COMMON", "LogLevel", "warn");
    }
    void TearDown() override {
        SetMainThreadWakeup(nullptr);
        SetInternetConnectedForTests(std::nullopt);
        VersionCheckContainer().Reset();
        DrainMainThreadQueue();
    }

    // Starts the terminal, waits for the login form and lets `drive` act on it; then waits for
    // the form to close.
    void StartAndLogin(TTerminalStartup& terminal, const std::function<void(QDialog*)>& drive) {
        terminal.Logo().SetTimerInterval(1);
        bool driven = false;
        // The form runs its own modal loop: drive it from a timer inside that loop.
        QTimer driver;
        driver.setInterval(5);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (form && form == static_cast<QDialog*>(terminal.LoginForm()) && !driven) {
                driven = true;
                drive(form);
            }
        });
        driver.start();
        terminal.Start();
        for (int i = 0; i < 4000 && !(driven && terminal.LoginForm() && !terminal.LoginForm()->isVisible());
             ++i) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(driven);
    }

    // Logs in as the run command's user "demo" with its password.
    void StartAndLogInAsDemo(TTerminalStartup& terminal) {
        WriteFile(
            ProgramFolder() + "config/registry.reg",
            "; Korvane user registry\n[Software\\Morvex\\Korvane\\Servers]\n\"LastServer\"=\"127.0.0.1:" +
                std::to_string(server.HttpPort) + "\"\n\"LastLogin\"=\"demo\"\n\"Login0\"=\"demo\"\n");
        StartAndLogin(terminal, [](QDialog* form) {
            form->findChild<QLineEdit*>(QStringLiteral("PasswordMaskEdit"))->setText(QStringLiteral("demo"));
            Click(form, "OKButton");
        });
    }

    // Logs in as "demo" and waits until the default desktop is laid out; false, with the failure
    // added, when it is not.
    bool LogInToDesktop(TTerminalStartup& terminal) {
        StartAndLogInAsDemo(terminal);
        if (::testing::Test::HasFatalFailure())
            return false;
        if (PumpUntil([] { return ShellFlags().DesktopReady; }))
            return true;
        ADD_FAILURE() << "the desktop was not laid out";
        return false;
    }

    // The same, then the desktop's chart window; null, with the failure added, without one.
    TGraphBase_Window* LogInToDesktopChart(TTerminalStartup& terminal) {
        if (!LogInToDesktop(terminal))
            return nullptr;
        TGraphBase_Window* chart = DesktopChart();
        if (!chart)
            ADD_FAILURE() << "the desktop holds no chart";
        return chart;
    }

    std::unique_ptr<TDemoServer> serverHolder;
    TDemoServer& server;
};

// Waits, with the events running, until the log list shows `line`.
inline bool WaitForLine(QDialog* form, const QString& line) {
    auto* log = form->findChild<QListWidget*>(QStringLiteral("ListBox"));
    for (int i = 0; i < 2000; ++i) {
        if (log->count() > 0 && log->item(log->count() - 1)->text() == line)
            return true;
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

} // namespace korvane::test
