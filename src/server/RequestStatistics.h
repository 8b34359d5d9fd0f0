#pragma once

namespace korvane {

class TService;
class TKOCommandResult;

// What requests and services need of the session statistics; the statistics service
// implements it. RecordAttempt is called from the request's own thread right after each
// attempt; the reconnect counts come from the main thread (kind 0 disconnect, 1 success,
// 2 failure).
class IRequestStatistics {
public:
    virtual ~IRequestStatistics() = default;
    virtual void RecordAttempt(TService* service, const TKOCommandResult& result) = 0;
    virtual void CountTradingReconnect(int kind) = 0;
    virtual void CountMessagingReconnect(int kind) = 0;
};

} // namespace korvane
