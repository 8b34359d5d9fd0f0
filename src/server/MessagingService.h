#pragma once
#include "server/KOCommand.h"
#include "server/Service.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace korvane {

class TQS3Service;

// The long-lived poll of "getMessages": asks for every message after the last one received.
// Its thread builds the query and reads the reply's ids; the ids are only touched by that thread
// between cycles (atomics keep the main-thread reply step honest).
class TGetMessagesCommand : public TKeepAliveCommand {
public:
    TGetMessagesCommand(std::shared_ptr<TProxyServer> proxy, IRequestStatistics* statistics,
                        TService* service);
    std::string GetDescription() const override { return "Get messages"; }
    void BuildParams() override;
    // The base reply handling, then "last" and "last_brcast" of the root; a reply without both
    // fails as a bad reply and keeps the ids, so the next poll asks again from the same point.
    void ParseResponse() override;
    void ResetCycle() override;

    int64_t LastMessageId() const { return lastId_.load(); }
    int64_t LastBroadcastId() const { return lastBroadcast_.load(); }

private:
    std::atomic<int64_t> lastId_{0};
    std::atomic<int64_t> lastBroadcast_{-1};
};

// Opens the per-user mailbox ("doActivateMailbox") with HTTP Basic authentication; the reply
// gives the messaging session id ("bmssi") and maybe its cookie name ("session-cookie").
class TActivateMailBoxCommand : public TKOCommand {
public:
    TActivateMailBoxCommand(std::shared_ptr<TProxyServer> proxy, IRequestStatistics* statistics,
                            TService* service);
    std::string GetDescription() const override { return "Activate mailbox"; }
    void ParseResponse() override;
};

class TDeactivateMailBoxCommand : public TKOCommand {
public:
    TDeactivateMailBoxCommand(std::shared_ptr<TProxyServer> proxy, IRequestStatistics* statistics,
                              TService* service);
    std::string GetDescription() const override { return "Deactivate mailbox"; }
};

// Process-wide warning limit of the messaging counters: 0 at start, the default at each reset,
// replaced by the server setting "WARNING_LIMIT" (1..5).
int MessagingWarningLimit();
void SetMessagingWarningLimit(int limit);
// The default from "Korvane.ini" [NetOptions] "WarningLimit" (default 2), kept within 1..5.
void SetDefaultMessagingWarningLimit(int limit);
int DefaultMessagingWarningLimit();
// Whether successful polls are traced to "RequestResponse" (third "LogModificator" switch).
void SetPollTraceEnabled(bool on);
bool PollTraceEnabled();

// The messaging service "dev.bizMessaging": owns the poll request, sends it on every timer tick
// (at most one in flight), hands each reply to the registered receiver on the main thread and
// counts failures with its own limits. Created once by the trading session; main thread.
class TMessagingService : public TService {
public:
    explicit TMessagingService(std::shared_ptr<TProxyServer> proxy);
    ~TMessagingService() override;

    void OnTimer() override;
    bool OnSocketError() override;
    void OnRequestSucceeded() override;
    void ReportError(int category, const TKOCommandResultPtr& result) override;
    bool ConfigureFromInterface(const pugi::xml_node& root) override;
    bool ConfigureFromVersion(const pugi::xml_node& root) override;
    void Stop() override;

    void SetPollTimeout(int seconds) { pollTimeout_ = seconds; }
    int GetPollTimeout() const { return pollTimeout_; }
    // Timer period, then the connection, server-failure and time-out counters.
    void SetRefreshRate(int seconds);
    // Throws std::runtime_error when no receiver is set; polling then does not start.
    void StartPolling(TQS3Service* statistics);
    void Reset();
    void SetMessageHandler(TCommandCallback handler) { messageHandler_ = std::move(handler); }
    bool HasMessageHandler() const { return static_cast<bool>(messageHandler_); }
    bool AcknowledgeMode() const { return acknowledge_; }
    const std::shared_ptr<TGetMessagesCommand>& PollRequest() const { return poll_; }

private:
    void ApplyWarningLimit();

    int pollTimeout_ = 30;
    TQS3Service* statistics_ = nullptr;
    std::shared_ptr<TGetMessagesCommand> poll_;
    bool acknowledge_ = false;
    TCommandCallback messageHandler_;
};

} // namespace korvane
