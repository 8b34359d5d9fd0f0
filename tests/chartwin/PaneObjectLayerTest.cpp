// The picture a pane keeps of its drawn objects: a rate reuses it and the pane shows exactly what
// painting every object shows; a changed, added or removed object (with the edge label of one
// beyond the prices), a scroll, a zoom, a resize and a hidden layer show at once; objects that follow the rates (a regression line over the newest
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

// Fifty-eight bars, their closes wandering, with trend and horizontal lines drawn over them.
struct TDrawnChart : test::TLiveChart {
    TDrawnChart()
        : test::TLiveChart(
              58, [](int i) { return i % 20 < 10 ? 3e-4 : -2e-4; }, 1) {
        for (int i = 0; i < 12; ++i)
            Add(i % 2 == 0 ? Trend(i * 3, 1.2000 + i * 4e-4, i * 3 + 20, 1.2060 - i * 3e-4, 0x2040C0 + i)
                           : Horizontal(1.2005 + i * 5e-4));
        Body().RefreshDefault(); // the picture now holds the lines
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
        auto line = CreateToolObject(Pane(), drawtool::HorizontalLine, At(10), price);
        line->SetOwnLook(true);
        line->Color = 0x40A040;
        return line.release();
    }
    template <class T> T* Add(T* object) {
        Set().UserObjects().Add(object);
        return object;
    }
    // A rate on the newest bar inside its range: no axis moves.
    void Rate(double close) {
        Tcandle& bar = *View().GetLastElement();
        bar.Close = std::clamp(close, bar.Low, bar.High);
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
        // The pane repaints after these.
        {"a line moved",
         [](TDrawnChart& c) {
             static_cast<TPolyLine*>(c.Set().UserObjects().Items(0))->Vertices[1] = {c.At(50), 1.2070};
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
        {"scrolled", [](TDrawnChart& c) { c.Body().WheelScroll(120); }},
        {"zoomed", [](TDrawnChart& c) { c.Body().ZoomOutTime(); }},
        {"resized",
         [](TDrawnChart& c) {
             c.window.resize(900, 560);
             QApplication::processEvents();
         }},
        // Only the next rate shows these (inside the price range: no axis moves).
        {"a line added", [](TDrawnChart& c) { c.Add(c.Trend(1, 1.2020, 50, 1.2040, 0x10E010)); }},
        {"a line added above the prices (its edge label shows)",
         [](TDrawnChart& c) { c.Add(c.Horizontal(1.3000)); }},
        {"a line removed",
         [](TDrawnChart& c) { c.Set().UserObjects().Remove(c.Set().UserObjects().Items(4), true); }},
        {"the drawings' layer hidden",
         [](TDrawnChart& c) { c.Set().UserObjects().Items(0)->Layer()->SetVisible(false); }},
        // A rate that moves an axis.
        {"a rate above the price range",
         [](TDrawnChart& c) {
             Tcandle& bar = *c.View().GetLastElement();
             bar.High = bar.Close = bar.High + 0.004;
         }},
        {"a new bar that scrolls",
         [](TDrawnChart& c) {
             const TDateTime t = EncodeDateTime(2026, 3, 4, 10, 58, 0, 0);
             c.View().AddCandle(true, 1.2040, 1.2042, 1.2044, 1.2038, t, t, 1);
         }},
    };
    for (const Case& test : cases) {
        TDrawnChart chart;
        ASSERT_TRUE(chart.window.ChartShown());
        chart.Rate(chart.NewestPrice(0.3));
        const QImage before = chart.Buffer();
        test.change(chart);
        chart.Body().Refresh(paneflag::Data);
        const QImage shown = chart.Buffer();
        EXPECT_NE(shown, before) << test.name;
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
