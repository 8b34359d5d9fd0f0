// The hover hit test of a pane in the selection mode over 1,000 horizontal lines, against a
// plain loop over the same lines' pixel boxes (the line's row ± the hit tolerance).
#include "chart/ChartPens.h"
#include "chart/GraphicsSet.h"
#include "chart/Layers.h"
#include "chart/LogicalLayers.h"
#include "chart/ObjectGroup.h"
#include "chart/OrtLine.h"
#include "chartwin/ChartBodyRoles.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneMouse.h"

#include "OffscreenBench.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace korvane;

namespace {

constexpr int Objects = 1000;

struct HoverFixture {
    HoverFixture() {
        auto set = std::make_unique<TGraphicsSet>(&time, nullptr, nullptr);
        TVGridDescr& axis = set->PriceAxis();
        axis.SetAutoFit(true);
        axis.HasData = true;
        axis.SetRange(1.0, 2.0);
        axis.SetLength(800);
        auto contents = std::make_unique<TLogicalLayerSet>();
        contents->AddGraphicsSet(std::move(set));
        pane = std::make_unique<TGrFrame>(nullptr, nullptr, &layers, std::move(contents));
        InstallPaneRoles(*pane);
        pane->resize(1000, 800);
        TGraphicsSet& first = *pane->FirstGraphicsSet();
        TChartObjectContext context{nullptr, nullptr, &time, &first.PriceAxis(), nullptr, nullptr};
        for (int i = 0; i < Objects; ++i)
            first.UserObjects().Add(NewChartObject<TOrtLine>(context, 0.0, 1.0 + 0.001 * i).release());
    }
    TLayerSet layers;
    TGridDescriptor time;
    std::unique_ptr<TGrFrame> pane;
};

HoverFixture& Fixture() {
    static HoverFixture fixture;
    return fixture;
}

void HoverHitTest(benchmark::State& state) {
    HoverFixture& f = Fixture();
    TPaneMouse& mouse = f.pane->Mouse();
    Tgroup& objects = f.pane->FirstGraphicsSet()->UserObjects();
    int y = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mouse.SetHoverCursor(500, y, true, objects));
        y = (y + 37) % 800;
    }
}

void PlainBoxLoop(benchmark::State& state) {
    HoverFixture& f = Fixture();
    Tgroup& objects = f.pane->FirstGraphicsSet()->UserObjects();
    TVGridDescr& axis = f.pane->FirstGraphicsSet()->PriceAxis();
    const int tolerance = BoxHitTolerance;
    int y = 0;
    for (auto _ : state) {
        int hits = 0;
        for (TBg* object : objects.Members()) {
            const int row = axis.ValueToPixel(static_cast<TOrtLine*>(object)->Price);
            hits += std::abs(row - y) <= tolerance;
        }
        benchmark::DoNotOptimize(hits);
        y = (y + 37) % 800;
    }
}

} // namespace

BENCHMARK(HoverHitTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainBoxLoop)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return bench::RunOffscreenBenchmarks(argc, argv);
}
