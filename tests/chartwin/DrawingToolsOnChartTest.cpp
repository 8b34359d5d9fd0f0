// Drawing tools read from a pane's saved objects paint on a live chart over its candles: a
// trend line with a ray and the three Fibonacci tools with their labels.
#include "chart/AngledFibonachi.h"
#include "chart/CandleView.h"
#include "chart/ChartPens.h"
#include "chart/FibonachiTools.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/Layers.h"
#include "chart/PolyLine.h"
#include "chart/ui/QtCanvas.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "core/ChartUpdateFlags.h"
#include "core/DateTime.h"
#include "core/FontSubstituting.h"
#include "market/CandleIntervals.h"
#include "market/MarketFixture.h"
#include "settings/ProgramOptions.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace korvane;

TEST(DrawingToolsOnChart, SavedToolsPaintOverTheCandlesOfALiveChart) {
    test::LoadPairs(test::StandardPairs());
    TProgramOptions options(nullptr); // the drawing settings as the program starts with them
    LoadFontSubstitutions("ENU");
    InitChartDrawingGlobals({1024, 768, 96}); // also the readers of the stored objects
    TGraphBase_Window window;
    window.InitChart(1, 1, "S", 0);
    window.resize(1000, 620);
    window.show();
    QApplication::processEvents();
    // Sixty one-minute bars: a rise, a pull-back and a second rise.
    TSSGraphicsView& view = *window.ChartModel()->CandleView();
    double close = 1.2000;
    for (int i = 0; i < 60; ++i) {
        const double step = i < 25 ? 4e-4 : i < 40 ? -3e-4 : 3.5e-4;
        const double open = close;
        close = open + step + (i % 3 == 0 ? -1.5e-4 : 1e-4);
        const TDateTime t = EncodeDateTime(2026, 3, 4, 10, i, 0, 0);
        view.AddCandle(true, open, close, std::max(open, close) + 2e-4, std::min(open, close) - 2e-4, t, t,
                       1);
    }
    window.WMChartUpdate(chartflag::NewRates);
    ASSERT_TRUE(window.ChartShown());
    TGrFrameSet& body = *window.Body();
    for (int i = 0; i < 7; ++i)
        body.ZoomInTime();
    body.RefreshDefault();
    TGrFrame& pane = *body.GetPricePane();
    TGraphicsSet& set = *pane.FirstGraphicsSet();
    IPrimitivProtertyCorrector* corrector = window.ChartModel()->Corrector();
    const double bar = GetIntervalLength(1);
    const auto at = [&](int i) { return view.GetCandle(i)->AxisTime; };

    // The tools as a pane saves them, then read back into the pane's objects.
    TChartObjectContext context{nullptr, nullptr, &body.TimeAxis(), &set.PriceAxis(), nullptr, nullptr};
    auto trend = NewChartObject<TPolyLine>(context, at(2), 1.2000);
    trend->Vertices[1] = {at(24), 1.2105};
    trend->SetOwnLook(true);
    trend->Color = 0xC06000;
    trend->LineWidth = 2;
    trend->Ray1 = true;
    auto horizontal = NewChartObject<THorizontalFibonachi>(context, at(24), 1.2105);
    horizontal->PlaceByMouse(2, at(39), 1.2055);
    auto vertical = NewChartObject<TVerticalFibonachi>(context, at(3), 1.2);
    vertical->PlaceByMouse(2, at(8), 1.2);
    auto angled = NewChartObject<TAngledFibonachi>(context, at(40), 1.2050);
    angled->BaseLine().Vertices[1] = {at(52), 1.2100};
    angled->PlaceEndFromBase();
    angled->EndX = angled->StartX + 3 * bar;
    angled->EndY = angled->StartY - 0.0012;
    angled->UpdateLevels();
    // Looks of their own, as a trader picks them for a dark chart.
    const std::pair<TBaseFibonachi*, TColor> looks[] = {
        {horizontal.get(), 0x00D7FF}, {vertical.get(), 0xFFFF00}, {angled.get(), 0x80C0FF}};
    for (auto [tool, color] : looks) {
        tool->SetOwnLook(true);
        tool->Color = color;
        tool->Font.Color = color;
    }
    pugi::xml_document doc;
    pugi::xml_node saved = doc.append_child("UserObjects");
    for (TBg* tool : std::initializer_list<TBg*>{trend.get(), horizontal.get(), vertical.get(), angled.get()})
        tool->SaveToXML(saved, corrector);
    Tgroup& objects = set.UserObjects();
    ASSERT_TRUE(objects.Layer() && objects.Layer()->Set());
    const int before = objects.Count();
    objects.LoadFromXML(*objects.Layer()->Set(), saved); // the chart's layers, as a pane reads them
    ASSERT_EQ(objects.Count(), before + 4);
    objects.RemapTimes(corrector);
    objects.SetCorrectorAll(nullptr);

    window.WMChartUpdate(chartflag::NewRates);
    body.RefreshDefault();
    QApplication::processEvents();
    const QImage shot = window.grab().toImage();
    if (const char* path = std::getenv("KORVANE_DRAWING_TOOLS_SHOT"))
        shot.save(path);
    const QImage area = pane.ChartArea()->grab().toImage();
    int trendPixels = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            trendPixels += area.pixel(x, y) == ChartQColor(0xC06000).rgb();
    EXPECT_GT(trendPixels, 200) << "the trend line and its ray";
}
