// A price pane's comments, symbols and trend zones painted together over candles and a
// horizontal line, as a trader sees them. With KORVANE_SCENE_PNG set, the picture is also
// written to that file.
#include "chart/CandleItem.h"
#include "chart/ChartObjectClasses.h"
#include "chart/ChartPens.h"
#include "chart/ChartSymbols.h"
#include "chart/ChartTestCanvas.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/OrtLine.h"
#include "chart/TrendZones.h"
#include "chart/VGridDescr.h"
#include "script/DataContainers.h"
#include "settings/DrawingGlobals.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <numbers>

using namespace korvane;
using korvane::test::TImageCanvas;

namespace {

class TCommentsView : public ISeriesView {
public:
    TChartGraphType ChartType() const override { return TChartGraphType::FilledCandles; }
    Tgroup* CommentGroup() override { return nullptr; }
};

// One time unit a pixel; price 0.0001 a pixel with 1.0000 at row 330.
class CommentsScene : public ::testing::Test {
protected:
    CommentsScene() {
        InitChartDrawingGlobals({1024, 768, 96});
        ChartObjectColors[ChartColorSlot::CommentsTxtBkClr] = 0xE0FFFF;
        ChartObjectColors[ChartColorSlot::SymbolsColor] = 0x00A000;
        ChartObjectColors[ChartColorSlot::HorLineColor] = 0xC00000;
        ChartObjectPenWidths[ChartIntSlot::HorLineWidth] = 1;
        ChartObjectPenWidths[ChartIntSlot::SymbolsSize] = 1;
        ChartObjectPenWidths[ChartIntSlot::CommentsIsTransparent] = 0;
        price.SetUnitsPerPixel(0.0001);
        price.SetLength(320);
        price.SetOrigin(1.0);
        group.CloseUp = 0x00AA00;
        group.CloseUpFill = 0x00FF00;
        group.CloseDown = 0x0000AA;
        group.CloseDownFill = 0x0000FF;
        group.CandlGraphics = 0x404040;
    }
    ~CommentsScene() override { ReleaseChartDrawingGlobals(); }
    TChartObjectContext On(const char* layer) {
        return {nullptr, nullptr, &time, &price, &layers.GetLayer(layer), &layers};
    }
    std::unique_ptr<TplainText> Comment(const char* layer, int x, int y, const std::string& text, int width) {
        auto comment = NewChartObject<TplainText>(On(layer), double(x), price.PixelToValue(y));
        comment->Text = text;
        comment->Font = {"DejaVu Sans", 9, false, false, false, false, 0x000000, 1};
        comment->PlaceByMouse(3, 0, 0);
        comment->Frame().Width = width;
        comment->Frame().NormaliseVertices();
        comment->SetOwnLook(true);
        return comment;
    }

    TLayerSet layers;
    TGridDescriptor time;
    TVGridDescr price;
    Tgroup group{On("Default")};
    TCommentsView view;
};

} // namespace

TEST_F(CommentsScene, CommentsSymbolsAndZonesOverCandles) {
    TImageCanvas image(600, 360);

    std::vector<std::unique_ptr<TTrendZone>> zones;
    const char* labels[] = {"AAA", "BB"};
    for (int row = 0; row < 2; ++row)
        for (int part = 0; part < 2; ++part) {
            auto zone = NewChartObject<TTrendZone>(On("TradingSystems"));
            zone->StartX = 40 + part * 250;
            zone->EndX = part == 0 ? 250 : 0;
            zone->OpenEnd = part == 1;
            zone->TopRow = row * 15;
            zone->BottomRow = zone->TopRow + 15;
            zone->ZoneColor = row == 0 ? 0xFFC080 : 0x80C0FF;
            zone->FillStyle = row == 0 ? TTrendZone::FillSolid : 2;
            zone->Label = labels[row];
            zone->LabelColor = 0x000000;
            zones.push_back(std::move(zone));
        }

    std::vector<std::unique_ptr<Tcandle>> bars;
    std::vector<std::unique_ptr<TGRcandle>> candles;
    const double prices[][4] = {{1.0100, 1.0130, 1.0150, 1.0080}, {1.0130, 1.0110, 1.0160, 1.0090},
                                {1.0110, 1.0170, 1.0190, 1.0100}, {1.0170, 1.0200, 1.0230, 1.0150},
                                {1.0200, 1.0160, 1.0210, 1.0140}, {1.0160, 1.0120, 1.0180, 1.0100},
                                {1.0120, 1.0140, 1.0160, 1.0090}, {1.0140, 1.0190, 1.0200, 1.0130}};
    for (int i = 0; i < 8; ++i) {
        auto bar = std::make_unique<Tcandle>(45000.0 + i);
        bar->Open = prices[i][0];
        bar->Close = prices[i][1];
        bar->High = prices[i][2];
        bar->Low = prices[i][3];
        bar->Duration = 21; // 14 pixels drawn
        bar->AxisTime = 60 + i * 40;
        auto candle = std::make_unique<TGRcandle>(On("Default"));
        candle->SetData(bar.get());
        candle->SetView(&view);
        candle->SetPaintGroup(&group);
        bars.push_back(std::move(bar));
        candles.push_back(std::move(candle));
    }

    // Symbols just above the highs of three bars.
    std::vector<std::unique_ptr<TGrSymbol>> symbols;
    for (int i : {2, 3, 7}) {
        const int top = price.ValueToPixel(prices[i][2]) - 22;
        auto symbol = NewChartObject<TGrSymbol>(On("Symbols"), 60.0 + i * 40 - 5, price.PixelToValue(top));
        symbol->Text = i == 3 ? "B" : "A";
        symbol->PlaceByMouse(3, 0, 0);
        symbols.push_back(std::move(symbol));
    }

    auto line = NewChartObject<TOrtLine>(On("HorizontalLines"), 0.0, 1.0060);
    TplainText* lineComment = nullptr;
    {
        auto comment = Comment("Comments", 420, 240, "support 1.0060", 120);
        comment->Transparent = true;
        lineComment = comment.get();
        line->SetComment(std::move(comment));
    }

    auto turned = Comment("Comments", 470, 80, "three lines\r\nof text\r\nturned", 90);
    turned->Alignment = TplainText::AlignCentre;
    turned->Frame().Height = 45;
    turned->Frame().NormaliseVertices();
    turned->Frame().Rotate(-std::numbers::pi / 6); // 30° clockwise

    TCanvas& canvas = image.Canvas();
    for (auto& zone : zones)
        zone->Paint(canvas, {});
    for (auto& candle : candles)
        candle->Paint(canvas, {});
    line->Paint(canvas, {});
    turned->Paint(canvas, {});
    for (auto& symbol : symbols)
        symbol->Paint(canvas, {});

    if (const char* path = std::getenv("KORVANE_SCENE_PNG"))
        image.Image().save(path);

    EXPECT_EQ(image.At(100, 7), 0xFFC080u) << "the solid zone row";
    EXPECT_EQ(image.At(40, 20), clBlack) << "the hatched row's left side";
    EXPECT_EQ(turned->Frame().AngleTenths(), 300);
    EXPECT_EQ(turned->Lines.size(), 3u);
    const int row = price.ValueToPixel(1.0060);
    const TPoint corner = lineComment->Frame().Corner(1);
    EXPECT_LT(corner.y, row) << "the line's comment sits above the line";
    bool inked = false;
    for (int x = corner.x; x < corner.x + 10; ++x)
        inked = inked || image.At(x, row - 1) == 0x000000u;
    EXPECT_TRUE(inked) << "the connector reaches the line";
}
