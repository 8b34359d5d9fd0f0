// The price scale of a chart window shows its labels whole: its width fits the widest label of
// the instrument's digits in the scale's font.
#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/ui/QtCanvas.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "core/ChartUpdateFlags.h"
#include "core/DateTime.h"
#include "market/MarketFixture.h"

#include <QApplication>
#include <QPainter>

#include <gtest/gtest.h>

using namespace korvane;

namespace {

int TextWidth(const TFontDesc& font, const std::string& text) {
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter painter(&probe);
    TQtCanvas canvas(painter);
    canvas.SetFont(font);
    return canvas.TextExtent(text).cx;
}

} // namespace

TEST(PriceScaleWidth, LabelsOfTheInstrumentsDigitsShowWhole) {
    // The quotes where the bars are, so that the last price's box shows beside them.
    test::LoadPairs("<pairs>" + test::PairXml({1, 1, "EUR", "USD", ".0001", "1.3712", "1.3709"}) +
                    test::PairXml({2, 2, "USD", "JPY", "0.01", "116.51", "116.47"}) + "</pairs>");
    struct Case {
        int32_t instrument;
        double price; // the bars move around it
        double step;
        const char* label; // how the labels begin
        const char* quote; // the last price's box
    };
    const Case cases[] = {
        {1, 1.3709, 0.0001, "1.3", "1.3709"},
        {2, 116.47, 0.01, "11", "116.47"},
    };
    for (const Case& c : cases) {
        TGraphBase_Window window;
        window.InitChart(c.instrument, 1, TQuoteSide::Bid, 0);
        window.resize(900, 600);
        window.show();
        QApplication::processEvents();
        TSSGraphicsView& view = *window.ChartModel()->CandleView();
        for (int i = 0; i < 60; ++i) {
            const TDateTime t = EncodeDateTime(2026, 3, 4, 10, 0) + i / 1440.0;
            const double open = c.price + (i % 7 - 3) * c.step;
            view.AddCandle(true, open, open + 4 * c.step, open + 6 * c.step, open - 5 * c.step, t, t, 1);
        }
        window.WMChartUpdate(chartflag::NewRates | chartflag::Relayout);
        QApplication::processEvents();
        window.Body()->RefreshDefault();
        QApplication::processEvents();

        TGrFrame& pane = *window.Body()->GetPricePane();
        const int scale = pane.PriceScale()->width();
        int labels = 0;
        for (const TPaneGridItem& item : pane.PriceGrid()) {
            if (!item.ShowLabel)
                continue;
            ++labels;
            EXPECT_EQ(item.Label.rfind(c.label, 0), 0u) << item.Label;
            // Drawn from x = 2; the last pixel column still inside the scale.
            EXPECT_LE(2 + TextWidth(pane.GetChartFont(0), item.Label), scale) << item.Label;
        }
        EXPECT_GT(labels, 2) << c.label;
        // The last price's box: after the half tick and its border.
        const int border = std::max(1, pane.GetChartInt(15));
        EXPECT_LE(3 + border / 2 + border + TextWidth(pane.GetChartFont(1), c.quote), scale) << c.quote;
        EXPECT_EQ(window.Body()->PriceScaleWidth(), scale);
    }
}
