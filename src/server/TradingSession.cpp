#include "server/TradingSession.h"

#include "core/DetailedLog.h"
#include "core/GlobalVar.h"
#include "core/MainThread.h"
#include "core/URI.h"
#include "platform/FileStamp.h"
#include "server/ChartCommands.h"
#include "server/ConnectionChecker.h"
#include "server/EndPoints.h"
#include "server/MessagingService.h"
#include "server/QS3Service.h"
#include "server/RegistryUserInfo.h"
#include "server/ServerErrors.h"
#include "server/Services.h"

#include <mutex>
#include <sstream>

namespace korvane {

namespace {

TTradingSession* TheSession = nullptr;

std::mutex& HelpLock() {
    static std::mutex m;
    return m;
}

// Built-in help addresses by kind: help page, video tutorials, forum (settings).
std::vector<std::string>& DefaultHelpUrls() {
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

TTradingSession::TTradingSession() : ProxyRecord(std::make_shared<TProxyServer>()) {
    TradingSvc = std::make_unique<TTradingService>(ProxyRecord);
    MessagingSvc = std::make_unique<TMessagingService>(ProxyRecord);
    ChartsSvc = std::make_unique<TChartsService>(ProxyRecord);
    UtilsSvc = std::make_unique<TUtilsService>(ProxyRecord);
    NewsSvc = std::make_unique<TNewsService>(ProxyRecord);
    HelpSvc = std::make_unique<THelpService>(ProxyRecord);
    ReportSvc = std::make_unique<TReportService>(ProxyRecord);
    LasoSvc = std::make_unique<TLasoService>(ProxyRecord);
    InterfaceSvc = std::make_unique<TInterfaceService>(ProxyRecord);
    ActivityUploadSvc = std::make_unique<TActivityUploadService>(ProxyRecord);
    StatisticsSvc = std::make_unique<TQS3Service>(ProxyRecord);
    StatisticsSvc->SetServices(TradingSvc.get(), MessagingSvc.get());
    ToolsSvc = std::make_unique<TToolsService>(ProxyRecord);
    MessagingSvc->SetFailureHook([this](TService*) { SendKeepAliveNow(); });
    BindServiceHandlers();
}

TTradingSession::~TTradingSession() {
    StopConnectionChecker();
    for (TService* service : AllServices()) {
        try {
            service->Stop();
        } catch (const std::exception& e) {
            LogFailure("stopping service " + service->Name(), e);
        }
    }
    if (TheSession == this)
        TheSession = nullptr;
}

std::vector<TService*> TTradingSession::AllServices() const {
    return {TradingSvc.get(),   MessagingSvc.get(),      ChartsSvc.get(),     UtilsSvc.get(),
            NewsSvc.get(),      HelpSvc.get(),           ReportSvc.get(),     LasoSvc.get(),
            InterfaceSvc.get(), ActivityUploadSvc.get(), StatisticsSvc.get(), ToolsSvc.get()};
}

void TTradingSession::BindServiceHandlers() {
    for (TService* service : AllServices()) {
        if (service == StatisticsSvc.get() || service == ToolsSvc.get())
            continue;
        service->SetFailedHandler(
            [this](int category, const ServiceErrorCounter& counter, TService* s,
                   const TKOCommandResultPtr& r) { OnServiceFailed(category, counter, s, r); });
        service->SetDegradedHandler(
            [this](int category, const ServiceErrorCounter& counter, TService* s,
                   const TKOCommandResultPtr& r) { OnServiceDegraded(category, counter, s, r); });
        service->SetRestoredHandler(
            [this](TService* s, const TKOCommandResultPtr& r) { OnServiceRecovered(s, r); });
    }
}

// ---- settings ----

void TTradingSession::SetUserName(const std::string& login) {
    LoginName = login;
    for (TService* service : AllServices())
        if (service != LasoSvc.get())
            service->SetUser(login);
    auto info = std::make_shared<TRegistryUserInfo>(login);
    SetCurrentUserInfo(info);
    StatisticsSvc->StartSession(*info);
}

void TTradingSession::SetPassword(const std::string& password) {
    UserPassword = password;
    for (TService* service : AllServices())
        if (service != LasoSvc.get() && service != InterfaceSvc.get())
            service->SetPassword(password);
}

void TTradingSession::SetProxyPort(int port) {
    ProxyRecord->Port = port;
}
void TTradingSession::SetProxyHost(const std::string& host) {
    ProxyRecord->Host = host;
}
void TTradingSession::SetProxyUser(const std::string& user) {
    ProxyRecord->User = user;
}
void TTradingSession::SetProxyPassword(const std::string& password) {
    ProxyRecord->Password = password;
}
void TTradingSession::SetPollPeriod(int seconds) {
    MessagingSvc->SetRefreshRate(seconds);
}
void TTradingSession::SetPollTimeout(int seconds) {
    MessagingSvc->SetPollTimeout(seconds);
}
void TTradingSession::SetStatisticsEnabled(bool on) {
    StatisticsSvc->SetEnabled(on);
}

void TTradingSession::SetServerMessageHandler(TCommandCallback handler) {
    MessagingSvc->SetMessageHandler(std::move(handler));
}

// ---- documents ----

std::string TTradingSession::DocumentUrl(const std::string& url) const {
    std::string used = url;
    if (UseHttpsForDocuments)
        ReplaceUrlSchemeAndPort(used, "https", std::to_string(DocumentsSslPort));
    return used;
}

// A failed HTTPS attempt is not repeated over plain HTTP: that would send the user's name in
// clear to whoever made the secure attempt fail.
int TTradingSession::GetInterfaceData(const std::string& url) {
    ResetServices();
    Lost = false;
    LastInterfaceDocument.reset();
    HasInterfaceDocument = false;
    auto request = std::make_shared<TGetInterfaceCommand>(ProxyRecord, DocumentTimeout, InterfaceSvc.get(),
                                                          DocumentUrl(url));
    const TKOCommandResultPtr result = request->Run();
    if (result->Status == crsSucceeded) {
        LastInterfaceDocument.reset(result->Document);
        HasInterfaceDocument = true;
        ApplyInterfaceDocument(LastInterfaceDocument.document_element());
    }
    return result->HttpStatus;
}

int TTradingSession::GetVersionData(const std::string& url) {
    ResetServices();
    Lost = false;
    LastVersionDocument.reset();
    HasVersionDocument = false;
    auto request = std::make_shared<TGetVersionCommand>(ProxyRecord, DocumentTimeout, InterfaceSvc.get(),
                                                        DocumentUrl(url));
    const TKOCommandResultPtr result = request->Run();
    int code = request->Code;
    if (code == 2) {
        LastVersionDocument.reset(result->Document);
        HasVersionDocument = true;
        if (!ApplyVersionDocument(LastVersionDocument.document_element()))
            code = 1;
    }
    return code;
}

TTraderVersionCheckResult TTradingSession::CheckTraderVersion(const std::string& url, int timeoutSeconds) {
    auto request =
        std::make_shared<TGetTraderVersionCommand>(ProxyRecord, timeoutSeconds, InterfaceSvc.get(), url);
    request->Run();
    return request->Check;
}

bool TTradingSession::ApplyInterfaceDocument(const pugi::xml_node& root) {
    ConfiguredByDefinition = true;
    const bool answer = EndPoints().LoadServiceDefinition(root);
    const std::pair<TService*, uint16_t> services[] = {
        {TradingSvc.get(), ssbTrading},
        {MessagingSvc.get(), ssbMessaging},
        {ChartsSvc.get(), ssbCharts},
        {UtilsSvc.get(), ssbUtilities},
        {NewsSvc.get(), ssbNews},
        {ReportSvc.get(), ssbReports},
        {HelpSvc.get(), ssbHelp},
        {LasoSvc.get(), ssbLaso},
        {ActivityUploadSvc.get(), ssbActivityUpload},
        {StatisticsSvc.get(), ssbStatistics},
        {ToolsSvc.get(), ssbTools},
    };
    for (const auto& [service, bit] : services)
        if (!service->ConfigureFromInterface(root))
            Unavailable |= bit;
    TakeUploadUrl();
    return answer;
}

// The activity-log upload goes where the server's definitions say, when they say it.
void TTradingSession::TakeUploadUrl() {
    const std::string url = ActivityUploadSvc->UploadUrl();
    if (!url.empty())
        RunOnMainThread([url] { ActivityLogUploadUrl = url; });
}

bool TTradingSession::ApplyVersionDocument(const pugi::xml_node& root) {
    ConfiguredByDefinition = false;
    bool answer = false;
    const std::pair<TService*, uint16_t> services[] = {
        {TradingSvc.get(), ssbTrading},
        {MessagingSvc.get(), ssbMessaging},
        {ChartsSvc.get(), ssbCharts},
        {UtilsSvc.get(), ssbUtilities},
        {NewsSvc.get(), ssbNews},
        {ReportSvc.get(), ssbReports},
        {HelpSvc.get(), ssbHelp},
        {ActivityUploadSvc.get(), ssbActivityUpload},
        {StatisticsSvc.get(), ssbStatistics},
        {ToolsSvc.get(), ssbTools},
    };
    try {
        answer = EndPoints().LoadServerList(root);
        for (const auto& [service, bit] : services)
            if (!service->ConfigureFromVersion(root))
                Unavailable |= bit;
    } catch (const std::exception& e) {
        WriteLog(std::string("Error in TTradingSession.ApplyVersionDocument: ") + e.what(),
                 "ClientInternalError", 2, Now());
        answer = false;
    }
    TakeUploadUrl();
    return answer;
}

namespace {

// Reads a cached server document into the kept copy; false when it is missing or not XML.
bool LoadCachedDocument(const std::string& file, pugi::xml_document& kept, bool& has) {
    pugi::xml_document doc;
    if (!doc.load_file(file.c_str()))
        return false;
    kept.reset(doc);
    has = true;
    return true;
}

// Writes the kept copy of a server document atomically, so a cut-off write never leaves half a file.
void SaveCachedDocument(const std::string& file, const pugi::xml_document& kept, bool has) {
    if (!has)
        return;
    std::ostringstream out;
    kept.save(out);
    WriteFileAtomic(file, out.str());
}

} // namespace

bool TTradingSession::LoadInterfaceDocument(const std::string& file) {
    try {
        return LoadCachedDocument(file, LastInterfaceDocument, HasInterfaceDocument) &&
               ApplyInterfaceDocument(LastInterfaceDocument.document_element());
    } catch (const std::exception& e) {
        LogFailure("TTradingSession.LoadInterfaceDocument", e);
        return false;
    }
}

bool TTradingSession::LoadVersionDocument(const std::string& file) {
    try {
        return LoadCachedDocument(file, LastVersionDocument, HasVersionDocument) &&
               ApplyVersionDocument(LastVersionDocument.document_element());
    } catch (const std::exception& e) {
        LogFailure("TTradingSession.LoadVersionDocument", e);
        return false;
    }
}

void TTradingSession::SaveInterfaceDocument(const std::string& file) const {
    SaveCachedDocument(file, LastInterfaceDocument, HasInterfaceDocument);
}

void TTradingSession::SaveVersionDocument(const std::string& file) const {
    SaveCachedDocument(file, LastVersionDocument, HasVersionDocument);
}

// ---- login ----

int TTradingSession::Login() {
    IsLoggedIn = false;
    for (TService* service :
         {static_cast<TService*>(TradingSvc.get()), static_cast<TService*>(MessagingSvc.get()),
          static_cast<TService*>(ChartsSvc.get()), static_cast<TService*>(UtilsSvc.get())})
        service->SetPreferSecure(!PlainFirst);
    StatisticsSvc->NoteSessionStart();
    StatisticsSvc->SendOldFiles();

    auto request =
        std::make_shared<TLoginCommand>(ProxyRecord, CommandTimeout, StatisticsSvc.get(), TradingSvc.get());
    const TKOCommandResultPtr result = request->Run();
    int answer = result->Status == crsSucceeded ? 0 : result->ServerError ? 1 : 2;
    if (answer == 0) {
        IsLoggedIn = true;
        if (ConfiguredByDefinition) {
            if (!ActivateMailbox()) {
                // Without its mailbox the session is of no use: close it again rather than stay
                // half logged in.
                WriteLog("Mailbox activation failed; ending the trading session", "KorvaneState", 4, Now());
                try {
                    auto logout =
                        std::make_shared<TLogoutCommand>(ProxyRecord, StatisticsSvc.get(), TradingSvc.get());
                    logout->SetTimeout(CommandTimeout);
                    logout->Run();
                } catch (const std::exception& e) {
                    LogFailure("the logout after a failed mailbox activation", e);
                }
                TradingSvc->SetSessionId("");
                IsLoggedIn = false;
                answer = 2;
            }
        } else {
            MessagingSvc->SetSessionId(TradingSvc->GetSessionId());
            MessagingSvc->SetCookieName(TradingSvc->CookieName());
        }
    }
    RunOnMainThread([this] { NotifyStateChanged(); });
    return answer;
}

bool TTradingSession::ActivateMailbox() {
    auto request =
        std::make_shared<TActivateMailBoxCommand>(ProxyRecord, StatisticsSvc.get(), MessagingSvc.get());
    request->SetTimeout(CommandTimeout);
    return request->Run()->Status == crsSucceeded;
}

bool TTradingSession::DeactivateMailbox() {
    auto request =
        std::make_shared<TDeactivateMailBoxCommand>(ProxyRecord, StatisticsSvc.get(), MessagingSvc.get());
    request->SetTimeout(CommandTimeout);
    request->Run();
    return true;
}

void TTradingSession::Logout() {
    StopServices();
    IsLoggedIn = false;
    if (!(Unavailable & ssbMessaging) && MessagingSvc->IsConfiguredFromInterface()) {
        try {
            DeactivateMailbox();
        } catch (const std::exception& e) {
            LogFailure("TTradingSession.DeactivateMailbox", e);
        }
    }
    if (!(Unavailable & ssbTrading)) {
        try {
            auto request =
                std::make_shared<TLogoutCommand>(ProxyRecord, StatisticsSvc.get(), TradingSvc.get());
            request->SetTimeout(CommandTimeout);
            request->Run();
        } catch (const std::exception& e) {
            LogFailure("TTradingSession.Logout", e);
        }
    }
    NotifyStateChanged();
    StatisticsSvc->NoteSessionEnd();
    StatisticsSvc->Stop();
}

// ---- requests ----

int32_t TTradingSession::SendAsync(const std::shared_ptr<TKOCommand>& request,
                                   const TCommandCallback& handler) {
    if (!IsLoggedIn)
        return 0;
    request->SetCallback(handler);
    request->Send();
    return request->GetRequestNumber();
}

int32_t TTradingSession::RequestInitialData(int mode) {
    auto request =
        std::make_shared<TGetDataCommand>(ProxyRecord, CommandTimeout, StatisticsSvc.get(), TradingSvc.get());
    request->SetCallback(InitialDataHandler);
    const int32_t number = request->GetRequestNumber();
    request->Start(mode == 0 ? 0 : 1);
    return number;
}

int32_t TTradingSession::RequestHistory(int32_t interval, int32_t symbol, int mode, int32_t countBack) {
    auto request = std::make_shared<TGetHistoryCommand>(ProxyRecord, ChartsSvc->GetHistoryTimeout(),
                                                        StatisticsSvc.get(), ChartsSvc.get());
    request->Interval = interval;
    request->Symbol = symbol;
    request->CountBack = countBack;
    request->SetCallback(HistoryHandler);
    const int32_t number = request->GetRequestNumber();
    request->Start(mode == 0 ? 0 : 1);
    return number;
}

int32_t TTradingSession::RequestOpenCandles(const std::vector<int32_t>& instrumentIds) {
    auto request = std::make_shared<TGetOpenCandlesCommand>(ProxyRecord, ChartsSvc->GetHistoryTimeout(),
                                                            StatisticsSvc.get(), ChartsSvc.get());
    request->SetInstruments(instrumentIds);
    request->SetCallback(OpenCandlesHandler);
    const int32_t number = request->GetRequestNumber();
    request->Start(0);
    return number;
}

int32_t TTradingSession::RequestClosedPositions(const std::string& traderId, TDateTime firstDate,
                                                TDateTime lastDate) {
    auto request = std::make_shared<TGetClosedPositionsCommand>(ProxyRecord, CommandTimeout,
                                                                StatisticsSvc.get(), TradingSvc.get());
    request->TraderId = traderId;
    request->FirstDate = firstDate;
    request->LastDate = lastDate;
    return SendAsync(request, ClosedPositionsHandler);
}

int32_t TTradingSession::RequestNews() {
    auto request = std::make_shared<TGetReutersNewsCommand>(ProxyRecord, ChartsSvc->GetHistoryTimeout(),
                                                            ChartsSvc.get());
    return SendAsync(request, NewsHandler);
}

int32_t TTradingSession::ChangePassword(const std::string& newPassword) {
    if (!IsLoggedIn)
        return -1;
    auto request = std::make_shared<TChangePasswordCommand>(ProxyRecord, CommandTimeout, StatisticsSvc.get(),
                                                            TradingSvc.get(), UserPassword, newPassword);
    const TKOCommandResultPtr result = request->Run();
    if (result->XmlParsed && !result->ServerError &&
        std::string(result->Document.document_element().name()) == "ok")
        SetPassword(newPassword);
    if (ChangePasswordHandler)
        RunOnMainThread([&] { ChangePasswordHandler(result); });
    return request->GetRequestNumber();
}

bool TTradingSession::LoginToReports() {
    if (!IsLoggedIn)
        return false;
    auto request = std::make_shared<TLoginToReportCommand>(ProxyRecord, CommandTimeout, StatisticsSvc.get(),
                                                           ReportSvc.get());
    return request->Run()->Status == crsSucceeded;
}

// ---- services and state ----

void TTradingSession::StartServices() {
    Lost = false;
    Unavailable = 0;
    Reconnecting = 0;
    TradingSvc->StartKeepAlive(StatisticsSvc.get());
    MessagingSvc->StartPolling(StatisticsSvc.get());
    for (TService* service : {static_cast<TService*>(ChartsSvc.get()), static_cast<TService*>(UtilsSvc.get()),
                              static_cast<TService*>(NewsSvc.get()), static_cast<TService*>(HelpSvc.get()),
                              static_cast<TService*>(ActivityUploadSvc.get())})
        service->Start();
    Stopped = false;
}

void TTradingSession::StopServices() {
    for (TService* service :
         {static_cast<TService*>(MessagingSvc.get()), static_cast<TService*>(TradingSvc.get()),
          static_cast<TService*>(ChartsSvc.get()), static_cast<TService*>(UtilsSvc.get()),
          static_cast<TService*>(NewsSvc.get()), static_cast<TService*>(HelpSvc.get()),
          static_cast<TService*>(ActivityUploadSvc.get())})
        service->Stop();
    StopConnectionChecker();
    Stopped = true;
}

void TTradingSession::ResetServices() {
    MessagingSvc->Reset();
    for (TService* service :
         {static_cast<TService*>(TradingSvc.get()), static_cast<TService*>(ChartsSvc.get()),
          static_cast<TService*>(UtilsSvc.get()), static_cast<TService*>(NewsSvc.get()),
          static_cast<TService*>(HelpSvc.get()), static_cast<TService*>(ActivityUploadSvc.get()),
          static_cast<TService*>(StatisticsSvc.get())})
        service->ResetState();
}

void TTradingSession::SendConnectionLost() {
    if (ConnectionLostWindow)
        ConnectionLostWindow->ConnectionLost();
}

void TTradingSession::OnServiceFailed(int, const ServiceErrorCounter& counter, TService* service,
                                      const TKOCommandResultPtr&) {
    if (Stopped)
        return;
    const uint16_t before = Unavailable;
    if (service == TradingSvc.get()) {
        Unavailable |= ssbTrading;
        StatisticsSvc->CountTradingReconnect(0);
    } else if (service == MessagingSvc.get()) {
        Unavailable |= ssbMessaging;
        StatisticsSvc->CountMessagingReconnect(0);
        TradingSvc->SendKeepAlive();
    } else if (service == ChartsSvc.get()) {
        Unavailable |= ssbCharts;
    }
    if (counter.Kind == sekConnection || counter.Kind == sekNoInternet) {
        Unavailable |= ssbConnection;
    } else if (counter.Kind == sekAuthorization) {
        StopServices();
        Lost = true;
    }
    if (Lost) {
        StopConnectionChecker();
        SendConnectionLost();
        if (StateWindow)
            StateWindow->SessionStateChanged();
    } else if (Unavailable != before && Unavailable != ssbCharts) {
        SendConnectionLost();
        StartConnectionChecker();
    }
    NotifyStateChanged();
}

void TTradingSession::OnServiceDegraded(int category, const ServiceErrorCounter& counter, TService* service,
                                        const TKOCommandResultPtr& result) {
    if (counter.Kind == sekAuthorization) {
        OnServiceFailed(category, counter, service, result);
        return;
    }
    if (service == TradingSvc.get()) {
        Reconnecting |= ssbTrading;
    } else if (service == MessagingSvc.get()) {
        Reconnecting |= ssbMessaging;
        if (!ConfiguredByDefinition)
            Reconnecting |= ssbTrading;
    } else if (service == ChartsSvc.get()) {
        Reconnecting |= ssbCharts;
    } else {
        Reconnecting |= ssbUtilities;
    }
    NotifyStateChanged();
}

void TTradingSession::OnServiceRecovered(TService* service, const TKOCommandResultPtr&) {
    if (Lost)
        return;
    StopConnectionChecker();
    Unavailable &= static_cast<uint16_t>(~ssbConnection);
    uint16_t bits = ssbUtilities;
    if (service == TradingSvc.get())
        bits = ssbTrading;
    else if (service == MessagingSvc.get())
        bits = ssbMessaging | ssbTrading;
    else if (service == ChartsSvc.get())
        bits = ssbCharts;
    Unavailable &= static_cast<uint16_t>(~bits);
    Reconnecting &= static_cast<uint16_t>(~bits);
    NotifyStateChanged();
}

bool TTradingSession::IsSessionBroken() const {
    return !IsLoggedIn || Lost || (Unavailable & ssbConnection);
}

int TTradingSession::ConnectionState() const {
    if (IsSessionBroken() || Unavailable)
        return saUnavailable;
    return Reconnecting ? saReconnecting : saAvailable;
}

int TTradingSession::ServiceState(int bit) const {
    const uint16_t mask = static_cast<uint16_t>(1u << bit);
    if (!IsLoggedIn)
        return saNotLoggedIn;
    if (IsSessionBroken() || (Unavailable & mask))
        return saUnavailable;
    return (Reconnecting & mask) ? saReconnecting : saAvailable;
}

int TTradingSession::ChartsServiceState() const {
    if (!ChartsStorageActive || !ChartsStorageActive())
        return saUnavailable;
    return ServiceState(3);
}

void TTradingSession::NotifyStateChanged() {
    if (StateWindow)
        StateWindow->SessionStateChanged();
}

void TTradingSession::SendKeepAliveNow() {
    TradingSvc->SendKeepAlive();
}

void TTradingSession::StartConnectionChecker() {
    StopConnectionChecker();
    StatusText.clear();
    Checker = std::make_shared<TConnectionChecker>(PingHost, 10000, ProbeUrl);
    Checker->SetInternetReport([this](bool connected) {
        if (connected) {
            StatusText = "Internet connection OK";
        } else {
            Unavailable |= ssbConnection;
            StatusText = "Internet connection lost";
        }
    });
    Checker->SetPingReport([this](EchoOutcome outcome, const std::string& host) {
        if (outcome == EchoOutcome::Replied) {
            StatusText = "Ping " + host + " OK";
        } else if (outcome == EchoOutcome::Failed) {
            Unavailable |= ssbConnection;
            StatusText = "Ping " + host + " failed";
        } else {
            // The system does not let us send an echo: say so, and mark nothing.
            StatusText = "Ping " + host + " unavailable";
        }
    });
    Checker->SetEndReport([this](bool, int) { NotifyStateChanged(); });
    if (CheckerSetup)
        CheckerSetup(*Checker);
    Checker->Start();
}

void TTradingSession::StopConnectionChecker() {
    if (Checker)
        Checker->Stop();
    Checker.reset();
}

void TTradingSession::SetDefaultHelpUrls(std::vector<std::string> urls) {
    std::lock_guard g(HelpLock());
    DefaultHelpUrls() = std::move(urls);
}

std::string TTradingSession::GetHelpUrl(int kind) const {
    static const char* methods[] = {"getHelp1", "getHelp2", "getHelp3"};
    std::string url;
    if (kind >= 0 && kind <= 2) {
        try {
            url = HelpSvc->UrlFor(methods[kind]);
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
    return defaults[(kind >= 0 && kind < static_cast<int>(defaults.size())) ? kind : 0];
}

} // namespace korvane
