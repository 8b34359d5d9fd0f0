/*
 * Builds the session's requests on top of TKOCommand. Constructors fix the command name, time-out,
 * URL and whether a session is needed. Each BuildParams override clears the parameter list, adds
 * its own and then hands over to the base BuildParams, so every build starts from empty.
 * ParseResponse overrides turn the parsed reply into result codes, a version check or the
 * service's session id. MaskUrl overrides hide password values in logged URLs through
 * MaskQueryValue. A mutex-guarded default setup path fills in when a version reply names none.
 */
#include "server/SessionCommands.h"

#include "core/DetailedLog.h"
#include "core/NumberText.h"
#include "server/RequestText.h"
#include "server/ServerErrors.h"
#include "server/Service.h"

#include <mutex>

namespace korvane {

namespace {

// Time-out in seconds for the keep-alive request, whose constructor takes none from its caller.
constexpr int DefaultTimeout = 30;

// Function-local statics are built on first use. The mutex keeps setting and reading the default
// setup path from overlapping.
std::mutex& SetupLock() {
    static std::mutex m;
    return m;
}
std::string& SetupPath() {
    static std::string path = "https://update.korvane.example/KorvaneSetup.exe";
    return path;
}

// A request without a service sends an empty user or password rather than failing.
std::string ServiceUser(const TService* service) {
    return service ? service->User() : std::string();
}
std::string ServicePassword(const TService* service) {
    return service ? service->Password() : std::string();
}

} // namespace

std::string MaskQueryValue(const std::string& urlAndQuery, const std::string& name) {
    std::string out = urlAndQuery;
    const std::string key = name + "=";
    // Example for name "password": in "u?login=a&password=x1&n=2" the key is found at index 10
    // after '&', and the value "x1" (indices 19 to 20) becomes "*****". In "old_password=" the key
    // follows '_' and is skipped. The search resumes at pos + 1, and the mask holds no '=', so
    // every occurrence is masked once.
    for (size_t pos = out.find(key); pos != std::string::npos; pos = out.find(key, pos + 1)) {
        // Only a whole parameter name counts: it follows "?" or "&".
        if (pos > 0 && out[pos - 1] != '?' && out[pos - 1] != '&')
            continue;
        const size_t start = pos + key.size();
        const size_t end = out.find('&', start);
        // With no '&' after the value, the value runs to the end of the string.
        out.replace(start, (end == std::string::npos ? out.size() : end) - start, "*****");
    }
    return out;
}

void SetDefaultSetupPath(const std::string& url) {
    std::lock_guard g(SetupLock());
    SetupPath() = url;
}

std::string DefaultSetupPath() {
    std::lock_guard g(SetupLock());
    return SetupPath();
}

// ---- service descriptions ----

TGetVersionCommand::TGetVersionCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds,
                                       TService* service, const std::string& url)
    : TKOCommand(std::move(proxy), timeoutSeconds, nullptr, "getVersionData", service) {
    SetUrl(url);
    SetNeedSession(false);
}

void TGetVersionCommand::BuildParams() {
    ClearParams();
    AddParam("user", ServiceUser(service_));
    TKOCommand::BuildParams();
}

// Status is read before the base parse. A parse failure is swallowed here, and Code then tells a
// bad reply (status succeeded) from no reply.
void TGetVersionCommand::ParseResponse() {
    const bool returned = result_->Status == crsSucceeded;
    try {
        TKOCommand::ParseResponse();
        Code = DocumentResult::Succeeded;
    } catch (const std::exception&) {
        // The code says it all: the session tells the user.
        Code = returned ? DocumentResult::BadReply : DocumentResult::TransferFailed;
    }
}

TGetInterfaceCommand::TGetInterfaceCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds,
                                           TService* service, const std::string& url)
    : TKOCommand(std::move(proxy), timeoutSeconds, nullptr, "getInterfaceData", service) {
    SetUrl(url);
    SetNeedSession(false);
}

void TGetInterfaceCommand::BuildParams() {
    ClearParams();
    AddParam("user", ServiceUser(service_));
    TKOCommand::BuildParams();
}

