// Chart symbols, trading-system symbols and their order at a bar, and trading-system trend zones.
#include "chart/ChartObjectClasses.h"
#include "chart/ChartPens.h"
#include "chart/ChartSymbols.h"
#include "chart/ChartTestCanvas.h"
#include "chart/FixedTextCanvas.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/StandInObjects.h"
#include "chart/TrendZones.h"
#include "chart/VGridDescr.h"
#include "settings/DrawingGlobals.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace korvane;
using korvane::test::TFixedTextCanvas;
using korvane::test::TImageCanvas;
using korvane::test::TPrintingPane;

namespace {

class SymbolsAndZones : public ::testing::Test {
protected:
    // The globals are initialised before the slots are written. Symbols colour 0x00AA00 and size
    // option 1 are the values the font expectations below rest on.
    SymbolsAndZones() {
        InitChartDrawingGlobals({1024, 768, 96});
        ChartObjectColors[ChartColorSlot::SymbolsColor] = 0x00AA00;
        ChartObjectPenWidths[ChartIntSlot::SymbolsSize] = 1;
        price.SetLength(200);
        price.SetOrigin(0);
    }
    // Tests switch black-and-white printing on through this slot, so it is reset before release to
    // keep the next test in colour.
    ~SymbolsAndZones() override {
        ChartObjectPenWidths[ChartIntSlot::BlackOrWhitePrint] = 0;
        ReleaseChartDrawingGlobals();
    }
    // The context carries no owner in its first two places, both fixture axes, the named layer and
    // the whole layer set.
    TChartObjectContext On(const char* layer) {
        return {nullptr, nullptr, &time, &price, &layers.GetLayer(layer), &layers};
    }
    // Each band is 15 pixels tall, starting at row times 15; for example, row 2 gives rows 30 to
    // 45. Tests look for the zone colour 0xFF0000 in pixels.
    std::unique_ptr<TTrendZone> Zone(double start, double end, int row) {
        auto zone = NewChartObject<TTrendZone>(On("TradingSystems"));
        zone->StartX = start;
        zone->EndX = end;
        zone->TopRow = row * 15;
        zone->BottomRow = zone->TopRow + 15;
        zone->ZoneColor = 0xFF0000;
        return zone;
    }
    TLayerSet layers;
    TGridDescriptor time;
    TVGridDescr price;
};

// Below, GroupKey and OutputIndex are the three fields CompareTSSymbols orders by, so the position
// is left at zero.
std::unique_ptr<TTSGrSymbol> TSSymbol(const TChartObjectContext& c, int below, const char* key, int output) {
    auto s = NewChartObject<TTSGrSymbol>(c, 0.0, 0.0);
    s->Below = below;
    s->GroupKey = key;
    s->OutputIndex = output;
    return s;
}

} // namespace

// Classes 0 to 2 give 12, 24 and 36 points, and any other class, such as 3 or -1, falls back to
// 12. Back from a font size, up to 12 is class 0, 13 to 24 is class 1 and 25 to 36 is class 2.
TEST_F(SymbolsAndZones, SizeClassesAndFontSizes) {
    struct Case {
        int sizeClass, fontSize;
    } toSize[] = {{0, 12}, {1, 24}, {2, 36}, {3, 12}, {-1, 12}};
    for (const Case& c : toSize)
        EXPECT_EQ(TGrSymbol::SizeToFontSize(c.sizeClass), c.fontSize) << c.sizeClass;
    struct Back {
        int fontSize, sizeClass;
    } toClass[] = {{8, 0}, {12, 0}, {13, 1}, {24, 1}, {25, 2}, {36, 2}};
    for (const Back& c : toClass)
        EXPECT_EQ(TGrSymbol::SizeClassFromFontSize(c.fontSize), c.sizeClass) << c.fontSize;

    // The size option slot was set to 1, and class 1 gives 24 points.
    auto symbol = NewChartObject<TGrSymbol>(On("Symbols"), 50.0, 100.0);
    EXPECT_EQ(symbol->Font.Name, SymbolFontName);
    EXPECT_EQ(symbol->Font.Size, 24) << "the size option's class";
    EXPECT_EQ(symbol->Font.Color, 0x00AA00u);
    EXPECT_TRUE(symbol->Transparent);
}

