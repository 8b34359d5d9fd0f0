// Comments and symbols read from a pane's saved objects paint on a live chart over its candles:
// a turned comment of three lines, a horizontal line with its comment joined to it, and symbols
// above the bars.
#include "chart/CandleView.h"
#include "chart/ChartPens.h"
#include "chart/ChartSymbols.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/Layers.h"
#include "chart/OrtLine.h"
#include "chart/ui/QtCanvas.h"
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

#include <cstdlib>
#include <numbers>

using namespace korvane;

TEST(CommentsOnChart, SavedCommentsAndSymbolsPaintOverTheCandlesOfALiveChart) {
    test::LoadPairs(test::StandardPairs());
    TProgramOptions options(nullptr);
    LoadFontSubstitutions("ENU");
    InitChartDrawingGlobals({1024, 768, 96}); // also the readers of the stored objects
    TGraphBase_Window window;
    window.InitChart(1, 1, "S", 0);
    window.resize(1000, 620);
    window.show();
    QApplication::processEvents();
    TSSGraphicsView& view = *window.ChartModel()->CandleView();
    double close = 1.2000;
    for (int i = 0; i < 40; ++i) {
        const double open = close;
        close = open + (i < 20 ? 3e-4 : -2e-4) + (i % 3 == 0 ? -1.5e-4 : 1e-4);
        const TDateTime t = EncodeDateTime(2026, 3, 4, 10, i, 0, 0);
        view.AddCandle(true, open, close, std::max(open, close) + 2e-4, std::min(open, close) - 2e-4, t, t,
                       1);
    }
    window.WMChartUpdate(chartflag::NewRates);
    ASSERT_TRUE(window.ChartShown());
    TGrFrameSet& body = *window.Body();
    for (int i = 0; i < 6; ++i)
        body.ZoomInTime();
    body.RefreshDefault();
    TGrFrame& pane = *body.GetPricePane();
    TGraphicsSet& set = *pane.FirstGraphicsSet();
    IPrimitivProtertyCorrector* corrector = window.ChartModel()->Corrector();
    const auto at = [&](int i) { return view.GetCandle(i)->AxisTime; };
    const auto high = [&](int i) { return view.GetCandle(i)->GetHigh(); };

    TChartObjectContext context{nullptr, nullptr, &body.TimeAxis(), &set.PriceAxis(), nullptr, nullptr};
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
    turned->Frame().Rotate(-std::numbers::pi / 6);
    turned->Alignment = TplainText::AlignCentre;
    turned->Transparent = false;

    auto line = NewChartObject<TOrtLine>(context, at(0), 1.2040);
    auto note = comment(at(28), 1.2018, "support 1.2040", 110);
    note->Transparent = true;
    note->Font.Color = 0xFFFFFF; // light text on the dark chart
    line->SetComment(std::move(note));

    std::vector<std::unique_ptr<TGrSymbol>> symbols;
    for (int i : {8, 15, 33}) {
        auto symbol = NewChartObject<TGrSymbol>(context, at(i), high(i) + 0.0006);
        symbol->Text = i == 15 ? "B" : "A";
        symbol->PlaceByMouse(3, at(i), high(i) + 0.0006);
        symbols.push_back(std::move(symbol));
    }

    pugi::xml_document doc;
    pugi::xml_node saved = doc.append_child("UserObjects");
    turned->SaveToXML(saved, corrector);
    line->SaveToXML(saved, corrector);
    for (auto& symbol : symbols)
        symbol->SaveToXML(saved, corrector);
    Tgroup& objects = set.UserObjects();
    ASSERT_TRUE(objects.Layer() && objects.Layer()->Set());
    const int before = objects.Count();
    objects.LoadFromXML(*objects.Layer()->Set(), saved); // the chart's layers, as a pane reads them
    ASSERT_EQ(objects.Count(), before + 5);
    objects.RemapTimes(corrector);
    objects.SetCorrectorAll(&pane);

    window.WMChartUpdate(chartflag::NewRates);
    body.RefreshDefault();
    QApplication::processEvents();
    const QImage shot = window.grab().toImage();
    if (const char* path = std::getenv("KORVANE_COMMENTS_SHOT"))
        shot.save(path);
    const QImage area = pane.ChartArea()->grab().toImage();
    int background = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            background += area.pixel(x, y) == ChartQColor(0xC0F0FF).rgb();
    EXPECT_GT(background, 1000) << "the turned comment's filled frame";
}
