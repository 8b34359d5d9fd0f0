#pragma once
#include "server/KOCommand.h"

#include <cstdint>
#include <vector>

namespace korvane {

// Requests of the charts service: candle or tick history of one instrument, the open candles
// of a set of instruments, and the live news. Created by the trading session with the charts
// service's history time-out; threads and ownership as for every TKOCommand.

class TChartCommand : public TKOCommand {
public:
    using TKOCommand::TKOCommand;
};

// "getHistory": "interval", "symbol", "counttoback", "ver"=2; zipped reply.
class TGetHistoryCommand : public TChartCommand {
public:
    TGetHistoryCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds,
                       IRequestStatistics* statistics, TService* service);
    std::string GetDescription() const override { return "Get history"; }
    void BuildParams() override;
    int32_t Interval = 0;
    int32_t CountBack = 0;
    int32_t Symbol = 0;
};

// "getOpenCandles": "instrs"="(id,id,...)", "ver"=2; zipped reply.
class TGetOpenCandlesCommand : public TChartCommand {
public:
    TGetOpenCandlesCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds,
                           IRequestStatistics* statistics, TService* service);
    std::string GetDescription() const override { return "Get open candles"; }
    void BuildParams() override;
    void SetInstruments(const std::vector<int32_t>& ids) { instruments_ = ids; }

private:
    std::vector<int32_t> instruments_;
};

class TGetReutersNewsCommand : public TChartCommand {
public:
    TGetReutersNewsCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds, TService* service);
    std::string GetDescription() const override { return "Get Reuters news"; }
};

// Switches that make the service trace successful history and open-candle replies; the
// application shell sets them from its settings at start.
void SetHistoryTrace(bool on);
void SetOpenCandlesTrace(bool on);

} // namespace korvane
