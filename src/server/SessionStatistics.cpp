/*
 * Collects the figures of one trading session and writes them out as an XML document. Request
 * threads feed it through CountAttempt, the order notes and the reconnect counters, while
 * BuildDocument reads it, all under the one lock. Server methods are matched by name against
 * MethodNames, whose order fixes each slot in commands_ and so the order of entry-points in the
 * file. Each slot remembers the last service it ran on, and BuildDocument groups entries by that
 * pointer.
 */
#include "server/SessionStatistics.h"

#include <pugixml.hpp>

#include <cmath>
#include <ctime>

namespace korvane {

// Slot i of commands_ takes entry i; lookups scan from the front and stop at the first matching
// name.
const std::array<const char*, TSessionStatistics::MethodCount> TSessionStatistics::MethodNames = {
    "doBeginTradeSession",
    "doEndTradeSession",
    "doGetTradingState",
    "doPlaceConditionalOrderAgainstTrade",
    "doPlaceConditionalOrderAgainstOrder",
    "doPlaceEntryOrder",
    "doPlaceOrderWithStopOrder",
    "doPlaceOrderWithLimitOrder",
    "doPlaceOrderWithStopAndLimitOrders",
    "doDeleteOrder",
    "doChangeOrderRate",
    "doConfirmRequotedOrder",
    "doGetAnnouncements",
    "doCloseTrade",
    "doGetClosedPositions",
    "doChangeOrder",
    "doChangePassword",
    "doSendAnnouncemant",
    "getVersionData",
    "getInterfaceData",
    "doKeepAlive",
    "doConfirmRequotedOrder", // listed twice; only the first entry is ever found
    "doCloseMultipleTrades",
    "doActivateMailbox",
    "doDeactivateMailbox",
    "getMessages",
    "doCustomizeFeedDistribution",
    "getOpenCandles",
    "getHistory",
    "getLiveReutersNews",
    "getNews",
    "getHelp1",
    "getHelp2",
    "doWebReportsLogin",
    "getClientReport",
    "doUploadActivityLog",
    "getOverload",
    "doTalkbackSubmission",
};

namespace {

// A span in whole milliseconds of its time of day, as the file gives times.
std::string SpanText(TDateTime span) {
    // Only the hour, minute, second and millisecond fields enter the sum, so 1 min 2 s 30 ms gives
    // 62030.
    const DateTimeParts p = DecodeDateTime(span);
    const int64_t ms = p.hour * 3'600'000LL + p.minute * 60'000LL + p.second * 1000LL + p.ms;
    return std::to_string(ms);
}

// The local time as UTC, written "yyyy-mm-dd hh:nn:ss".
std::string UtcText(TDateTime local) {
    // Rounds to whole Unix seconds only to ask localtime_r for the UTC offset in force at that
    // moment.
    const std::time_t t = static_cast<std::time_t>(std::llround(DateTimeToUnixMs(local) / 1000.0));
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm_gmtoff is seconds east of UTC, made a day fraction: at UTC+2, 7200 / 86400 is 1/12 day,
    // so 14:00 local is written 12:00.
    const TDateTime utc = local - static_cast<double>(tm.tm_gmtoff) / 86'400.0;
    return FormatDateTime("yyyy-mm-dd hh:nn:ss", utc);
}

void AddText(pugi::xml_node parent, const char* name, const std::string& text) {
    parent.append_child(name).text().set(text.c_str());
}

// The three time names are passed in so command entries and order execution share this with
// different element names.
void AddStatistics(pugi::xml_node node, const TStatistics& s, const char* maxName, const char* minName,
                   const char* avgName) {
    AddText(node, "success", std::to_string(s.Successes));
    AddText(node, "failure", std::to_string(s.Failures));
    AddText(node, maxName, SpanText(s.Longest));
    AddText(node, minName, SpanText(s.Shortest));
    AddText(node, avgName, SpanText(s.Average));
}

void AddReconnects(pugi::xml_node service, const TReconnectStatistics& r) {
    // A service with no reconnect, failure or disconnect gets no reconnection-statistics element
    // at all.
    if (!r.Any())
        return;
    auto node = service.append_child("reconnection-statistics");
    AddText(node, "success", std::to_string(r.Successes));
    AddText(node, "failure", std::to_string(r.Failures));
    AddText(node, "disconnects", std::to_string(r.Disconnects));
}

} // namespace

void TStatistics::Count(bool success, TDateTime time) {
    // Each call counts once whatever the outcome, so the divisor below is at least one.
    ++(success ? Successes : Failures);
    if (time > Longest)
        Longest = time;
    // Shortest starts at one hour and stays there until a quicker attempt arrives.
    if (!(time >= Shortest))
        Shortest = time;
    Total += time;
    // The average covers successes and failures together: times of 2 ms and 4 ms give a Total of 6
    // ms and an Average of 3 ms.
    Average = Total / (Successes + Failures);
}

void TReconnectStatistics::Count(int kind) {
    if (kind == 1)
        ++Successes;
    else if (kind == 2)
        ++Failures;
    else if (kind == 0)
        ++Disconnects;
}

TSessionStatistics::TSessionStatistics(std::string login) : login_(std::move(login)) {
    for (size_t i = 0; i < MethodCount; ++i)
        commands_[i].MethodName = MethodNames[i];
}

void TSessionStatistics::CountAttempt(const std::string& methodName, bool success, TDateTime time,
                                      const TService* service) {
    std::lock_guard g(lock_);
    // A name not in the table matches no slot and is dropped.
    for (auto& c : commands_) {
        if (c.MethodName != methodName)
            continue;
        c.Count(success, time);
        // Only the latest service is kept, so a method run on both services appears under
        // whichever ran it last.
        c.LastService = service;
        return;
    }
}

void TSessionStatistics::NoteOrderSent(const std::string& orderId, TDateTime sent) {
    std::lock_guard g(lock_);
    // An order stays here until an answer with its id arrives; unanswered orders are never
    // counted.
    pendingOrders_.push_back({orderId, sent});
}

void TSessionStatistics::NoteOrderAnswered(const std::string& orderId, TDateTime answered) {
    std::lock_guard g(lock_);
    // The earliest pending entry with the id is taken and erased, so a repeated answer is not
    // counted twice.
    for (auto it = pendingOrders_.begin(); it != pendingOrders_.end(); ++it) {
        if (it->OrderId != orderId)
            continue;
        // Answers always count as successes, timed from the noted send.
        orders_.Count(true, answered - it->Sent);
        pendingOrders_.erase(it);
        return;
    }
}

void TSessionStatistics::CountTradingReconnect(int kind) {
    std::lock_guard g(lock_);
    tradingReconnects_.Count(kind);
}

void TSessionStatistics::CountMessagingReconnect(int kind) {
    std::lock_guard g(lock_);
    messagingReconnects_.Count(kind);
}

void TSessionStatistics::SetSessionStart(TDateTime t) {
    std::lock_guard g(lock_);
    sessionStart_ = t;
}

void TSessionStatistics::SetSessionEnd(TDateTime t) {
    std::lock_guard g(lock_);
    sessionEnd_ = t;
}

TCommandStatistics TSessionStatistics::CommandStatistics(const std::string& methodName) const {
    std::lock_guard g(lock_);
    // An unknown name yields default statistics with an empty MethodName.
    for (const auto& c : commands_)
        if (c.MethodName == methodName)
            return c;
    return {};
}

TOrderStatistics TSessionStatistics::OrderStatistics() const {
    std::lock_guard g(lock_);
    return orders_;
}

void TSessionStatistics::BuildDocument(pugi::xml_document& doc, const TStatisticsSource& source,
                                       const TStatisticsServiceInfo& trading,
                                       const TStatisticsServiceInfo& messaging) const {
    std::lock_guard g(lock_);
    doc.reset();
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    auto root = doc.append_child("qs3");

    auto src = root.append_child("source");
    AddText(src, "ip", source.Ip);
    AddText(src, "type", source.Type);
    AddText(src, "login", login_);
    AddText(src, "connection-type", source.ConnectionType);
    auto location = src.append_child("location");
    AddText(location, "time-zone", source.TimeZone);
    AddText(location, "country", source.Country);
    AddText(location, "client-version", "2007090600");

    auto session = root.append_child("session");
    AddText(session, "start", UtcText(sessionStart_));
    AddText(session, "end", UtcText(sessionEnd_));

    auto statistics = root.append_child("statistics");
    auto addService = [&](const TStatisticsServiceInfo& info, const TReconnectStatistics& reconnects,
                          bool withOrders) {
        // A service without a pointer is left out, with its reconnects and orders.
        if (!info.Service)
            return;
        pugi::xml_node service;
        for (const auto& c : commands_) {
            if (c.LastService != info.Service)
                continue;
            // Made on the first command whose last service matches, so a service with no counted
            // commands writes nothing.
            if (!service) {
                service = statistics.append_child("service");
                service.append_attribute("type") = info.Name.c_str();
                service.append_attribute("url") = info.UrlBase.c_str();
            }
            auto entry = service.append_child("entry-point");
            entry.append_attribute("name") = c.MethodName.c_str();
            AddStatistics(entry, c, "max-time", "min-time", "avg-time");
        }
        if (!service)
            return;
        AddReconnects(service, reconnects);
        // Order execution goes only under the trading service, and only once orders_ counted
        // something.
        if (withOrders && (orders_.Successes || orders_.Failures))
            AddStatistics(service.append_child("order-execution-statistics"), orders_, "max-execution-time",
                          "min-execution-time", "avg-execution-time");
    };
    addService(trading, tradingReconnects_, true);
    addService(messaging, messagingReconnects_, false);
}

} // namespace korvane
