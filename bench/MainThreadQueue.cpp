#include "core/MainThread.h"

#include <benchmark/benchmark.h>

static void BM_PostAndDrain(benchmark::State& state) {
    korvane::MarkMainThread();
    int n = 0;
    for (auto _ : state) {
        korvane::PostToMainThread([&n] { ++n; });
        korvane::DrainMainThreadQueue();
    }
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_PostAndDrain);
