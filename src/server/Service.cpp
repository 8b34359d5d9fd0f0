/*
 * Base of the server services. It holds credentials and session ids under a lock, times periodic
 * work with a QTimer, logs requests and sorts each failed request into a counter kind and a
 * category. Failures that ClassifyFailure handles, and successes while SignalState is set, end in
 * StartSignal. StartSignal snapshots the counters and queues a closure for the main thread or for
 * the held-signal list. The closure reaches the service through a shared token that the destructor
 * clears, so signals queued for a destroyed service do nothing. In the closure each nonzero
 * counter may reach the failed or degraded handler by its limits, and all-zero counters reach the
 * restored handler.
 */
#include "server/Service.h"

#include "core/DetailedLog.h"
#include "core/MainThread.h"
#include "core/ServerClock.h"
#include "platform/InternetState.h"
#include "server/EndPoints.h"
#include "server/KOCommand.h"
#include "server/ServerErrors.h"

#include <QTimer>

#include <stdexcept>

namespace korvane {

namespace {

// Kinds other than 6, 9 and 12 get no prefix, so the log line begins with " from time".
std::string OriginPrefix(uint8_t kind) {
    switch (kind) {
    case 6:
        return "User request:";
    case 9:
        return "TS request:";
    case 12:
        return "User 1CO request:";
    default:
        return "";
    }
}

// Codes that ClassifyFailure counts as connection failures: the listed ones and three ranges.
// 10060 lies between the last two ranges and is taken as a time-out instead.
bool InSocketList(int code) {
    switch (code) {
    case 100:
    case 101:
    case 102:
    case 104:
    case 106:
    case 107:
    case 112:
    case 116:
    case 117:
    case 135:
    case 211:
    case 212:
    case 213:
    case 1105:
    case 1117:
    case 1119:
    case 1120:
        return true;
    default:
        return (code >= 270 && code <= 284) || (code >= 10000 && code <= 10059) ||
               (code >= 10061 && code <= 12000);
    }
}

} // namespace

TService::TService(std::shared_ptr<TProxyServer> proxy, std::string name)
    : name_(std::move(name)), proxy_(std::move(proxy)), alive_(std::make_shared<TService*>(this)),
      running_(std::make_shared<TRunningRequests>()) {
    // Each counter's Kind equals its index, so a snapshot handed to the handlers tells which kind
    // it counts.
    for (uint8_t kind = 0; kind < counters_.size(); ++kind)
        counters_[kind].Kind = kind;
    // With both limits at 0, the first authorization failure (Count 1 >= 0) goes straight to the
    // failed handler in StartSignal.
    counters_[sekAuthorization].FailureLimit = 0;
    counters_[sekAuthorization].WarningLimit = 0;
}

TService::~TService() {
    // Requests are aborted and joined first; clearing the token then makes signals already queued
    // return without touching this object.
    AbortRequests();
    *alive_ = nullptr;
}

void TService::AbortRequests() {
    running_->AbortAndJoin(5000);
}

void TService::SetSessionId(const std::string& id) {
    std::lock_guard g(lock_);
    sessionId_ = id;
}

std::string TService::GetSessionId() const {
    std::lock_guard g(lock_);
    return sessionId_;
}

std::string TService::CookieName() const {
    std::lock_guard g(lock_);
    return cookie_;
}

void TService::SetCookieName(const std::string& name) {
    std::lock_guard g(lock_);
    cookie_ = name;
}

std::string TService::User() const {
    std::lock_guard g(lock_);
    return userName_;
}

std::string TService::Password() const {
    std::lock_guard g(lock_);
    return password_;
}

void TService::SetUser(const std::string& user) {
    std::lock_guard g(lock_);
    userName_ = user;
}

void TService::SetPassword(const std::string& password) {
    std::lock_guard g(lock_);
    password_ = password;
}

void TService::LogRequestResponse(const TKOCommandResult& result) {
    if (!DetailedLogging())
        return;
    std::string head = OriginPrefix(result.OriginKind) + " from time " +
                       FormatDateTime("dd.mm.yyyy hh:nn:ss.zzz", result.Sent) + " to " +
                       FormatDateTime("dd.mm.yyyy hh:nn:ss.zzz", result.Received) +
                       " Socket:" + result.Socket + " Timeout:" + std::to_string(result.TimeoutUsed) +
                       " \r\n" + result.Masked(result.UrlAndQuery) + "\r\n";
    // Without prepared text, the whole line is built and masked here on the calling thread.
    if (!result.PreparedLogText) {
        WriteLog(head + result.LoggedDocumentText(), LogName::RequestResponse, LogLevel::Info, ServerNow());
        return;
    }
    // A poll's reply can be megabytes: the logger thread copies it into the line and masks it.
    WriteLogLater(
        [head = std::move(head), text = result.PreparedLogText, secrets = result.Secrets](std::string& line) {
            line.reserve(line.size() + head.size() + text->size());
            line += head;
            TKOCommandResult::AppendMasked(line, *text, secrets);
        },
        LogName::RequestResponse, LogLevel::Info, ServerNow());
}

void TService::LogServerError(const TKOCommandResult& result) {
    if (!DetailedLogging())
        return;
    std::string text = OriginPrefix(result.OriginKind) + " from time " +
                       FormatDateTime("dd.mm.yyyy hh:nn:ss.zzz", result.Sent) + " to " +
                       FormatDateTime("hh:nn:ss.zzz", result.Received) + " Socket:" + result.Socket + "\r\n";
    // A request that got no HTTP answer logs "No HTTP response". The next part is the server's
    // message when ServerError is set, and the client's error text otherwise.
    text += (result.StatusLine.empty() ? std::string("No HTTP response") : result.StatusLine) + "\r\n";
    text += result.ServerError ? "server return error '" + result.ServerErrorMessage + "'"
                               : "ipWorks message '" + result.ErrorText + "'";
    text += " Timeout:" + std::to_string(result.TimeoutUsed) + "\r\n" + result.Masked(result.UrlAndQuery) +
            "\r\n" + "Response: " + result.Masked(result.Reply) + "\r\n";
    WriteLog(text, LogName::ServerError, LogLevel::Error, ServerNow());
}

void TService::ReportError(int category, const TKOCommandResultPtr& result) {
    // A null result is passed on as null; otherwise a clone goes with the signal.
    StartSignal(category, result ? result->Clone() : nullptr);
}

bool TService::ConfigureFromInterface(const pugi::xml_node& root) {
    // From here on InterfaceVersionText shows the version attribute (empty when absent);
    // ConfigureFromVersion switches it back to the fixed text.
    configuredFromInterface_ = true;
    version_ = root.attribute("version").value();
    return false;
}

bool TService::ConfigureFromVersion(const pugi::xml_node& root) {
    configuredFromInterface_ = false;
    if (std::string(root.name()) != "version")
        throw std::runtime_error("Bad version file");
    return true;
}

std::string TService::UrlFor(const std::string& commandName) const {
    // preferSecure_ chooses the end point; PlainUrlFor always asks for the non-secure one.
    return EndPoints().UrlFor(commandName, preferSecure_);
}

std::string TService::PlainUrlFor(const std::string& commandName) const {
    return EndPoints().UrlFor(commandName, false);
}

void TService::SetTimerPeriod(int seconds) {
    periodSeconds_ = seconds;
    // Seconds become the timer's milliseconds (30 gives 30000). Before Start creates the timer,
    // only the period is kept.
    if (timer_)
        timer_->setInterval(seconds * 1000);
}

void TService::Start() {
    for (auto& counter : counters_)
        counter.Count = 0;
    // The timer is created and connected once only, so restarting never connects OnTimer twice; a
    // period of 0 or less leaves it stopped.
    if (!timer_) {
        timer_ = std::make_unique<QTimer>();
        QObject::connect(timer_.get(), &QTimer::timeout, [this] { OnTimer(); });
    }
    timer_->setInterval(periodSeconds_ * 1000);
    if (periodSeconds_ > 0)
        timer_->start();
    stopped_ = false;
}

void TService::Stop() {
    if (timer_)
        timer_->stop();
    stopped_ = true;
    AbortRequests();
}

std::string TService::InterfaceVersionText() const {
    return configuredFromInterface_ ? version_ : "unavailable (Server 1.6)";
}

bool TService::ClassifyFailure(const TKOCommandResultPtr& result, const std::string& statusLine, bool log,
                               std::exception_ptr error) {
    (void)statusLine;
    // With classification off, nothing is counted, logged or signalled and no retry is asked.
    if (!ClassifyFailures)
        return false;
    // Without an internet connection, only the connection-lost signal goes out; the counters stay
    // as they are and no retry is asked.
    if (!IsInternetConnected()) {
        StartConnectionLostSignal();
        return false;
    }
    if (log && result)
        LogServerError(*result);
    if (failureHook_)
        failureHook_(this);

    bool retry = false;
    int category = secOther;
    try {
        // A null error skips the rethrow and counts as an application error with category
        // secOther.
        if (error)
            std::rethrow_exception(error);
        retry = OnApplicationError();
        Count(sekApplication);
    } catch (const ETransportError& e) {
        category = secTransport;
        const int code = e.Code;
        // InSocketList is tested first, so 270 and 271 (certificate and TLS failures) count as
        // connection failures, while 118 and 301 fall outside it.
        if (InSocketList(code)) {
            retry = OnSocketError();
            Count(sekConnection);
        } else if (code == 118) {
            retry = OnFirewallError();
            Count(sekConnection);
        } else if (code == 301 || code == 10060) {
            Count(sekTimeout);
            retry = OnTimeout();
        } else if (code == 151) {
            category = secHttpStatus;
            const int status = result ? result->HttpStatus : -1;
            if (status == 401) {
                retry = OnHttp401();
                Count(sekAuthorization);
            } else if (status == 500) {
                retry = OnHttp500();
                Count(sekServerFailure);
            } else if (status == 501) {
                retry = OnHttp501();
                Count(sekConnection);
            } else {
                retry = OnSocketError();
                Count(sekConnection);
            }
        }
    } catch (const TXMLErrorException&) {
        category = secBadXml;
        retry = OnApplicationError();
        Count(sekApplication);
    } catch (const TServerErrorException&) {
        category = secServerError;
        retry = OnApplicationError();
        Count(sekApplication);
    } catch (...) {
        retry = OnApplicationError();
        Count(sekApplication);
    }
    // A transport code matching no branch, such as 604, counts nothing and asks no retry, but it
    // is still reported with category secTransport.
    ReportError(category, result);
    return retry;
}

void TService::OnSuccess(const TKOCommandResultPtr& result, bool log) {
    if (log && result)
        LogRequestResponse(*result);
    // When SignalState is false, a success only logs: the counters are not cleared and no signal
    // goes out.
    if (!SignalState)
        return;
    OnRequestSucceeded();
    for (auto& counter : counters_)
        counter.Count = 0;
    // With every count now 0, the queued closure finds no counter to report and calls the restored
    // handler.
    StartSignal(secOther, result);
}

void TService::StartSignal(int category, const TKOCommandResultPtr& result) {
    // The counters are taken now, so the report shows the state this failure produced.
    const auto counters = counters_;
    std::weak_ptr<TService*> alive = alive_;
    SendSignal([alive, counters, category, result] {
        auto token = alive.lock();
        if (!token || !*token)
            return;
        TService* self = *token;
        bool any = false;
        for (const auto& counter : counters) {
            if (counter.Count <= 0)
                continue;
            any = true;
            // A throwing handler is logged, and the loop goes on to the next counter.
            try {
                if (self->ErrorNotification)
                    self->ErrorNotification(category, counter, self, result);
                // Failure is checked first: with FailureLimit 3 and WarningLimit 1, counts 1 and 2
                // reach the degraded handler and 3 or more the failed one. ErrorNotification sees
                // every nonzero counter.
                if (counter.Count >= counter.FailureLimit) {
                    if (self->failedHandler_)
                        self->failedHandler_(category, counter, self, result);
                } else if (counter.Count >= counter.WarningLimit) {
                    if (self->degradedHandler_)
                        self->degradedHandler_(category, counter, self, result);
                }
            } catch (const std::exception& e) {
                LogFailure("the state handlers of service " + self->Name(), e);
            }
        }
        if (!any && self->restoredHandler_) {
            try {
                self->restoredHandler_(self, result);
            } catch (const std::exception& e) {
                LogFailure("the restored handler of service " + self->Name(), e);
            }
        }
    });
}

void TService::StartConnectionLostSignal() {
    std::weak_ptr<TService*> alive = alive_;
    SendSignal([alive] {
        auto token = alive.lock();
        if (!token || !*token || !(*token)->failedHandler_)
            return;
        // A counter of kind sekNoInternet, built here with the count and both limits at 0, tells
        // the failed handler that the connection is gone.
        ServiceErrorCounter counter;
        counter.Kind = sekNoInternet;
        counter.Count = 0;
        counter.FailureLimit = 0;
        counter.WarningLimit = 0;
        try {
            (*token)->failedHandler_(secOther, counter, *token, nullptr);
        } catch (const std::exception& e) {
            LogFailure("the connection-lost handler of service " + (*token)->Name(), e);
        }
    });
}

void TService::SendSignal(std::function<void()> signal) {
    // While heldSignals_ is set, signals are kept there in arrival order instead of being posted
    // to the main thread.
    if (heldSignals_)
        heldSignals_->push_back(std::move(signal));
    else
        PostToMainThread(std::move(signal));
}

} // namespace korvane
