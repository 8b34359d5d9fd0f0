// A chart window of 1600×900 with three panes (prices, two indicator panes): the full repaint
// with 500, 2,000 and 10,000 visible bars and 0, 5 and 20 indicator lines, against a plain
// QPainter loop drawing the same bars alone; the refresh on a new rate (pane flag 0x04) with
// 1,000 and 65,535 bars of history; and the resident memory of four windows of 100,000 bars
// beside the same process before they open; and a rate that moves no axis on a price pane
// holding 0, 500 and 5,000 trend and horizontal lines, against the same rate painting every line
// again and the same lines drawn straight with QPainter.
#include "chart/CandleView.h"
#include "chart/ChartObjectClasses.h"
#include "chart/ChartPens.h"
#include "chart/GrSignal.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/Layers.h"
#include "chart/LogicalLayers.h"
#include "chart/PolyLine.h"
#include "chart/SignalHolder.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/PaneDrawing.h"
#include "chartwin/PaneRefreshFlags.h"
#include "core/ChartUpdateFlags.h"
#include "core/MainThread.h"
#include "market/CandleIntervals.h"
#include "settings/DrawingGlobals.h"

#include "OffscreenBench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace korvane;

namespace {

constexpr double Minute = 1.0 / 1440;

// A chart window with `bars` one-minute bars, `visible` of them on screen, and an indicator
// of `lines` outputs in the second pane (no indicator panes without `indicatorPanes`).
class ChartFixture {
public:
    ChartFixture(int bars, int visible, int lines, bool indicatorPanes = true)
        : definition_(), holder_(&source_) {
        window_.InitChart(1, 1, TQuoteSide::Bid, 0);
        window_.resize(1600, 900);
        window_.show();
        QApplication::processEvents();
        TSSGraphicsView& view = *window_.ChartModel()->CandleView();
        const TDateTime start = 46000.0;
        for (int i = 0; i < bars; ++i) {
            const double mid = 1.09 + 0.02 * std::sin(i * 0.01);
            const double open = mid + 0.001 * std::sin(i * 0.7), close = mid - 0.001 * std::cos(i * 0.3);
            view.AddCandle(true, open, close, std::max(open, close) + 0.0015, std::min(open, close) - 0.0015,
                           start + i * Minute, start + i * Minute, 1);
        }
        for (int p = 0; indicatorPanes && p < 2; ++p)
            AddIndicatorPane(p == 0 ? lines : 0, bars);
        TGrFrameSet& body = *window_.Body();
        body.Properties().Integers[42] = 0;
        // The first bars switch the window from its loading label to the chart.
        window_.WMChartUpdate(chartflag::NewRates);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        body.TimeAxis().SetUnitsPerPixel(visible * GetIntervalLength(1) /
                                         std::max(1, body.TimeAxis().Length()));
        body.RefreshDefault();
    }

    TGrFrameSet& Body() { return *window_.Body(); }
    // Painted panes and their sizes, so that a run that paints nothing shows.
    int PaintedPanes() {
        int n = 0;
        for (int i = 0; i < Body().GetPaneCount(); ++i)
            n += Body().GetPane(i)->HasPriceRange() && !Body().GetPane(i)->ChartBuffer().isNull() ? 1 : 0;
        return n;
    }

private:
    void AddIndicatorPane(int lines, int bars) {
        TGraphicsScreen& model = *window_.ChartModel();
        TGrFrameSet& body = *window_.Body();
        auto set = std::make_unique<TGraphicsSet>(&body.TimeAxis(), &model, body.Layers().FirstLayer());
        TGraphicsSet* raw = set.get();
        model.GraphicsSets().Add(raw);
        if (lines > 0) {
            definition_.ID = "{B}";
            for (int o = 0; o < lines; ++o) {
                definition_.Outputs->AddOutput("").VarName = "o" + std::to_string(o);
                definition_.SetOutputColor(o, 0x00FFFF - o * 0x0A0A);
                definition_.SetOutputStyle(o, 0);
            }
            holder_.SetDefinition(&definition_);
            holder_.AssignFrom(definition_);
            const TChartObjectContext context{nullptr,
                                              nullptr,
                                              &body.TimeAxis(),
                                              &raw->PriceAxis(),
                                              &body.Layers().GetLayer("Indicators"),
                                              &body.Layers()};
            auto view = std::make_unique<TGraphicsView>(context);
            view->SetSignalHolder(&holder_);
            view->SetChartType(TChartGraphType(-1));
            TGraphicsView& v = *view;
            const TSSGraphicsView& prices = *model.CandleView();
            TSignalData row(lines);
            row.SetHolder(&holder_);
            for (int o = 0; o < lines; ++o)
                row.UndefinedFlags[o] = false;
            for (int i = 0; i < bars; ++i) {
                row.AxisTime = prices.GetCandle(i)->AxisTime;
                for (int o = 0; o < lines; ++o)
                    row.Values[o] = 1.0 + o * 0.1 + 0.05 * std::sin(i * 0.02 + o);
                AddSignalGraphic(v.SeriesGroup(), v, *v.AppendSignalData(row, &holder_));
            }
            raw->AddView(std::move(view));
        }
        auto contents = std::make_unique<TLogicalLayerSet>();
        contents->Layers = &window_.LayerContainer();
        contents->AddGraphicsSet(std::move(set));
        TGrFrame* pane = body.AddPaneWithNewId(panekind::Indicator, 0, std::move(contents));
        pane->ToggleAutoSize();
    }

