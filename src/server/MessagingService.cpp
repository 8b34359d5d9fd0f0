#include "server/MessagingService.h"

#include "core/DetailedLog.h"
#include "core/NumberText.h"
#include "platform/TextCase.h"
#include "server/EndPoints.h"
#include "server/QS3Service.h"
#include "server/ServerErrors.h"

#include <algorithm>

namespace korvane {

namespace {

std::atomic<int> WarningLimit{0};
std::atomic<int> DefaultWarningLimit{2};
std::atomic<bool> PollTrace{true};

int ClampLimit(int limit) {
    return std::clamp(limit, 1, 5);
}

bool ReadInt64(const pugi::xml_attribute& attribute, int64_t& value) {
    return attribute && TryParseInt(attribute.value(), value);
}

} // namespace

int MessagingWarningLimit() {
    return WarningLimit.load();
}
void SetMessagingWarningLimit(int limit) {
    WarningLimit = ClampLimit(limit);
}
void SetDefaultMessagingWarningLimit(int limit) {
    DefaultWarningLimit = ClampLimit(limit);
}
int DefaultMessagingWarningLimit() {
    return DefaultWarningLimit.load();
}
void SetPollTraceEnabled(bool on) {
    PollTrace = on;
}
bool PollTraceEnabled() {
    return PollTrace.load();
}

// ---- requests ----

TGetMessagesCommand::TGetMessagesCommand(std::shared_ptr<TProxyServer> proxy, IRequestStatistics* statistics,
                                         TService* service)
    : TKeepAliveCommand(std::move(proxy), 30, statistics, "getMessages", service) {
    SetBasicAuth(true);
    SetNeedSession(true);
    SetZipped(false);
    SetReportSuccess(PollTraceEnabled());
}

void TGetMessagesCommand::BuildParams() {
    ClearParams();
    AddParam("lid", std::to_string(lastId_.load()));
    AddParam("lidbrc", std::to_string(lastBroadcast_.load()));
    TKOCommand::BuildParams();
}

void TGetMessagesCommand::ParseResponse() {
    TKOCommand::ParseResponse();
    const auto root = result_->Document.document_element();
    int64_t last = 0, lastBroadcast = 0;
    if (!ReadInt64(root.attribute("last"), last) || !ReadInt64(root.attribute("last_brcast"), lastBroadcast))
        throw TXMLErrorException("Bad XML response");
    lastId_ = last;
    lastBroadcast_ = lastBroadcast;
}

void TGetMessagesCommand::ResetCycle() {
    lastId_ = 0;
    lastBroadcast_ = -1;
}

TActivateMailBoxCommand::TActivateMailBoxCommand(std::shared_ptr<TProxyServer> proxy,
                                                 IRequestStatistics* statistics, TService* service)
    : TKOCommand(std::move(proxy), 30, statistics, "doActivateMailbox", service) {
    SetNeedSession(false);
    SetBasicAuth(true);
}

void TActivateMailBoxCommand::ParseResponse() {
    try {
        TKOCommand::ParseResponse();
        const auto root = result_->Document.document_element();
        result_->Secrets.emplace_back(root.attribute("bmssi").value());
        service_->SetSessionId(root.attribute("bmssi").value());
        if (const auto cookie = root.attribute("session-cookie"))
            service_->SetCookieName(cookie.value());
    } catch (...) {
        service_->SetSessionId("");
        throw TXMLErrorException("Bad XML response");
    }
}

TDeactivateMailBoxCommand::TDeactivateMailBoxCommand(std::shared_ptr<TProxyServer> proxy,
                                                     IRequestStatistics* statistics, TService* service)
    : TKOCommand(std::move(proxy), 30, statistics, "doDeactivateMailbox", service) {
    SetNeedSession(true);
    SetBasicAuth(false);
}

// ---- service ----

TMessagingService::TMessagingService(std::shared_ptr<TProxyServer> proxy)
    : TService(std::move(proxy), "dev.bizMessaging") {
    counters_[sekApplication].FailureLimit = 10;
    counters_[sekApplication].WarningLimit = MessagingWarningLimit();
    counters_[sekAuthorization].FailureLimit = 0;
    counters_[sekAuthorization].WarningLimit = MessagingWarningLimit();
    SetRefreshRate(5);
}

TMessagingService::~TMessagingService() {
    if (poll_) {
        poll_->Abort();
        poll_->WaitForEnd(5000);
    }
}

void TMessagingService::SetRefreshRate(int seconds) {
    SetTimerPeriod(seconds);
    const int warning = MessagingWarningLimit();
    counters_[sekConnection].FailureLimit = 5;
    counters_[sekConnection].WarningLimit = warning;
    counters_[sekServerFailure].FailureLimit = 5;
    counters_[sekServerFailure].WarningLimit = warning;
    counters_[sekTimeout].FailureLimit = 15 - seconds;
    counters_[sekTimeout].WarningLimit = warning;
}

void TMessagingService::OnTimer() {
    TService::OnTimer();
    if (poll_)
        poll_->Send();
}

bool TMessagingService::OnSocketError() {
    const bool retry = TService::OnSocketError();
    if (poll_)
        poll_->SetTimeout(5);
    return retry;
}

void TMessagingService::OnRequestSucceeded() {
    TService::OnRequestSucceeded();
    if (poll_)
        poll_->SetTimeout(acknowledge_ ? 7 : 30);
}

void TMessagingService::ReportError(int category, const TKOCommandResultPtr& result) {
    // The server holds an acknowledged poll open, so time-outs alone never make it unavailable.
    if (acknowledge_) {
        auto& timeouts = counters_[sekTimeout];
        timeouts.Count = std::min(timeouts.Count, timeouts.WarningLimit);
    }
    TService::ReportError(category, result);
}

bool TMessagingService::ConfigureFromInterface(const pugi::xml_node& root) {
    const bool answer = TService::ConfigureFromInterface(root);
    const auto endPoint = EndPoints().FindByName("getMessages");
    if (!endPoint || !endPoint->Bindings)
        return answer;
    const std::string& instanceName = endPoint->Bindings->Name;
    for (const auto& child : root.children("service-instance")) {
        if (instanceName != child.child_value("name"))
            continue;
        if (const auto mode = child.child("options").child("acknowledge-mode"))
            acknowledge_ = SameText(mode.child_value(), "enabled");
        if (acknowledge_)
            pollTimeout_ = 7;
        break;
    }
    return answer;
}

bool TMessagingService::ConfigureFromVersion(const pugi::xml_node& root) {
    const bool answer = TService::ConfigureFromVersion(root);
    acknowledge_ = false;
    if (const auto mode = root.child("Trading").child("GetMessages").attribute("acknowledge-mode"))
        acknowledge_ = SameText(mode.value(), "enabled");
    if (acknowledge_)
        pollTimeout_ = 7;
    return answer;
}

void TMessagingService::StartPolling(TQS3Service* statistics) {
    statistics_ = statistics;
    if (!messageHandler_)
        throw std::runtime_error("OnMessage event not assigned for Messaging Service");
    if (statistics_)
        statistics_->CountMessagingReconnect(1);
    ApplyWarningLimit();
    poll_ = std::make_shared<TGetMessagesCommand>(Proxy(), statistics_, this);
    poll_->SetCallback(messageHandler_);
    poll_->SetTimeout(pollTimeout_);
    TService::Start();
}

void TMessagingService::Stop() {
    if (!IsStopped() && statistics_)
        statistics_->CountMessagingReconnect(0);
    TService::Stop();
    if (!poll_)
        return;
    try {
        poll_->Abort();
        poll_->WaitForEnd(5000);
    } catch (const std::exception& e) {
        LogFailure("TMessagingService.Stop", e);
    }
    poll_.reset();
}

void TMessagingService::Reset() {
    ResetState();
    WarningLimit = DefaultWarningLimit.load();
    ApplyWarningLimit();
}

// The counters copy the limit when configured: those configured at construction (and by a refresh
// rate set before the first reset) would keep the 0 the program starts with, which makes every
// single failure read as reconnecting. The limit of this login reaches all of them at the reset and
// again when polling starts (after the snapshot may have changed it).
void TMessagingService::ApplyWarningLimit() {
    for (auto& counter : counters_)
        counter.WarningLimit = MessagingWarningLimit();
}

} // namespace korvane
