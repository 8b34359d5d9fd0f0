#pragma once
#include "core/DateTime.h"
#include "server/KOCommand.h"

#include <cstdint>
#include <string>

namespace korvane {

// The requests that open, keep, inspect and close a trading session. Each fixes its command
// name, defaults and query parameters; the trading session creates, configures and starts
// them. Login, password and "user" come from the request's service. Threads and ownership as
// for every TKOCommand.

// What a service-description request came to; the numbers are the ones its callers were given.
enum class DocumentResult : uint8_t {
    BadReply = 0,       // a reply came but is no usable document
    TransferFailed = 1, // no reply
    Succeeded = 2,
};

class TGetVersionCommand : public TKOCommand {
public:
    TGetVersionCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds, TService* service,
                       const std::string& url);
    std::string GetDescription() const override { return "Get version"; }
    void BuildParams() override;
    void ParseResponse() override;
    void OnServerError() override {}
    DocumentResult Code = DocumentResult::TransferFailed;
};

class TGetInterfaceCommand : public TKOCommand {
public:
    TGetInterfaceCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds, TService* service,
                         const std::string& url);
    std::string GetDescription() const override { return "Get interface"; }
    void BuildParams() override;
    void PrepareRequest() override;
    void ParseResponse() override;
    void OnServerError() override {}
    DocumentResult Code = DocumentResult::TransferFailed;
};

// Sets the service's session id from the reply's "session" attribute (cookie "ssi").
// A request that sends the user's login and password and takes the "session" attribute of its
// reply as the service's session id (the password is masked in logged URLs).
class TCredentialsCommand : public TKOCommand {
public:
    void BuildParams() override;
    void OnServerError() override {}

protected:
    TCredentialsCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds,
                        IRequestStatistics* statistics, const std::string& methodName, TService* service);
    std::string MaskUrl(const std::string& urlAndQuery) const override;
    // Parses the reply and stores its session id; a reply without one clears the id and raises.
    void TakeSessionId();
};

class TLoginCommand : public TCredentialsCommand {
public:
    TLoginCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds, IRequestStatistics* statistics,
                  TService* service);
    std::string GetDescription() const override { return "Login"; }
    void ParseResponse() override;
};

class TLogoutCommand : public TKOCommand {
public:
    TLogoutCommand(std::shared_ptr<TProxyServer> proxy, IRequestStatistics* statistics, TService* service);
    std::string GetDescription() const override { return "Logout"; }
};

// The zipped snapshot ("doGetTradingState", root "all").
class TGetDataCommand : public TKOCommand {
public:
    TGetDataCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds, IRequestStatistics* statistics,
                    TService* service);
    std::string GetDescription() const override { return "Get initial data"; }
};

class TGetClosedPositionsCommand : public TKOCommand {
public:
    TGetClosedPositionsCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds,
                               IRequestStatistics* statistics, TService* service);
    std::string GetDescription() const override { return "Get closed position"; }
    void BuildParams() override;
    TDateTime FirstDate = 0;
    TDateTime LastDate = 0;
    std::string AccountId;
    std::string TraderId;
};

class TKeepSessionCommand : public TKeepAliveCommand {
public:
    TKeepSessionCommand(std::shared_ptr<TProxyServer> proxy, IRequestStatistics* statistics,
                        TService* service);
    std::string GetDescription() const override { return "Keep session alive"; }
    void BuildParams() override;
};

class TChangePasswordCommand : public TKOCommand {
public:
    TChangePasswordCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds,
                           IRequestStatistics* statistics, TService* service, std::string oldPassword,
                           std::string newPassword);
    std::string GetDescription() const override { return "Change password"; }
    void BuildParams() override;
    const std::string& NewPassword() const { return newPassword_; }

protected:
    std::string MaskUrl(const std::string& urlAndQuery) const override;

private:
    std::string oldPassword_, newPassword_;
};

// Sets the reports service's session id from the reply's "session" attribute.
class TLoginToReportCommand : public TCredentialsCommand {
public:
    TLoginToReportCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds,
                          IRequestStatistics* statistics, TService* service);
    std::string GetDescription() const override { return "Login to report"; }
    void ParseResponse() override;
};

// POSTs an error report.
class TSendErrorCommand : public TKOCommand {
public:
    TSendErrorCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds, TService* service,
                      std::string body);
    std::string GetPostData() override { return body_; }

private:
    std::string body_;
};

// What the client version check found; the numbers are the ones its callers were given.
enum class TraderVersionCode : uint8_t {
    UpdateRequired = 0,
    CheckFailed = 1,
    UpdateAvailable = 2,
    Current = 3,
};

struct TTraderVersionCheckResult {
    TraderVersionCode Code = TraderVersionCode::CheckFailed;
    std::string SetupPath;
    int32_t CurrentVersion = 0; // "CURVER"
    int32_t MinimumVersion = 0; // "MINVER"
};

class TGetTraderVersionCommand : public TKOCommand {
public:
    TGetTraderVersionCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds, TService* service,
                             const std::string& url);
    std::string GetDescription() const override { return ""; }
    void BuildParams() override { ClearParams(); }
    void ParseResponse() override;
    TTraderVersionCheckResult Check;
};

// Where the setup is downloaded from when a version reply names no "setup-path".
void SetDefaultSetupPath(const std::string& url);
std::string DefaultSetupPath();

// Hides the value after "<name>=" up to the next "&" as "*****".
std::string MaskQueryValue(const std::string& urlAndQuery, const std::string& name);

} // namespace korvane
