// The picture a pane keeps of its drawn objects: a rate reuses it and the pane shows exactly what
// painting every object shows; a changed, added or removed object (with the edge label of one
// beyond the prices), a scroll, a zoom, a resize and a hidden layer show at once; objects that follow the rates (a regression line over the newest
// bars) move with them in their place among the others. Trade lines are kept too: a rate paints
// only their labels, whose profit it changes.
#include "chart/PolyLine.h"
#include "chart/PositionLines.h"
#include "chart/RegrLine.h"
#include "chartwin/LiveChart.h"
#include "chartwin/PaneDrawing.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/PaneRefreshFlags.h"
#include "core/MainThread.h"
#include "market/OpenPositionContainer.h"

#include <functional>
#include <memory>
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

// The same chart with open trades over the drawings: dozens at a few rows of the pane, so that
// their labels stack and most cannot show, and some above it.
struct TTradedChart : TDrawnChart {
    TTradedChart() {
        Body().TradeLineSettings.AllAccounts = true;
        Body().TradeLineSettings.DisplayMode = 0;
        const int rows[] = {120, 126, 300, 460, -200};
        for (int i = 0; i < 60; ++i)
            Trade(std::to_string(7000 + i), Set().PriceAxis().PixelToValueF(rows[i % 5]), i % 4 == 0 ? -5 : 5);
        ShowTrades();
    }
    ~TTradedChart() { OpenPositionContainer().Clear(); }
    TOpenPositionPtr Trade(const std::string& id, double rate, double profit) {
        auto trade = std::make_shared<TOpenPositionModel>();
        trade->TradeId = id;
        trade->InstrumentId = 1;
        trade->OpenRateValue = rate;
        trade->GrossPL = profit;
        trade->ChartLabel = " B 1.0 EUR/USD " + std::to_string(profit) + " ";
        OpenPositionContainer().AddModel(trade);
        return trade;
    }
    // What the program does after a trade change: the pane's trade-line pass, then a repaint.
    void ShowTrades() {
        window.WMChartUpdate(AllChartUpdateFlags);
        while (DrainMainThreadQueue() > 0) {
        }
        QApplication::processEvents();
    }
    TPosition* Line(const std::string& id) {
        for (TBg* object : Set().UserObjects().Members())
            if (auto* p = dynamic_cast<TPosition*>(object); p && p->GetPositionModel()->TradeId == id)
                return p;
        ADD_FAILURE() << "no line for " << id;
        return nullptr;
    }
    // A valuation after a rate: the trade's profit and its label's text.
    void Revalue(const std::string& id, double profit) {
        const TOpenPositionPtr& trade = Line(id)->GetPositionModel();
        trade->GrossPL = profit;
        trade->ChartLabel = " B 1.0 EUR/USD " + std::to_string(profit) + " ";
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
        bool shows = true;                        // the picture changes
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
        // Trade lines: only their labels follow a rate.
        {"trades' profits changed by a rate (a label turns to the loss colours)",
         [](TDrawnChart& c) {
             auto& t = static_cast<TTradedChart&>(c);
             t.Revalue("7000", 123.25);
             t.Revalue("7002", -40.5);
             t.Revalue("7053", 7.75);
         }},
        {"a trade opened",
         [](TDrawnChart& c) {
             auto& t = static_cast<TTradedChart&>(c);
             t.Trade("7100", t.Set().PriceAxis().PixelToValueF(380), 1);
             t.ShowTrades();
         }},
        {"the trade lines of a row removed",
         [](TDrawnChart& c) {
             for (int i = 2; i < 60; i += 5)
                 c.Set().UserObjects().Remove(static_cast<TTradedChart&>(c).Line(std::to_string(7000 + i)), true);
         }},
        {"a trade line restyled",
         [](TDrawnChart& c) {
             TPosition* line = static_cast<TTradedChart&>(c).Line("7003");
             line->SetOwnLook(true);
             line->Color = 0xC000C0;
             line->LineWidth = 3;
             c.Pane().FullRepaint();
         }},
        {"a trade line selected",
         [](TDrawnChart& c) {
             c.Pane().Mouse().Selection()->Add(static_cast<TTradedChart&>(c).Line("7004"));
             c.Pane().FullRepaint();
         },
         false}, // a trade line shows no handles

    };
    for (const Case& test : cases) {
        const bool traded = test.name.find("trade") != std::string::npos;
        std::unique_ptr<TDrawnChart> made = traded ? std::make_unique<TTradedChart>() : std::make_unique<TDrawnChart>();
        TDrawnChart& chart = *made;
        ASSERT_TRUE(chart.window.ChartShown());
        chart.Rate(chart.NewestPrice(0.3));
        const QImage before = chart.Buffer();
        test.change(chart);
        chart.Body().Refresh(paneflag::Data);
        const QImage shown = chart.Buffer();
        if (test.shows) {
            EXPECT_NE(shown, before) << test.name;
        }
        EXPECT_EQ(shown, chart.FreshPicture()) << test.name;
    }
}