void TGetInterfaceCommand::PrepareRequest() {
    TKOCommand::PrepareRequest();
    client_->AddHeader("XX-DISABLE-KO-GATEWAY:yes");
}

void TGetInterfaceCommand::ParseResponse() {
    const bool returned = result_->Status == crsSucceeded;
    // Code starts as Succeeded and is lowered only in the catch. Unlike the version request, a
    // parse failure also raises TXMLErrorException, so the caller sees it both ways.
    Code = DocumentResult::Succeeded;
    try {
        TKOCommand::ParseResponse();
    } catch (const std::exception&) {
        Code = returned ? DocumentResult::BadReply : DocumentResult::TransferFailed;
        throw TXMLErrorException("Bad XML response");
    }
}

// ---- login and logout ----

TCredentialsCommand::TCredentialsCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds,
                                         IRequestStatistics* statistics, const std::string& methodName,
                                         TService* service)
    : TKOCommand(std::move(proxy), timeoutSeconds, statistics, methodName, service) {
    SetNeedSession(false);
}

void TCredentialsCommand::BuildParams() {
    ClearParams();
    AddParam("login", ServiceUser(service_));
    AddParam("password", ServicePassword(service_));
    TKOCommand::BuildParams();
}

std::string TCredentialsCommand::MaskUrl(const std::string& urlAndQuery) const {
    // Only the password is hidden; the login stays visible in logs.
    return MaskQueryValue(urlAndQuery, "password");
}

void TCredentialsCommand::TakeSessionId() {
    try {
        // Any failure ends as TXMLErrorException after clearing the session id, so an id from an
        // earlier login is not kept. That covers a bad document, a root element without a
        // "session" attribute, or no service.
        TKOCommand::ParseResponse();
        const auto session = result_->Document.document_element().attribute("session");
        if (!session || !service_)
            throw std::runtime_error("no session");
        // Besides becoming the session id, the value is recorded in the result's Secrets.
        result_->Secrets.emplace_back(session.value());
        service_->SetSessionId(session.value());
    } catch (...) {
        if (service_)
            service_->SetSessionId("");
        throw TXMLErrorException("Bad XML response");
    }
}

TLoginCommand::TLoginCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds,
                             IRequestStatistics* statistics, TService* service)
    : TCredentialsCommand(std::move(proxy), timeoutSeconds, statistics, "doBeginTradeSession", service) {}

void TLoginCommand::ParseResponse() {
    // TakeSessionId raises when service_ is null, so the cookie name is set only when there is a
    // service.
    TakeSessionId();
    service_->SetCookieName("ssi");
}

TLogoutCommand::TLogoutCommand(std::shared_ptr<TProxyServer> proxy, IRequestStatistics* statistics,
                               TService* service)
    : TKOCommand(std::move(proxy), 20, statistics, "doEndTradeSession", service) {}

// ---- snapshot, closed positions, keep-alive ----

TGetDataCommand::TGetDataCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds,
                                 IRequestStatistics* statistics, TService* service)
    : TKOCommand(std::move(proxy), timeoutSeconds, statistics, "doGetTradingState", service) {
    SetZipped(true);
    // The snapshot may be large: no transfer limit beyond the client's safety cap.
    client_->SetMaxTransferredData(0);
}

TGetClosedPositionsCommand::TGetClosedPositionsCommand(std::shared_ptr<TProxyServer> proxy,
                                                       int timeoutSeconds, IRequestStatistics* statistics,
                                                       TService* service)
    : TKOCommand(std::move(proxy), timeoutSeconds, statistics, "doGetClosedPositions", service) {
    client_->SetMaxTransferredData(0);
}

void TGetClosedPositionsCommand::BuildParams() {
    ClearParams();
    AddParam("date1", DateToRequestText(FirstDate));
    AddParam("date2", DateToRequestText(LastDate));
    // Only one owner key is sent: a non-empty account id wins over the trader id.
    if (!AccountId.empty())
        AddParam("accId", AccountId);
    else
        AddParam("traderId", TraderId);
    TKOCommand::BuildParams();
}

