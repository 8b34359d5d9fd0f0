#pragma once
#include "core/DateTime.h"

#include <functional>
#include <string>

namespace korvane {

// What the report needs of the server session. Bound to the trading session by default;
// tests and the off-line mode may bind their own.
struct TReportSession {
    std::function<bool()> LoginToReports;   // false when the report service refused
    std::function<std::string()> ReportUrl; // the address of "getClientReport"; empty when unknown
    std::function<std::string()> SessionId; // of the report service
};

// Opens the trader's account statement in the web browser: logs in to the report service and
// opens the report page of an account and a date range; a browser that does not start is told in
// the Activity Log. One global instance; main thread. The address carries the session id and is
// therefore never logged.
// The Activity Log line when the browser did not start.
inline constexpr const char* BrowserStartFailedText = "Couldn't launch default browser";

class TReportContainer {
public:
    TReportContainer();

    // A start and end of 0 ask for today to tomorrow; an empty account id asks for every
    // account. A failed report login opens nothing and shows nothing. True when opened.
    bool OpenReport(const std::string& accountId, TDateTime start, TDateTime end);
    // The page address for the given request.
    static std::string BuildReportUrl(const std::string& baseUrl, const std::string& sessionId,
                                      const std::string& accountId, TDateTime start, TDateTime end);

    const std::string& AccountId() const { return accountId_; }
    TReportSession& Session() { return session_; }

private:
    std::string accountId_;
    TReportSession session_;
};

TReportContainer& ReportContainer();
void CreateReportContainer();

} // namespace korvane
