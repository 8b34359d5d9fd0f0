// One new rate on a chart with ten indicator instances: from the rate to the instances' rows
// delivered on the main thread (wake-up, incremental runs and hand-over included), over a short
// and a long history. The reference calculates the same ten scripts for that bar through a plain
// script run; the difference is the instance, the wake-up and the hand-over.
#include "chart/SignalHolder.h"
#include "core/MainThread.h"
#include "script/BuiltinCatalogue.h"
#include "script/PriceArrays.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace korvane;

namespace {

const std::vector<std::string>& Scripts() {
    static const std::vector<std::string> scripts = {
        "o1 := mov(C, 20, E);",
        "o2 := C - mov(C, 14, S);",
        "o3 := bbandtop(C, 20, S, 2);",
        "o4 := Wilders(C, 14);",
        "o5 := sum(C - Ref(C, -1), 10);",
        "o6 := mov(H, 20, S) - mov(L, 20, S);",
        "o7 := mov(C, 5, W) - mov(C, 30, W);",
        "o8 := Stdev(C, 10, S);",
        "o9 := (C - mov(L, 14, S)) / (mov(H, 14, S) - mov(L, 14, S) + 0.0001) * 100;",
        "o10 := mov(TypicalPrice, 9, E);",
    };
    return scripts;
}

double PriceAt(int i) {
    return 1.1 + 0.01 * std::sin(i * 0.01);
}

std::unique_ptr<TSignal> DefinitionOf(const std::string& script) {
    auto d = TSignal::CreateUser();
    d->ShortName = d->SigName = "Bench";
    d->ScriptText = script;
    const std::string name = script.substr(0, script.find(' '));
    d->Outputs->AddOutput("").VarName = name;
    return d;
}

void BM_NewRate_TenInstances(benchmark::State& state) {
    MarkMainThread();
    RegisterBuiltinFunctions();
    const int bars = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<Tcandle>> candles;
    TSHDataSource source;
    for (int i = 0; i < bars; ++i) {
        auto c = std::make_unique<Tcandle>(46000.0 + i / 1440.0);
        c->Open = c->Close = PriceAt(i);
        c->High = c->Close + 0.001;
        c->Low = c->Close - 0.001;
        c->Duration = 1 / 1440.0;
        if (!candles.empty()) {
            c->Prev = candles.back().get();
            candles.back()->Next = c.get();
        }
        c->CalcHeikinAshi();
        source.Add(c.get());
        candles.push_back(std::move(c));
    }
    std::vector<std::unique_ptr<TSignalHolder>> instances;
    int delivered = 0;
    for (const std::string& script : Scripts()) {
        auto d = DefinitionOf(script);
        auto h = std::make_unique<TSignalHolder>(&source);
        h->SetDefinition(d.get());
        h->AssignFrom(*d);
        h->CompileScript();
        instances.push_back(std::move(h));
    }
    instances.back()->OnRowChanged = [&delivered](TSignalHolder&, TSignalData&) { ++delivered; };
    for (const auto& h : instances)
        h->Start();
    while (source.CycleCount() < 1 || instances.back()->LastComputedBar() < bars - 1)
        DrainMainThreadQueue();
    DrainMainThreadQueue();
    int rate = 0;
    for (auto _ : state) {
        Tcandle& last = *candles.back();
        last.Close = PriceAt(bars) + 0.0001 * (++rate % 17);
        const int before = delivered;
        source.RequestRecalc();
        while (delivered == before)
            DrainMainThreadQueue();
    }
    for (const auto& h : instances)
        h->Stop();
}
BENCHMARK(BM_NewRate_TenInstances)->Arg(1000)->Arg(65535)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_NewRate_ScriptRunReference(benchmark::State& state) {
    RegisterBuiltinFunctions();
    const int bars = static_cast<int>(state.range(0));
    TPriceArrays prices;
    for (int i = 0; i < bars; ++i)
        prices.AddCandle(PriceAt(i), PriceAt(i) + 0.001, PriceAt(i) - 0.001, PriceAt(i));
    std::vector<std::unique_ptr<TScriptRun>> runs;
    for (const std::string& script : Scripts()) {
        runs.push_back(std::make_unique<TScriptRun>(prices, script));
        runs.back()->CalculateAll();
    }
    for (auto _ : state)
        for (const auto& run : runs)
            run->Recalculate(run->MaxRequestedDepth() + 1);
}
BENCHMARK(BM_NewRate_ScriptRunReference)->Arg(1000)->Arg(65535)->Unit(benchmark::kMicrosecond);

} // namespace
