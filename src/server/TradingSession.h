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

// ServiceAvailability.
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
    void SetUseHttps(bool on) { UseHttpsForDocuments = on; }
    void SetSslPort(int port) { DocumentsSslPort = port; }
    void SetPlainFirst(bool on) { PlainFirst = on; }
    void SetProxyPort(int port);
    void SetProxyHost(const std::string& host);
    void SetProxyUser(const std::string& user);
    void SetProxyPassword(const std::string& password);
    void SetPollPeriod(int seconds);
    void SetPollTimeout(int seconds);
    void SetCommandTimeout(int seconds) { CommandTimeout = seconds; }
    void SetDocumentTimeout(int seconds) { DocumentTimeout = seconds; }
    void SetPingHost(const std::string& host) { PingHost = host; }
    void SetProbeUrl(const std::string& url) { ProbeUrl = url; }
    void SetTalkbackEnabled(bool on) { TalkbackEnabled = on; }
    void SetStatisticsEnabled(bool on);
    void SetStateWindow(ISessionStateWindow* window) { StateWindow = window; }
    void SetConnectionLostWindow(ISessionStateWindow* window) { ConnectionLostWindow = window; }

    // Result receivers (main thread).
    void SetInitialDataHandler(TCommandCallback handler) { InitialDataHandler = std::move(handler); }
    void SetHistoryHandler(TCommandCallback handler) { HistoryHandler = std::move(handler); }
    void SetOpenCandlesHandler(TCommandCallback handler) { OpenCandlesHandler = std::move(handler); }
    void SetClosedPositionsHandler(TCommandCallback handler) { ClosedPositionsHandler = std::move(handler); }
    void SetServerMessageHandler(TCommandCallback handler);
    void SetChangePasswordHandler(TCommandCallback handler) { ChangePasswordHandler = std::move(handler); }
    void SetNewsHandler(TCommandCallback handler) { NewsHandler = std::move(handler); }
    // The create-order requests' replies (the order container).
    void SetOrderHandler(TCommandCallback handler) { OrderHandler = std::move(handler); }
    // Replies of "doConfirmRequotedOrder": the re-quote dialog registers itself and frees each result.
    void SetRejectOrderHandler(TCommandCallback handler) { RejectOrderHandler = std::move(handler); }
    const TCommandCallback& OrderReceiver() const { return OrderHandler; }
    const TCommandCallback& RejectOrderReceiver() const { return RejectOrderHandler; }

    // Documents and login (login threads).
    // HTTP status of the service-definition request (200 = success).
    int GetInterfaceData(const std::string& url);
    // 2 success, 1 transfer failed, 0 bad reply.
    int GetVersionData(const std::string& url);
    TTraderVersionCheckResult CheckTraderVersion(const std::string& url, int timeoutSeconds);
    // 0 success, 1 server error reply, 2 other failure (a failed mailbox activation included).
    int Login();
    void Logout();
    bool ActivateMailbox();
    bool DeactivateMailbox();

    // Server operations; asynchronous ones answer the request number, or 0 when not logged in.
    int32_t RequestInitialData(int mode);
    int32_t RequestHistory(int32_t interval, int32_t symbol, int mode, int32_t countBack);
    int32_t RequestOpenCandles(const std::vector<int32_t>& instrumentIds);
    int32_t RequestClosedPositions(const std::string& traderId, TDateTime firstDate, TDateTime lastDate);
    int32_t RequestNews();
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
    int ConnectionState() const;
    // `bit` counts from 0 (bit 1 is the trading service, value 2).
    int ServiceState(int bit) const;
    int TradingServiceState() const { return ServiceState(1); }
    int MessagingServiceState() const { return ServiceState(2); }
    int ChartsServiceState() const;
    void NotifyStateChanged();
    void SendKeepAliveNow();
    void StartConnectionChecker();
    void StopConnectionChecker();
    // Help addresses: getHelp1..3 of the help service, else the built-in default of that kind.
    std::string GetHelpUrl(int kind) const;
    static void SetDefaultHelpUrls(std::vector<std::string> urls);

    bool LoggedIn() const { return IsLoggedIn; }
    bool ServicesStopped() const { return Stopped; }
    bool SessionLost() const { return Lost; }
    bool ConfiguredByServiceDefinition() const { return ConfiguredByDefinition; }
    const std::string& ConnectionStatus() const { return StatusText; }
    uint16_t UnavailableBits() const { return Unavailable; }
    uint16_t ReconnectingBits() const { return Reconnecting; }
    // The tick and candle storage tells whether it is active (unset: missing).
    void SetChartsStorageActive(std::function<bool()> active) { ChartsStorageActive = std::move(active); }
    // What the connection checker asks (tests replace the probes).
    void SetConnectionCheckerSetup(std::function<void(TConnectionChecker&)> setup) {
        CheckerSetup = std::move(setup);
    }

    const std::shared_ptr<TProxyServer>& Proxy() const { return ProxyRecord; }
    TTradingService& Trading() { return *TradingSvc; }
    TMessagingService& Messaging() { return *MessagingSvc; }
    TChartsService& Charts() { return *ChartsSvc; }
    TQS3Service& StatisticsService() { return *StatisticsSvc; }
    TInterfaceService& Interface() { return *InterfaceSvc; }
    TActivityUploadService& ActivityUpload() { return *ActivityUploadSvc; }
    TToolsService& Tools() { return *ToolsSvc; }
    TReportService& Reports() { return *ReportSvc; }

