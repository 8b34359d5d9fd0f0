#pragma once
#include "server/CommandResult.h"
#include "server/KOCommand.h"
#include "server/Service.h"
#include "server/SessionCommands.h"

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

class TActivityUploadService;
class TChartsService;
class TConnectionChecker;
class THelpService;
class TInterfaceService;
class TLasoService;
class TMessagingService;
class TNewsService;
class TQS3Service;
class TTalkBackService;
class TReportService;
class TToolsService;
class TTradingService;
class TUtilsService;

// What the session needs of the navigator window. Both calls come synchronously on the main thread:
// the navigator has handled them before the session goes on.
class ISessionStateWindow {
public:
    virtual ~ISessionStateWindow() = default;
    // WM_SESSION_STATE (2024): a service's state changed; read it back from the session.
    virtual void SessionStateChanged() = 0;
    // WM_CONNECTION_LOST (2025): the connection looks lost; open the reconnect notice.
    virtual void ConnectionLost() = 0;
};

// ServiceAvailability: the numbers the navigator shows states by.
enum ServiceAvailability : uint8_t {
    saAvailable = 0,
    saReconnecting = 1,
    saUnavailable = 2,
    saNotLoggedIn = 3
};

// Service bits of the unavailable and reconnecting sets.
enum SessionServiceBit : uint16_t {
    ssbConnection = 0x1,
    ssbTrading = 0x2,
    ssbMessaging = 0x4,
    ssbCharts = 0x8,
    ssbUtilities = 0x10, // in the reconnecting set also any other service
    ssbNews = 0x20,
    ssbHelp = 0x40,
    ssbReports = 0x80,
    ssbLaso = 0x100,
    ssbErrorReports = 0x200,
    ssbActivityUpload = 0x400,
    ssbTools = 0x800,
    ssbStatistics = 0x1000,
};

// What a login came to; the numbers are the ones the login form was given.
enum class LoginResult : uint8_t {
    Succeeded = 0,
    ServerError = 1, // the server answered with an "error" reply (wrong login or password, ...)
    Failed = 2,      // anything else, a failed mailbox activation included
};

// The one object through which every server operation goes: owns the proxy record and the
// services, fetches and applies the service definitions, logs in and out, starts and stops the
// services, and keeps per service whether it is available, reconnecting or unavailable, telling the
// navigator (ISessionStateWindow) about changes. Created once by the navigator. The document, login
// and initial-data operations run in the shell's login threads; everything else, the state handlers
// included, on the main thread.
class TTradingSession {
public:
    TTradingSession();
    ~TTradingSession();
    TTradingSession(const TTradingSession&) = delete;
    TTradingSession& operator=(const TTradingSession&) = delete;

    // Settings.
    void SetUserName(const std::string& login);
    void SetPassword(const std::string& password);
    void SetUseHttps(bool on) { useHttpsForDocuments_ = on; }
    void SetSslPort(int port) { documentsSslPort_ = port; }
    void SetPlainFirst(bool on) { plainFirst_ = on; }
    void SetProxyPort(int port);
    void SetProxyHost(const std::string& host);
    void SetProxyUser(const std::string& user);
    void SetProxyPassword(const std::string& password);
    void SetPollPeriod(int seconds);
    void SetPollTimeout(int seconds);
    void SetCommandTimeout(int seconds) { commandTimeout_ = seconds; }
    void SetDocumentTimeout(int seconds) { documentTimeout_ = seconds; }
    void SetPingHost(const std::string& host) { pingHost_ = host; }
    void SetProbeUrl(const std::string& url) { probeUrl_ = url; }
    void SetTalkbackEnabled(bool on);
    void SetStatisticsEnabled(bool on);
    void SetStateWindow(ISessionStateWindow* window) { stateWindow_ = window; }
    void SetConnectionLostWindow(ISessionStateWindow* window) { connectionLostWindow_ = window; }

    // Result receivers (main thread).
    void SetInitialDataHandler(TCommandCallback handler) { initialDataHandler_ = std::move(handler); }
    void SetHistoryHandler(TCommandCallback handler) { historyHandler_ = std::move(handler); }
    void SetClosedPositionsHandler(TCommandCallback handler) { closedPositionsHandler_ = std::move(handler); }
    void SetServerMessageHandler(TCommandCallback handler);
    void SetChangePasswordHandler(TCommandCallback handler) { changePasswordHandler_ = std::move(handler); }
    void SetNewsHandler(TCommandCallback handler) { newsHandler_ = std::move(handler); }
    // The create-order requests' replies (the order container).
    void SetOrderHandler(TCommandCallback handler) { orderHandler_ = std::move(handler); }
    // Replies of "doConfirmRequotedOrder": the re-quote dialog registers itself and frees each result.
    void SetRejectOrderHandler(TCommandCallback handler) { rejectOrderHandler_ = std::move(handler); }
    const TCommandCallback& OrderReceiver() const { return orderHandler_; }
    const TCommandCallback& RejectOrderReceiver() const { return rejectOrderHandler_; }

