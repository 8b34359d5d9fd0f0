// Position, summary and consolidated lines: texts, start column, hit tests, rubber-banding,
// and the order values a line takes from its model.
#include "chart/PositionLines.h"
#include "chart/ChartObjectClasses.h"
#include "chart/ChartPens.h"
#include "chart/ChartTestCanvas.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/VGridDescr.h"
#include "market/OrderListModel.h"
#include "settings/DrawingGlobals.h"

#include <gtest/gtest.h>

using namespace korvane;
using korvane::test::TImageCanvas;

namespace {

// One unit a pixel on both axes; price 0 at pixel row 210.
class PositionLines : public ::testing::Test {
protected:
    PositionLines() {
        InitChartDrawingGlobals({1024, 768, 96});
        ChartObjectColors[27] = 0x0000FF; // "PositionColor"
        ChartObjectPenWidths[12] = 1;     // "PositionLineWidth"
        price.SetLength(200);
        price.SetOrigin(0);
    }
    TOpenPositionPtr Trade(const std::string& id, double rate) {
        auto trade = std::make_shared<TOpenPositionModel>();
        trade->TradeId = id;
        trade->OpenRateValue = rate;
        trade->ChartLabel = "B 1 @ " + std::to_string(int(rate));
        trade->ChartHint = "hint " + id;
        return trade;
    }
    TLayerSet layers;
    TGridDescriptor time;
    TVGridDescr price;
    TChartObjectContext context{nullptr, nullptr, &time, &price, &layers.GetLayer("OpenPositions"), &layers};
};

} // namespace

TEST_F(PositionLines, TextsOfEachLineClass) {
    auto position = NewChartObject<TPosition>(context, 0.0, 0.0);
    EXPECT_EQ(position->GetListCaption(), "position: ");
    EXPECT_EQ(position->GetCaption(), "");
    position->SetModel(Trade("4711", 100));
    EXPECT_EQ(position->GetListCaption(), "position: 4711");
    EXPECT_EQ(position->GetCaption(), " B 1 @ 100 ");
    EXPECT_EQ(position->GetInfoText(), "hint 4711");
    EXPECT_EQ(position->GetModelId(), "#");

    auto summary = NewChartObject<TsummaryPosition>(context, 0.0, 0.0);
    TSummaryOpenPositionModel model;
    model.ChartLabel = "Sum 3";
    summary->SetModel(&model);
    EXPECT_EQ(summary->GetListCaption(), "");
    EXPECT_EQ(summary->GetCaption(), " Sum 3 ");

    auto pamOrder = NewChartObject<TPAMOrder>(context, 0.0, 0.0);
    EXPECT_EQ(pamOrder->GetListCaption(), "Consolidated order: ");
}

TEST_F(PositionLines, OrderModelsSetSideEntryFlagAndStopLimitKind) {
    struct Case {
        std::string type;
        bool entry;
        int32_t kindBefore, kindAfter;
    };
    for (const Case& c : {Case{"ES", true, 2, 2}, Case{"EL", true, 0, 0}, Case{"S", false, 0, 2},
                          Case{"L", false, 0, 1}, Case{"X", false, 1, 1}}) {
        auto line = NewChartObject<Torder>(context, 0.0, 0.0);
        line->StopLimitKind = c.kindBefore;
        auto order = std::make_shared<TOrderListModel>();
        order->SetCondType(c.type);
        order->SetSide(TTradeSide::Buy);
        order->SetRate(1.25);
        line->SetModel(order);
        EXPECT_EQ(line->EntryOrder, c.entry) << c.type;
        EXPECT_EQ(line->StopLimitKind, c.kindAfter) << c.type;
        EXPECT_TRUE(line->Buy) << c.type;
        EXPECT_EQ(line->LabelPrice, 1.25) << c.type;
    }
}

