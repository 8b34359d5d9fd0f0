#pragma once
// A shown chart window over one-minute bars, for the tests that draw on a live chart.
#include "chart/CandleView.h"
#include "chart/ChartObjectClasses.h"
#include "chart/ChartPens.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/Layers.h"
#include "chart/ui/QtCanvas.h"
#include "chart/ObjectGroup.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "core/ChartUpdateFlags.h"
#include "core/DateTime.h"
#include "core/FontSubstituting.h"
#include "market/MarketFixture.h"
#include "settings/ProgramOptions.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace korvane::test {

// A 1000 × 620 chart window of `bars` one-minute bars from 1.2000, each close moved by step(i)
// and a small alternating wiggle, its time scale zoomed in `zoomIns` times.
struct TLiveChart {
    TLiveChart(int bars, const std::function<double(int)>& step, int zoomIns) : options(nullptr) {
        LoadPairs(StandardPairs());
        LoadFontSubstitutions("ENU");
        InitChartDrawingGlobals({1024, 768, 96}); // also the readers of the stored objects
        window.InitChart(1, 1, TQuoteSide::Bid, 0);
        window.resize(1000, 620);
        window.show();
        QApplication::processEvents();
        double close = 1.2000;
        for (int i = 0; i < bars; ++i) {
            const double open = close;
            close = open + step(i) + (i % 3 == 0 ? -1.5e-4 : 1e-4);
            const TDateTime t = EncodeDateTime(2026, 3, 4, 10, i, 0, 0);
            View().AddCandle(true, open, close, std::max(open, close) + 2e-4, std::min(open, close) - 2e-4, t,
                             t, 1);
        }
        window.WMChartUpdate(chartflag::NewRates);
        for (int i = 0; i < zoomIns; ++i)
            Body().ZoomInTime();
        Body().RefreshDefault();
    }
    TSSGraphicsView& View() { return *window.ChartModel()->CandleView(); }
    TGrFrameSet& Body() { return *window.Body(); }
    TGrFrame& Pane() { return *Body().GetPricePane(); }
    TGraphicsSet& Set() { return *Pane().FirstGraphicsSet(); }
    double At(int i) { return View().GetCandle(i)->AxisTime; }
    TChartObjectContext Context() { return {nullptr, nullptr, &Body().TimeAxis(), &Set().PriceAxis(), nullptr, nullptr}; }
    // The tools as a pane saves them, read back into the pane's objects; `kept` (none, or the
    // pane) becomes their property provider.
    void SaveAndLoad(const std::vector<TBg*>& tools, IDrawingPropertyProvider* kept = nullptr) {
        IPrimitivProtertyCorrector* corrector = window.ChartModel()->Corrector();
        pugi::xml_document doc;
        pugi::xml_node saved = doc.append_child("UserObjects");
        for (TBg* tool : tools)
            tool->SaveToXML(saved, corrector);
        Tgroup& objects = Set().UserObjects();
        ASSERT_TRUE(objects.Layer() && objects.Layer()->Set());
        const int before = objects.Count();
        objects.LoadFromXML(*objects.Layer()->Set(), saved); // the chart's layers, as a pane reads them
        ASSERT_EQ(objects.Count(), before + int(tools.size()));
        objects.RemapTimes(corrector);
        objects.SetCorrectorAll(kept);
    }
    // The window repainted and grabbed, saved where the environment variable names a file; the
    // price pane's chart area is returned.
    QImage Shot(const char* variable) {
        window.WMChartUpdate(chartflag::NewRates);
        Body().RefreshDefault();
        QApplication::processEvents();
        const QImage shot = window.grab().toImage();
        if (const char* path = std::getenv(variable))
            shot.save(path);
        return Pane().ChartArea()->grab().toImage();
    }
    TProgramOptions options; // the drawing settings as the program starts with them
    TGraphBase_Window window;
};

inline int CountPixels(const QImage& area, TColor color) {
    int n = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            n += area.pixel(x, y) == ChartQColor(color).rgb();
    return n;
}

} // namespace korvane::test
