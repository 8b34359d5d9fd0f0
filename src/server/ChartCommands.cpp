#include "server/ChartCommands.h"

#include <atomic>

namespace korvane {

namespace {

std::atomic<bool> HistoryTrace{false};
std::atomic<bool> OpenCandlesTrace{false};

} // namespace

void SetHistoryTrace(bool on) {
    HistoryTrace = on;
}
void SetOpenCandlesTrace(bool on) {
    OpenCandlesTrace = on;
}

TGetHistoryCommand::TGetHistoryCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds,
                                       IRequestStatistics* statistics, TService* service)
    : TChartCommand(std::move(proxy), timeoutSeconds, statistics, "getHistory", service) {
    SetNeedSession(false);
    SetZipped(true);
    client_->SetMaxTransferredData(0);
    SetReportSuccess(HistoryTrace);
}

void TGetHistoryCommand::BuildParams() {
    ClearParams();
    AddParam("interval", std::to_string(Interval));
    AddParam("symbol", std::to_string(Symbol));
    AddParam("counttoback", std::to_string(CountBack));
    AddParam("ver", "2");
    TKOCommand::BuildParams();
}

TGetOpenCandlesCommand::TGetOpenCandlesCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds,
                                               IRequestStatistics* statistics, TService* service)
    : TChartCommand(std::move(proxy), timeoutSeconds, statistics, "getOpenCandles", service) {
    SetNeedSession(false);
    SetZipped(true);
    client_->SetMaxTransferredData(0);
    SetReportSuccess(OpenCandlesTrace);
}

void TGetOpenCandlesCommand::BuildParams() {
    ClearParams();
    std::string ids;
    for (size_t i = 0; i < instruments_.size(); ++i)
        ids += (i ? "," : "") + std::to_string(instruments_[i]);
    AddParam("instrs", "(" + ids + ")");
    AddParam("ver", "2");
    TKOCommand::BuildParams();
}

TGetReutersNewsCommand::TGetReutersNewsCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds,
                                               TService* service)
    : TChartCommand(std::move(proxy), timeoutSeconds, nullptr, "getLiveReutersNews", service) {
    SetNeedSession(false);
}

} // namespace korvane
