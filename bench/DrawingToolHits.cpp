// Hit-testing one point against a group of 500 trend lines and 100 Fibonacci tools (a third
// each of horizontal, vertical and angled), against a plain loop over the same objects' pixel
// bounding boxes widened by the hit tolerance.
#include "chart/AngledFibonachi.h"
#include "chart/ChartObjectClasses.h"
#include "chart/ChartPens.h"
#include "chart/FibonachiTools.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/ObjectGroup.h"
#include "chart/PolyLine.h"
#include "chart/ScreenConstants.h"
#include "chart/VGridDescr.h"

#include "GroupHits.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace korvane;

namespace {

constexpr int TrendLines = 500;
constexpr int FibonacciTools = 100;

// Time t at column t over 1000 pixels, prices 1.0 .. 2.0 over 800 rows.
struct HitFixture {
    HitFixture() : group({nullptr, nullptr, &time, &price, nullptr, nullptr}) {
        InitChartDrawingGlobals({1024, 768, 96});
        price.SetAutoFit(true);
        price.HasData = true;
        price.SetRange(1.0, 2.0);
        price.SetLength(800);
        TChartObjectContext context{nullptr, nullptr, &time, &price, &layers.GetLayer("TrendLines"), &layers};
        for (int i = 0; i < TrendLines; ++i) {
            auto line = NewChartObject<TPolyLine>(context, double(i % 900), 1.0 + 0.0015 * i);
            line->Vertices[1] = {double(i % 900 + 80), 1.05 + 0.0017 * i};
            group.Add(line.release());
        }
        for (int i = 0; i < FibonacciTools; ++i) {
            const double x = 10.0 * (i % 90), y = 1.1 + 0.008 * i;
            std::unique_ptr<TBaseFibonachi> tool;
            if (i % 3 == 0)
                tool = NewChartObject<THorizontalFibonachi>(context, x, y);
            else if (i % 3 == 1)
                tool = NewChartObject<TVerticalFibonachi>(context, x, y);
            else {
                auto angled = NewChartObject<TAngledFibonachi>(context, x, y);
                angled->BaseLine().Vertices[1] = {x + 60, y + 0.03};
                angled->PlaceEndFromBase();
                tool = std::move(angled);
            }
            tool->PlaceByMouse(2, x + 40, y + 0.05);
            group.Add(tool.release());
        }
    }
    TLayerSet layers;
    TGridDescriptor time;
    TVGridDescr price;
    Tgroup group;
};

HitFixture& Fixture() {
    static HitFixture fixture;
    return fixture;
}

void GroupHitTest(benchmark::State& state) {
    korvane::bench::MeasureGroupHits(state, Fixture().group);
}

// The reference: each object's vertices (a tool's two points and its outermost levels) to
// pixels, and the point tested against that box.
void PlainBoundingBoxLoop(benchmark::State& state) {
    HitFixture& f = Fixture();
    const int tolerance = 1 + ScrnConst().HitTolerance;
    TPoint p{0, 0};
    double found = 0;
    for (auto _ : state) {
        std::vector<TBg*> hits;
        for (TBg* object : f.group.Members()) {
            double t0, t1, p0, p1;
            if (auto* line = dynamic_cast<TPolyLine*>(object)) {
                t0 = line->Vertices[0].x, t1 = line->Vertices[1].x;
                p0 = line->Vertices[0].y, p1 = line->Vertices[1].y;
            } else {
                auto* tool = static_cast<TBaseFibonachi*>(object);
                t0 = tool->StartX, t1 = tool->EndX;
                p0 = std::min(tool->StartY, tool->EndY) - std::abs(tool->EndY - tool->StartY);
                p1 = std::max(tool->StartY, tool->EndY) + std::abs(tool->EndY - tool->StartY);
            }
            const int x0 = f.time.ValueToPixel(t0), x1 = f.time.ValueToPixel(t1);
            const int y0 = f.price.ValueToPixel(p0), y1 = f.price.ValueToPixel(p1);
            if (p.x >= std::min(x0, x1) - tolerance && p.x <= std::max(x0, x1) + tolerance &&
                p.y >= std::min(y0, y1) - tolerance && p.y <= std::max(y0, y1) + tolerance)
                hits.push_back(object);
        }
        found += double(hits.size());
        benchmark::DoNotOptimize(hits);
        p = korvane::bench::NextPoint(p);
    }
    state.counters["hits"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(GroupHitTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainBoundingBoxLoop)->Unit(benchmark::kMicrosecond);