    // Documents and login (login threads). The documents are handled in SessionDocuments.cpp.
    // The HTTP status of the service-definition request (200 = success).
    int GetInterfaceData(const std::string& url);
    DocumentResult GetVersionData(const std::string& url);
    TTraderVersionCheckResult CheckTraderVersion(const std::string& url, int timeoutSeconds);
    LoginResult Login();
    // Ends the server session a successful Login opened when what must follow it failed (the
    // trading state could not be loaded): the server is told, the session id is forgotten, and
    // listeners hear of it on the main thread. Login thread.
    void EndFailedLogin(const std::string& reason);
    void Logout();
    bool ActivateMailbox();
    bool DeactivateMailbox();

    // Server operations; asynchronous ones answer the request number, or 0 when not logged in.
    int32_t RequestInitialData(int mode);
    int32_t RequestHistory(int32_t interval, int32_t symbol, int mode, int32_t countBack);
    // The reply goes to the charts storage bound when it arrives (Seam<IChartsStorage>).
    int32_t RequestOpenCandles(const std::vector<int32_t>& instrumentIds);
    int32_t RequestClosedPositions(const std::string& traderId, TDateTime firstDate, TDateTime lastDate);
    int32_t RequestNews();
    // Sends a request built above the session (trade requests) through it; the request number,
    // 0 when not logged in.
    int32_t SendRequest(const std::shared_ptr<TKOCommand>& request, const TCommandCallback& handler) {
        return SendAsync(request, handler);
    }
    int CommandTimeout() const { return commandTimeout_; }
    // -1 when not logged in.
    int32_t ChangePassword(const std::string& newPassword);
    bool LoginToReports();

    // State and documents.
    void StartServices();
    void StopServices();
    void ResetServices();
    bool ApplyInterfaceDocument(const pugi::xml_node& root);
    bool ApplyVersionDocument(const pugi::xml_node& root);
    bool LoadInterfaceDocument(const std::string& file);
    bool LoadVersionDocument(const std::string& file);
    void SaveInterfaceDocument(const std::string& file) const;
    void SaveVersionDocument(const std::string& file) const;
    bool IsSessionBroken() const;
    ServiceAvailability ConnectionState() const;
    // The state of the service with that bit (ssbTrading, ssbMessaging, ...).
    ServiceAvailability ServiceState(SessionServiceBit service) const;
    ServiceAvailability TradingServiceState() const { return ServiceState(ssbTrading); }
    ServiceAvailability MessagingServiceState() const { return ServiceState(ssbMessaging); }
    // Unavailable while the bound charts storage is missing or not active.
    ServiceAvailability ChartsServiceState() const;
    void NotifyStateChanged();
    void SendKeepAliveNow();
    void StartConnectionChecker();
    void StopConnectionChecker();
    // Help addresses: getHelp1..3 of the help service, else the built-in default of that kind.
    std::string GetHelpUrl(int kind) const;
    static void SetDefaultHelpUrls(std::vector<std::string> urls);

    bool LoggedIn() const { return loggedIn_; }
    // The login and password given last, kept in memory only for the automatic relogin.
    const std::string& UserName() const { return loginName_; }
    const std::string& Password() const { return password_; }
    const std::string& ProbeUrl() const { return probeUrl_; }
    bool ServicesStopped() const { return stopped_; }
    bool SessionLost() const { return lost_; }
    bool ConfiguredByServiceDefinition() const { return configuredByDefinition_; }
    const std::string& ConnectionStatus() const { return statusText_; }
    uint16_t UnavailableBits() const { return unavailable_; }
    uint16_t ReconnectingBits() const { return reconnecting_; }
    // What the connection checker asks (tests replace the probes).
    void SetConnectionCheckerSetup(std::function<void(TConnectionChecker&)> setup) {
        checkerSetup_ = std::move(setup);
    }

