#pragma once
// The measured side of the drawing-tool hit benchmarks: a group's hit test at points walking
// over a 1000×800 pane.
#include "chart/ObjectGroup.h"

#include <benchmark/benchmark.h>

namespace korvane::bench {

inline TPoint NextPoint(TPoint p) {
    return {(p.x + 37) % 1000, (p.y + 53) % 800};
}

inline void MeasureGroupHits(benchmark::State& state, Tgroup& group) {
    TPoint p{0, 0};
    double hits = 0;
    for (auto _ : state) {
        const std::vector<TBg*> found = group.HitTestAll(p);
        hits += double(found.size());
        benchmark::DoNotOptimize(found);
        p = NextPoint(p);
    }
    state.counters["hits"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}

} // namespace korvane::bench