TEST(PaneObjectLayer, ARateRepaintsTheLabelsOfTradeLinesAndKeepsTheirLines) {
    TTradedChart chart;
    ASSERT_TRUE(chart.window.ChartShown());
    // A wide line on a row of its own, without a label: its rows are kept too.
    chart.Trade("8100", chart.Set().PriceAxis().PixelToValueF(200), 5)->ChartLabel.clear();
    chart.ShowTrades();
    chart.Line("8100")->SetOwnLook(true);
    chart.Line("8100")->LineWidth = 5;
    constexpr TColor wide = 0x10A0F0;
    chart.Line("8100")->Color = wide;
    chart.Body().RefreshDefault();
    chart.Rate(chart.NewestPrice(0.5));
    const int builds = chart.Pane().ObjectLayer().Builds();
    const QImage before = chart.Buffer();
    chart.Revalue("7001", -12.5);
    chart.Rate(chart.NewestPrice(0.5));
    EXPECT_EQ(chart.Pane().ObjectLayer().Builds(), builds) << "the lines were kept";
    const QImage shown = chart.Buffer();
    EXPECT_NE(shown, before) << "the label shows the new profit";
    const int row = chart.Set().PriceAxis().ValueToPixel(chart.Line("8100")->Price);
    for (int y = row - 2; y <= row + 2; ++y)
        EXPECT_GT(CountPixels(shown.copy(0, y, shown.width(), 1), wide), shown.width() / 2)
            << "row " << y - row;
    EXPECT_EQ(shown, chart.FreshPicture());
    // A label that cannot show is found by no click, one that shows is.
    int found = 0, hidden = 0;
    for (int i = 0; i < 60; ++i) {
        const TRect& box = chart.Line(std::to_string(7000 + i))->Label().Rect;
        (box.Right > box.Left ? found : hidden)++;
    }
    EXPECT_GT(found, 3);
    EXPECT_GT(hidden, 10);

    // A rate that widens the first label of a full row pushes that row's last shown label out:
    // it no longer paints, nor does a click find it.
    const auto shownInRow = [&] {
        int n = 0;
        for (int i = 3; i < 60; i += 5) {
            const TRect& box = chart.Line(std::to_string(7000 + i))->Label().Rect;
            n += box.Right > box.Left;
        }
        return n;
    };
    const int rowShown = shownInRow();
    chart.Line("7003")->GetPositionModel()->ChartLabel = " B 1.0 EUR/USD " + std::string(60, '9') + " ";
    chart.Rate(chart.NewestPrice(0.5));
    EXPECT_LT(shownInRow(), rowShown);
    EXPECT_EQ(chart.Buffer(), chart.FreshPicture());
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

// Lines at one row are drawn as one stroke each look; the row shows the colour of its last line,
// as drawing every line in order shows it.
TEST(PaneObjectLayer, CoincidentTradeLinesShowTheirRowsLastLine) {
    TTradedChart chart;
    ASSERT_TRUE(chart.window.ChartShown());
    // Three more trades on a row of their own, without label texts: the first and last in red.
    const double rate = chart.Set().PriceAxis().PixelToValueF(200);
    for (const char* id : {"8000", "8001", "8002"})
        chart.Trade(id, rate, 5)->ChartLabel.clear();
    chart.ShowTrades();
    constexpr TColor red = 0x2020D0;
    for (const char* id : {"8000", "8002"}) {
        chart.Line(id)->SetOwnLook(true);
        chart.Line(id)->Color = red;
    }
    chart.Body().RefreshDefault();
    const int row = chart.Set().PriceAxis().ValueToPixel(chart.Line("8000")->Price);
    const int width = chart.Buffer().width();
    const auto redInRow = [&] { return CountPixels(chart.Buffer().copy(0, row, width, 1), red); };
    EXPECT_GT(redInRow(), width / 2);

    chart.Line("8002")->Color = chart.Line("8001")->Color;
    chart.Body().RefreshDefault();
    EXPECT_LT(redInRow(), 10); // at most the first trade's label marker
}