TEST_F(SymbolsAndZones, AUserSymbolHasNoHandlesAndRoundTripsItsSize) {
    auto symbol = NewChartObject<TGrSymbol>(On("Symbols"), 50.0, 100.0); // pixel (50, 110)
    symbol->Text = "J";
    symbol->PlaceByMouse(3, 50, 100);
    symbol->SetSizeClass(TGrSymbol::Large);
    TFixedTextCanvas canvas;
    symbol->Paint(canvas, {});
    ASSERT_EQ(canvas.Texts.size(), 1u);
    EXPECT_EQ(canvas.Texts[0].x, 50);
    EXPECT_EQ(canvas.Texts[0].font.Size, 36);
    EXPECT_FALSE(canvas.Texts[0].font.Bold);
    EXPECT_EQ(symbol->Frame().Width, 7) << "fitted to its character";
    // Even its own frame's first handle point gives -1, so a user symbol offers no handles to
    // drag.
    EXPECT_EQ(symbol->HitTestHandle(symbol->Frame().HandlePoints()[0]), -1);
    // The point (53, 115) lies inside the frame that starts at x 50 and is 7 wide.
    EXPECT_EQ(symbol->HitTest({53, 115}), symbol.get());

    // Its comment hangs centred below it.
    auto note = NewChartObject<TplainText>(On("Comments"), 0.0, 0.0);
    note->PlaceByMouse(3, 0, 0);
    note->Frame().Width = 30;
    note->Frame().NormaliseVertices();
    TplainText* comment = note.get();
    symbol->SetComment(std::move(note));
    symbol->AnchorComment();
    // With integer halves, 11 / 2 is 5 and 34 / 2 is 17, so the comment's anchor is at x 48 + 5 -
    // 17 = 36, y 124.
    EXPECT_EQ(comment->Frame().AnchorPixel(), (TPoint{48 + 11 / 2 - 34 / 2, 124}));

    pugi::xml_document doc;
    // The text is saved in a TXT child of a GrSymbol element. Loading it back restores both the
    // Large size class and the character.
    symbol->SaveToXML(doc.append_child("Pane"), nullptr);
    const pugi::xml_node e = doc.child("Pane").child("GrSymbol");
    ASSERT_TRUE(e);
    EXPECT_STREQ(e.child("TXT").text().get(), "J");
    auto loaded = TGrSymbol::CreateFromXML(On("Symbols"), e);
    EXPECT_EQ(loaded->SizeClass(), TGrSymbol::Large);
    EXPECT_EQ(loaded->Text, "J");
}

TEST_F(SymbolsAndZones, TradingSystemSymbolsAreNeverSavedAndSortByFlagKeyAndOutput) {
    auto a = TSSymbol(On("TradingSystems"), 0, "A", 0);
    pugi::xml_document doc;
    a->SaveToXML(doc.append_child("Pane"), nullptr);
    // No element is written at all, not even an empty one.
    EXPECT_FALSE(doc.child("Pane").first_child());

    auto b = TSSymbol(On("TradingSystems"), 0, "B", 0);
    // Above the bar, keys sort from high to low; below it, from low to high. An above symbol sorts
    // before any below one, whatever its key.
    EXPECT_GT(CompareTSSymbols(*a, *b), 0) << "above the bar, B first";
    a->Below = b->Below = 1;
    EXPECT_LT(CompareTSSymbols(*a, *b), 0) << "below the bar, A first";
    auto a2 = TSSymbol(On("TradingSystems"), 1, "A", 2);
    EXPECT_LT(CompareTSSymbols(*a, *a2), 0) << "equal keys by output index";
    EXPECT_EQ(CompareTSSymbols(*a, *a), 0);
    auto above = TSSymbol(On("TradingSystems"), 0, "Z", 0);
    EXPECT_LT(CompareTSSymbols(*above, *a), 0) << "above before below";
}

