/*
 * Concrete services of the trading session. Each constructor passes its service name to TService
 * and turns off the base behaviour it does not use through SignalState and ClassifyFailures. The
 * trading service owns a keep-alive request, which OnTimer sends while it is enabled. The
 * activity-upload and tools services read extra data from the version document when
 * ConfigureFromVersion runs.
 */
#include "server/Services.h"

#include "core/DetailedLog.h"
#include "core/NumberText.h"
#include "core/URI.h"
#include "platform/InternetState.h"
#include "server/EndPoints.h"
#include "server/RequestStatistics.h"
#include "server/ServerErrors.h"
#include "server/SessionCommands.h"

#include <QDateTime>
#include <QLocale>

namespace korvane {

TTradingService::TTradingService(std::shared_ptr<TProxyServer> proxy)
    : TService(std::move(proxy), "dev.trader-request") {
    // Sets the timer period in seconds. OnTimer is what sends the keep-alive.
    SetTimerPeriod(60);
}

TTradingService::~TTradingService() {
    // The keep-alive command was built with this service as its service pointer, so it is aborted,
    // and its end waited for, before the service goes away.
    if (keepAlive_) {
        keepAlive_->Abort();
        keepAlive_->WaitForEnd(5000);
    }
}

void TTradingService::StartKeepAlive(IRequestStatistics* statistics) {
    statistics_ = statistics;
    // A fresh command on each start replaces the previous one; Stop is where a running one is
    // aborted.
    keepAlive_ = std::make_shared<TKeepSessionCommand>(Proxy(), statistics, this);
    keepAliveOn_ = true;
    // When configured from the interface document, keep-alive stays on. Otherwise only whether the
    // end-point lookup throws matters, and its result is discarded.
    if (!configuredFromInterface_) {
        try {
            EndPoints().UrlFor("doKeepAlive", preferSecure_);
        } catch (const TURLNotFoundException&) {
            keepAliveOn_ = false; // the server list names no keep-alive: none is sent
        }
    }
    // Reports the reconnect as 1 here; Stop reports 0.
    if (statistics_)
        statistics_->CountTradingReconnect(1);
    Start();
}

void TTradingService::OnTimer() {
    // Sends nothing before StartKeepAlive, after Stop has reset the command, or when the lookup
    // found no keep-alive URL.
    if (keepAliveOn_ && keepAlive_)
        keepAlive_->Send();
}

void TTradingService::Stop() {
    // Checked before the base Stop, so it reflects whether the service was running on entry.
    if (!stopped_ && statistics_)
        statistics_->CountTradingReconnect(0);
    TService::Stop();
    // Errors from aborting or waiting are logged, not propagated, so the reset below always runs.
    try {
        if (keepAlive_) {
            keepAlive_->Abort();
            keepAlive_->WaitForEnd(5000);
        }
    } catch (const std::exception& e) {
        LogFailure("TTradingService.Stop", e);
    }
    keepAlive_.reset();
}

TChartsService::TChartsService(std::shared_ptr<TProxyServer> proxy)
    : TService(std::move(proxy), "dev.charts") {}

TUtilsService::TUtilsService(std::shared_ptr<TProxyServer> proxy) : TService(std::move(proxy), "dev.utils") {
    SignalState = false;
}

THelpService::THelpService(std::shared_ptr<TProxyServer> proxy) : TService(std::move(proxy), "web.help") {
    SignalState = false;
}

TNewsService::TNewsService(std::shared_ptr<TProxyServer> proxy) : TService(std::move(proxy), "web.news") {
    SignalState = false;
}

TReportService::TReportService(std::shared_ptr<TProxyServer> proxy)
    : TService(std::move(proxy), "dev.webReports") {}

TLasoService::TLasoService(std::shared_ptr<TProxyServer> proxy) : TService(std::move(proxy), "dev.laso") {
    ClassifyFailures = false;
    SignalState = false;
}

TInterfaceService::TInterfaceService(std::shared_ptr<TProxyServer> proxy) : TService(std::move(proxy), "") {
    SetUrlFixed(true);
}

TActivityUploadService::TActivityUploadService(std::shared_ptr<TProxyServer> proxy)
    : TService(std::move(proxy), "dev.activity-log-upload") {
    SignalState = false;
}

bool TActivityUploadService::ConfigureFromVersion(const pugi::xml_node& root) {
    // The base runs first so that UrlFor sees the new configuration. Its answer is returned
    // whether or not an upload address is found.
    const bool answer = TService::ConfigureFromVersion(root);
    try {
        upload_ = UrlFor("doUploadActivityLog");
    } catch (const TURLNotFoundException&) {
        upload_.clear(); // no upload address on this server
    }
    return answer;
}

TToolsService::TToolsService(std::shared_ptr<TProxyServer> proxy) : TService(std::move(proxy), "") {}

bool TToolsService::ConfigureFromVersion(const pugi::xml_node& root) {
    // Does not call the base. The three lists are cleared so that a new configuration replaces the
    // old one instead of appending, and they stay parallel with one entry per tool.
    configuredFromInterface_ = false;
    Sizes.clear();
    Titles.clear();
    Urls.clear();
    try {
        for (auto tool : root.child("ForexTools").children("tool")) {
            Titles.emplace_back(tool.attribute("title").value());
            Urls.emplace_back(tool.attribute("URL").value());
            // Both sizes must parse, or the size stays {0, 0}. For example, width "800" with
            // height "abc" gives {0, 0}, and a missing attribute reads as an empty string.
            std::pair<int, int> size{0, 0};
            int width = 0, height = 0;
            if (TryParseInt(tool.attribute("width").value(), width) &&
                TryParseInt(tool.attribute("height").value(), height))
                size = {width, height};
            Sizes.push_back(size);
        }
        // True when at least one tool element was found. After an exception the lists may be
        // partly filled, but HasTools is false.
        HasTools = !Titles.empty();
    } catch (const std::exception& e) {
        LogFailure("TToolsService.ConfigureFromVersion", e);
        HasTools = false;
    }
    return HasTools;
}

TCallBackService::TCallBackService(std::shared_ptr<TProxyServer> proxy, std::string name)
    : TService(std::move(proxy), std::move(name)) {
    ClassifyFailures = false;
    SignalState = false;
    IpAddress = LocalIPAddress();
    // Integer division truncates toward zero: an offset of +5:30 (19800 s) gives 5, and -3:30
    // (-12600 s) gives -3.
    TimeZone = QDateTime::currentDateTime().offsetFromUtc() / 3600;
    Country = QLocale::territoryToCode(QLocale::system().territory()).toUpper().toStdString();
    const int kind = GetConnectionKind();
    // Kind 0 maps to MODEM and 1 to LAN; any other value maps to UNKNOWN.
    ConnectionType = kind == 0 ? "MODEM" : kind == 1 ? "LAN" : "UNKNOWN";
}

} // namespace korvane
