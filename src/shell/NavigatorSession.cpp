// The navigator's part in the user's session: login, logout, the reconnect notice and the lamps.
#include "core/ChartUpdateFlags.h"
#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/Dictionarys.h"
#include "core/GlobalVar.h"
#include "core/KOInternalMessageHolder.h"
#include "core/Seam.h"
#include "core/WavPlayer.h"
#include "market/ClosedPositionContainer.h"
#include "market/OpenPositionContainer.h"
#include "market/OrderListContainer.h"
#include "market/PAMOpenPositionContainer.h"
#include "market/PAMOrderListContainer.h"
#include "server/ServerList.h"
#include "settings/ProgramOptions.h"
#include "shell/AutoTradingConfirmation.h"
#include "shell/EverySecond.h"
#include "shell/KOApplication.h"
#include "shell/NavigatorWindow.h"
#include "shell/ReconnectNoticeBalloon.h"
#include "shell/ServiceLamps.h"
#include "shell/ShellFlags.h"
#include "shell/TradingSystemsReset.h"
#include "shell/UserState.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QToolBar>

namespace korvane {

namespace {

// Reads a boolean program option, or returns def when there is no options object; for example,
// OptionOn("AutoReconnect", false) gives false without options.
bool OptionOn(const char* name, bool def) {
    TProgramOptions* options = ProgramOptions();
    return options ? options->GetBoolDef(name, def) : def;
}

// Runs one save step of logout; a failure is logged and logout goes on.
void SaveStep(const char* what, const std::function<void()>& step) {
    // Only exceptions derived from std::exception are caught here; any other exception leaves the
    // logout.
    try {
        step();
    } catch (const std::exception& e) {
        LogFailure(std::string("Logout: saving ") + what, e);
    }
}

} // namespace

// Adds three 20 x 16 labels to the connect-level toolbar, named in the order trading, messaging,
// charting; UpdateServiceLamps paints lamp i into label i.
void TLeftToolWindow::CreateLamps() {
    QToolBar* toolbar = Toolbar("lineTBToolbar");
    const char* names[] = {"TradingLampochka", "MessagingLampochka", "ChartingLampochka"};
    for (int i = 0; i < 3; ++i) {
        lamps_[i] = new QLabel(toolbar);
        lamps_[i]->setObjectName(names[i]);
        lamps_[i]->setFixedSize(20, 16);
        toolbar->addWidget(lamps_[i]);
    }
}

// For each lamp, the picture is chosen from its service state and the login flag and stored in
// lampPictures_ even when the label is missing. It is then drawn at (3, 1) onto a button-coloured
// pixmap the size of the label.
void TLeftToolWindow::UpdateServiceLamps() {
    const auto states = ServiceLampStates();
    const bool loggedIn = ShellFlags().LoggedIn;
    for (int i = 0; i < ServiceLampCount; ++i) {
        lampPictures_[i] = ServiceLampPicture(i, states[static_cast<size_t>(i)], loggedIn);
        if (!lamps_[i])
            continue;
        QPixmap face(lamps_[i]->size());
        face.fill(palette().color(QPalette::Button));
        QPainter painter(&face);
        painter.drawPixmap(3, 1, ServiceLampImage(lampPictures_[i]));
        lamps_[i]->setPixmap(face);
    }
}

// Spaces and tabs are trimmed from the current server's address. For example, "  srv1\t" becomes
// "srv1" and the title becomes "<caption> - srv1". A blank address, or being logged out, leaves
// the caption alone.
void TLeftToolWindow::UpdateCaption() {
    std::string address = CurrentServer().Address;
    // Length runs from the first to the last non-blank character; for " ab " first is 1, last is
    // 2, so the length is 2.
    const size_t first = address.find_first_not_of(" \t");
    address = first == std::string::npos ? std::string()
                                         : address.substr(first, address.find_last_not_of(" \t") - first + 1);
    if (address.empty() || !ShellFlags().LoggedIn) {
        setWindowTitle(QString::fromStdString(navigatorCaption_));
        return;
    }
    setWindowTitle(QString::fromStdString(navigatorCaption_ + " - " + address));
}

// Rejects every visible modal dialog among the top-level widgets so that login and logout do not
// run beneath an open form.
void TLeftToolWindow::CancelModalForms() {
    // Each rejected dialog leaves its own modal loop once control returns to it.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isModal() && dialog->isVisible())
            dialog->reject();
}

void TLeftToolWindow::LoginActionExecute() {
    Login(false);
}

// Cancels modal forms, optionally saves the desktop, closes every window and clears the trading
// systems, and only then runs the login form. autoSubmit is passed on to the form; WMRelogin
// passes true.
void TLeftToolWindow::Login(bool autoSubmit) {
    CancelModalForms();
    // The desktop is saved while its windows are still open, because the next line closes them
    // all.
    if (OptionOn("AutoSaveDesktopOnLogin", false) && DesktopManagerOrNull())
        DesktopManager().SaveCurrent();
    WindowManager().CloseAll();
    if (ITradingSystemsReset* systems = Seam<ITradingSystemsReset>())
        systems->ClearTradingSystems();
    // Without a login form hook, the outcome is Closed and nothing further happens.
    const LoginOutcome outcome = hooks_.RunLoginForm ? hooks_.RunLoginForm(autoSubmit) : LoginOutcome::Closed;
    switch (outcome) {
    case LoginOutcome::LoggedIn: {
        // LoggedIn is set before UpdateCaption, since the caption shows the server address only
        // while logged in.
        ShellFlags().LoggedIn = true;
        if (TEverySecond* tick = EverySecond())
            tick->EnableTradingSystemsTick();
        UpdateCaption();
        LoginStateChanged(true);
        // DesktopReady is set before the user state and the desktop are loaded.
        ShellFlags().DesktopReady = true;
        if (IUserState* userState = Seam<IUserState>())
            userState->Load();
        DesktopManager().LoadCurrentOrDefault();
        // After the desktop is loaded, the first visible properties window is raised above the
        // windows that were just restored.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "TTxtWndProperties" && widget->isVisible()) {
                widget->raise();
                break;
            }
        UpdateServiceLamps();
        break;
    }
    // The exit hook takes precedence over leaving the event loop.
    case LoginOutcome::Exit:
        if (hooks_.ExitApplication)
            hooks_.ExitApplication();
        else
            ExitEventLoop();
        break;
    // Working offline loads the desktop but leaves LoggedIn, the caption and the lamps unchanged.
    case LoginOutcome::WorkOffline:
        DesktopManager().LoadCurrentOrDefault();
        break;
    case LoginOutcome::Closed:
        break;
    }
}