    TGraphBase_Window window_;
    TSignal definition_;
    TSHDataSource source_;
    TSignalHolder holder_;
};

void FullRepaint(benchmark::State& state) {
    ChartFixture chart(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)),
                       static_cast<int>(state.range(1)));
    for (auto _ : state)
        chart.Body().RepaintPanes();
    state.counters["bars"] = static_cast<double>(state.range(0));
    state.counters["lines"] = static_cast<double>(state.range(1));
    state.counters["painted_panes"] = chart.PaintedPanes();
    state.counters["width"] = chart.Body().GetPane(0)->ChartArea()->width();
}

// The same bars, their pixels worked out once, drawn straight with QPainter on one pane's area.
void PlainQPainter(benchmark::State& state) {
    const int bars = static_cast<int>(state.range(0));
    struct Figure {
        QLine wick;
        QRect body;
        QColor color;
    };
    std::vector<Figure> figures;
    const double width = 1500.0 / bars;
    for (int i = 0; i < bars; ++i) {
        const double mid = 1.09 + 0.02 * std::sin(i * 0.01);
        const double open = mid + 0.001 * std::sin(i * 0.7), close = mid - 0.001 * std::cos(i * 0.3);
        auto row = [](double p) { return static_cast<int>((1.12 - p) / 0.06 * 600); };
        const int x = static_cast<int>(i * width);
        const int half = std::max(0, static_cast<int>(width / 3));
        figures.push_back(
            {QLine(x, row(std::max(open, close) + 0.0015), x, row(std::min(open, close) - 0.0015)),
             QRect(x - half, row(std::max(open, close)), 2 * half + 1,
                   std::max(1, row(std::min(open, close)) - row(std::max(open, close)))),
             close >= open ? QColor(0, 255, 0) : QColor(255, 0, 0)});
    }
    QImage image(1550, 600, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter painter(&image);
        for (const Figure& f : figures) {
            painter.setPen(f.color);
            painter.drawLine(f.wick);
            painter.fillRect(f.body, f.color);
        }
    }
    state.counters["bars"] = bars;
}

void RefreshOnNewRate(benchmark::State& state) {
    ChartFixture chart(static_cast<int>(state.range(0)), 500, 5);
    for (auto _ : state)
        chart.Body().Refresh(paneflag::Data);
    state.counters["history"] = static_cast<double>(state.range(0));
}