private:
    void BindServiceHandlers();
    void OnServiceFailed(int category, const ServiceErrorCounter& counter, TService* service,
                         const TKOCommandResultPtr& result);
    void OnServiceDegraded(int category, const ServiceErrorCounter& counter, TService* service,
                           const TKOCommandResultPtr& result);
    void OnServiceRecovered(TService* service, const TKOCommandResultPtr& result);
    void SendConnectionLost();
    std::vector<TService*> AllServices() const;
    // Sends an asynchronous request to `handler`; nothing when not logged in.
    int32_t SendAsync(const std::shared_ptr<TKOCommand>& request, const TCommandCallback& handler);
    std::string DocumentUrl(const std::string& url) const;
    void TakeUploadUrl();

    std::string LoginName;
    std::string UserPassword;
    bool UseHttpsForDocuments = false;
    int DocumentsSslPort = 443;
    bool PlainFirst = false;
    bool Stopped = true;
    bool IsLoggedIn = false;
    std::shared_ptr<TProxyServer> ProxyRecord;
    std::shared_ptr<TConnectionChecker> Checker;
    ISessionStateWindow* StateWindow = nullptr;
    ISessionStateWindow* ConnectionLostWindow = nullptr;
    int CommandTimeout = 30;
    bool ConfiguredByDefinition = false;
    std::string PingHost;
    std::string ProbeUrl;
    int DocumentTimeout = 10;
    bool TalkbackEnabled = true;
    uint16_t Unavailable = 0;
    uint16_t Reconnecting = 0;
    std::string StatusText;
    bool Lost = false;
    pugi::xml_document LastInterfaceDocument;
    pugi::xml_document LastVersionDocument;
    bool HasInterfaceDocument = false;
    bool HasVersionDocument = false;
    std::function<bool()> ChartsStorageActive;
    std::function<void(TConnectionChecker&)> CheckerSetup;

    TCommandCallback InitialDataHandler;
    TCommandCallback HistoryHandler;
    TCommandCallback OpenCandlesHandler;
    TCommandCallback ClosedPositionsHandler;
    TCommandCallback ChangePasswordHandler;
    TCommandCallback NewsHandler;
    TCommandCallback OrderHandler;
    TCommandCallback RejectOrderHandler;

    std::unique_ptr<TTradingService> TradingSvc;
    std::unique_ptr<TMessagingService> MessagingSvc;
    std::unique_ptr<TChartsService> ChartsSvc;
    std::unique_ptr<TUtilsService> UtilsSvc;
    std::unique_ptr<TNewsService> NewsSvc;
    std::unique_ptr<THelpService> HelpSvc;
    std::unique_ptr<TReportService> ReportSvc;
    std::unique_ptr<TLasoService> LasoSvc;
    std::unique_ptr<TInterfaceService> InterfaceSvc;
    std::unique_ptr<TActivityUploadService> ActivityUploadSvc;
    std::unique_ptr<TQS3Service> StatisticsSvc;
    std::unique_ptr<TToolsService> ToolsSvc;
};

// The one session of the process: created by the navigator at start-up (SetTradingSession), none
// before. Main thread.
TTradingSession* TradingSession();
void SetTradingSession(TTradingSession* session);

} // namespace korvane