    const std::shared_ptr<TProxyServer>& Proxy() const { return proxy_; }
    TTradingService& Trading() { return *trading_; }
    TMessagingService& Messaging() { return *messaging_; }
    TChartsService& Charts() { return *charts_; }
    TQS3Service& StatisticsService() { return *statistics_; }
    TInterfaceService& Interface() { return *interface_; }
    TActivityUploadService& ActivityUpload() { return *activityUpload_; }
    TToolsService& Tools() { return *tools_; }
    TReportService& Reports() { return *reports_; }
    TTalkBackService& Talkback() { return *talkback_; }
    // A failed request of a service, heard from its error notification: reported to the broker.
    void SendTalkback(int category, const ServiceErrorCounter& counter, TService* service,
                      const TKOCommandResultPtr& result);

private:
    // Logs the reason, sends the logout and forgets the session.
    void EndServerSession(const std::string& reason);
    // The logout request; a failure is logged under the operation's name.
    void SendLogout(const char* operation);
    // What the session does with a service, as flags of its row in the service table.
    enum ServiceRole : uint16_t {
        ByInterface = 0x1,    // configured by the service-definition document
        ByVersion = 0x2,      // configured by the server-list document
        Runs = 0x4,           // started and stopped with the session's services
        OwnRequest = 0x8,     // runs a request of its own (keep-alive, poll), started apart
        Resets = 0x10,        // its state is reset before the documents are fetched
        SecureFirst = 0x20,   // prefers the secure binding at login unless plain comes first
        TakesUser = 0x40,     // gets the login
        TakesPassword = 0x80, // gets the password
        ChangesState = 0x100, // its failures and recoveries change the session's state
    };
    struct ServiceRow {
        TService* Service;
        uint16_t Bit; // SessionServiceBit of the unavailable set; 0: none
        uint16_t Roles;
    };
    // A document of the server the session applied last, kept for the cache file.
    struct KeptDocument {
        pugi::xml_document Document;
        bool Present = false;
    };

    void BuildServiceTable();
    // Calls `work` for every service that has all of `roles`, in table order (reverse: backwards).
    void ForEachService(uint16_t roles, const std::function<void(const ServiceRow&)>& work,
                        bool reverse = false) const;
    void BindServiceHandlers();
    void OnServiceFailed(int category, const ServiceErrorCounter& counter, TService* service,
                         const TKOCommandResultPtr& result);
    void OnServiceDegraded(int category, const ServiceErrorCounter& counter, TService* service,
                           const TKOCommandResultPtr& result);
    void OnServiceRecovered(TService* service, const TKOCommandResultPtr& result);
    void SendConnectionLost();
    // Sends an asynchronous request to `handler`; nothing when not logged in.
    int32_t SendAsync(const std::shared_ptr<TKOCommand>& request, const TCommandCallback& handler);
    // Documents (SessionDocuments.cpp).
    std::string DocumentUrl(const std::string& url) const;
    // Resets the services and forgets `kept` before its document is fetched again.
    void PrepareDocumentFetch(KeptDocument& kept);
    // Configures every service of `role` through `configure`, marking those that answer false
    // unavailable.
    void ConfigureServices(ServiceRole role, const std::function<bool(TService&)>& configure);
    void TakeUploadUrl();

    std::string loginName_;
    std::string password_;
    bool useHttpsForDocuments_ = false;
    int documentsSslPort_ = 443;
    bool plainFirst_ = false;
    bool stopped_ = true;
    bool loggedIn_ = false;
    std::shared_ptr<TProxyServer> proxy_;
    std::shared_ptr<TConnectionChecker> checker_;
    ISessionStateWindow* stateWindow_ = nullptr;
    ISessionStateWindow* connectionLostWindow_ = nullptr;
    int commandTimeout_ = 30;
    bool configuredByDefinition_ = false;
    std::string pingHost_;
    std::string probeUrl_;
    int documentTimeout_ = 10;
    uint16_t unavailable_ = 0;
    uint16_t reconnecting_ = 0;
    std::string statusText_;
    bool lost_ = false;
    KeptDocument interfaceDocument_;
    KeptDocument versionDocument_;
    std::function<void(TConnectionChecker&)> checkerSetup_;

    TCommandCallback initialDataHandler_;
    TCommandCallback historyHandler_;
    TCommandCallback closedPositionsHandler_;
    TCommandCallback changePasswordHandler_;
    TCommandCallback newsHandler_;
    TCommandCallback orderHandler_;
    TCommandCallback rejectOrderHandler_;

    std::unique_ptr<TTradingService> trading_;
    std::unique_ptr<TMessagingService> messaging_;
    std::unique_ptr<TChartsService> charts_;
    std::unique_ptr<TUtilsService> utils_;
    std::unique_ptr<TNewsService> news_;
    std::unique_ptr<TReportService> reports_;
    std::unique_ptr<THelpService> help_;
    std::unique_ptr<TLasoService> laso_;
    std::unique_ptr<TTalkBackService> talkback_;
    std::unique_ptr<TInterfaceService> interface_;
    std::unique_ptr<TActivityUploadService> activityUpload_;
    std::unique_ptr<TQS3Service> statistics_;
    std::unique_ptr<TToolsService> tools_;
    // Every service above with what the session does with it, in document order.
    std::vector<ServiceRow> services_;
};

// The one session of the process: created by the navigator at start-up (SetTradingSession), none
// before. Main thread.
TTradingSession* TradingSession();
void SetTradingSession(TTradingSession* session);

} // namespace korvane