TEST_F(SymbolsAndZones, ATradingSystemSymbolDrawsWhereItsBarPutItAndPrintsBlack) {
    auto s = TSSymbol(On("TradingSystems"), 0, "A", 0);
    s->Text = "A";
    // The draw position and text size are set by hand, where the bar layout would normally place
    // them.
    s->DrawX = 30;
    s->DrawY = 40;
    s->TextWidth = 7;
    s->TextHeight = 12;
    TFixedTextCanvas canvas;
    s->Paint(canvas, {});
    ASSERT_EQ(canvas.Texts.size(), 1u);
    EXPECT_EQ(canvas.Texts[0].x, 30);
    EXPECT_EQ(canvas.Texts[0].y, 40);
    EXPECT_EQ(canvas.Texts[0].font.Color, 0x00AA00u);
    // The hit box runs 7 pixels from x 30 and 12 from y 40, so x 33 is inside and x 38 is outside.
    EXPECT_EQ(s->HitTest({33, 45}), s.get());
    EXPECT_EQ(s->HitTest({38, 45}), nullptr);

    // Print mode 1 and the black-and-white slot are set together here; under them the symbol
    // colour is replaced by black.
    TPrintingPane printing(1);
    s->SetCorrector(&printing);
    ChartObjectPenWidths[ChartIntSlot::BlackOrWhitePrint] = 1;
    TFixedTextCanvas printed;
    s->Paint(printed, {});
    ASSERT_EQ(printed.Texts.size(), 1u);
    EXPECT_EQ(printed.Texts[0].font.Color, clBlack);
}

TEST_F(SymbolsAndZones, ZonesFollowTheTradingSystemsLayerOnly) {
    auto zone = Zone(10, 40, 1); // rows 15 to 30
    // The zone is moved to the Symbols layer, yet its visibility follows the TradingSystems layer.
    zone->SetLayer(&layers.GetLayer("Symbols"));
    TImageCanvas image(100, 60);
    layers.GetLayer("TradingSystems").SetVisible(false);
    zone->Paint(image.Canvas(), {});
    // Pixel (20, 20) lies inside the row-1 band, from 15 to 30, so white there means nothing was
    // drawn.
    EXPECT_EQ(image.At(20, 20), clWhite) << "hidden with the layer, whatever its own";
    layers.GetLayer("TradingSystems").SetVisible(true);
    layers.GetLayer("Symbols").SetVisible(false);
    zone->Paint(image.Canvas(), {});
    EXPECT_EQ(image.At(20, 20), 0xFF0000u) << "solid fill";
    EXPECT_EQ(image.At(10, 15), clBlack) << "left side in the inverse of the background";
    EXPECT_EQ(image.At(40, 29), clBlack) << "right side";
    // Row 31 lies below the band's bottom at 30, so it stays untouched.
    EXPECT_EQ(image.At(20, 31), clWhite);
}

