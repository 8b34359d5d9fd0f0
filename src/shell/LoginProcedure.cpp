/*
 * Runs a login as a chain of background steps: Submit checks the input, configures the trading
 * session and starts a version check, and each step's handler starts the next one, login and then
 * loading, on success. On failure a handler writes an error line and frees the log page's buttons.
 * Each handler first checks cancelled_, so a result that arrives after Cancel is dropped. The
 * procedure talks to its form only through the view callbacks; WorkOffline instead fills the
 * instruments from a local file.
 */
#include "shell/LoginProcedure.h"

#include "core/ActivityLog.h"
#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/GlobalVar.h"
#include "core/MessageBox.h"
#include "core/XMLFile.h"
#include "market/AccountContainer.h"
#include "market/CandleIntervals.h"
#include "market/ClosedPositionContainer.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/HiLowContainer.h"
#include "market/InstrumentContainer.h"
#include "market/OpenPositionContainer.h"
#include "market/OrderListContainer.h"
#include "market/PAMOpenPositionContainer.h"
#include "market/PAMOrderListContainer.h"
#include "market/ReciverManager.h"
#include "market/TicCandleStorage.h"
#include "market/UsersContainer.h"
#include "platform/SingleInstance.h"
#include "server/ServerList.h"
#include "server/TradingSession.h"
#include "settings/ProgramOptions.h"
#include "shell/NavigatorIni.h"
#include "trading/ServerMsgContainer.h"

#include <pugixml.hpp>