TKeepSessionCommand::TKeepSessionCommand(std::shared_ptr<TProxyServer> proxy, IRequestStatistics* statistics,
                                         TService* service)
    : TKeepAliveCommand(std::move(proxy), DefaultTimeout, statistics, "doKeepAlive", service) {}

void TKeepSessionCommand::BuildParams() {
    // The keep-alive adds no parameters of its own, only what the base builds.
    ClearParams();
    TKOCommand::BuildParams();
}

// ---- password change and reports ----

TChangePasswordCommand::TChangePasswordCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds,
                                               IRequestStatistics* statistics, TService* service,
                                               std::string oldPassword, std::string newPassword)
    : TKOCommand(std::move(proxy), timeoutSeconds, statistics, "doChangePassword", service),
      oldPassword_(std::move(oldPassword)), newPassword_(std::move(newPassword)) {}

void TChangePasswordCommand::BuildParams() {
    ClearParams();
    AddParam("login_name", ServiceUser(service_));
    AddParam("old_password", oldPassword_);
    AddParam("new_password", newPassword_);
    TKOCommand::BuildParams();
}

std::string TChangePasswordCommand::MaskUrl(const std::string& urlAndQuery) const {
    // Masks the old and then the new password. Each pass skips names that only end in the key, so
    // neither pass touches the other's value.
    return MaskQueryValue(MaskQueryValue(urlAndQuery, "old_password"), "new_password");
}

TLoginToReportCommand::TLoginToReportCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds,
                                             IRequestStatistics* statistics, TService* service)
    : TCredentialsCommand(std::move(proxy), timeoutSeconds, statistics, "doWebReportsLogin", service) {}

void TLoginToReportCommand::ParseResponse() {
    TakeSessionId();
    // Once a session id has been stored, the status is forced to succeeded, whatever the base
    // parse left.
    result_->Status = crsSucceeded;
}

TSendErrorCommand::TSendErrorCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds,
                                     TService* service, std::string body)
    : TKOCommand(std::move(proxy), timeoutSeconds, nullptr, "doTalkbackSubmission", service),
      body_(std::move(body)) {
    SetMethod(1);
    SetNeedSession(false);
}

// ---- client version check ----

TGetTraderVersionCommand::TGetTraderVersionCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds,
                                                   TService* service, const std::string& url)
    : TKOCommand(std::move(proxy), timeoutSeconds, nullptr, "", service) {
    // The command name is empty and the URL comes from the caller. The request needs no session
    // and carries no request id.
    SetUrl(url);
    SetNeedSession(false);
    SetUseRequestId(false);
}

void TGetTraderVersionCommand::ParseResponse() {
    try {
        TKOCommand::ParseResponse();
        const auto root = result_->Document.document_element();
        const auto readInt = [&](const char* name) {
            int32_t value = 0;
            if (!TryParseInt(root.attribute(name).value(), value))
                throw std::runtime_error(name);
            return value;
        };
        Check.MinimumVersion = readInt("MINVER");
        Check.CurrentVersion = readInt("CURVER");
        // Example: build 120 with MINVER 100 and CURVER 130 gives UpdateAvailable. Build 90 would
        // give UpdateRequired, and 130 or more gives Current.
        if (RequestBuildNumber < Check.MinimumVersion)
            Check.Code = TraderVersionCode::UpdateRequired;
        else if (RequestBuildNumber < Check.CurrentVersion)
            Check.Code = TraderVersionCode::UpdateAvailable;
        else
            Check.Code = TraderVersionCode::Current;
        const auto path = root.child("setup-path");
        // A present "setup-path" element is taken as written, even when its text is empty. Only
        // its absence falls back to the lock-guarded default.
        Check.SetupPath = path ? std::string(path.child_value()) : DefaultSetupPath();
    } catch (const std::exception& e) {
        LogFailure("the client version check", e);
        // Every failure, the base parse included, ends as CheckFailed; nothing is raised to the
        // caller.
        Check.Code = TraderVersionCode::CheckFailed;
    }
}

} // namespace korvane
