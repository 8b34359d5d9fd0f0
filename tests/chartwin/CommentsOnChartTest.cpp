// Comments and symbols read from a pane's saved objects paint on a live chart over its candles:
// a turned comment of three lines, a horizontal line with its comment joined to it, and symbols
// above the bars.
#include "chart/ChartSymbols.h"
#include "chart/OrtLine.h"
#include "chartwin/LiveChart.h"

#include <numbers>

using namespace korvane;

TEST(CommentsOnChart, SavedCommentsAndSymbolsPaintOverTheCandlesOfALiveChart) {
    // The chart has 40 bars, each rising 0.0003 for the first 20 and falling 0.0002 after. `at`
    // gives bar i's time on the chart's axis.
    test::TLiveChart chart(40, [](int i) { return i < 20 ? 3e-4 : -2e-4; }, 6);
    ASSERT_TRUE(chart.window.ChartShown());
    TGrFrame& pane = chart.Pane();
    const auto at = [&](int i) { return chart.At(i); };
    const auto high = [&](int i) { return chart.View().GetCandle(i)->GetHigh(); };

    const TChartObjectContext context = chart.Context();
    // Builds a comment placed by mouse at the given time and price. Each change of the frame's
    // width or height is followed by NormaliseVertices before the frame is used further.
    const auto comment = [&](double time, double price, const std::string& text, int width) {
        auto c = NewChartObject<TplainText>(context, time, price);
        c->Text = text;
        c->PlaceByMouse(3, time, price);
        c->Frame().Width = width;
        c->Frame().NormaliseVertices();
        c->SetOwnLook(true);
        c->Font = {"DejaVu Sans", 9, false, false, false, false, 0x000000, 1};
        c->TextColor = 0xC0F0FF;
        return c;
    };
    auto turned = comment(at(3), 1.2058, "three lines\r\nof text\r\nturned", 90);
    turned->Frame().Height = 45;
    turned->Frame().NormaliseVertices();
    // The frame is turned by −π/6, a sixth of a half turn.
    turned->Frame().Rotate(-std::numbers::pi / 6);
    turned->Alignment = TplainText::AlignCentre;
    turned->Transparent = false;

    auto line = NewChartObject<TOrtLine>(context, at(0), 1.2040);
    auto note = comment(at(28), 1.2018, "support 1.2040", 110);
    note->Transparent = true;
    note->Font.Color = 0xFFFFFF; // light text on the dark chart
    // The note becomes the line's comment, so it is saved and loaded together with the line.
    line->SetComment(std::move(note));

    std::vector<std::unique_ptr<TGrSymbol>> symbols;
    for (int i : {8, 15, 33}) {
        // Each symbol sits 0.0006 above its bar's high; bar 15 gets "B", and bars 8 and 33 get
        // "A".
        auto symbol = NewChartObject<TGrSymbol>(context, at(i), high(i) + 0.0006);
        symbol->Text = i == 15 ? "B" : "A";
        symbol->PlaceByMouse(3, at(i), high(i) + 0.0006);
        symbols.push_back(std::move(symbol));
    }

    std::vector<TBg*> saved{turned.get(), line.get()};
    for (auto& symbol : symbols)
        saved.push_back(symbol.get());
    // The objects reach the pane through SaveAndLoad, and the picture is taken after that.
    chart.SaveAndLoad(saved, &pane);
    const QImage area = chart.Shot("KORVANE_COMMENTS_SHOT");
    EXPECT_GT(test::CountPixels(area, 0xC0F0FF), 1000) << "the turned comment's filled frame";
}
