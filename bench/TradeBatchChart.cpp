// A poll's batch of 50,000 new EUR/USD trades with the EUR/USD chart open, as the program meets
// it: the batch applied in slices, then the chart's refresh that gives every trade its line, then
// the refreshes of three new rates. "longest_turn" is the longest time (ms) the main thread was
// held by one of these turns. The reference is the same batch with no chart open.
#include "PairMessages.h"

#include "chart/ChartObjectClasses.h"
#include "chart/GraphicsScreen.h"
#include "chartwin/ChartWindow.h"
#include "core/ChartUpdateFlags.h"
#include "core/MainThread.h"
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
#include <cmath>
#include <functional>
#include <memory>
#include <string>

using namespace korvane;
using namespace korvane::bench;

namespace {

constexpr int Trades = 50000;
constexpr double Minute = 1.0 / 1440;

// n new EUR/USD trades over a hundred points of the chart's range and both accounts.
std::string EurUsdTradeBatch(int n) {
    std::string xml = "<messages last=\"3000\" last_brcast=\"0\">";
    for (int t = 0; t < n; ++t) {
        const std::string id = std::to_string(t + 1);
        xml += "<trade act=\"U\" trade_id=\"T" + id + "\" trade_n=\"" + id + "\" acct_id=\"" +
               (t % 2 ? "2" : "1") + "\" ccy1=\"EUR\" ccy2=\"USD\" amount=\"10000\" sb=\"" + (t % 3 ? "B" : "S") +
               "\" open_rate=\"1.1" + std::to_string(950 + t % 100) +
               "\" open_time=\"1772618400250\" comm=\"0\" interest=\"0\" owner=\"demo\"/>";
    }
    return xml + "</messages>";
}

// The longest of the turns timed so far.
class TurnClock {
public:
    void Turn(const std::function<void()>& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        longest_ = std::max(longest_, std::chrono::duration<double, std::milli>(
                                          std::chrono::steady_clock::now() - start).count());
    }
    double Longest() const { return longest_; }

private:
    double longest_ = 0;
};

// The batch as the poll hands it over, applied to its end a turn at a time.
void ApplyPollBatch(const std::string& batch, TurnClock& clock) {
    auto result = std::make_shared<TKOCommandResult>();
    result->XmlParsed = static_cast<bool>(result->Document.load_buffer(batch.data(), batch.size()));
    clock.Turn([&] { ServerMsgContainer().ProcessCommandResult(result); });
    while (ServerMsgContainer().PendingBatches() > 0)
        clock.Turn([] { DrainMainThreadQueue(); });
}

void ClearTrades() {
    OpenPositionContainer().Clear();
    PAMOpenPositionContainer().Clear();
}

// The EUR/USD chart of 300 one-minute bars around 1.2000, shown at 1200 × 700.
class EurUsdChart {
public:
    EurUsdChart() : options_(nullptr) {
        InitChartDrawingGlobals({1024, 768, 96});
        window_.InitChart(1, 1, "S", 0);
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
    // What the chart update thread hands the window after the trade messages, then three new rates.
    void RefreshAfterBatch(TurnClock& clock) {
        clock.Turn([&] { window_.WMChartUpdate(AllChartUpdateFlags); });
        for (int i = 0; i < 3; ++i)
            clock.Turn([&] { window_.WMChartUpdate(chartflag::NewRates); });
    }

private:
    TProgramOptions options_;
    TGraphBase_Window window_;
};

void PrepareMarket() {
    LoadSnapshot(1);
    LoadAccounts();
}

void BatchWithChartOpen(benchmark::State& state) {
    PrepareMarket();
    EurUsdChart chart;
    const std::string batch = EurUsdTradeBatch(Trades);
    TurnClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        ClearTrades();
        TurnClock untimed;
        chart.RefreshAfterBatch(untimed); // the empty chart again
        state.ResumeTiming();
        ApplyPollBatch(batch, clock);
        chart.RefreshAfterBatch(clock);
    }
    state.counters["longest_turn"] = clock.Longest();
}

// The reference: the same batch, no chart open.
void BatchWithNoChart(benchmark::State& state) {
    PrepareMarket();
    const std::string batch = EurUsdTradeBatch(Trades);
    TurnClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        ClearTrades();
        state.ResumeTiming();
        ApplyPollBatch(batch, clock);
    }
    state.counters["longest_turn"] = clock.Longest();
}

} // namespace

BENCHMARK(BatchWithChartOpen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BatchWithNoChart)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv, [] { MarkMainThread(); });
}
