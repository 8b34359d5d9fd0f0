/*
 * Builds the account statement address from the report service's base address and session id, the
 * account, the dates and the dictionary's language and country, then opens it in the browser. The
 * default session binding asks the current trading session on each call, so OpenReport sees
 * whichever session exists when it runs.
 */
#include "market/ReportContainer.h"

#include "core/ActivityLogSink.h"
#include "core/Dictionary.h"
#include "core/UrlOpener.h"
#include "server/EndPoints.h"
#include "server/ServerErrors.h"
#include "server/Services.h"
#include "server/TradingSession.h"

#include <QUrl>

namespace korvane {

namespace {

// Percent-encodes through Qt, so ids and locale names cannot break the query.
std::string Encoded(const std::string& value) {
    return QUrl::toPercentEncoding(QString::fromStdString(value)).toStdString();
}

TReportSession SessionBinding() {
    TReportSession session;
    // Without a trading session the login counts as refused.
    session.LoginToReports = [] { return TradingSession() && TradingSession()->LoginToReports(); };
    session.ReportUrl = []() -> std::string {
        try {
            return EndPoints().UrlFor("getClientReport", true);
        } catch (const TURLNotFoundException&) {
            return {};
        }
    };
    session.SessionId = []() -> std::string {
        return TradingSession() ? TradingSession()->Reports().GetSessionId() : std::string();
    };
    return session;
}

} // namespace

TReportContainer::TReportContainer() : session_(SessionBinding()) {}

std::string TReportContainer::BuildReportUrl(const std::string& baseUrl, const std::string& sessionId,
                                             const std::string& accountId, TDateTime start, TDateTime end) {
    std::string url = baseUrl + "?ssi=" + Encoded(sessionId);
    if (!accountId.empty())
        url += "&AccountID=" + Encoded(accountId);
    // Both 0 selects the default range. Only the dates are written, as mm/dd/yyyy, so the time of
    // day is dropped.
    if (start + end == 0) {
        start = Now();
        end = start + 1;
    }
    url += "&StartDate=" + FormatDateTime("mm/dd/yyyy", start) +
           "&EndDate=" + FormatDateTime("mm/dd/yyyy", end) +
           "&action=displayForm&language=" + Encoded(Dictionary().Language()) +
           "&country=" + Encoded(Dictionary().Country());
    return url;
}

bool TReportContainer::OpenReport(const std::string& accountId, TDateTime start, TDateTime end) {
    // Kept even when the login or the browser then fails.
    accountId_ = accountId;
    // An unbound session function counts as a refusal or an empty value instead of being called.
    if (!session_.LoginToReports || !session_.LoginToReports())
        return false;
    const std::string base = session_.ReportUrl ? session_.ReportUrl() : std::string();
    if (base.empty())
        return false;
    const std::string sessionId = session_.SessionId ? session_.SessionId() : std::string();
    if (OpenUrlInBrowser(BuildReportUrl(base, sessionId, accountId, start, end)))
        return true;
    AddActivityLogEntry(MessageKindError, NoActionIndex, {BrowserStartFailedText}, Now());
    return false;
}

TReportContainer& ReportContainer() {
    // Lives until the process ends, like the other start-up globals.
    static TReportContainer* container = new TReportContainer;
    return *container;
}

void CreateReportContainer() {
    ReportContainer();
}

} // namespace korvane
