// The chart path of a definition: compiling through TSignalPointList against compiling the same
// text over the harness arrays, and a data source under a storm of wake-ups against the same
// definition calculated directly on the same bars. Ratios between neighbours are what count.
#include "script/DataSource.h"
#include "core/MainThread.h"
#include "script/BuiltinCatalogue.h"
#include "script/PriceArrays.h"
#include "script/Signal.h"
#include "script/SignalPointList.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace korvane;

namespace {

constexpr int kBars = 2000;

std::string LongScript() {
    std::string text = "v0 := C;\n";
    for (int i = 1; i < 200; ++i)
        text += "v" + std::to_string(i) + " := mov(C, " + std::to_string(i % 20 + 2) + ", S) * 0.5 + v" +
                std::to_string(i - 1) + " * 0.5;\n";
    return text;
}

// Candles linked to their neighbours, owned here, handed to a source.
struct TBars {
    std::vector<std::unique_ptr<Tcandle>> items;
    TBars() {
        for (int i = 0; i < kBars; ++i) {
            const double c = 1.1 + 0.01 * std::sin(i * 0.01);
            auto candle = std::make_unique<Tcandle>(46000.0 + i / 1440.0);
            candle->Open = c;
            candle->High = c + 0.001;
            candle->Low = c - 0.001;
            candle->Close = c;
            if (!items.empty())
                candle->Prev = items.back().get();
            candle->CalcHeikinAshi();
            items.push_back(std::move(candle));
        }
    }
    void Tick(int n) {
        Tcandle& last = *items.back();
        last.Close = 1.1 + 0.0001 * (n % 17);
        last.High = std::max(last.High, last.Close);
        last.Low = std::min(last.Low, last.Close);
        last.CalcHeikinAshi();
    }
};

void BM_Compile_SignalPointList(benchmark::State& state) {
    RegisterBuiltinFunctions();
    const std::string text = LongScript();
    TBars bars;
    TSHDataSource source;
    for (const auto& c : bars.items)
        source.Add(c.get());
    TSignal definition;
    definition.ShortName = "Bench";
    for (auto _ : state) {
        TSignalPointList list(&source);
        list.Compile(text, definition.Parameters, nullptr, nullptr, definition);
        benchmark::DoNotOptimize(list.Script());
    }
}
BENCHMARK(BM_Compile_SignalPointList)->Unit(benchmark::kMicrosecond);

void BM_Compile_ScriptRunReference(benchmark::State& state) {
    RegisterBuiltinFunctions();
    const std::string text = LongScript();
    TPriceArrays prices;
    for (int i = 0; i < kBars; ++i) {
        const double c = 1.1 + 0.01 * std::sin(i * 0.01);
        prices.AddCandle(c, c + 0.001, c - 0.001, c);
    }
    for (auto _ : state) {
        TScriptRun run(prices, text);
        benchmark::DoNotOptimize(&run.Script());
    }
}
BENCHMARK(BM_Compile_ScriptRunReference)->Unit(benchmark::kMicrosecond);

const char* const kDefinition = "m := mov(C, 20, E); d := C - m; su := sum(d, 10);";

// A compiled definition computing incrementally, as a chart instance does.
struct TInstance : IDataSourceHolder {
    TInstance(TDataSource& source) : points(&source) {
        definition.ShortName = "Bench";
        points.Compile(kDefinition, definition.Parameters, nullptr, nullptr, definition);
    }
    void Step(int last) {
        points.CalculateIncrementally(computed, last, 0);
        computed = last;
    }
    void CalculateOn(TSHDataSource& source) override {
        const auto start = std::chrono::steady_clock::now();
        Step(source.Count() - 1);
        busy += std::chrono::steady_clock::now() - start;
    }
    void PublishResults() override {}
    void ResetCalculation() override { computed = -1; }

    TSignal definition;
    TSignalPointList points;
    int computed = -1;
    std::chrono::steady_clock::duration busy{};
};

// One second of 1,000 rates: each changes the last bar and wakes the worker; the main thread
// runs the hand-overs meanwhile.
void BM_WakeUpStorm_DataSource(benchmark::State& state) {
    MarkMainThread();
    RegisterBuiltinFunctions();
    TBars bars;
    int64_t cycles = 0;
    double perCycleUs = 0;
    for (auto _ : state) {
        TSHDataSource source;
        for (const auto& c : bars.items)
            source.Add(c.get());
        TInstance instance(source);
        source.AddHolder(&instance);
        const auto start = std::chrono::steady_clock::now();
        for (int rate = 0; rate < 1000; ++rate) {
            bars.Tick(rate);
            source.WakeWorker();
            while (std::chrono::steady_clock::now() < start + std::chrono::milliseconds(rate + 1))
                DrainMainThreadQueue();
        }
        source.RemoveHolder(&instance);
        cycles = source.CycleCount();
        perCycleUs = cycles ? std::chrono::duration<double, std::micro>(instance.busy).count() / cycles : 0;
    }
    state.counters["cycles"] = static_cast<double>(cycles);
    state.counters["calc_us_per_cycle"] = perCycleUs;
}
BENCHMARK(BM_WakeUpStorm_DataSource)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same definition on the same bars, calculated directly once per rate.
void BM_WakeUpStorm_DirectReference(benchmark::State& state) {
    RegisterBuiltinFunctions();
    TBars bars;
    TSHDataSource source;
    for (const auto& c : bars.items)
        source.Add(c.get());
    TInstance instance(source);
    instance.Step(kBars - 1);
    int rate = 0;
    for (auto _ : state) {
        bars.Tick(rate++);
        instance.Step(kBars - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WakeUpStorm_DirectReference)->Unit(benchmark::kMicrosecond);

} // namespace
