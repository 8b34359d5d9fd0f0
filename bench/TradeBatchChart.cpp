// A poll's batch of 50,000 new EUR/USD trades with the EUR/USD chart open, as the program meets
// it: the batch applied in slices, then the chart's refresh that gives every trade its line, then
// the refreshes of three new rates; and a poll's batch that closes those 50,000 trades, then the
// chart's refresh that takes their lines away. "longest_turn" is the longest time (ms) the main
// thread was held by one of these turns, "lines_turn" the longest of the chart's refreshes after a
// batch (with the turns that finish their lines), "rate_turn" the longest refresh of a new rate;
// the "_cpu" counters are the same turns in the main thread's CPU time.
// The references are the same batches with no chart open. "RateRefresh" times the refresh of a
// new rate on the chart holding the 50,000 trade lines, its reference the same chart with none;
// with 5,000 lines at the same prices the same labels show. "MovingRateRefresh" is the same with
// the price a point further on each rate, so every label shows a new profit.
#include "PairMessages.h"

#include "chart/ChartObjectClasses.h"
#include "chart/GraphicsScreen.h"
#include "chartwin/ChartWindow.h"
#include "core/ChartUpdateFlags.h"
#include "core/MainThread.h"
#include "market/ClosedPositionContainer.h"
#include "market/PAMOpenPositionContainer.h"
#include "server/CommandResult.h"
#include "settings/DrawingGlobals.h"
#include "settings/ProgramOptions.h"
#include "trading/ServerMsgContainer.h"

#include "OffscreenBench.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

using namespace korvane;
using namespace korvane::bench;

namespace {

constexpr int Trades = 50000;
constexpr double Minute = 1.0 / 1440;

// n new EUR/USD trades over a hundred points of the chart's range and both accounts; their ids
// are numbers, as the server's are (a line's look is kept under its trade's number).
std::string EurUsdTradeBatch(int n) {
    std::string xml = "<messages last=\"3000\" last_brcast=\"0\">";
    for (int t = 0; t < n; ++t) {
        const std::string id = std::to_string(900000 + t);
        xml += "<trade act=\"U\" trade_id=\"" + id + "\" trade_n=\"" + id + "\" acct_id=\"" +
               (t % 2 ? "2" : "1") + "\" ccy1=\"EUR\" ccy2=\"USD\" amount=\"10000\" sb=\"" + (t % 3 ? "B" : "S") +
               "\" open_rate=\"1.1" + std::to_string(950 + t % 100) +
               "\" open_time=\"1772618400250\" comm=\"0\" interest=\"0\" owner=\"demo\"/>";
    }
    return xml + "</messages>";
}

// The batch that closes those n trades.
std::string EurUsdCloseBatch(int n) {
    std::string xml = "<messages last=\"4000\" last_brcast=\"0\">";
    for (int t = 0; t < n; ++t)
        xml += "<trade act=\"D\" trade_id=\"" + std::to_string(900000 + t) +
               "\" close_rate=\"1.2001\" close_time=\"1772618460250\"/>";
    return xml + "</messages>";
}

// The longest of the turns timed so far.
class TurnClock {
public:
    // The work's answer (how many queued items a drain ran), 0 for work that answers nothing.
    template <class Work> int Turn(const Work& work) {
        const auto start = std::chrono::steady_clock::now();
        const double startCpu = ThreadCpuMs();
        int ran = 0;
        if constexpr (std::is_void_v<decltype(work())>)
            work();
        else
            ran = work();
        longest_ = std::max(longest_, std::chrono::duration<double, std::milli>(
                                          std::chrono::steady_clock::now() - start).count());
        longestCpu_ = std::max(longestCpu_, ThreadCpuMs() - startCpu);
        return ran;
    }
    double Longest() const { return longest_; }
    // The same in the main thread's CPU time, which a loaded machine stretches less.
    double LongestCpu() const { return longestCpu_; }

private:
    static double ThreadCpuMs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    }
    double longest_ = 0, longestCpu_ = 0;
};

// The batch as the poll hands it over, applied to its end a turn at a time.
void ApplyPollBatch(const std::string& batch, TurnClock& clock) {
    auto result = std::make_shared<TKOCommandResult>();
    result->XmlParsed = static_cast<bool>(result->Document.load_buffer(batch.data(), batch.size()));
    clock.Turn([&] { ServerMsgContainer().ProcessCommandResult(result); });
    while (ServerMsgContainer().PendingBatches() > 0)
        clock.Turn([] { return DrainMainThreadQueue(); });
}

void ClearTrades() {
    OpenPositionContainer().Clear();
    PAMOpenPositionContainer().Clear();
    ClosedPositionContainer().Clear();
}

