// Drawing tools read from a pane's saved objects paint on a live chart over its candles: a
// trend line with a ray and the three Fibonacci tools with their labels; Fibonacci arcs and fans,
// the three regression channels, an equidistant channel and Andrew's pitchfork; a Gann fan and a
// Gann grid placed on the candles of the price pane.
#include "chart/AndrewsPitchFork.h"
#include "chart/AngledFibonachi.h"
#include "chart/DeviationChannels.h"
#include "chart/EquidistantChannel.h"
#include "chart/FibonacciArcFan.h"
#include "chart/FibonachiTools.h"
#include "chart/GannFan.h"
#include "chart/GannGrid.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/Layers.h"
#include "chart/PolyLine.h"
#include "market/CandleIntervals.h"
#include "chartwin/LiveChart.h"

using namespace korvane;
using test::CountPixels;

namespace {

// Sixty bars: a rise, a pull-back and a second rise, zoomed in.
struct TRisingChart : test::TLiveChart {
    TRisingChart() : test::TLiveChart(60, [](int i) { return i < 25 ? 4e-4 : i < 40 ? -3e-4 : 3.5e-4; }, 7) {}
};

} // namespace

TEST(DrawingToolsOnChart, SavedToolsPaintOverTheCandlesOfALiveChart) {
    TRisingChart chart;
    ASSERT_TRUE(chart.window.ChartShown());
    const double bar = GetIntervalLength(1);
    const auto at = [&](int i) { return chart.At(i); };
    const TChartObjectContext context = chart.Context();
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
    chart.SaveAndLoad({trend.get(), horizontal.get(), vertical.get(), angled.get()});
    const QImage area = chart.Shot("KORVANE_DRAWING_TOOLS_SHOT");
    EXPECT_GT(CountPixels(area, 0xC06000), 200) << "the trend line and its ray";
}

TEST(DrawingToolsOnChart, ArcsFansAndChannelsPaintOverTheCandles) {
    TRisingChart chart;
    ASSERT_TRUE(chart.window.ChartShown());
    const auto at = [&](int i) { return chart.At(i); };
    const TChartObjectContext context = chart.Context();
    // Arcs from the top of the rise centred on the end of the pull-back; a fan over the rise.
    auto arc = NewChartObject<TFibonacciArc>(context, at(25), 1.2108);
    arc->PlaceByMouse(2, at(39), 1.2062);
    auto fan = NewChartObject<TFibFans>(context, at(2), 1.2000);
    fan->PlaceByMouse(2, at(24), 1.2105);
    auto deviation = NewChartObject<TStandardDeviationChannel>(context, at(0), 1.2);
    auto error = NewChartObject<TStandardErrorChannel>(context, at(25), 1.2);
    auto raff = NewChartObject<TRaffRegressionChannel>(context, at(40), 1.2);
    auto equidistant = NewChartObject<TEquidistantChannel>(context, at(40), 1.2040);
    equidistant->PlaceByMouse(2, at(58), 1.2100);
    equidistant->ChannelLine().Vertices[0] = {at(40), 1.2075};
    equidistant->ChannelLine().Vertices[1] = {at(58), 1.2135};
    const std::pair<TBg*, TColor> looks[] = {{arc.get(), 0x00D7FF},       {fan.get(), 0xFFFF00},
                                             {deviation.get(), 0x80C0FF}, {error.get(), 0xFF80FF},
                                             {raff.get(), 0x40FF40},      {equidistant.get(), 0x4080FF}};
    for (auto [tool, color] : looks) {
        tool->SetOwnLook(true);
        tool->Color = color;
        tool->Font.Color = color;
    }
    raff->Ray1 = true;
    // A pitchfork from the low before the rise on the top and the pull-back's low.
    auto fork = NewChartObject<TAndrewsPitchFork>(context, at(24), 1.2105);
    fork->MedianLine().Vertices[1] = {at(39), 1.2062};
    fork->CenterStart();
    fork->PlaceByMouse(2, at(1), 1.2000);
    fork->SetOwnLook(true);
    fork->Color = 0xE0E0E0;
    fork->lowColor = 0x8080FF;
    fork->highColor = 0xFF8080;
    fork->Font.Color = 0xE0E0E0;
    for (int i = 7; i < 16; ++i)
        fork->Levels.Checked[size_t(i)] = false;
    chart.SaveAndLoad(
        {arc.get(), fan.get(), deviation.get(), error.get(), raff.get(), equidistant.get(), fork.get()});

    // The channels' ranges over the chart's bars.
    std::vector<TBg*> bars;
    for (TBg* item : chart.View().PaintGroup().Members())
        if (item->Kind() == TChartObjectKind::Candle)
            bars.push_back(item);
    ASSERT_EQ(bars.size(), 60u);
    const std::pair<int, int> ranges[] = {{0, 24}, {25, 39}, {40, 59}};
    int next = 0;
    for (TBg* object : chart.Set().UserObjects().Members())
        if (auto* channel = dynamic_cast<TBaseDeviationChannel*>(object)) {
            channel->SetDataRange(ranges[next].first, ranges[next].second, &bars);
            channel->SaveRangeTimes(); // the range the pane fits it to on each data refresh
            EXPECT_TRUE(channel->Valid());
            EXPECT_GT(channel->HalfWidth(), 0);
            ++next;
        }
    ASSERT_EQ(next, 3);

    const QImage area = chart.Shot("KORVANE_CHANNELS_SHOT");
    for (auto [tool, color] : looks)
        EXPECT_GT(CountPixels(area, color), 100) << std::hex << color;
    EXPECT_GT(CountPixels(area, 0x8080FF), 100) << "the pitchfork's levels on C's side";
    EXPECT_GT(CountPixels(area, 0xFF8080), 100) << "and on B's side";
}

TEST(DrawingToolsOnChart, GannFanAndGridSnapToTheCandlesOfThePricePane) {
    TRisingChart chart;
    ASSERT_TRUE(chart.window.ChartShown());
    TGrFrame& pane = *chart.window.Body()->GetPricePane();
    const TGridDescriptor& time = chart.window.Body()->TimeAxis();
    const TChartObjectContext context = chart.Context();
    // A fan from the low before the first rise, a grid from the pull-back's low; each placed as the
    // chart window places a new tool: at the click, then onto the nearest candle.
    auto fan = NewGannTool<TGannFan>(context, 1, 1, TQuoteSide::Bid, chart.At(2), 1.2000);
    auto grid = NewGannTool<TGannGrid>(context, 1, 1, TQuoteSide::Bid, chart.At(39), 1.2062);
    const std::pair<TGannLine*, TColor> looks[] = {{fan.get(), 0xFFFF00}, {grid.get(), 0x808040}};
    for (auto [tool, color] : looks) {
        tool->SetOwnLook(true);
        tool->Color = color;
        tool->LineWidth = 1;
    }
    fan->Run = 4;
    fan->PlaceAtCandle(time.ValueToPixel(chart.At(2)) + 2, pane);
    EXPECT_DOUBLE_EQ(fan->Vertices[0].x, chart.At(2));
    EXPECT_DOUBLE_EQ(fan->Vertices[1].x, chart.At(6));
    grid->Run = 6;
    grid->PlaceAtCandle(time.ValueToPixel(chart.At(39)) - 2, pane);
    EXPECT_DOUBLE_EQ(grid->Vertices[1].x, chart.At(45));
    chart.SaveAndLoad({fan.get(), grid.get()});

    const QImage area = chart.Shot("KORVANE_GANN_SHOT");
    for (auto [tool, color] : looks)
        EXPECT_GT(CountPixels(area, color), 300) << std::hex << color;
}
