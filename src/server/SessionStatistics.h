#pragma once
#include "core/DateTime.h"

#include <array>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>

namespace pugi {
class xml_document;
}

namespace korvane {

class TService;

// Counts and times of one kind of exchange. Times are date-time spans (days).
struct TStatistics {
    int Successes = 0;
    int Failures = 0;
    TDateTime Shortest = 1.0 / 24; // one hour until something is quicker
    TDateTime Longest = 1.0 / MsPerDay;
    TDateTime Average = 0;
    TDateTime Total = 0;

    void Count(bool success, TDateTime time);
};

struct TCommandStatistics : TStatistics {
    std::string MethodName;
    const TService* LastService = nullptr;
};

using TOrderStatistics = TStatistics;

struct TReconnectStatistics {
    int Successes = 0;
    int Failures = 0;
    int Disconnects = 0;
    // 0 a disconnect, 1 a success, 2 a failure.
    void Count(int kind);
    bool Any() const { return Successes || Failures || Disconnects; }
};

struct TTradeRequest {
    std::string OrderId;
    TDateTime Sent = 0;
};

// What the statistics file says about one service.
struct TStatisticsServiceInfo {
    const TService* Service = nullptr;
    std::string Name;
    std::string UrlBase;
};

// What the file says about this client.
struct TStatisticsSource {
    std::string Ip;
    std::string Type;
    std::string ConnectionType;
    std::string TimeZone;
    std::string Country;
};

// The figures of one trading session: per server method, order execution and reconnects. Request
// threads count into it while the file writer reads it, so every operation takes its lock.
class TSessionStatistics {
public:
    static constexpr size_t MethodCount = 38;
    static const std::array<const char*, MethodCount> MethodNames;

    explicit TSessionStatistics(std::string login);

    // Counts one attempt of a server method; other method names are not counted.
    void CountAttempt(const std::string& methodName, bool success, TDateTime time, const TService* service);
    void NoteOrderSent(const std::string& orderId, TDateTime sent);
    void NoteOrderAnswered(const std::string& orderId, TDateTime answered);
    void CountTradingReconnect(int kind);
    void CountMessagingReconnect(int kind);
    void SetSessionStart(TDateTime t);
    void SetSessionEnd(TDateTime t);

    // Fills the document with the statistics file ("qs3").
    void BuildDocument(pugi::xml_document& doc, const TStatisticsSource& source,
                       const TStatisticsServiceInfo& trading, const TStatisticsServiceInfo& messaging) const;

    TCommandStatistics CommandStatistics(const std::string& methodName) const;
    TOrderStatistics OrderStatistics() const;

private:
    mutable std::mutex lock_;
    std::array<TCommandStatistics, MethodCount> commands_;
    std::string login_;
    std::list<TTradeRequest> pendingOrders_;
    TDateTime sessionStart_ = 0;
    TDateTime sessionEnd_ = 0;
    TOrderStatistics orders_;
    TReconnectStatistics tradingReconnects_;
    TReconnectStatistics messagingReconnects_;
};

} // namespace korvane
