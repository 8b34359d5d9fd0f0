// A price view taking its history and live rates, beside the store taking the same rates; one
// live rate on views of 1,000 and 65,535 bars, with and without calculation data, and one rate extending a
// point & figure chart over 1,000 and 65,535 stored candles: both must cost the same whatever the history
// length.
#include "chart/CandleView.h"
#include "chart/BoxChartView.h"
#include "chart/Layers.h"
#include "chart/PriceView.h"
#include "core/ChartUpdateFlags.h"
#include "core/DateTime.h"
#include "market/CandleIntervals.h"
#include "market/DataHolder.h"
#include "market/TicCandleStorage.h"

#include "LiveHolders.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace korvane;

namespace {

constexpr int Instrument = 1;
constexpr int StoredCandles = 5000;
constexpr int LiveRates = 20000;
const TDateTime Start = EncodeDateTime(2026, 3, 1);

struct TView {
    // With calculation data, every bar also reaches the view's data source.
    explicit TView(int candles, bool calculationData = false) {
        LoadBenchPair(Instrument);
        if (calculationData)
            view = std::make_unique<TSSGraphicsView>(context, storage);
        else
            view = std::make_unique<TGraphicsView>(context);
        view->SetName("S");
        view->InstrumentId = Instrument;
        view->SetInterVal(1);
        view->SetChartType(TChartGraphType::FilledCandles);
        for (int i = 0; i < candles; ++i) {
            const double p = 1.2 + (i % 97) / 10000.0;
            const TDateTime end = Start + (i + 1) / 1440.0;
            view->AddCandle(true, p, p, p + 0.0002, p - 0.0002, end, end, 1);
        }
        view->EndOfData();
    }
    TLayerSet layers;
    TChartObjectContext context{nullptr, nullptr, nullptr, nullptr, &layers.Items(0), &layers};
    TTicCandleStorage storage;
    std::unique_ptr<TGraphicsView> view;
};

// The rates after the stored history: four a second, drifting up and falling back.
template <class Feed> void FeedRates(TDateTime from, Feed&& feed) {
    double rate = 1.2;
    for (int i = 0; i < LiveRates; ++i) {
        rate += rate < 1.3 ? 0.0001 : -0.05;
        feed(from + (i + 1) * 0.25 / 86400, rate);
    }
}

void ViewLoadsHistoryAndTakesRates(benchmark::State& state) {
    const TDateTime live = Start + StoredCandles / 1440.0;
    for (auto _ : state) {
        TView v(StoredCandles);
        FeedRates(live, [&](TDateTime t, double r) { v.view->ProcessNewTick(Instrument, t, r); });
        benchmark::DoNotOptimize(v.view->CandleCount());
    }
    state.SetItemsProcessed(state.iterations() * LiveRates);
}

// Reference: the store's holders of every interval taking the same rates after their open candles.
void StoreTakesTheSameRates(benchmark::State& state) {
    const TDateTime live = Start + StoredCandles / 1440.0;
    for (auto _ : state) {
        TTicCandleStorage storage;
        PrepareLiveHolders(storage, Instrument, live);
        FeedRates(live,
                  [&](TDateTime t, double r) { storage.ProcessNewTick(Instrument, TQuoteSide::Bid, t, r); });
        benchmark::DoNotOptimize(storage.FindHolder(Instrument, 1, TQuoteSide::Bid)->Count());
    }
    state.SetItemsProcessed(state.iterations() * LiveRates);
}

// One rate at a time on a loaded view; a new bar opens every 60 rates. The second argument
// feeds the view's calculation data: the last bar changed inside the source's section.
void OneLiveRate(benchmark::State& state) {
    const int candles = int(state.range(0));
    TView v(candles, state.range(1) != 0);
    TDateTime t = Start + candles / 1440.0;
    double rate = 1.2;
    for (auto _ : state) {
        t += 1.0 / 86400;
        rate += rate < 1.3 ? 0.0001 : -0.05;
        v.view->ProcessNewTick(Instrument, t, rate);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(ViewLoadsHistoryAndTakesRates)->Unit(benchmark::kMillisecond);
BENCHMARK(StoreTakesTheSameRates)->Unit(benchmark::kMillisecond);
BENCHMARK(OneLiveRate)->Args({1000, 0})->Args({65535, 0})->Args({1000, 1})->Args({65535, 1});

namespace {

// A store whose one-minute holder has `candles` candles, and a point & figure view on it.
struct TBoxChart {
    explicit TBoxChart(int candles) {
        PrepareLiveHolders(storage, Instrument, Start);
        TDataHolder* holder = storage.GetHolder(Instrument, 1, TQuoteSide::Bid);
        const TDateTime first = holder->Candles().back().EndTime;
        for (int i = 1; i < candles; ++i)
            storage.ProcessNewTick(Instrument, TQuoteSide::Bid, first + (i - 0.5) / 1440.0,
                                   1.2 + 0.01 * std::sin(i * 0.05));
        holder->SetState(chartflag::DataReady);
        view = std::make_unique<TBoxChartView>(context, storage);
        view->SetName("S");
        view->InstrumentId = Instrument;
        view->SetInterVal(1);
        view->SetChartType(TChartGraphType::PointAndFigure);
        view->BoxSize = 0.0005;
        view->BoxDefaultsPending = false;
        view->AttachToStorage(&storage);
        now = first + candles / 1440.0;
    }
    TTicCandleStorage storage;
    TLayerSet layers;
    TChartObjectContext context{nullptr, nullptr, nullptr, nullptr, &layers.Items(0), &layers};
    std::unique_ptr<TBoxChartView> view;
    TDateTime now = 0;
};

// One rate into the store, whose change notice extends the view's point & figure chart.
void BoxChartRate(benchmark::State& state) {
    TBoxChart chart(int(state.range(0)));
    double rate = 1.2;
    for (auto _ : state) {
        chart.now += 1.0 / 86400;
        rate += rate < 1.21 ? 0.0001 : -0.02;
        chart.storage.ProcessNewTick(Instrument, TQuoteSide::Bid, chart.now, rate);
    }
    state.counters["columns"] = chart.view->CandleCount();
    state.counters["candles"] = chart.storage.FindHolder(Instrument, 1, TQuoteSide::Bid)->Count();
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BoxChartRate)->Arg(1000)->Arg(65535);