namespace korvane {

namespace {

std::string LoginText(const char* term, const char* def) {
    return Dictionary().GetText(term, def);
}

} // namespace

void EmptyDataContainers() {
    // Of the containers, only the candle storage is checked for null before clearing.
    if (TicCandleStorage())
        TicCandleStorage()->Clear();
    HiLowContainer().Clear();
    UsersContainer().Clear();
    InstrumentContainer().Clear();
    ClosedPositionContainer().Clear();
    CurrencyReferenceRatesContainer().Clear();
    DealingRatesContainer().Clear();
    AccountContainer().Clear();
    OrderListContainer().Clear();
    OpenPositionContainer().Clear();
    PAMOpenPositionContainer().Clear();
    PAMOrderListContainer().Clear();
}

TLoginProcedure::TLoginProcedure(View view) : view_(std::move(view)) {}

bool TLoginProcedure::Submit(const std::string& login, const std::string& password,
                             const TserverDescriptor& server) {
    // An empty login is refused before any state changes.
    if (login.empty()) {
        ShowMessageBox("User login cannot be empty!", "Wrong login", TMsgDlgType::mtWarning);
        return false;
    }
    TTradingSession* session = TradingSession();
    // Without a session the call returns false and leaves the view as it is.
    if (!session)
        return false;
    login_ = login;
    // The chosen server becomes the current one even when a later step fails.
    CurrentServer() = server;
    try {
        SaveLastLoginSettings(login);
    } catch (const std::exception& e) {
        LogFailure("Saving the last login", e);
    }
    // Another running program logged in with this login on this server has come forward.
    if (TSingleInstanceManager* instances = SingleInstanceManager();
        instances && !instances->Check(login, server.AddressAndPort())) {
        // The form then closes with the Exit outcome; true because the submit was handled.
        view_.Close(LoginOutcome::Exit);
        return true;
    }
    // Data of an earlier session is cleared before the new one is configured.
    EmptyDataContainers();
    // Reset so the new chain's handlers run even after an earlier Cancel.
    cancelled_ = false;
    if (view_.StepButtonsState)
        view_.StepButtonsState(true);
    if (view_.ShowLogPage)
        view_.ShowLogPage();
    Configure(*session, login, password, server);
    LogLevelMessage("Start login", LogName::KorvaneState, LogLevel::Info);
    view_.AddLine(LoginText("LoginWmsgCheckingclientversion", "Checking client version ..."));
    // Login and server are captured by value, so the background step does not depend on the
    // caller's objects.
    const TserverDescriptor target = server;
    runner_.Start(
        [session, login, target] { return int(VersionCheckContainer().Check(*session, login, target)); },
        [this](int outcome) { OnVersionChecked(outcome); });
    return true;
}

void TLoginProcedure::Configure(TTradingSession& session, const std::string& login,
                                const std::string& password, const TserverDescriptor& server) const {
    session.StopServices();
    session.SetUserName(login);
    session.SetPassword(password);
    // The poll period is 3 when no options exist or the option is missing.
    int poll = 3;
    if (TProgramOptions* options = ProgramOptions())
        poll = options->GetIntDef("GetMsgRefreshRate", 3);
    session.SetPollPeriod(poll);
    session.SetPollTimeout(server.KATimeOut);
    session.SetCommandTimeout(server.TimeOut);
    session.SetProbeUrl(NavigatorIni().ConnectionProbeUrl);
    session.SetPingHost(server.Address);
    const TNavigatorIniSettings& ini = NavigatorIni();
    // When the settings force SSL, HTTPS and its port are set whatever the server says.
    if (ini.ForceVersionSSL) {
        session.SetUseHttps(true);
        session.SetSslPort(ini.VersionSSLPort);
    }
    // Proxy settings apply only when both port and address are given; a port such as "80a" that is
    // not a number gives port 0 and an empty host, while user and password are still set.
    if (!server.ProxyPort.empty() && !server.ProxyAddress.empty()) {
        int port = 0;
        const bool number = TryParseInt(server.ProxyPort, port);
        session.SetProxyPort(number ? port : 0);
        session.SetProxyHost(number ? server.ProxyAddress : "");
        session.SetProxyUser(server.ProxyLogin);
        session.SetProxyPassword(server.ProxyPassword);
    }
}

void TLoginProcedure::OnVersionChecked(int outcome) {
    // A result arriving after Cancel is dropped.
    if (cancelled_)
        return;
    switch (VersionOutcome(outcome)) {
    case VersionOutcome::OldVersionRefused:
        Error(LoginText("LoginWmsgWrongPassword", "Incorrect user name or password."));
        break;
    case VersionOutcome::NotReady:
        Error(LoginText("LoginWmsgTimeOut", "Timeout."));
        break;
    case VersionOutcome::Failed:
        Error(LoginText("LoginWmsgVersioncheckerror", "Version check error. Unable to connect."));
        break;
    case VersionOutcome::Ok: {
        view_.AddLine(LoginText("LoginWmsgVersioncheckok", "Version check Ok"));
        view_.AddLine(LoginText("LoginWmsgLoginTodo", "Login ...."));
        TTradingSession* session = TradingSession();
        // Each step is started from the previous step's handler, so steps never overlap.
        runner_.Start([session] { return RunLoginStep(*session); },
                      [this](int result) { OnLoginDone(result); });
        break;
    }
    }
}

void TLoginProcedure::OnLoginDone(int result) {
    if (cancelled_)
        return;
    switch (LoginResult(result)) {
    case LoginResult::Succeeded: {
        view_.AddLine(LoginText("LoginWmsgLoginOk", "Login Ok"));
        view_.AddLine(LoginText("LoginWmsgLoadingTodo", "Loading . . ."));
        TTradingSession* session = TradingSession();
        runner_.Start([session] { return RunLoadingStep(*session); },
                      [this](int loaded) { OnLoadingDone(loaded); });
        break;
    }
    case LoginResult::ServerError:
        Error(LoginText("LoginWmsgWrongPassword", "Incorrect password."));
        break;
    case LoginResult::Failed:
        Error(LoginText("LoginWmsgErrorOnLogin", "Error on login"));
        break;
    }
}

void TLoginProcedure::OnLoadingDone(int snapshotLoaded) {
    if (cancelled_)
        return;
    if (!snapshotLoaded) {
        Error(LoginText("LoginWmsgErrorOnGetData", "Initialization Error"));
        return;
    }
    TTradingSession& session = *TradingSession();
    // The version check's documents are cached only after the snapshot loaded.
    VersionCheckContainer().SaveDocumentsToCache(session);
    // Server messages start from a cleared state before the handler is installed.
    ServerMsgContainer().Reset("", -1, -1);
    session.SetServerMessageHandler(
        [](const TKOCommandResultPtr& result) { ServerMsgContainer().ProcessCommandResult(result); });
    ActivityLog().SetCurrentUser(CurrentServer().Address, login_);
    // Services start only after the containers, the message handler and the activity log user are
    // set.
    session.StartServices();
    if (view_.StepButtonsState)
        view_.StepButtonsState(false);
    view_.Close(LoginOutcome::LoggedIn);
}

void TLoginProcedure::Error(const std::string& text) {
    view_.AddLine(text);
    LogLevelMessage(text, LogName::KorvaneState, LogLevel::Info);
    if (view_.StepButtonsState)
        view_.StepButtonsState(false);
}

void TLoginProcedure::Cancel() {
    // The line is added before abandoning, so it appears even when no step is running.
    view_.AddLine("User canceled.");
    runner_.Abandon();
    // Handlers check this flag and drop any result that still arrives.
    cancelled_ = true;
    if (view_.StepButtonsState)
        view_.StepButtonsState(false);
}

bool TLoginProcedure::WorkOffline() {
    // Instruments already loaded count as available without reading the file.
    if (InstrumentContainer().Count() > 0)
        return true;
    ResetIntervalFlags(1);
    pugi::xml_document doc;
    if (LoadXMLFile(ProgramFolder() + "Offline.xml", doc)) {
        ReciverManager().LoadPairs(doc.document_element());
        // The file counts only if it yields at least one instrument.
        if (InstrumentContainer().Count() > 0)
            return true;
    }
    ShowMessageBox("Offline data file not found or corrupted.", "Fatal error", TMsgDlgType::mtError);
    return false;
}

} // namespace korvane
