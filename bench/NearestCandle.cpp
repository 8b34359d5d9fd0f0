// The nearest-candle lookup of a pane over 65,535 candles, against std::lower_bound over a plain
// vector of their axis times.
#include "chart/CandleView.h"
#include "chart/GridDescriptor.h"
#include "chartwin/PaneLookups.h"
#include "script/DataContainers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace korvane;

namespace {

constexpr int Candles = 65535;

class TBars : public TBaseGraphicsView {
public:
    TBars() {
        for (int i = 0; i < Candles; ++i) {
            auto candle = std::make_unique<Tcandle>(45000.0 + i);
            candle->AxisTime = i;
            items_.push_back(std::move(candle));
            times.push_back(i);
        }
    }
    std::vector<double> times;
};

struct Fixture {
    Fixture() {
        axis.SetUnitsPerPixel(0.5);
        axis.SetOrigin(0);
    }
    TBars bars;
    TGridDescriptor axis;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_NearestCandle(benchmark::State& state) {
    Fixture& f = Shared();
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NearestCandle(f.bars, f.axis, x));
        x = (x + 7919) % (Candles * 2);
    }
}
BENCHMARK(BM_NearestCandle);

void BM_LowerBoundReference(benchmark::State& state) {
    Fixture& f = Shared();
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::lower_bound(f.bars.times.begin(), f.bars.times.end(), x * 0.5));
        x = (x + 7919) % (Candles * 2);
    }
}
BENCHMARK(BM_LowerBoundReference);

} // namespace
