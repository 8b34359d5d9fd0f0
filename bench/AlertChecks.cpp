// The price alerts' check after a batch (1,000 alerts over 200 pairs) and the tool alerts'
// check on a tick (500 alerts of the view's chart, three prices each), against the same crossing
// tests over plain arrays of rates. Quotes move back and forth without reaching an alert, so
// the figure is the checking alone.
#include "PairMessages.h"

#include "alerts/AlertLists.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace korvane;
using namespace korvane::bench;

namespace {

constexpr int Pairs = 200;
constexpr int PriceAlerts = 1000;
constexpr int ToolAlerts = 500;
constexpr double Rates[2] = {1.2000, 1.2004};

// Alert k watches pair k % Pairs, on the ask for even k, at a level above every quote.
Talert PriceAlert(int k) {
    Talert alert;
    alert.Id = std::to_string(20260304100000000 + k);
    alert.Ccy1 = PairCurrency(k % Pairs);
    alert.Ccy2 = "USD";
    alert.Side = k % 2 ? TQuoteSide::Bid : TQuoteSide::Ask;
    alert.Price = 1.3 + k * 1e-5;
    alert.LastRate = Rates[0];
    return alert;
}

void Quote(int step) {
    const double rate = Rates[step & 1];
    for (int i = 0; i < DealingRatesContainer().Count(); ++i) {
        DealingRatesContainer().Items(i).SellRate = rate;
        DealingRatesContainer().Items(i).BuyRate = rate + 0.0002;
    }
}

bool Crossed(double price, double& last, double rate) {
    const double from = last;
    last = rate;
    return from != 0 && from != rate && std::min(from, rate) <= price && price <= std::max(from, rate) &&
           price != from;
}

} // namespace

static void BM_CheckRates(benchmark::State& state) {
    LoadSnapshot(Pairs);
    TAlertLists lists;
    for (int k = 0; k < PriceAlerts; ++k)
        lists.Prices.Add(PriceAlert(k));
    int step = 0;
    for (auto _ : state) {
        Quote(++step);
        lists.Prices.CheckRates();
    }
}
BENCHMARK(BM_CheckRates);

static void BM_CheckRatesReference(benchmark::State& state) {
    struct Alert {
        int pair;
        bool ask;
        double price, last;
    };
    std::vector<Alert> alerts;
    for (int k = 0; k < PriceAlerts; ++k)
        alerts.push_back({k % Pairs, k % 2 == 0, 1.3 + k * 1e-5, Rates[0]});
    std::vector<std::pair<double, double>> quotes(Pairs); // bid, ask
    int step = 0, fired = 0;
    for (auto _ : state) {
        const double rate = Rates[++step & 1];
        std::fill(quotes.begin(), quotes.end(), std::pair(rate, rate + 0.0002));
        for (Alert& a : alerts)
            fired += Crossed(a.price, a.last, a.ask ? quotes[size_t(a.pair)].second : quotes[size_t(a.pair)].first);
        benchmark::DoNotOptimize(fired);
    }
}
BENCHMARK(BM_CheckRatesReference);

static void BM_CheckView(benchmark::State& state) {
    LoadSnapshot(Pairs);
    TAlertLists lists;
    for (int k = 0; k < ToolAlerts; ++k) {
        TToolAlert tool;
        tool.Id = std::to_string(20260304100000000 + k);
        tool.InstrumentId = 1;
        tool.Interval = 60;
        tool.Side = TQuoteSide::Ask;
        tool.Mode = 1;
        tool.SetPriceCount(3);
        for (int i = 0; i < 3; ++i)
            tool.SetPrice(i, 1.3 + i * 0.01 + k * 1e-5, true);
        lists.Tools.Add(tool, false);
    }
    const TQuoteSide side = TQuoteSide::Ask;
    int step = 0;
    for (auto _ : state) {
        const double rate = Rates[++step & 1];
        lists.Tools.CheckView(1, 60, side, false, rate, rate, Rates[0]);
    }
}
BENCHMARK(BM_CheckView);

static void BM_CheckViewReference(benchmark::State& state) {
    struct Alert {
        double last;
        double prices[3];
        bool enabled[3] = {true, true, true};
        bool fired[3];
    };
    std::vector<Alert> alerts(ToolAlerts);
    for (int k = 0; k < ToolAlerts; ++k)
        for (int i = 0; i < 3; ++i)
            alerts[size_t(k)].prices[i] = 1.3 + i * 0.01 + k * 1e-5;
    int step = 0, fired = 0;
    for (auto _ : state) {
        const double rate = Rates[++step & 1];
        for (Alert& a : alerts) {
            const double from = a.last;
            a.last = rate;
            if (from == 0 || from == rate)
                continue;
            for (int i = 0; i < 3; ++i) {
                a.fired[i] = a.enabled[i] && std::min(from, rate) <= a.prices[i] && a.prices[i] <= std::max(from, rate) &&
                             a.prices[i] != from;
                fired += a.fired[i];
            }
        }
        benchmark::DoNotOptimize(fired);
    }
}
BENCHMARK(BM_CheckViewReference);
