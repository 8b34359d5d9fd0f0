// The picture a pane keeps of its drawn objects: a rate reuses it and the pane shows exactly what
// painting every object shows; a changed, added or removed object, a scroll, a zoom, a resize and
// a hidden layer show at once; objects that follow the rates (a regression line over the newest
// bars) move with them in their place among the others.
#include "chart/PolyLine.h"
#include "chart/RegrLine.h"
#include "chartwin/LiveChart.h"
#include "chartwin/PaneDrawing.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/PaneRefreshFlags.h"

#include <functional>
#include <string>

using namespace korvane;
using test::CountPixels;

namespace {

// Eighty bars, their closes wandering, with trend and horizontal lines drawn over them.
struct TDrawnChart : test::TLiveChart {
    TDrawnChart() : test::TLiveChart(80, [](int i) { return i % 20 < 10 ? 3e-4 : -2e-4; }, 3) {
        for (int i = 0; i < 12; ++i)
            Add(i % 2 == 0 ? Trend(i * 5, 1.2000 + i * 4e-4, i * 5 + 30, 1.2060 - i * 3e-4, 0x2040C0 + i)
                           : Horizontal(1.2005 + i * 5e-4));
    }
    TPolyLine* Trend(int from, double p1, int to, double p2, TColor color) {
        auto line = CreateToolObject(Pane(), drawtool::TrendLine, At(from), p1);
        auto* trend = static_cast<TPolyLine*>(line.release());
        trend->Vertices[1] = {At(to), p2};
        trend->SetOwnLook(true);
        trend->Color = color;
        return trend;
    }
    TBg* Horizontal(double price) {
        return CreateToolObject(Pane(), drawtool::HorizontalLine, At(10), price).release();
    }
    template <class T> T* Add(T* object) {
        Set().UserObjects().Add(object);
        return object;
    }
    // A rate on the newest bar inside its range: no axis moves.
    void Rate(double close) {
        const Tcandle& last = dynamic_cast<const Tcandle&>(*View().GetCandle(View().CandleCount() - 1));
        View().AddCandle(false, last.Open, std::clamp(close, last.Low, last.High), last.High, last.Low, last.Time,
                         last.Time, 1);
        Body().Refresh(paneflag::Data);
    }
    double NewestPrice(double share) {
        const TData& last = *View().GetCandle(View().CandleCount() - 1);
        return last.GetLow() + (last.GetHigh() - last.GetLow()) * share;
    }
    QImage Buffer() { return Pane().ChartBuffer().copy(); }
    // What painting every object afresh shows now (the pane keeps showing it).
    QImage FreshPicture() {
        Pane().FullRepaint();
        return Buffer();
    }
};

} // namespace

TEST(PaneObjectLayer, ARateReusesThePictureAndShowsWhatPaintingEveryObjectShows) {
    TDrawnChart chart;
    ASSERT_TRUE(chart.window.ChartShown());
    chart.Body().RefreshDefault();
    const QImage before = chart.Buffer();
    const int builds = chart.Pane().ObjectLayer().Builds();
    chart.Rate(chart.NewestPrice(0.1));
    chart.Rate(chart.NewestPrice(0.9));
    EXPECT_EQ(chart.Pane().ObjectLayer().Builds(), builds) << "the objects were painted once";
    const QImage afterRates = chart.Buffer();
    EXPECT_NE(afterRates, before) << "the newest bar moved";
    EXPECT_EQ(afterRates, chart.FreshPicture());
    EXPECT_GT(CountPixels(afterRates, 0x2040C0), 20);
}

TEST(PaneObjectLayer, ChangesToObjectsViewOrLooksShowAtOnce) {
    struct Case {
        std::string name;
        std::function<void(TDrawnChart&)> change; // through the path the program takes
    };
    const Case cases[] = {
        {"a line moved",
         [](TDrawnChart& c) {
             static_cast<TPolyLine*>(c.Set().UserObjects().Items(0))->Vertices[1] = {c.At(70), 1.2150};
             c.Pane().FullRepaint();
         }},
        {"a line restyled",
         [](TDrawnChart& c) {
             static_cast<TPolyLine*>(c.Set().UserObjects().Items(2))->Color = 0x00C0FF;
             c.Pane().FullRepaint();
         }},
        {"a line selected",
         [](TDrawnChart& c) {
             c.Pane().Mouse().Selection()->Add(c.Set().UserObjects().Items(4));
             c.Pane().FullRepaint();
         }},
        {"a line added, then a rate", [](TDrawnChart& c) { c.Add(c.Trend(1, 1.2150, 60, 1.1990, 0x10E010)); }},
        {"a line removed, then a rate",
         [](TDrawnChart& c) { c.Set().UserObjects().Remove(c.Set().UserObjects().Items(0), true); }},
        {"the drawings' layer hidden, then a rate",
         [](TDrawnChart& c) { c.Set().UserObjects().Items(0)->Layer()->SetVisible(false); }},
        {"scrolled", [](TDrawnChart& c) { c.Body().WheelScroll(120); }},
        {"zoomed", [](TDrawnChart& c) { c.Body().ZoomOutTime(); }},
        {"resized",
         [](TDrawnChart& c) {
             c.window.resize(900, 560);
             QApplication::processEvents();
         }},
    };
    for (const Case& test : cases) {
        TDrawnChart chart;
        ASSERT_TRUE(chart.window.ChartShown());
        chart.Rate(chart.NewestPrice(0.3));
        const QImage before = chart.Buffer();
        test.change(chart);
        chart.Rate(chart.NewestPrice(0.6));
        const QImage shown = chart.Buffer();
        EXPECT_NE(shown.copy(0, 0, 600, 400), before.copy(0, 0, 600, 400)) << test.name;
        EXPECT_EQ(shown, chart.FreshPicture()) << test.name;
    }
}

TEST(PaneObjectLayer, ARegressionLineFollowsTheRatesInItsPlaceAmongTheOtherObjects) {
    TDrawnChart chart;
    ASSERT_TRUE(chart.window.ChartShown());
    const int newest = chart.View().CandleCount() - 1;
    auto regression = CreateToolObject(chart.Pane(), drawtool::RegressionLine, chart.At(newest - 8), 1.2);
    auto* line = chart.Add(static_cast<TRegrLine*>(regression.release()));
    line->SetDataRange(newest - 8, newest, &chart.View().SeriesGroup().Members());
    // Drawn after the regression line: painted over it each time.
    chart.Add(chart.Trend(newest - 9, chart.NewestPrice(0.5), newest, chart.NewestPrice(0.5), 0xC000C0));
    chart.Body().RefreshDefault();
    const int builds = chart.Pane().ObjectLayer().Builds();
    const QImage before = chart.Buffer();
    chart.Rate(chart.NewestPrice(0.0));
    chart.Rate(chart.NewestPrice(1.0));
    EXPECT_EQ(chart.Pane().ObjectLayer().Builds(), builds);
    const QImage shown = chart.Buffer();
    EXPECT_NE(shown, before);
    EXPECT_EQ(shown, chart.FreshPicture());
}