// Trend and horizontal lines spread over the visible bars and prices, as a trader's chart keeps
// them; their pixels are returned for the plain reference.
std::vector<QLine> AddDrawnLines(TGrFrame& pane, int count) {
    const TGridDescriptor& time = *pane.TimeAxis();
    const TVGridDescr& price = pane.FirstGraphicsSet()->PriceAxis();
    const int width = pane.ChartArea()->width(), height = pane.ChartArea()->height();
    std::vector<QLine> pixels;
    for (int i = 0; i < count; ++i) {
        const int x1 = (i * 37) % width, x2 = (x1 + 50 + i % 400) % width;
        const int y1 = (i * 53) % height, y2 = (i * 29 + height / 3) % height;
        const double t1 = time.PixelToValueF(x1), t2 = time.PixelToValueF(x2);
        const double p1 = price.PixelToValueF(y1), p2 = price.PixelToValueF(y2);
        if (i % 2 == 0) {
            std::unique_ptr<TBg> line = CreateToolObject(pane, drawtool::TrendLine, t1, p1);
            static_cast<TPolyLine&>(*line).Vertices[1] = {t2, p2};
            pane.FirstGraphicsSet()->UserObjects().Add(line.release());
            pixels.emplace_back(x1, y1, x2, y2);
        } else {
            pane.FirstGraphicsSet()->UserObjects().Add(
                CreateToolObject(pane, drawtool::HorizontalLine, t1, p1).release());
            pixels.emplace_back(0, y1, width, y1);
        }
    }
    return pixels;
}

// One rate on the newest bar, inside its range (no axis moves), to the repainted pane; with
// `paintAll` every object is painted again as well, as before the pane kept their picture.
void RateOnDrawnObjects(benchmark::State& state, bool paintAll) {
    ChartFixture chart(2000, 500, 0, false);
    TGrFrame& pane = *chart.Body().GetPricePane();
    AddDrawnLines(pane, static_cast<int>(state.range(0)));
    chart.Body().RefreshDefault();
    TSSGraphicsView& view = *pane.Body()->ChartModel()->CandleView();
    const int builds = pane.ObjectLayer().Builds();
    int tick = 0;
    for (auto _ : state) {
        const double share = 0.25 + 0.5 * (tick++ % 2);
        Tcandle& bar = *view.GetLastElement();
        bar.Close = bar.Low + (bar.High - bar.Low) * share;
        chart.Body().Refresh(paneflag::Data);
        if (paintAll)
            chart.Body().RepaintPanes();
    }
    state.counters["objects"] = static_cast<double>(state.range(0));
    state.counters["layer_builds"] = pane.ObjectLayer().Builds() - builds;
    state.counters["width"] = pane.ChartArea()->width();
    state.counters["height"] = pane.ChartArea()->height();
}

void RateWithDrawnObjects(benchmark::State& state) {
    RateOnDrawnObjects(state, false);
}

void RateRepaintingEveryObject(benchmark::State& state) {
    RateOnDrawnObjects(state, true);
}

// The same lines drawn straight on an image of the pane's size, one QPainter call each.
void PlainQPainterLines(benchmark::State& state) {
    ChartFixture chart(2000, 500, 0, false);
    TGrFrame& pane = *chart.Body().GetPricePane();
    const std::vector<QLine> lines = AddDrawnLines(pane, static_cast<int>(state.range(0)));
    QImage image(pane.ChartArea()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setPen(QColor(0, 0, 255));
        for (const QLine& line : lines)
            painter.drawLine(line);
    }
    state.counters["objects"] = static_cast<double>(state.range(0));
}

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

void FourWindowsOf100000Bars(benchmark::State& state) {
    for (auto _ : state) {
        const long before = ResidentKilobytes();
        std::vector<std::unique_ptr<ChartFixture>> charts;
        for (int w = 0; w < 4; ++w)
            charts.push_back(std::make_unique<ChartFixture>(100000, 2000, 0));
        const long after = ResidentKilobytes();
        state.counters["rss_before_MB"] = before / 1024.0;
        state.counters["rss_with_windows_MB"] = after / 1024.0;
        state.counters["windows_MB"] = (after - before) / 1024.0;
    }
}

} // namespace

BENCHMARK(FullRepaint)->ArgsProduct({{500, 2000, 10000}, {0, 5, 20}})->Unit(benchmark::kMillisecond);
BENCHMARK(PlainQPainter)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(RefreshOnNewRate)->Arg(1000)->Arg(65535)->Unit(benchmark::kMillisecond);
BENCHMARK(RateWithDrawnObjects)->Arg(0)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(RateRepaintingEveryObject)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainQPainterLines)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(FourWindowsOf100000Bars)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::RunOffscreenBenchmarks(argc, argv, [] {
        MarkMainThread();
        InitChartDrawingGlobals({1600, 900, 96});
    });
}
