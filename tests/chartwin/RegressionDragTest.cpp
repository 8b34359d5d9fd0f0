// A regression line dragged on a chart snaps its range to the bars and is fitted again there.
#include "chart/CandleView.h"
#include "chart/ChartObjectClasses.h"
#include "chart/ChartPens.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/ObjectGroup.h"
#include "chart/PriceView.h"
#include "chart/RegrLine.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/PaneMouse.h"
#include "core/ChartUpdateFlags.h"
#include "core/DateTime.h"
#include "core/FontSubstituting.h"
#include "market/MarketFixture.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cmath>

using namespace korvane;

TEST(RegressionDrag, ASidewaysDragSnapsTheRangeToBarsAndNeverMovesVertically) {
    test::LoadPairs(test::StandardPairs());
    // Font substitutions and drawing globals are set before the window is created.
    LoadFontSubstitutions("ENU");
    InitChartDrawingGlobals({1024, 768, 96});
    TGraphBase_Window window;
    window.InitChart(1, 1, TQuoteSide::Bid, 0);
    window.resize(1000, 600);
    window.show();
    TSSGraphicsView& candles = *window.ChartModel()->CandleView();
    for (int i = 0; i < 30; ++i) {
        // A zigzag, so that every range fits a line of its own.
        const double open = 1.2 + i * 1e-4 + (i % 3) * 2e-4;
        const TDateTime t = EncodeDateTime(2026, 3, 4, 10, i, 0, 0);
        candles.AddCandle(true, open, open + 1e-4, open + 2e-4, open - 1e-4, t, t, 1);
    }
    candles.EndOfData();
    window.WMChartUpdate(chartflag::NewRates);
    QApplication::processEvents();

    TGrFrameSet& body = *window.Body();
    TGrFrame& pane = *body.GetPricePane();
    TGraphicsSet& set = *pane.FirstGraphicsSet();
    const std::vector<TBg*>& bars = pane.GetGraphicsView()->SeriesGroup().Members();
    ASSERT_EQ(bars.size(), 30u);
    const TChartObjectContext context{nullptr, nullptr, &body.TimeAxis(), &set.PriceAxis(), nullptr, nullptr};
    auto owned = NewChartObject<TRegrLine>(context, 0.0, 0.0);
    TRegrLine* line = owned.get();
    // The line is fitted to bars 5 to 15, and their times are saved. It is placed in both the user
    // and the working objects.
    line->SetDataRange(5, 15, &bars);
    line->SaveRangeTimes();
    set.UserObjects().Add(owned.release());
    set.WorkingObjects().Add(line);
    auto expected = NewChartObject<TRegrLine>(context, 0.0, 0.0);
    // The reference line covers bars 8 to 18, three bars later, and supplies the vertices the
    // dragged line must match.
    expected->SetDataRange(8, 18, &bars);

    const auto pixel = [&](TFPoint v) {
        return TPoint{body.TimeAxis().ValueToPixel(v.x), set.PriceAxis().ValueToPixel(v.y)};
    };
    const TPoint a = pixel(line->Vertices[0]), b = pixel(line->Vertices[1]);
    const TPoint mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    // The pixel width of one bar. It must exceed 2 so that three bars plus one pixel lands inside
    // the third bar and not at its edge.
    const int bar = body.TimeAxis().ValueToPixel(candles.GetCandle(1)->AxisTime) -
                    body.TimeAxis().ValueToPixel(candles.GetCandle(0)->AxisTime);
    ASSERT_GT(bar, 2);
    TPaneMouse& mouse = pane.Mouse();
    mouse.OnMouseDown(mousebutton::Left, keystate::LeftHeld, mid.x, mid.y);
    mouse.PaneMoveHandler(keystate::LeftHeld, mid.x + 3 * bar + 1, mid.y + 40); // three bars on, and down
    mouse.OnMouseUp(mousebutton::Left, 0, mid.x + 3 * bar + 1, mid.y + 40);

    // Bars 8 to 18 inclusive make 11 items.
    ASSERT_EQ(line->Items().size(), 11u);
    EXPECT_EQ(line->Items().front(), bars[8]);
    EXPECT_EQ(line->Items().back(), bars[18]);
    for (int v = 0; v < 2; ++v) {
        EXPECT_NEAR(line->Vertices[v].x, expected->Vertices[v].x, 1e-9) << v;
        // The 40-pixel downward part of the drag must leave no trace: the y values come from
        // fitting the new bars.
        EXPECT_NEAR(line->Vertices[v].y, expected->Vertices[v].y, 1e-9) << v << ": fitted, not dragged down";
    }
}