TEST_F(SymbolsAndZones, ARunningZoneHasNoRightSideAndHatchesKeepTheirColour) {
    auto zone = Zone(10, 40, 0);
    // An open end leaves out the right side, and FillNone leaves the inside white. Row 5 shows the
    // left side at x 10 and nothing after it.
    zone->OpenEnd = true;
    zone->FillStyle = TTrendZone::FillNone;
    TImageCanvas image(100, 60);
    zone->Paint(image.Canvas(), {});
    EXPECT_EQ(image.At(10, 5), clBlack);
    for (int x = 11; x < 100; ++x)
        ASSERT_EQ(image.At(x, 5), clWhite) << "no side line at " << x;

    TPrintingPane printing(1);
    ChartObjectPenWidths[ChartIntSlot::BlackOrWhitePrint] = 1;
    auto hatched = Zone(10, 40, 2);
    hatched->FillStyle = 2;
    hatched->SetCorrector(&printing);
    hatched->Paint(image.Canvas(), {});
    // Hatch lines cover only some pixels, so the row-37 scan across the row-2 band (30 to 45)
    // looks for any one pixel in the zone colour.
    bool coloured = false;
    for (int x = 12; x < 38; ++x)
        coloured = coloured || image.At(x, 37) == 0xFF0000u;
    EXPECT_TRUE(coloured) << "the hatch keeps its colour in black-and-white printing";
}

TEST_F(SymbolsAndZones, LabelsAreCentredAndLeftOutWhenTooWide) {
    auto zone = Zone(10, 50, 0);
    zone->Label = "abc";
    zone->LabelColor = 0x0000FF;
    TFixedTextCanvas canvas;
    zone->Paint(canvas, {});
    ASSERT_EQ(canvas.Texts.size(), 1u);
    // The zone 10 to 50 is centred at 30, and half the 21-pixel label is taken off. The y is the
    // band's middle, 15 / 2 = 7, less 6.
    EXPECT_EQ(canvas.Texts[0].x, 10 + 20 - 10) << "21 / 2 is 10";
    EXPECT_EQ(canvas.Texts[0].y, 7 - 6);
    EXPECT_EQ(canvas.Texts[0].font.Name, SymbolFontName);
    EXPECT_EQ(canvas.Texts[0].font.Size, 10);
    EXPECT_EQ(canvas.Texts[0].font.Color, 0x0000FFu);

    zone->EndX = 25; // 15 wide: 21 is not below 20
    TFixedTextCanvas narrow;
    zone->Paint(narrow, {});
    EXPECT_TRUE(narrow.Texts.empty());

    TPrintingPane printing(1);
    ChartObjectPenWidths[ChartIntSlot::BlackOrWhitePrint] = 1;
    zone->EndX = 50;
    zone->SetCorrector(&printing);
    TImageCanvas image(100, 60);
    zone->Paint(image.Canvas(), {});
    // In black-and-white printing a solid fill turns black, and its label turns white so it can
    // still be read.
    EXPECT_EQ(image.At(12, 3), clBlack) << "a solid zone prints black";
    TFixedTextCanvas printed;
    zone->Paint(printed, {});
    ASSERT_EQ(printed.Texts.size(), 1u);
    EXPECT_EQ(printed.Texts[0].font.Color, clWhite) << "with a white label";
}

TEST_F(SymbolsAndZones, ASymbolGroupKeepsItsLastBandAndItsIds) {
    TTSsymbolGroup group;
    // An empty group reports -1 for its top row.
    EXPECT_EQ(group.TopRow(), -1);
    EXPECT_FALSE(group.HasZones());
    group.AddZone(Zone(1, 2, 0));
    group.AddZone(Zone(1, 2, 3));
    // The rows follow the last zone added (row 3 gives 45 to 60), not the first.
    EXPECT_EQ(group.TopRow(), 45);
    EXPECT_EQ(group.BottomRow(), 60);
    EXPECT_TRUE(group.HasZones());
    group.Clear();
    EXPECT_TRUE(group.Zones().empty());

    group.InstanceUniqueID = "20260102100000123";
    group.SystemID = "trend";
    pugi::xml_document doc;
    group.SaveToXML(doc.append_child("Pane"));
    // The two ids are read back as a pair in the order instance id, then system id.
    const auto ids = TTSsymbolGroup::ReadXMLIds(doc.child("Pane").child("TSsymbolGroup"));
    EXPECT_EQ(ids.first, "20260102100000123");
    EXPECT_EQ(ids.second, "trend");
}
