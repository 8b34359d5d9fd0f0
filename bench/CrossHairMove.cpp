// A cross-hair move over a chart of three 1600 x 300 panes with 50 trend lines: the pointer's
// move event on the middle pane (the cross-hairs of all panes follow, the hover test runs over
// the objects) and the repaint of what it changed (the old and new lines' strips of each pane
// and the price scale under the pointer), painted into pictures the way the window system would
// have the widgets paint them; against drawing the same lines with a plain QPainter on three
// pictures of that size plus a loop over the objects' bounding boxes. The platform's flush to
// the screen is left out of both. The run with argument 1 shows the cross-hair's price and time
// labels too (the time rule then repaints as well), which the reference does not draw.
#include "chart/ChartPens.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/ObjectGroup.h"
#include "chart/PolyLine.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartBodyRoles.h"
#include "chartwin/ChartPane.h"
#include "chartwin/CrossHair.h"
#include "chartwin/TimeRule.h"

#include "OffscreenBench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace korvane;

namespace {

constexpr int Width = 1600, Height = 300, Panes = 3, Objects = 50;

struct ChartFixture {
    ChartFixture() {
        SetLook(false);
        InstallBodyRoles(body);
        body.resize(Width + 60, Panes * Height + 80);
        body.show();
        QApplication::processEvents();
        for (int i = 0; i < Panes; ++i) {
            auto contents = std::make_unique<TLogicalLayerSet>();
            auto set = std::make_unique<TGraphicsSet>(&body.TimeAxis(), nullptr, nullptr);
            set->PriceAxis().HasData = true;
            set->PriceAxis().SetRange(1.2, 1.3);
            contents->AddGraphicsSet(std::move(set));
            panes.push_back(body.AddPaneWithNewId(i == 0 ? panekind::Price : panekind::Indicator, 0,
                                                  std::move(contents)));
        }
        body.SetPriceScaleWidth(50);
        body.resize(Width + body.PriceScaleWidth() + 4, body.height());
        QApplication::processEvents();
        for (TGrFrame* pane : panes) {
            pane->SetPaneHeight(Height);
            pane->SetAutoHeight(false);
        }
        body.ArrangePanes();
        QApplication::processEvents();
        body.resize(body.width(), body.height() - (panes[0]->ChartArea()->height() - Height));
        QApplication::processEvents();
        body.TimeAxis().SetAutoFit(false);
        body.TimeAxis().SetUnitsPerPixel(1.0);
        body.TimeAxis().SetOrigin(0);
        TGraphicsSet& set = *panes[1]->FirstGraphicsSet();
        TChartObjectContext context{nullptr, nullptr, &body.TimeAxis(), &set.PriceAxis(), nullptr, nullptr};
        for (int i = 0; i < Objects; ++i) {
            auto line = NewChartObject<TPolyLine>(context, 20.0 * i, 1.21 + 0.0015 * i);
            line->Vertices[1] = {20.0 * i + 300, 1.25 + 0.0007 * i};
            set.UserObjects().Add(line.release());
        }
        for (TGrFrame* pane : panes)
            pane->FullRepaint();
        body.SetCrossHairOn(true);
        QWidget* area = panes[1]->ChartArea();
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(area->mapToGlobal(QPoint(10, 10))));
        QApplication::sendEvent(area, &enter);
        QApplication::processEvents();
        body.hide(); // the benchmark paints the changed parts itself
        for (TGrFrame* pane : panes)
            pictures.emplace_back(pane->ChartArea()->size(), QImage::Format_RGB32);
        scale = QImage(panes[1]->PriceScale()->size(), QImage::Format_RGB32);
        rule = QImage(body.TimeRule()->size(), QImage::Format_RGB32);
    }
    ~ChartFixture() { SetCrossLookForTests(std::nullopt); }
    static void SetLook(bool labels) {
        TCrossLook look;
        look.Vertical = look.Horizontal = true;
        look.TimeLabel = look.PriceLabel = labels;
        look.Color = 0x0000FF;
        SetCrossLookForTests(look);
    }
    // The chart areas' sizes, to be told with the results.
    std::string Sizes() const {
        std::string text;
        for (TGrFrame* pane : panes)
            text += std::to_string(pane->ChartArea()->width()) + "x" +
                    std::to_string(pane->ChartArea()->height()) + " ";
        return text;
    }
    TGrFrameSet body{nullptr, 0};
    std::vector<TGrFrame*> panes;
    std::vector<QImage> pictures;
    QImage scale, rule;
};

ChartFixture& Fixture() {
    static ChartFixture fixture;
    return fixture;
}

void CrossHairMove(benchmark::State& state) {
    ChartFixture& f = Fixture();
    const bool labels = state.range(0) != 0;
    ChartFixture::SetLook(labels);
    QWidget* area = f.panes[1]->ChartArea();
    const int width = area->width(), height = area->height();
    int x = 0;
    for (auto _ : state) {
        const TPoint old = f.panes[1]->CrossHair().ClientPosition();
        x = (x + 37) % width;
        const QPoint p(x, (x * 7) % height);
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(area->mapToGlobal(p)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        for (size_t i = 0; i < f.panes.size(); ++i) {
            QWidget* a = f.panes[i]->ChartArea();
            QRegion changed = QRegion(old.x - 1, 0, 3, a->height()) + QRegion(p.x() - 1, 0, 3, a->height());
            if (i == 1)
                changed += QRegion(0, old.y - 1, a->width(), 3) + QRegion(0, p.y() - 1, a->width(), 3);
            a->render(&f.pictures[i], changed.boundingRect().topLeft(), changed, QWidget::RenderFlags());
        }
        f.panes[1]->PriceScale()->render(&f.scale, QPoint(), QRegion(), QWidget::RenderFlags());
        if (labels)
            f.body.TimeRule()->render(&f.rule, QPoint(), QRegion(), QWidget::RenderFlags());
    }
    state.SetLabel(f.Sizes());
}

void PlainLinesAndBoxes(benchmark::State& state) {
    ChartFixture& f = Fixture();
    std::vector<QImage> pictures(Panes, QImage(Width, Height, QImage::Format_RGB32));
    for (QImage& p : pictures)
        p.fill(Qt::white);
    std::vector<TRect> boxes;
    for (TBg* object : f.panes[1]->FirstGraphicsSet()->UserObjects().Members()) {
        const auto* line = static_cast<TPolyLine*>(object);
        const TVGridDescr& axis = f.panes[1]->FirstGraphicsSet()->PriceAxis();
        const int x0 = f.body.TimeAxis().ValueToPixel(line->Vertices[0].x);
        const int x1 = f.body.TimeAxis().ValueToPixel(line->Vertices[1].x);
        const int y0 = axis.ValueToPixel(line->Vertices[0].y), y1 = axis.ValueToPixel(line->Vertices[1].y);
        boxes.push_back({std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
    }
    int x = 0;
    for (auto _ : state) {
        x = (x + 37) % Width;
        const int y = (x * 7) % Height;
        for (size_t i = 0; i < pictures.size(); ++i) {
            QPainter painter(&pictures[i]);
            painter.setPen(QColor(Qt::red));
            painter.drawLine(x, 0, x, Height);
            if (i == 1)
                painter.drawLine(0, y, Width, y);
        }
        int hits = 0;
        for (const TRect& b : boxes)
            hits += x >= b.Left - 2 && x <= b.Right + 2 && y >= b.Top - 2 && y <= b.Bottom + 2;
        benchmark::DoNotOptimize(hits);
    }
}

} // namespace

BENCHMARK(CrossHairMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainLinesAndBoxes)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return bench::RunOffscreenBenchmarks(argc, argv);
}