TEST_F(PositionLines, AStartTimeCutsTheLineAndItsHitsOnTheLeft) {
    auto line = NewChartObject<TPosition>(context, 0.0, 0.0);
    line->SetModel(Trade("1", 100));
    TImageCanvas rubber(300, 220);
    line->Paint(rubber.Canvas(), {TPenMode::NotXor, 0, nullptr, clWhite});
    EXPECT_EQ(rubber.At(150, 110), clWhite) << "a rubber-band paint draws nothing";

    TImageCanvas whole(300, 220);
    line->Paint(whole.Canvas(), {});
    EXPECT_EQ(whole.At(0, 110), 0x0000FF) << "without a start time from the left edge";
    EXPECT_EQ(line->HitTest({5, 110}), line.get());

    line->StartTime = time.PixelToValue(100);
    TImageCanvas cut(300, 220);
    line->Paint(cut.Canvas(), {});
    EXPECT_EQ(cut.At(50, 110), clWhite);
    EXPECT_EQ(cut.At(150, 110), 0x0000FF);
    EXPECT_EQ(line->HitTest({99, 110}), nullptr);
    EXPECT_EQ(line->HitTest({100, 110}), line.get());
    EXPECT_EQ(line->HitTest({150, 110 + BoxHitTolerance}), line.get());
    EXPECT_EQ(line->HitTestRect({50, 100, 90, 120}, false), nullptr);
    EXPECT_EQ(line->HitTestRect({50, 100, 120, 120}, false), line.get());
    EXPECT_EQ(line->HitTestRect({4097, 100, 5000, 120}, false), nullptr) << "right of column 4096";
    EXPECT_FALSE(line->HitTestLabel({10, 110}));
    layers.GetLayer("OpenPositions").SetVisible(false);
    EXPECT_EQ(line->HitTest({150, 110}), nullptr);
}

TEST_F(PositionLines, LosingTradesShowTheLossColoursOnTheirLabel) {
    ChartObjectColors[78] = 0x0000AA; // "PositionmyLBdownColor": the loss background
    ChartObjectColors[28] = 0x00AA00; // "PositionTxtBkClr"
    auto line = NewChartObject<TPosition>(context, 0.0, 0.0);
    TOpenPositionPtr trade = Trade("1", 100);
    line->SetModel(trade);
    trade->GrossPL = 5;
    TImageCanvas profit(300, 220);
    line->Paint(profit.Canvas(), {});
    TRect box = line->Label().Rect;
    EXPECT_EQ(profit.At(box.Left + 1, box.Top + 1), 0x00AA00);
    trade->GrossPL = -5;
    TImageCanvas loss(300, 220);
    line->Paint(loss.Canvas(), {});
    box = line->Label().Rect;
    EXPECT_EQ(loss.At(box.Left + 1, box.Top + 1), 0x0000AA);
}

namespace {
// A pane that prints (mode 1) or shows, with a fixed shadow strength.
class TShadowedPrintingPane : public IDrawingPropertyProvider {
public:
    int PrintMode() const override { return printing; }
    TColor ColorSetting(int) const override { return clBlack; }
    int32_t IntSetting(int index) const override {
        return index == ChartIntSlot::LabelShadowClarity ? 128 : 0;
    }
    int printing = 0;
};

int CountPixels(TImageCanvas& image, const TRect& box, TColor color) {
    int n = 0;
    for (int y = box.Top; y < box.Bottom; ++y)
        for (int x = box.Left; x < box.Right; ++x)
            n += image.At(x, y) == color;
    return n;
}
} // namespace

TEST_F(PositionLines, LabelsCastAShadowOnScreenAndPrintInBlackAndWhite) {
    ChartObjectPenWidths[ChartIntSlot::BlackOrWhitePrint] = 1;
    auto line = NewChartObject<TPosition>(context, 0.0, 100.0);
    line->SetModel(Trade("1", 100));
    line->Font.Color = 0x0000FF;
    TShadowedPrintingPane pane;
    line->SetCorrector(&pane);

    TImageCanvas screen(300, 220);
    line->Paint(screen.Canvas(), {TPenMode::Copy, 0, screen.Canvas().Surface(), clWhite});
    TRect box = line->Label().Rect;
    // Right of the box, inside the shadow moved 5 pixels right and down: white darkened by 128.
    EXPECT_EQ(screen.At(box.Right + 2, box.Top + 6), 0x808080);
    EXPECT_GT(CountPixels(screen, box, 0x0000FF), 0);

    pane.printing = 1;
    TImageCanvas print(300, 220);
    line->Paint(print.Canvas(), {TPenMode::Copy, 0, print.Canvas().Surface(), clWhite});
    box = line->Label().Rect;
    EXPECT_EQ(print.At(box.Right + 2, box.Top + 6), clWhite);
    EXPECT_EQ(CountPixels(print, box, 0x0000FF), 0);
    EXPECT_GT(CountPixels(print, box, clBlack), 0);
    ChartObjectPenWidths[ChartIntSlot::BlackOrWhitePrint] = 0;
}
