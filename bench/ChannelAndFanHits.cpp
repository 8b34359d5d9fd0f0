// Hit-testing one point against 200 Fibonacci arcs and fans, regression channels (standard
// deviation, standard error, Raff), equidistant channels and Andrew's pitchforks, painted once on a 1000×800 pane,
// against a plain loop over the same objects' pixel bounding boxes widened by the hit tolerance.
#include "chart/AndrewsPitchFork.h"
#include "chart/CandleItem.h"
#include "chart/ChartObjectClasses.h"
#include "chart/ChartPens.h"
#include "chart/DeviationChannels.h"
#include "chart/EquidistantChannel.h"
#include "chart/FibonacciArcFan.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/ObjectGroup.h"
#include "chart/ScreenConstants.h"
#include "chart/VGridDescr.h"
#include "chart/ui/QtCanvas.h"
#include "script/DataContainers.h"

#include <QGuiApplication>
#include <QImage>

#include "GroupHits.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace korvane;

namespace {

constexpr int Tools = 200;
constexpr int Bars = 1000;

// Time t at column t over 1000 pixels, prices 1.0 .. 2.0 over 800 rows, a bar at every column.
struct HitFixture {
    // The group is given the addresses of time and price, which are declared before it and so are
    // already built when it is.
    HitFixture() : group({nullptr, nullptr, &time, &price, nullptr, nullptr}) {
        // The platform must be chosen before the QGuiApplication is made. The application is
        // static so that it outlives this constructor and is made once only.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        static QGuiApplication app(argc, argv);
        InitChartDrawingGlobals({1024, 768, 96});
        price.SetAutoFit(true);
        price.HasData = true;
        // With range 1.0 to 2.0 over 800 rows, one price unit spans 800 pixels, so 0.1 is 80 rows.
        price.SetRange(1.0, 2.0);
        price.SetLength(800);
        TChartObjectContext context{nullptr, nullptr, &time, &price, &layers.GetLayer("TrendLines"), &layers};
        // Closes swing between 1.2 and 1.8 around 1.5, one full wave every 2π·40 ≈ 251 bars, with
        // a 0.02 high-low span.
        for (int i = 0; i < Bars; ++i) {
            auto candle = std::make_unique<Tcandle>();
            candle->AxisTime = i;
            candle->Close = candle->Open = 1.5 + 0.3 * std::sin(i / 40.0);
            candle->Low = candle->Close - 0.01;
            candle->High = candle->Close + 0.01;
            // Each item points at its candle, so both vectors keep theirs alive for the fixture's
            // life. source holds the same items as plain pointers for the channels.
            auto item = std::make_unique<TGRcandle>(context);
            item->SetData(candle.get());
            source.push_back(item.get());
            candles.push_back(std::move(candle));
            items.push_back(std::move(item));
        }
        for (int i = 0; i < Tools; ++i) {
            // Columns wrap below 900, so a tool stretching 70 columns right stays inside the
            // 1000-column pane; for example, i = 25 gives 925 % 900 = 25. y climbs 0.004 a tool,
            // from 1.1 to 1.896.
            const double x = double(i * 37 % 900), y = 1.1 + 0.004 * i;
            std::unique_ptr<TBg> tool;
            // Seven kinds in turn, so each kind gets 28 or 29 of the 200 tools.
            switch (i % 7) {
            case 0: {
                auto arc = NewChartObject<TFibonacciArc>(context, x, y + 0.1);
                arc->PlaceByMouse(2, x + 40, y);
                tool = std::move(arc);
                break;
            }
            case 1: {
                auto fan = NewChartObject<TFibFans>(context, x, y);
                fan->PlaceByMouse(2, x + 60, y + 0.1);
                tool = std::move(fan);
                break;
            }
            case 2: tool = Channel(NewChartObject<TStandardDeviationChannel>(context, x, y), i); break;
            case 3: tool = Channel(NewChartObject<TStandardErrorChannel>(context, x, y), i); break;
            case 4: tool = Channel(NewChartObject<TRaffRegressionChannel>(context, x, y), i); break;
            case 5: {
                auto fork = NewChartObject<TAndrewsPitchFork>(context, x + 30, y + 0.04);
                // The median line's second vertex is set before CenterStart, 15 columns right of
                // the handle and 0.04 lower.
                fork->MedianLine().Vertices[1] = {x + 45, y};
                fork->CenterStart();
                fork->PlaceByMouse(2, x, y);
                tool = std::move(fork);
                break;
            }
            default: {
                auto channel = NewChartObject<TEquidistantChannel>(context, x, y);
                channel->PlaceChannelLine();
                channel->PlaceByMouse(2, x + 70, y + 0.05);
                tool = std::move(channel);
                break;
            }
            }
            // The unique_ptr gives up the object, and the group gets the raw pointer.
            group.Add(tool.release());
        }
        // Every member is painted once before any benchmark runs, on an image the size of the pane
        // the axes describe.
        QImage image(1000, 800, QImage::Format_ARGB32);
        QPainter painter(&image);
        TQtCanvas canvas(painter);
        for (TBg* object : group.Members())
            object->Paint(canvas, {});
    }
    // The regression runs over 60 bars starting at the tool's own column; since time t is column
    // t, the first bar lies under the tool's first point.
    std::unique_ptr<TBg> Channel(std::unique_ptr<TBaseDeviationChannel> channel, int i) {
        const int first = i * 37 % 900;
        channel->SetDataRange(first, first + 60, &source);
        return channel;
    }
    TLayerSet layers;
    TGridDescriptor time;
    TVGridDescr price;
    std::vector<std::unique_ptr<Tcandle>> candles;
    std::vector<std::unique_ptr<TGRcandle>> items;
    std::vector<TBg*> source;
    Tgroup group;
};

// A function-local static is built on the first benchmark that asks for it, and both benchmarks
// then share it.
HitFixture& Fixture() {
    static HitFixture fixture;
    return fixture;
}

void GroupHitTest(benchmark::State& state) {
    korvane::bench::MeasureGroupHits(state, Fixture().group);
}

// The reference: each object's extent (GetBounds, as the pane keeps it for scaling) to pixels,
// and the point tested against that box.
void PlainBoundingBoxLoop(benchmark::State& state) {
    HitFixture& f = Fixture();
    // Bounds are gathered once, outside the timed loop, so only the pixel conversion and the box
    // test are timed.
    std::vector<TBounds> bounds;
    for (TBg* object : f.group.Members())
        bounds.push_back(object->GetBounds().value_or(TBounds{*object->GetMinTime(), *object->GetMaxTime(),
                                                              *object->GetMinPrice(), *object->GetMaxPrice()}));
    // The box is widened by one pixel more than the hit tolerance on each side.
    const int tolerance = 1 + ScrnConst().HitTolerance;
    TPoint p{0, 0};
    double found = 0;
    for (auto _ : state) {
        std::vector<const TBounds*> hits;
        for (const TBounds& b : bounds) {
            const int x0 = f.time.ValueToPixel(b.MinTime), x1 = f.time.ValueToPixel(b.MaxTime);
            const int y0 = f.price.ValueToPixel(b.MinPrice), y1 = f.price.ValueToPixel(b.MaxPrice);
            // min and max let the test hold whichever way the axis orders the two pixels.
            if (p.x >= std::min(x0, x1) - tolerance && p.x <= std::max(x0, x1) + tolerance &&
                p.y >= std::min(y0, y1) - tolerance && p.y <= std::max(y0, y1) + tolerance)
                hits.push_back(&b);
        }
        found += double(hits.size());
        benchmark::DoNotOptimize(hits);
        p = korvane::bench::NextPoint(p);
    }
    // kAvgIterations divides the sum by the iteration count, giving the mean number of boxes hit
    // per point.
    state.counters["hits"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(GroupHitTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainBoundingBoxLoop)->Unit(benchmark::kMicrosecond);
