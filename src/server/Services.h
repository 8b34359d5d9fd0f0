#pragma once
#include "server/Service.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korvane {

class IRequestStatistics;
class TKeepSessionCommand;

// The concrete services of the trading session, created once by the session and owned by it.
// Main thread, as TService. (The messaging service lives with the message poll.)

// "dev.trader-request": keeps the session alive every 60 s.
class TTradingService : public TService {
public:
    explicit TTradingService(std::shared_ptr<TProxyServer> proxy);
    ~TTradingService() override;
    void StartKeepAlive(IRequestStatistics* statistics);
    void SendKeepAlive() { OnTimer(); }
    void OnTimer() override;
    void Stop() override;
    int TimeoutFactor() const override { return 1; }
    bool KeepAliveEnabled() const { return keepAliveOn_; }

private:
    IRequestStatistics* statistics_ = nullptr;
    bool keepAliveOn_ = false;
    std::shared_ptr<TKeepSessionCommand> keepAlive_;
};

// "dev.charts": history, open candles and news, with their own time-out.
class TChartsService : public TService {
public:
    explicit TChartsService(std::shared_ptr<TProxyServer> proxy);
    void SetHistoryTimeout(int seconds) { historyTimeout_ = seconds; }
    int GetHistoryTimeout() const { return historyTimeout_; }

private:
    int historyTimeout_ = 30;
};

class TUtilsService : public TService {
public:
    explicit TUtilsService(std::shared_ptr<TProxyServer> proxy);
};

class THelpService : public TService {
public:
    explicit THelpService(std::shared_ptr<TProxyServer> proxy);
};

class TNewsService : public TService {
public:
    explicit TNewsService(std::shared_ptr<TProxyServer> proxy);
};

class TReportService : public TService {
public:
    explicit TReportService(std::shared_ptr<TProxyServer> proxy);
};

class TLasoService : public TService {
public:
    explicit TLasoService(std::shared_ptr<TProxyServer> proxy);
};

// The version and interface requests go to the URL their caller gives.
class TInterfaceService : public TService {
public:
    explicit TInterfaceService(std::shared_ptr<TProxyServer> proxy);
};

// "dev.activity-log-upload": knows where activity logs are uploaded to.
class TActivityUploadService : public TService {
public:
    explicit TActivityUploadService(std::shared_ptr<TProxyServer> proxy);
    bool ConfigureFromVersion(const pugi::xml_node& root) override;
    const std::string& UploadUrl() const { return upload_; }

private:
    std::string upload_;
};

// The tools list ("ForexTools") of the older server-list document.
class TToolsService : public TService {
public:
    explicit TToolsService(std::shared_ptr<TProxyServer> proxy);
    bool ConfigureFromVersion(const pugi::xml_node& root) override;
    std::vector<std::pair<int, int>> Sizes;
    std::vector<std::string> Titles;
    std::vector<std::string> Urls;
    bool HasTools = false;
};

// Base of the services that call the broker back (error reports, statistics): describes the
// client. It classifies nothing and signals nothing.
class TCallBackService : public TService {
public:
    TCallBackService(std::shared_ptr<TProxyServer> proxy, std::string name);
    std::string IpAddress;
    std::string ClientType = "TRADER";
    int TimeZone = 0; // whole hours east of UTC
    std::string Country;
    std::string Login;
    std::string ConnectionType; // "MODEM", "LAN" or "UNKNOWN"
};

} // namespace korvane
