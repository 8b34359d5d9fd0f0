/*
 * Runs one connection to a trading server. The session builds a fixed table of services that share
 * one proxy record, and every bulk step walks that table by role flags through ForEachService:
 * passing on the login and password, starting, stopping, resetting and binding handlers. Login
 * runs the login command, then either activates the mailbox or gives messaging the trading session
 * id and cookie name; Logout stops the services before it deactivates and logs out. Failure,
 * degradation and recovery reports fold into two bit sets, unavailable_ and reconnecting_, and the
 * state queries derive what the navigator shows from them. While the connection looks lost, a
 * connection checker probes the network.
 */
#include "server/TradingSession.h"

#include "core/DetailedLog.h"
#include "core/GlobalVar.h"
#include "core/MainThread.h"
#include "core/Seam.h"
#include "server/ChartCommands.h"
#include "server/ChartsStorage.h"
#include "server/ConnectionChecker.h"
#include "server/EndPoints.h"
#include "server/MessagingService.h"
#include "server/QS3Service.h"
#include "server/RegistryUserInfo.h"
#include "server/ServerErrors.h"
#include "server/Services.h"
#include "server/TalkBackService.h"

#include <algorithm>
#include <mutex>

namespace korvane {

namespace {

// The session the free functions hand out. The destructor clears it only if it still points at the
// object being destroyed, so a session set later is not wiped.
TTradingSession* TheSession = nullptr;

// A function-local static, so the lock exists at first use whatever the static initialisation
// order. It guards the default help list, which SetDefaultHelpUrls may replace while GetHelpUrl
// reads it.
std::mutex& HelpLock() {
    static std::mutex m;
    return m;
}

// Built-in help addresses by kind: help page, video tutorials, forum (settings).
std::vector<std::string>& DefaultHelpUrls() {
    // GetHelpUrl indexes this list by kind and falls back to entry 0 when the kind is out of
    // range.
    static std::vector<std::string> urls{"https://www.morvex.example/help",
                                         "https://www.morvex.example/tutorials",
                                         "https://www.morvex.example/forum"};
    return urls;
}

} // namespace

TTradingSession* TradingSession() {
    return TheSession;
}
void SetTradingSession(TTradingSession* session) {
    TheSession = session;
}

// The proxy is created first, so every service below is built on the same shared record, and the
// proxy setters later reach all of them. The services must exist before BuildServiceTable takes
// their pointers, and the table must exist before BindServiceHandlers walks it.
TTradingSession::TTradingSession() : proxy_(std::make_shared<TProxyServer>()) {
    trading_ = std::make_unique<TTradingService>(proxy_);
    messaging_ = std::make_unique<TMessagingService>(proxy_);
    charts_ = std::make_unique<TChartsService>(proxy_);
    utils_ = std::make_unique<TUtilsService>(proxy_);
    news_ = std::make_unique<TNewsService>(proxy_);
    help_ = std::make_unique<THelpService>(proxy_);
    reports_ = std::make_unique<TReportService>(proxy_);
    laso_ = std::make_unique<TLasoService>(proxy_);
    talkback_ = std::make_unique<TTalkBackService>(proxy_);
    interface_ = std::make_unique<TInterfaceService>(proxy_);
    activityUpload_ = std::make_unique<TActivityUploadService>(proxy_);
    statistics_ = std::make_unique<TQS3Service>(proxy_);
    // Members are destroyed in reverse declaration order, so statistics_ goes before trading_ and
    // messaging_, and these pointers stay valid for its whole life.
    statistics_->SetServices(trading_.get(), messaging_.get());
    tools_ = std::make_unique<TToolsService>(proxy_);
    // A messaging failure sends an immediate keep-alive on the trading service.
    messaging_->SetFailureHook([this](TService*) { SendKeepAliveNow(); });
    BuildServiceTable();
    BindServiceHandlers();
}

TTradingSession::~TTradingSession() {
    // The checker goes first because its reports write into this object.
    StopConnectionChecker();
    // Roles 0 matches every row. Services stop in reverse table order, and each Stop is guarded on
    // its own, so one throwing service neither skips the rest nor lets an exception leave the
    // destructor.
    ForEachService(
        0, // every service
        [](const ServiceRow& row) {
            try {
                row.Service->Stop();
            } catch (const std::exception& e) {
                LogFailure("stopping service " + row.Service->Name(), e);
            }
        },
        true);
    if (TheSession == this)
        TheSession = nullptr;
}

// The one list of the services: each row says which document configures the service, whether
// it runs with the others, is reset, prefers the secure binding, takes the login and password,
// and whether its state reaches the session. The rows are in the order the documents configure.
void TTradingSession::BuildServiceTable() {
    constexpr uint16_t Documents = ByInterface | ByVersion;
    constexpr uint16_t Credentials = TakesUser | TakesPassword;
    services_ = {
        {trading_.get(), ssbTrading,
         Documents | Runs | OwnRequest | Resets | SecureFirst | Credentials | ChangesState},
        {messaging_.get(), ssbMessaging,
         Documents | Runs | OwnRequest | SecureFirst | Credentials | ChangesState},
        {charts_.get(), ssbCharts, Documents | Runs | Resets | SecureFirst | Credentials | ChangesState},
        {utils_.get(), ssbUtilities, Documents | Runs | Resets | SecureFirst | Credentials | ChangesState},
        {news_.get(), ssbNews, Documents | Runs | Resets | Credentials | ChangesState},
        {reports_.get(), ssbReports, Documents | Credentials | ChangesState},
        {help_.get(), ssbHelp, Documents | Runs | Resets | Credentials | ChangesState},
        {laso_.get(), ssbLaso, ByInterface | ChangesState},
        {talkback_.get(), ssbErrorReports, Documents | Resets | ChangesState},
        {interface_.get(), 0, TakesUser | ChangesState},
        {activityUpload_.get(), ssbActivityUpload, Documents | Runs | Resets | Credentials | ChangesState},
        {statistics_.get(), ssbStatistics, Documents | Resets | Credentials},
        {tools_.get(), ssbTools, Documents | Credentials},
    };
}

// A row is visited only when it has every requested bit. For example, with roles = Runs the
// trading row is visited but the reports row is not; with roles = 0 every row passes, since (x &
// 0) == 0.
void TTradingSession::ForEachService(uint16_t roles, const std::function<void(const ServiceRow&)>& work,
                                     bool reverse) const {
    auto visit = [&](const ServiceRow& row) {
        if ((row.Roles & roles) == roles)
            work(row);
    };
    if (reverse)
        std::for_each(services_.rbegin(), services_.rend(), visit);
    else
        std::for_each(services_.begin(), services_.end(), visit);
}

void TTradingSession::BindServiceHandlers() {
    // Only rows with ChangesState are wired, so the statistics and tools services never touch the
    // state bits.
    ForEachService(ChangesState, [this](const ServiceRow& row) {
        row.Service->SetFailedHandler(
            [this](int category, const ServiceErrorCounter& counter, TService* s,
                   const TKOCommandResultPtr& r) { OnServiceFailed(category, counter, s, r); });
        row.Service->SetDegradedHandler(
            [this](int category, const ServiceErrorCounter& counter, TService* s,
                   const TKOCommandResultPtr& r) { OnServiceDegraded(category, counter, s, r); });
        row.Service->SetRestoredHandler(
            [this](TService* s, const TKOCommandResultPtr& r) { OnServiceRecovered(s, r); });
        // Request failures of the laso and talkback services are not forwarded to talkback; those
        // of every other wired service are.
        if (row.Service != laso_.get() && row.Service != talkback_.get())
            row.Service->ErrorNotification = [this](int category, const ServiceErrorCounter& counter,
                                                    TService* s, const TKOCommandResultPtr& r) {
                SendTalkback(category, counter, s, r);
            };
    });
}

void TTradingSession::SendTalkback(int category, const ServiceErrorCounter&, TService* service,
                                   const TKOCommandResultPtr& result) {
    // With no result there is nothing to report; the counter is not used.
    if (result)
        talkback_->Report(category, loginName_, *result, service);
}

void TTradingSession::SetTalkbackEnabled(bool on) {
    talkback_->SetEnabled(on);
}

// ---- settings ----

void TTradingSession::SetUserName(const std::string& login) {
    loginName_ = login;
    // The laso and talkback rows lack TakesUser, so they never get the login.
    ForEachService(TakesUser, [&](const ServiceRow& row) { row.Service->SetUser(login); });
    auto info = std::make_shared<TRegistryUserInfo>(login);
    SetCurrentUserInfo(info);
    // Each call builds a fresh registry record for this login and starts a statistics session with
    // it.
    statistics_->StartSession(*info);
}

void TTradingSession::SetPassword(const std::string& password) {
    // Kept because ChangePassword sends the current password along with the new one.
    password_ = password;
    ForEachService(TakesPassword, [&](const ServiceRow& row) { row.Service->SetPassword(password); });
}

void TTradingSession::SetProxyPort(int port) {
    proxy_->Port = port;
}
void TTradingSession::SetProxyHost(const std::string& host) {
    proxy_->Host = host;
}
void TTradingSession::SetProxyUser(const std::string& user) {
    proxy_->User = user;
}
void TTradingSession::SetProxyPassword(const std::string& password) {
    proxy_->Password = password;
}
void TTradingSession::SetPollPeriod(int seconds) {
    // The poll period and timeout concern only the messaging service.
    messaging_->SetRefreshRate(seconds);
}
void TTradingSession::SetPollTimeout(int seconds) {
    messaging_->SetPollTimeout(seconds);
}
void TTradingSession::SetStatisticsEnabled(bool on) {
    statistics_->SetEnabled(on);
}

void TTradingSession::SetServerMessageHandler(TCommandCallback handler) {
    messaging_->SetMessageHandler(std::move(handler));
}

// ---- login ----

LoginResult TTradingSession::Login() {
    // Cleared first, so SendAsync refuses requests while the login is in progress.
    loggedIn_ = false;
    // SecureFirst covers the trading, messaging, charts and utilities rows.
    ForEachService(SecureFirst,
                   [this](const ServiceRow& row) { row.Service->SetPreferSecure(!plainFirst_); });
    statistics_->NoteSessionStart();
    statistics_->SendOldFiles();

    auto request =
        std::make_shared<TLoginCommand>(proxy_, commandTimeout_, statistics_.get(), trading_.get());
    // Run is synchronous, so the login thread waits for the reply.
    const TKOCommandResultPtr result = request->Run();
    // crsSucceeded maps to Succeeded; otherwise the ServerError flag gives ServerError, and
    // anything else gives Failed.
    LoginResult answer = result->Status == crsSucceeded ? LoginResult::Succeeded
                         : result->ServerError          ? LoginResult::ServerError
                                                        : LoginResult::Failed;
    if (answer == LoginResult::Succeeded) {
        loggedIn_ = true;
        // A session configured by the service definition needs its mailbox activated; otherwise
        // messaging reuses the trading service's session id and cookie name.
        if (configuredByDefinition_) {
            if (!ActivateMailbox()) {
                // Without its mailbox the session is of no use: close it again rather than stay
                // half logged in.
                EndServerSession("Mailbox activation failed");
                // EndServerSession has already cleared loggedIn_.
                answer = LoginResult::Failed;
            }
        } else {
            messaging_->SetSessionId(trading_->GetSessionId());
            messaging_->SetCookieName(trading_->CookieName());
        }
    }
    // Posted to the main thread, where the state window runs; it fires whether the login succeeded
    // or not.
    RunOnMainThread([this] { NotifyStateChanged(); });
    return answer;
}

void TTradingSession::EndServerSession(const std::string& reason) {
    WriteLog(reason + "; ending the trading session", LogName::KorvaneState, LogLevel::Info, Now());
    // The logout is sent while trading still holds the session id; the ids are cleared only
    // afterwards.
    SendLogout("the logout after a failed login");
    trading_->SetSessionId("");
    messaging_->SetSessionId("");
    loggedIn_ = false;
}

void TTradingSession::SendLogout(const char* operation) {
    // Errors are logged rather than thrown, so callers still go on to clear their state.
    try {
        auto request = std::make_shared<TLogoutCommand>(proxy_, statistics_.get(), trading_.get());
        request->SetTimeout(commandTimeout_);
        request->Run();
    } catch (const std::exception& e) {
        LogFailure(operation, e);
    }
}

void TTradingSession::EndFailedLogin(const std::string& reason) {
    EndServerSession(reason);
    RunOnMainThread([this] { NotifyStateChanged(); });
}

bool TTradingSession::ActivateMailbox() {
    auto request = std::make_shared<TActivateMailBoxCommand>(proxy_, statistics_.get(), messaging_.get());
    request->SetTimeout(commandTimeout_);
    // True only when the reply status is crsSucceeded.
    return request->Run()->Status == crsSucceeded;
}

bool TTradingSession::DeactivateMailbox() {
    auto request = std::make_shared<TDeactivateMailBoxCommand>(proxy_, statistics_.get(), messaging_.get());
    request->SetTimeout(commandTimeout_);
    request->Run();
    return true;
}

void TTradingSession::Logout() {
    // Services stop first, so no poll or keep-alive runs alongside the logout requests.
    StopServices();
    loggedIn_ = false;
    // Deactivation is skipped when messaging is marked unavailable or was not configured from the
    // interface document.
    if (!(unavailable_ & ssbMessaging) && messaging_->IsConfiguredFromInterface()) {
        try {
            DeactivateMailbox();
        } catch (const std::exception& e) {
            LogFailure("TTradingSession.DeactivateMailbox", e);
        }
    }
    // The logout is likewise skipped while trading is marked unavailable.
    if (!(unavailable_ & ssbTrading))
        SendLogout("TTradingSession.Logout");
    NotifyStateChanged();
    // Statistics end last, after the logout requests that were given the statistics service.
    statistics_->NoteSessionEnd();
    statistics_->Stop();
}

// ---- requests ----

int32_t TTradingSession::SendAsync(const std::shared_ptr<TKOCommand>& request,
                                   const TCommandCallback& handler) {
    // Returns 0 without setting the callback or sending, so 0 always means "not sent".
    if (!loggedIn_)
        return 0;
    request->SetCallback(handler);
    request->Send();
    return request->GetRequestNumber();
}

// Not gated by loggedIn_, unlike SendAsync. The number is read before Start, and any nonzero mode
// becomes 1: mode 5, for example, starts with 1.
int32_t TTradingSession::RequestInitialData(int mode) {
    auto request =
        std::make_shared<TGetDataCommand>(proxy_, commandTimeout_, statistics_.get(), trading_.get());
    request->SetCallback(initialDataHandler_);
    const int32_t number = request->GetRequestNumber();
    request->Start(mode == 0 ? 0 : 1);
    return number;
}

int32_t TTradingSession::RequestHistory(int32_t interval, int32_t symbol, int mode, int32_t countBack) {
    // Uses the charts service's history timeout, not commandTimeout_.
    auto request = std::make_shared<TGetHistoryCommand>(proxy_, charts_->GetHistoryTimeout(),
                                                        statistics_.get(), charts_.get());
    request->Interval = interval;
    request->Symbol = symbol;
    request->CountBack = countBack;
    request->SetCallback(historyHandler_);
    const int32_t number = request->GetRequestNumber();
    request->Start(mode == 0 ? 0 : 1);
    return number;
}

int32_t TTradingSession::RequestOpenCandles(const std::vector<int32_t>& instrumentIds) {
    auto request = std::make_shared<TGetOpenCandlesCommand>(proxy_, charts_->GetHistoryTimeout(),
                                                            statistics_.get(), charts_.get());
    request->SetInstruments(instrumentIds);
    // The storage is looked up when the reply arrives, so a storage bound later is used; with none
    // bound, the reply is dropped.
    request->SetCallback([](const TKOCommandResultPtr& reply) {
        if (IChartsStorage* storage = Seam<IChartsStorage>())
            storage->OnInitialData(reply);
    });
    const int32_t number = request->GetRequestNumber();
    request->Start(0);
    return number;
}

int32_t TTradingSession::RequestClosedPositions(const std::string& traderId, TDateTime firstDate,
                                                TDateTime lastDate) {
    auto request = std::make_shared<TGetClosedPositionsCommand>(proxy_, commandTimeout_, statistics_.get(),
                                                                trading_.get());
    request->TraderId = traderId;
    request->FirstDate = firstDate;
    request->LastDate = lastDate;
    // Goes through SendAsync, so it answers 0 when not logged in.
    return SendAsync(request, closedPositionsHandler_);
}

int32_t TTradingSession::RequestNews() {
    // Built on the charts service with its history timeout, and without the statistics service.
    auto request =
        std::make_shared<TGetReutersNewsCommand>(proxy_, charts_->GetHistoryTimeout(), charts_.get());
    return SendAsync(request, newsHandler_);
}

int32_t TTradingSession::ChangePassword(const std::string& newPassword) {
    // Answers -1 here, where the asynchronous requests answer 0.
    if (!loggedIn_)
        return -1;
    auto request = std::make_shared<TChangePasswordCommand>(proxy_, commandTimeout_, statistics_.get(),
                                                            trading_.get(), password_, newPassword);
    const TKOCommandResultPtr result = request->Run();
    // The new password is stored and pushed to the services only when the reply parses, carries no
    // server error and has a root element named "ok"; otherwise the old one stays.
    if (result->XmlParsed && !result->ServerError &&
        std::string(result->Document.document_element().name()) == "ok")
        SetPassword(newPassword);
    // The handler gets the result whether or not the change took.
    if (changePasswordHandler_)
        RunOnMainThread([&] { changePasswordHandler_(result); });
    return request->GetRequestNumber();
}

bool TTradingSession::LoginToReports() {
    if (!loggedIn_)
        return false;
    // Synchronous; answers false without sending when not logged in.
    auto request =
        std::make_shared<TLoginToReportCommand>(proxy_, commandTimeout_, statistics_.get(), reports_.get());
    return request->Run()->Status == crsSucceeded;
}

// ---- services and state ----

void TTradingSession::StartServices() {
    // All failure state is cleared first, so a restart begins with every service available.
    lost_ = false;
    unavailable_ = 0;
    reconnecting_ = 0;
    // Trading and messaging, the OwnRequest rows, start through their own keep-alive and poll
    // starters; the loop below skips them so they are not started twice.
    trading_->StartKeepAlive(statistics_.get());
    messaging_->StartPolling(statistics_.get());
    // Runs without OwnRequest covers charts, utilities, news, help and activity upload.
    ForEachService(Runs, [](const ServiceRow& row) {
        if (!(row.Roles & OwnRequest))
            row.Service->Start();
    });
    // Set only after everything has started; OnServiceFailed ignores failures while stopped_ is
    // true.
    stopped_ = false;
}

// In the reverse order of starting: the poll stops before the keep-alive it may ask for.
// The one-shot requests of every service end with them: none answers into a later login or a
// freed session.
void TTradingSession::StopServices() {
    ForEachService(
        Runs, [](const ServiceRow& row) { row.Service->Stop(); }, true);
    // Roles 0 covers every service, including those that never run.
    ForEachService(0, [](const ServiceRow& row) { row.Service->AbortRequests(); });
    StopConnectionChecker();
    stopped_ = true;
}

// The messaging service has a reset of its own: it also puts back this login's warning limit.
void TTradingSession::ResetServices() {
    messaging_->Reset();
    // The messaging row lacks Resets, so its own reset above is the only one it gets.
    ForEachService(Resets, [](const ServiceRow& row) { row.Service->ResetState(); });
}

void TTradingSession::SendConnectionLost() {
    if (connectionLostWindow_)
        connectionLostWindow_->ConnectionLost();
}

void TTradingSession::OnServiceFailed(int, const ServiceErrorCounter& counter, TService* service,
                                      const TKOCommandResultPtr&) {
    // Reports that arrive after StopServices are ignored.
    if (stopped_)
        return;
    // Kept to tell whether this report added any bit.
    const uint16_t before = unavailable_;
    // Only trading, messaging and charts have bits here; other services act only through the error
    // kind.
    if (service == trading_.get()) {
        unavailable_ |= ssbTrading;
        statistics_->CountTradingReconnect(0);
    } else if (service == messaging_.get()) {
        unavailable_ |= ssbMessaging;
        statistics_->CountMessagingReconnect(0);
        trading_->SendKeepAlive();
    } else if (service == charts_.get()) {
        unavailable_ |= ssbCharts;
    }
    // Connection and no-internet errors mark the connection bit. An authorization error stops
    // everything and marks the session lost, after which no checker runs.
    if (counter.Kind == sekConnection || counter.Kind == sekNoInternet) {
        unavailable_ |= ssbConnection;
    } else if (counter.Kind == sekAuthorization) {
        StopServices();
        lost_ = true;
    }
    if (lost_) {
        StopConnectionChecker();
        SendConnectionLost();
        if (stateWindow_)
            stateWindow_->SessionStateChanged();
    } else if (unavailable_ != before && unavailable_ != ssbCharts) {
        SendConnectionLost();
        StartConnectionChecker();
    }
    NotifyStateChanged();
}

void TTradingSession::OnServiceDegraded(int category, const ServiceErrorCounter& counter, TService* service,
                                        const TKOCommandResultPtr& result) {
    // An authorization error is handled as a full failure even when it arrives as degradation.
    if (counter.Kind == sekAuthorization) {
        OnServiceFailed(category, counter, service, result);
        return;
    }
    if (service == trading_.get()) {
        reconnecting_ |= ssbTrading;
    } else if (service == messaging_.get()) {
        reconnecting_ |= ssbMessaging;
        // Without the service definition, messaging shares the trading session opened by Login, so
        // trading is shown reconnecting as well.
        if (!configuredByDefinition_)
            reconnecting_ |= ssbTrading;
    } else if (service == charts_.get()) {
        reconnecting_ |= ssbCharts;
    } else {
        // Every other service reports under ssbUtilities.
        reconnecting_ |= ssbUtilities;
    }
    NotifyStateChanged();
}

void TTradingSession::OnServiceRecovered(TService* service, const TKOCommandResultPtr&) {
    // A lost session stays lost; only StartServices clears lost_.
    if (lost_)
        return;
    StopConnectionChecker();
    // Any recovery ends the connection check and clears the connection bit.
    unavailable_ &= static_cast<uint16_t>(~ssbConnection);
    uint16_t bits = ssbUtilities;
    if (service == trading_.get())
        bits = ssbTrading;
    else if (service == messaging_.get())
        bits = ssbMessaging | ssbTrading;
    else if (service == charts_.get())
        bits = ssbCharts;
    unavailable_ &= static_cast<uint16_t>(~bits);
    reconnecting_ &= static_cast<uint16_t>(~bits);
    NotifyStateChanged();
}

bool TTradingSession::IsSessionBroken() const {
    // Broken when not logged in, lost, or with the connection bit set.
    return !loggedIn_ || lost_ || (unavailable_ & ssbConnection);
}

ServiceAvailability TTradingSession::ConnectionState() const {
    // Any unavailable bit, even charts alone, makes the overall state unavailable.
    if (IsSessionBroken() || unavailable_)
        return saUnavailable;
    return reconnecting_ ? saReconnecting : saAvailable;
}

ServiceAvailability TTradingSession::ServiceState(SessionServiceBit service) const {
    // Not being logged in takes precedence; next come a broken session or this service's bit, and
    // then reconnecting.
    if (!loggedIn_)
        return saNotLoggedIn;
    if (IsSessionBroken() || (unavailable_ & service))
        return saUnavailable;
    return (reconnecting_ & service) ? saReconnecting : saAvailable;
}

ServiceAvailability TTradingSession::ChartsServiceState() const {
    // Looked up on each call, so a storage bound or removed later is seen.
    const IChartsStorage* storage = Seam<IChartsStorage>();
    if (!storage || !storage->IsActive())
        return saUnavailable;
    return ServiceState(ssbCharts);
}

void TTradingSession::NotifyStateChanged() {
    if (stateWindow_)
        stateWindow_->SessionStateChanged();
}

void TTradingSession::SendKeepAliveNow() {
    trading_->SendKeepAlive();
}

void TTradingSession::StartConnectionChecker() {
    // A restart replaces any running checker.
    StopConnectionChecker();
    statusText_.clear();
    checker_ = std::make_shared<TConnectionChecker>(pingHost_, 10000, probeUrl_);
    // The reports write into statusText_ and unavailable_. A good report only changes the text and
    // never clears a bit; recovery does that.
    checker_->SetInternetReport([this](bool connected) {
        if (connected) {
            statusText_ = "Internet connection OK";
        } else {
            unavailable_ |= ssbConnection;
            statusText_ = "Internet connection lost";
        }
    });
    checker_->SetPingReport([this](EchoOutcome outcome, const std::string& host) {
        if (outcome == EchoOutcome::Replied) {
            statusText_ = "Ping " + host + " OK";
        } else if (outcome == EchoOutcome::Failed) {
            unavailable_ |= ssbConnection;
            statusText_ = "Ping " + host + " failed";
        } else {
            // The system does not let us send an echo: say so, and mark nothing.
            statusText_ = "Ping " + host + " unavailable";
        }
    });
    // The end report only notifies; the navigator then reads ConnectionStatus.
    checker_->SetEndReport([this](bool, int) { NotifyStateChanged(); });
    // Lets the caller adjust the checker before it starts.
    if (checkerSetup_)
        checkerSetup_(*checker_);
    checker_->Start();
}

void TTradingSession::StopConnectionChecker() {
    // Does nothing when no checker exists; the reset drops the session's reference.
    if (checker_)
        checker_->Stop();
    checker_.reset();
}

void TTradingSession::SetDefaultHelpUrls(std::vector<std::string> urls) {
    // The list is static, so the new defaults apply to every session.
    std::lock_guard g(HelpLock());
    DefaultHelpUrls() = std::move(urls);
}

std::string TTradingSession::GetHelpUrl(int kind) const {
    // Kinds 0 to 2 map to getHelp1 to getHelp3.
    static const char* methods[] = {"getHelp1", "getHelp2", "getHelp3"};
    std::string url;
    if (kind >= 0 && kind <= 2) {
        try {
            // Only TURLNotFoundException is caught here, leaving url empty; any other exception
            // propagates to the caller.
            url = help_->UrlFor(methods[kind]);
        } catch (const TURLNotFoundException&) {
            // No such help page on this server: the built-in one below is used.
        }
    }
    if (!url.empty())
        return url;
    std::lock_guard g(HelpLock());
    const auto& defaults = DefaultHelpUrls();
    if (defaults.empty())
        return {};
    // A kind out of range takes the first default: kind 7 gives index 0, and so does kind 2 when
    // only two defaults are set.
    return defaults[(kind >= 0 && kind < static_cast<int>(defaults.size())) ? kind : 0];
}

} // namespace korvane