// fromNotice skips the confirmation. The logout action stays disabled afterwards; at the end only
// login and exit are enabled again. The session is logged out and the flags are cleared before
// anything is saved or emptied.
void TLeftToolWindow::LogoutActionExecute(bool fromNotice) {
    if (!fromNotice &&
        !ConfirmWithAutoTrading("Logout Confirmation", "Logout anyway?", false, "Logout", this))
        return;
    CancelModalForms();
    QAction* logout = ActionByName("LogoutAction");
    QAction* login = ActionByName("LoginAction");
    QAction* exit = ActionByName("ExitAction");
    logout->setEnabled(false);
    if (TTradingSession* session = TradingSession())
        session->Logout();
    // Cleared before UpdateCaption so that the title drops the server address.
    ShellFlags().LoggedIn = false;
    UpdateCaption();
    ShellFlags().DesktopReady = false;
    // A false return from SaveToFile becomes an exception so that SaveStep logs it like any other
    // failed save.
    SaveStep("the options", [] {
        if (TProgramOptions* options = ProgramOptions())
            if (!options->SaveToFile(ProgramFolder() + LanguageDataDir() + "properies.xml"))
                throw std::runtime_error("options file not written");
    });
    if (OptionOn("AutoSaveDesktopOnLogout", false))
        SaveStep("the desktop", [] { DesktopManager().SaveCurrent(); });
    SaveStep("the user state", [] {
        if (IUserState* userState = Seam<IUserState>())
            userState->Save();
    });
    // Exit stays disabled while the containers are emptied and the charts are told, and is enabled
    // again below.
    exit->setEnabled(false);
    // One try covers all five containers, so a throw in one of them leaves the ones after it
    // uncleared.
    try {
        OrderListContainer().Clear();
        OpenPositionContainer().Clear();
        ClosedPositionContainer().Clear();
        PAMOpenPositionContainer().Clear();
        PAMOrderListContainer().Clear();
    } catch (const std::exception& e) {
        LogFailure("Logout: emptying the containers", e);
    }
    // The charts lay themselves out again: their trade lines go with the emptied containers, and
    // the status bars lose the server time.
    KOInternalMessageHolder().PostToAll(AllChartUpdateFlags);
    WindowManager().UpdateServerTimeOnCharts();
    login->setEnabled(true);
    exit->setEnabled(true);
    UpdateServiceLamps();
}

// Queued to this window's thread, so WMSessionState runs later from its event loop rather than
// inside the caller.
void TLeftToolWindow::SessionStateChanged() {
    QMetaObject::invokeMethod(
        this, [this] { WMSessionState(); }, Qt::QueuedConnection);
}

void TLeftToolWindow::ConnectionLost() {
    QMetaObject::invokeMethod(
        this, [this] { WMConnectionLost(); }, Qt::QueuedConnection);
}

// Ignored while logged out or while a notice is already open, so repeated losses open only one
// notice. The loss is logged to both the state log and the server error log.
void TLeftToolWindow::WMConnectionLost() {
    if (!ShellFlags().LoggedIn || noticeOpen_)
        return;
    noticeOpen_ = true;
    WavPlayer().PlaySound("connectionlost");
    LogLevelMessage("Connection lost", LogName::KorvaneState, LogLevel::Info);
    LogLevelMessage("Connection lost", LogName::ServerError, LogLevel::Error);
    OpenNotice();
}

