#include "shell/TerminalStartup.h"

#include "core/DetailedLog.h"
#include "core/Seam.h"
#include "core/ui/QtText.h"
#include "market/TicCandleStorage.h"
#include "platform/SingleInstance.h"
#include "server/TradingSession.h"
#include "shell/BrandFileUpdate.h"
#include "shell/DesktopManager.h"
#include "shell/EverySecond.h"
#include "shell/HelpViewer.h"
#include "shell/IconMenuCustomizeForm.h"
#include "shell/ListWindows.h"
#include "shell/NetworkDiagnostics.h"
#include "shell/PopupMenuWatch.h"
#include "shell/ShellFlags.h"
#include "shell/ShutdownProcedure.h"
#include "shell/ToolbarLayout.h"
#include "shell/TradingSystemsClock.h"
#include "shell/UpdateForm.h"
#include "shell/WebToolsWindow.h"
#include "shell/WheelHook.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>

namespace korvane {

TTerminalStartup::TTerminalStartup()
    : application_(std::make_unique<TKOApplication>()), logo_(std::make_unique<TLogoWindow>()) {
    TStartupSequence::Callbacks callbacks;
    callbacks.ProcessMessages = [] { QApplication::processEvents(); };
    callbacks.RunUpdate = [] { return RunUpdateForm() == UpdateEnd::Terminate; };
    callbacks.CreateReusableForms = [this] {
        loginForm_ = std::make_unique<TLoginForm>();
        loginForm_->OnShown = [this] { logo_->hide(); };
        CreateDesktopManager();
        CreateToolbarLayoutManager();
        TLeftToolWindow::Hooks hooks;
        hooks.RunLoginForm = [this](bool autoSubmit) {
            loginForm_->SetAutoSubmit(autoSubmit);
            return LoginOutcome(loginForm_->ShowModal());
        };
        hooks.ExitApplication = [this] { application_->Exit(); };
        hooks.SaveTrayItems = [this] { application_->SaveIconMenu(); };
        hooks.ReloadTrayMenu = [this] {
            application_->LoadIconMenu();
            application_->RebuildTrayMenu();
        };
        navigator_ = std::make_unique<TLeftToolWindow>(std::move(hooks));
        connect(navigator_->ActionByName("CustomizeIconMenuTBItem"), &QAction::triggered, this, [this] {
            TIconMenuCustomizeForm::Execute(*navigator_->menuBar(), application_->TrayItems(),
                                            [this] { application_->RebuildTrayMenu(); });
        });
        connect(navigator_->ActionByName("aboutTBItem"), &QAction::triggered, this,
                [this] { logo_->ShowAbout(); });
        InstallPopupMenuWatch();
        RegisterHtmlHelpViewer(*navigator_);
    };
    callbacks.CreateListWindows = [this] {
        navigator_->RegisterDefaultToolbarLayouts();
        listWindows_ = Seam<IListWindows>();
        if (!listWindows_)
            throw EStartupFailure("The list windows were not connected");
        listWindows_->CreateListWindows();
        listWindowsCreated_ = true;
    };
    sequence_ = std::make_unique<TStartupSequence>(std::move(callbacks));
    logo_->OnStartupTimer = [this] { OnLogoTimer(); };
    logo_->OnFirstPaint = [this] { RunGuarded([this] { RunAfterFirstPaint(); }); };
}

TTerminalStartup::~TTerminalStartup() {
    RemovePopupMenuWatch();
    StopBackgroundServices();
}

void TTerminalStartup::StartBackgroundServices() {
    TEverySecond::Steps steps;
    steps.UpdateTrayIcon = [this] { application_->UpdateTrayIcon(); };
    steps.TradingSystemsTick = [] {
        if (ITradingSystemsClock* systems = Seam<ITradingSystemsClock>())
            systems->EverySecond();
    };
    steps.LoadNextQueued = [] {
        if (TTicCandleStorage* storage = TicCandleStorage())
            storage->LoadNextQueued();
    };
    steps.UpdateServerTimeOnCharts = [] { WindowManager().UpdateServerTimeOnCharts(); };
    steps.RefreshHeapState = [] {
        if (INetworkDiagnostics* diagnostics = Seam<INetworkDiagnostics>())
            diagnostics->RefreshHeapState();
    };
    steps.CompactHeap = &CompactProcessHeap;
    everySecond_ = std::make_unique<TEverySecond>(std::move(steps));
    SetEverySecond(everySecond_.get());
    wheelHook_ = std::make_unique<TMouseWheelHook>();
    singleInstance_ = std::make_unique<TSingleInstanceManager>(
        SingleInstanceFolder(),
        [] {
            const TTradingSession* session = TradingSession();
            return session ? session->UserName() : std::string();
        },
        [this] { BringForward(); });
    SetSingleInstanceManager(singleInstance_.get());
}

void TTerminalStartup::StopBackgroundServices() {
    SetSingleInstanceManager(nullptr);
    singleInstance_.reset();
    wheelHook_.reset();
    SetEverySecond(nullptr);
    everySecond_.reset();
}

// Another start of the program with this login and server gave way to this one.
void TTerminalStartup::BringForward() {
    QWidget* front = loginForm_ && loginForm_->isVisible() ? static_cast<QWidget*>(loginForm_.get())
                                                          : navigator_.get();
    if (!front)
        return;
    if (front == navigator_.get())
        navigator_->ShowNavigator();
    front->raise();
    front->activateWindow();
}

void TTerminalStartup::Start() {
    logo_->SetMode(TLogoWindow::Mode::Startup);
    logo_->show();
}

void TTerminalStartup::RequestExit() {
    if (application_->Terminating() || ShellFlags().ShuttingDown)
        return;
    if (loginForm_ && loginForm_->isVisible()) {
        loginForm_->done(static_cast<int>(LoginOutcome::Exit));
        return;
    }
    if (navigator_ && navigator_->isVisible()) {
        // The files before the logout and the closing windows, which a deadline may cut short.
        SaveUserFiles(ShutdownActions());
        navigator_->close(); // File > Exit
        return;
    }
    application_->Exit();
}

void TTerminalStartup::ShowFatalError(const std::string& message) {
    QMessageBox::critical(nullptr, QStringLiteral("Korvane"),
                          QStringLiteral("FATAL EXCEPTION ON INITIALIZATION: \r\n") + ToQ(message),
                          QMessageBox::Ok);
}

void TTerminalStartup::OnLogoTimer() {
    RunGuarded([this] {
        RunAfterFirstPaint();
        RunStartup();
    });
}

void TTerminalStartup::RunAfterFirstPaint() {
    if (!afterFirstPaint_)
        return;
    const std::function<void()> step = std::move(afterFirstPaint_);
    afterFirstPaint_ = nullptr;
    step();
}

void TTerminalStartup::RunGuarded(const std::function<void()>& step) {
    if (!fatalError_.empty())
        return; // an earlier step failed; the loop is ending
    try {
        step();
    } catch (const std::exception& e) {
        fatalError_ = e.what();
        LogFailure("Start-up", e);
        ShellFlags().SkipSaveOnExit = true;
        ShowFatalError(fatalError_);
        QApplication::exit(1);
    }
}

void TTerminalStartup::RunStartup() {
    sequence_->CreateMainObjects();
    StartBackgroundServices();
    const bool updateEnds = sequence_->RunUpdateStep();
    logo_->AllowClose();
    if (updateEnds) {
        logo_->CloseLogo();
        application_->Exit();
        return;
    }
    const auto outcome = LoginOutcome(loginForm_->ShowModal());
    const bool goOn = sequence_->AfterLogin(outcome);
    if (goOn) {
        application_->LoadIconMenu();
        application_->RebuildTrayMenu();
    }
    application_->SetStartupComplete(true);
    if (outcome == LoginOutcome::Exit)
        logo_->CloseLogo();
    if (!goOn)
        application_->Exit();
}

TShutdownActions TTerminalStartup::ShutdownActions() {
    TShutdownActions actions;
    actions.SwitchTrayOff = [this] { application_->SetTrayEnabled(false); };
    actions.SaveIconMenu = [this] { application_->SaveIconMenu(); };
    actions.StopSession = [this] {
        loginForm_.reset(); // joins its step threads
        if (TTradingSession* session = TradingSession()) {
            if (session->LoggedIn())
                session->Logout();
            session->StopServices();
        }
    };
    return actions;
}

int TTerminalStartup::Shutdown() {
    StopBackgroundServices();
    const std::optional<int> code = RunShutdown(ShutdownActions());
    if (listWindowsCreated_) {
        listWindowsCreated_ = false;
        listWindows_->FreeListWindows();
    }
    TWebToolsWindow::FreeAll(); // while the navigator still hears the window list change
    WaitForFileUpdates();
    HelpViewer().ShutDown();
    navigator_.reset();
    sequence_->StopServiceThread();
    return fatalError_.empty() ? code.value_or(0) : 1;
}

} // namespace korvane
