#pragma once
#include "server/CommandResult.h"
#include "server/ProxyServer.h"

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QTimer;

namespace korvane {

// Kinds of the five error counters (kind 5 is the connection-lost report, without a counter).
enum ServiceErrorKind : uint8_t {
    sekConnection = 0,
    sekAuthorization = 1,
    sekServerFailure = 2,
    sekTimeout = 3,
    sekApplication = 4,
    sekNoInternet = 5,
};

// Categories given with each report.
enum ServiceErrorCategory : uint8_t {
    secTransport = 0,
    secHttpStatus = 1,
    secBadXml = 2,
    secServerError = 3,
    secOther = 4,
};

struct ServiceErrorCounter {
    uint8_t Kind = 0;
    int32_t Count = 0;
    int32_t FailureLimit = 10;
    int32_t WarningLimit = 2;
};

class TService;
class TRunningRequests;
using TServiceErrorHandler = std::function<void(int category, const ServiceErrorCounter& counter,
                                                TService* service, const TKOCommandResultPtr& result)>;
using TServiceRestoredHandler = std::function<void(TService* service, const TKOCommandResultPtr& result)>;

// A named group of server methods: session id and cookie, login, URL lookup through the global
// end points, an optional periodic timer and five error counters. After each failure it
// classifies and counts, answers whether to retry at once, and reports the service's state to
// its handlers on the main thread (degraded at a warning limit, failed at a failure limit,
// restored after a success). Created and owned by the trading session; classification,
// counters and handlers run on the main thread; the session id may be read from any thread.
class TService {
public:
    TService(std::shared_ptr<TProxyServer> proxy, std::string name);
    virtual ~TService();
    TService(const TService&) = delete;
    TService& operator=(const TService&) = delete;

    virtual void SetSessionId(const std::string& id);
    virtual std::string GetSessionId() const;
    virtual void OnTimer() {}
    virtual void LogRequestResponse(const TKOCommandResult& result);
    virtual void LogServerError(const TKOCommandResult& result);
    virtual bool OnTimeout() { return false; }
    virtual bool OnSocketError() { return false; }
    virtual bool OnHttp500() { return false; }
    virtual bool OnHttp501() { return false; }
    virtual bool OnHttp401() { return false; }
    virtual bool OnFirewallError() { return false; }
    virtual bool OnApplicationError() { return false; }
    virtual void OnRequestSucceeded() {}
    virtual void ReportError(int category, const TKOCommandResultPtr& result);
    virtual bool ConfigureFromInterface(const pugi::xml_node& root);
    // Throws std::runtime_error "Bad version file" unless the root is "version".
    virtual bool ConfigureFromVersion(const pugi::xml_node& root);
    // Throws TURLNotFoundException.
    virtual std::string UrlFor(const std::string& commandName) const;
    virtual void Start();
    virtual void Stop();
    virtual void ResetState() {}
    virtual int TimeoutFactor() const { return 1; }
    // The one-shot requests sent for this service that still run.
    const std::shared_ptr<TRunningRequests>& RunningRequests() const { return running_; }
    // Aborts every one-shot request still running and waits for its thread (main thread).
    void AbortRequests();

    void SetPreferSecure(bool on) { preferSecure_ = on; }
    void SetTimerPeriod(int seconds);
    void SetUrlFixed(bool on) { urlFixed_ = on; }
    void SetFailedHandler(TServiceErrorHandler handler) { failedHandler_ = std::move(handler); }
    void SetDegradedHandler(TServiceErrorHandler handler) { degradedHandler_ = std::move(handler); }
    void SetRestoredHandler(TServiceRestoredHandler handler) { restoredHandler_ = std::move(handler); }
    void SetFailureHook(std::function<void(TService*)> hook) { failureHook_ = std::move(hook); }
    std::string PlainUrlFor(const std::string& commandName) const;
    // Counts the failure and answers whether to try again at once (main thread).
    bool ClassifyFailure(const TKOCommandResultPtr& result, const std::string& statusLine, bool log,
                         std::exception_ptr error);
    // While set, the state signals this service starts go into `held` instead of out to the main
    // thread: a request gathers those of its own failure and sends them once its caller has the
    // result (main thread; null sends them again as they come).
    void HoldSignals(std::vector<std::function<void()>>* held) { heldSignals_ = held; }
    void OnSuccess(const TKOCommandResultPtr& result, bool log);
    std::string InterfaceVersionText() const;

    const std::string& Name() const { return name_; }
    const std::string& Version() const { return version_; }
    bool IsUrlFixed() const { return urlFixed_; }
    bool IsStopped() const { return stopped_; }
    bool IsConfiguredFromInterface() const { return configuredFromInterface_; }
    int Period() const { return periodSeconds_; }
    std::string CookieName() const;
    void SetCookieName(const std::string& name);
    std::string User() const;
    std::string Password() const;
    void SetUser(const std::string& user);
    void SetPassword(const std::string& password);
    const std::shared_ptr<TProxyServer>& Proxy() const { return proxy_; }
    ServiceErrorCounter& Counter(ServiceErrorKind kind) { return counters_[kind]; }
    const ServiceErrorCounter& Counter(ServiceErrorKind kind) const { return counters_[kind]; }

    // Called for every counter that is non-zero after a failure (the session's error report).
    TServiceErrorHandler ErrorNotification;
    bool ClassifyFailures = true;
    bool SignalState = true;

protected:
    void StartSignal(int category, const TKOCommandResultPtr& result);
    void StartConnectionLostSignal();
    void SendSignal(std::function<void()> signal);
    void Count(ServiceErrorKind kind) { ++counters_[kind].Count; }

    std::string name_;
    std::string version_;
    bool preferSecure_ = true;
    bool urlFixed_ = false;
    bool stopped_ = true;
    bool configuredFromInterface_ = false;
    int periodSeconds_ = 0;
    std::array<ServiceErrorCounter, 5> counters_;

private:
    std::shared_ptr<TProxyServer> proxy_;
    mutable std::mutex lock_; // session id, cookie name, user and password
    std::string sessionId_;
    std::string cookie_ = "ssi";
    std::string userName_;
    std::string password_;
    TServiceErrorHandler failedHandler_;
    TServiceErrorHandler degradedHandler_;
    TServiceRestoredHandler restoredHandler_;
    std::function<void(TService*)> failureHook_;
    std::vector<std::function<void()>>* heldSignals_ = nullptr;
    std::unique_ptr<QTimer> timer_;
    // Lets queued signals find out that the service is gone.
    std::shared_ptr<TService*> alive_;
    std::shared_ptr<TRunningRequests> running_;
};

} // namespace korvane
