#include "core/ActivityLogCipher.h"
#include "core/KOInternalMessageHolder.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A batch posts new rates to the windows of one instrument; state.range(0) chart windows are open.
void BM_PostToBound(benchmark::State& state) {
    korvane::TKOInternalMessageHolder holder;
    std::vector<int> windows(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < windows.size(); ++i)
        holder.RegisterTarget(&windows[i], 0).Bind(static_cast<int32_t>(i % 8), 5);
    for (auto _ : state)
        holder.PostToBound(3, 0x1);
}
BENCHMARK(BM_PostToBound)->Arg(8)->Arg(64);

// The service thread's cost of one typical activity-log line.
void BM_EncipherActivityLine(benchmark::State& state) {
    korvane::TActivityLogCipher cipher(korvane::DefaultActivityLogKey());
    const std::string line =
        "20070906 10:00:00 000\tRecive\tNew position EUR/USD Price: 1.2345 id: 1234 Lot: 1";
    for (auto _ : state)
        benchmark::DoNotOptimize(cipher.EncipherLine(line));
}
BENCHMARK(BM_EncipherActivityLine);

} // namespace