// The EUR/USD chart of 300 one-minute bars around 1.2000, shown at 1200 × 700.
class EurUsdChart {
public:
    EurUsdChart() : options_(nullptr) {
        InitChartDrawingGlobals({1024, 768, 96});
        window_.InitChart(1, 1, TQuoteSide::Bid, 0);
        window_.resize(1200, 700);
        window_.show();
        QApplication::processEvents();
        TSSGraphicsView& view = *window_.ChartModel()->CandleView();
        for (int i = 0; i < 300; ++i) {
            const double open = 1.2 + 0.004 * std::sin(i * 0.05), close = open + 0.0005 * std::cos(i * 0.7);
            const TDateTime t = 46085.0 + i * Minute;
            view.AddCandle(true, open, close, std::max(open, close) + 0.0004, std::min(open, close) - 0.0004, t, t, 1);
        }
        window_.WMChartUpdate(AllChartUpdateFlags);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    void NewRate() { window_.WMChartUpdate(chartflag::NewRates); }
    // What the chart update thread hands the window after the trade messages, with the turns
    // that finish its work, then three new rates.
    void RefreshAfterBatch(TurnClock& lines, TurnClock& rates) {
        lines.Turn([&] { window_.WMChartUpdate(AllChartUpdateFlags); });
        while (lines.Turn([] { return DrainMainThreadQueue(); }) > 0) {
        }
        for (int i = 0; i < 3; ++i)
            rates.Turn([&] { window_.WMChartUpdate(chartflag::NewRates); });
    }

private:
    TProgramOptions options_;
    TGraphBase_Window window_;
};

void PrepareMarket() {
    LoadSnapshot(1);
    LoadAccounts();
}

void Report(benchmark::State& state, const TurnClock& batch, const TurnClock& lines, const TurnClock& rates) {
    state.counters["longest_turn"] = std::max({batch.Longest(), lines.Longest(), rates.Longest()});
    state.counters["longest_cpu"] = std::max({batch.LongestCpu(), lines.LongestCpu(), rates.LongestCpu()});
    state.counters["lines_turn"] = lines.Longest();
    state.counters["lines_cpu"] = lines.LongestCpu();
    state.counters["rate_turn"] = rates.Longest();
    state.counters["rate_cpu"] = rates.LongestCpu();
}

// The timed batch: the 50,000 new trades, or (closing) the batch that closes them once they and
// their lines are there.
void WithChartOpen(benchmark::State& state, bool closing) {
    PrepareMarket();
    EurUsdChart chart;
    const std::string open = EurUsdTradeBatch(Trades), close = EurUsdCloseBatch(Trades);
    TurnClock batchClock, lines, rates;
    for (auto _ : state) {
        state.PauseTiming();
        ClearTrades();
        TurnClock untimed;
        if (closing)
            ApplyPollBatch(open, untimed);
        chart.RefreshAfterBatch(untimed, untimed); // the empty chart again, or its lines
        state.ResumeTiming();
        ApplyPollBatch(closing ? close : open, batchClock);
        chart.RefreshAfterBatch(lines, rates);
    }
    Report(state, batchClock, lines, rates);
}

// The reference: the same batch, no chart open.
void WithNoChart(benchmark::State& state, bool closing) {
    PrepareMarket();
    const std::string open = EurUsdTradeBatch(Trades), close = EurUsdCloseBatch(Trades);
    TurnClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        ClearTrades();
        TurnClock untimed;
        if (closing)
            ApplyPollBatch(open, untimed);
        state.ResumeTiming();
        ApplyPollBatch(closing ? close : open, clock);
    }
    state.counters["longest_turn"] = clock.Longest();
    state.counters["longest_cpu"] = clock.LongestCpu();
}

// A new rate's refresh on the chart with that many trade lines; when the price moves, EUR/USD
// moves a point before each refresh, as the poll brings it, so every label's profit text is new.
void Refreshes(benchmark::State& state, int trades, bool priceMoves) {
    PrepareMarket();
    ClearTrades();
    EurUsdChart chart;
    TurnClock untimed;
    if (trades > 0)
        ApplyPollBatch(EurUsdTradeBatch(trades), untimed);
    chart.RefreshAfterBatch(untimed, untimed);
    int step = 0;
    for (auto _ : state) {
        if (priceMoves) {
            state.PauseTiming();
            const int bid = 12000 + step++ % 4000;
            ApplyPollBatch(
                "<messages last=\"5000\" last_brcast=\"0\"><pair act=\"U\" instrument_id=\"1\" datetime=\"" +
                    std::to_string(QuoteMs) + "\" sell_rate=\"1." + std::to_string(bid) + "\" buy_rate=\"1." +
                    std::to_string(bid + 2) + "\"/></messages>",
                untimed);
            state.ResumeTiming();
        }
        chart.NewRate();
    }
    ClearTrades();
}

void RateRefresh(benchmark::State& state, int trades) {
    Refreshes(state, trades, false);
}

void MovingRateRefresh(benchmark::State& state, int trades) {
    Refreshes(state, trades, true);
}

} // namespace

BENCHMARK_CAPTURE(RateRefresh, TradeLines, Trades)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(RateRefresh, TradeLines5000, Trades / 10)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(RateRefresh, NoTradeLines, 0)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(MovingRateRefresh, TradeLines, Trades)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(MovingRateRefresh, NoTradeLines, 0)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(WithChartOpen, NewTrades, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(WithNoChart, NewTrades, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(WithChartOpen, ClosedTrades, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(WithNoChart, ClosedTrades, true)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv, [] { MarkMainThread(); });
}
