// 2,000 and 20,000 candles painted into a 1600×900 image through the chart canvas, one by one
// and as one run (as a pane paints its bars), against a plain QPainter loop drawing the same
// wicks, outlines and fills from precomputed pixels.
#include "chart/CandleItem.h"
#include "chart/GridDescriptor.h"
#include "chart/ObjectGroup.h"
#include "chart/VGridDescr.h"
#include "chart/ui/QtCanvas.h"
#include "script/DataContainers.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <vector>

using namespace korvane;

namespace {

constexpr double Minute = 1.0 / 1440;

class TFilledCandles : public ISeriesView {
public:
    TChartGraphType ChartType() const override { return TChartGraphType::FilledCandles; }
    Tgroup* CommentGroup() override { return nullptr; }
};

struct Chart {
    explicit Chart(int candles) {
        time.SetUnitsPerPixel(candles * Minute / 1600);
        time.SetOrigin(14336.0 - Minute);
        price.SetUnitsPerPixel(0.0001);
        price.SetLength(860);
        price.SetOrigin(1.05);
        group.CloseUp = 0x008000;
        group.CloseUpFill = 0x00FF00;
        group.CloseDown = 0x000080;
        group.CloseDownFill = 0x0000FF;
        for (int i = 0; i < candles; ++i) {
            auto c = std::make_unique<Tcandle>();
            const double mid = 1.09 + 0.02 * std::sin(i * 0.01);
            c->Open = mid + 0.001 * std::sin(i * 0.7);
            c->Close = mid - 0.001 * std::cos(i * 0.3);
            c->High = std::max(c->Open, c->Close) + 0.0015;
            c->Low = std::min(c->Open, c->Close) - 0.0015;
            c->Duration = Minute;
            c->AxisTime = 14336.0 + i * Minute;
            auto item = std::make_unique<TGRcandle>(context);
            item->SetData(c.get());
            item->SetView(&view);
            item->SetPaintGroup(&group);
            members.push_back(item.get());
            this->candles.push_back(std::move(c));
            items.push_back(std::move(item));
        }
    }
    TGridDescriptor time;
    TVGridDescr price;
    TChartObjectContext context{nullptr, nullptr, &time, &price, nullptr, nullptr};
    Tgroup group{context};
    TFilledCandles view;
    std::vector<std::unique_ptr<Tcandle>> candles;
    std::vector<std::unique_ptr<TGRcandle>> items;
    std::vector<TBg*> members;
};

// Bar by bar (second argument 0) or as one run, the way a pane's group paints consecutive bars.
void ChartCanvas(benchmark::State& state) {
    Chart chart(int(state.range(0)));
    const bool run = state.range(1) != 0;
    QImage image(1600, 900, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        TQtCanvas canvas(painter);
        if (run)
            TGRcandle::PaintRun(canvas, {}, chart.members);
        else
            for (auto& item : chart.items)
                item->Paint(canvas, {});
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same figures, their pixels worked out once, drawn straight with QPainter.
void PlainQPainter(benchmark::State& state) {
    Chart chart(int(state.range(0)));
    struct Figure {
        QLine upper, lower;
        QPolygon outline;
        QRect fill;
        QColor line, body;
    };
    std::vector<Figure> figures;
    for (const auto& c : chart.candles) {
        const bool rising = c->Close >= c->Open;
        const double hw = c->GetDrawWidth() / 2;
        const int x = chart.time.ValueToPixel(c->AxisTime), l = chart.time.ValueToPixel(c->AxisTime - hw),
                  r = chart.time.ValueToPixel(c->AxisTime + hw);
        const int top = chart.price.ValueToPixel(rising ? c->Close : c->Open);
        const int bottom = chart.price.ValueToPixel(rising ? c->Open : c->Close);
        Figure f;
        f.upper = QLine(x, chart.price.ValueToPixel(c->High), x, top);
        f.lower = QLine(x, bottom, x, chart.price.ValueToPixel(c->Low));
        f.outline << QPoint(l, top) << QPoint(r, top) << QPoint(r, bottom) << QPoint(l, bottom)
                  << QPoint(l, top);
        f.fill = QRect(l + 1, top + 1, r - l - 1, bottom - top - 1);
        f.line = rising ? QColor(0, 128, 0) : QColor(128, 0, 0);
        f.body = rising ? QColor(0, 255, 0) : QColor(255, 0, 0);
        figures.push_back(f);
    }
    QImage image(1600, 900, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        for (const Figure& f : figures) {
            painter.setPen(QPen(f.line, 1));
            painter.drawLine(f.upper);
            painter.drawPolyline(f.outline);
            painter.fillRect(f.fill, f.body);
            painter.drawLine(f.lower);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(ChartCanvas)->Args({2000, 0})->Args({2000, 1})->Args({20000, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainQPainter)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