// AutoCloseMs comes from "AutoReconnectTimer" in minutes: the default of 1 gives 60000 ms, and 3
// gives 180000. The notice points at the tray when the navigator is not visible or the application
// is hidden.
void TLeftToolWindow::OpenNotice() {
    TReconnectNoticeSpec spec;
    spec.Title = Dictionary().GetText("ConnectionLostWindowCaptionAler", "Alert");
    spec.Message =
        "\n" + Dictionary().GetText("ConnectionLostWindowMsg",
                                    "Connection Lost. If problem continues contact technical support.");
    spec.CheckBoxText = Dictionary().TextById(20215, "Auto reconnect");
    spec.Status = "Check internet connection...";
    spec.AutoReconnect = OptionOn("AutoReconnect", false);
    TProgramOptions* options = ProgramOptions();
    spec.AutoCloseMs = (options ? options->GetIntDef("AutoReconnectTimer", 1) : 1) * 60000;
    spec.PointAtTray = !isVisible() || QApplication::applicationState() == Qt::ApplicationHidden;
    // The result is queued so that ReconnectBalloonDone, which resets notice_, does not destroy
    // the notice from inside its own callback.
    ReconnectNoticeDone done = [this](TReconnectNoticeResult result) {
        QMetaObject::invokeMethod(
            this, [this, result] { ReconnectBalloonDone(result); }, Qt::QueuedConnection);
    };
    if (hooks_.OpenReconnectNotice)
        notice_ = hooks_.OpenReconnectNotice(spec, std::move(done));
    else
        notice_ = std::make_unique<TReconnectNoticeBalloon>(spec, std::move(done), Toolbar("lineTBToolbar"));
    // If no notice could be made, the flag is cleared so that the next connection loss tries
    // again.
    if (!notice_) {
        noticeOpen_ = false;
        return;
    }
    notice_->SetErrorColour();
    if (TTradingSession* session = TradingSession(); session && session->SessionLost())
        notice_->ShowFatalTitle();
}

// The lamps are updated on every change. The notice is updated only while one is open: available
// marks it restored, unavailable turns it to the error colour, and any other state changes only
// the status text.
void TLeftToolWindow::WMSessionState() {
    UpdateServiceLamps();
    TTradingSession* session = TradingSession();
    if (!noticeOpen_ || !notice_ || !session)
        return;
    notice_->SetStatus(session->ConnectionStatus());
    const ServiceAvailability state = session->ConnectionState();
    if (state == saAvailable) {
        notice_->MarkRestored();
        LogLevelMessage("Passive reconnect connect restored", LogName::KorvaneState, LogLevel::Info);
        LogLevelMessage("Passive reconnect connect restored", LogName::ServerError, LogLevel::Error);
    } else if (state == saUnavailable) {
        notice_->SetErrorColour();
    }
    if (session->SessionLost())
        notice_->ShowFatalTitle();
}

// The flag is cleared first. The auto-reconnect check is saved as the "AutoReconnect" option
// whatever the result. notice_ is reset only at the end because the time-out case still uses it.
void TLeftToolWindow::ReconnectBalloonDone(TReconnectNoticeResult result) {
    noticeOpen_ = false;
    const bool autoReconnect = notice_ && notice_->AutoReconnectChecked();
    if (TProgramOptions* options = ProgramOptions())
        options->SetBool("AutoReconnect", autoReconnect);
    switch (result) {
    case TReconnectNoticeResult::brRelogin:
        CancelModalForms();
        // Queued so that relogin starts only after this handler has reset notice_ and returned.
        QMetaObject::invokeMethod(
            this, [this] { WMRelogin(true); }, Qt::QueuedConnection);
        break;
    case TReconnectNoticeResult::brWorkOffline:
        // Passes false, so the logout confirmation is asked here.
        LogoutActionExecute(false);
        break;
    case TReconnectNoticeResult::brExit:
        if (hooks_.ExitApplication)
            hooks_.ExitApplication();
        else
            ExitEventLoop();
        break;
    // On a time-out, a relogin follows only when auto reconnect was checked; otherwise the notice
    // simply closes.
    case TReconnectNoticeResult::brTimeOut:
        if (autoReconnect) {
            CancelModalForms();
            if (notice_)
                notice_->SetTextRed();
            QMetaObject::invokeMethod(
                this, [this] { WMRelogin(true); }, Qt::QueuedConnection);
        }
        break;
    case TReconnectNoticeResult::brConnectionRestored:
        break;
    }
    notice_.reset();
}

// Logs out without the confirmation when fromNotice is true, then runs the login form with
// autoSubmit set.
void TLeftToolWindow::WMRelogin(bool fromNotice) {
    LogoutActionExecute(fromNotice);
    Login(true);
}

} // namespace korvane
