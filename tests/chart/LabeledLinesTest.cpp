// Labelled lines: alert and indicator-order lines with their labels and stored form, order
// lines in the look of their condition type, and last-price lines.
#include "chart/LabeledLines.h"
#include "chart/ChartObjectClasses.h"
#include "chart/ChartPens.h"
#include "chart/ChartTestCanvas.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/ObjectGroup.h"
#include "chart/OrderLines.h"
#include "chart/VGridDescr.h"
#include "settings/DrawingGlobals.h"
#include "settings/ProgramOptions.h"
#include "support/ScopedSeam.h"

#include <gtest/gtest.h>

using namespace korvane;
using korvane::test::TImageCanvas;

namespace {

class TAlertStandIn : public IPriceAlertModel {
public:
    TAlertStandIn(std::string id, double price, int decimals)
        : id_(std::move(id)), price_(price), decimals_(decimals) {}
    std::string Id() const override { return id_; }
    double Price() const override { return price_; }
    int Decimals() const override { return decimals_; }

private:
    std::string id_;
    double price_;
    int decimals_;
};

class TChart7 : public IPrimitivProtertyCorrector {
public:
    int32_t GetInstrumentId() const override { return 7; }
    TDateTime AxisToTime(double v) const override { return v; }
    double TimeToAxis(TDateTime t) const override { return t; }
};

// One unit a pixel on both axes; price 0 at pixel row 210.
class LabeledLines : public ::testing::Test {
protected:
    LabeledLines() {
        InitChartDrawingGlobals({1024, 768, 96});
        ChartObjectColors[ChartColorSlot::AlertColor] = 0x0000FF;
        ChartObjectColors[ChartColorSlot::AlertLBcolor] = 0x000000;
        ChartObjectColors[ChartColorSlot::AlertTxtBkClr] = 0x00FFFF;
        ChartObjectPenWidths[ChartIntSlot::AlertLineWidth] = 1;
        price.SetLength(200);
        price.SetOrigin(0);
    }
    TLayerSet layers;
    TGridDescriptor time;
    TVGridDescr price;
    TChartObjectContext context{nullptr, nullptr, &time, &price, &layers.GetLayer("PriceAlerts"), &layers};
};

std::shared_ptr<TOrderListModel> Order(const std::string& type, double rate) {
    auto order = std::make_shared<TOrderListModel>();
    order->SetCondType(type);
    order->SetOrderId("123");
    order->SetRate(rate);
    order->SetChartLabel("Buy 2 @ " + std::to_string(int(rate)));
    return order;
}

} // namespace

TEST_F(LabeledLines, AnAlertLineShowsItsPriceOnALabelThatIsHitForTheLine) {
    auto line = NewChartObject<TGrAlert>(context, 0.0, 100.0);
    line->SetAlert(std::make_unique<TAlertStandIn>("A1", 1.23456, 2));
    line->LabelPrice = 100;
    EXPECT_EQ(line->GetCaption(), "Alert: 1.23");
    TImageCanvas image(300, 220);
    line->Paint(image.Canvas(), {});
    EXPECT_EQ(image.At(10, 110), 0x0000FF) << "the line";
    const TRect box = line->Label().Rect;
    EXPECT_EQ(box.Left, 0) << "by default at the left edge";
    EXPECT_EQ(box.Bottom, 109) << "one pixel above the line";
    EXPECT_EQ(image.At(box.Left + 1, box.Top + 1), 0x00FFFF) << "the label background";
    const TPoint onLabel{box.Left + 2, box.Top}; // off the line by more than the tolerance
    ASSERT_GT(std::abs(onLabel.y - 110), BoxHitTolerance);
    EXPECT_EQ(line->HitTest(onLabel), line.get());
    const TRect& marker = line->Label().TagRect();
    EXPECT_EQ(line->HitTestTag({marker.Left + 3, marker.Top + 3}), line.get()) << "the marker is the tag";
    EXPECT_EQ(line->HitTest({10, 110 + BoxHitTolerance + 1}), nullptr);

    line->MoveByPixels({0, 110}, {0, 50});
    EXPECT_EQ(line->Price, 100) << "alert lines do not follow the mouse";
}

TEST_F(LabeledLines, StoredAlertsTakeTheChartsInstrumentAndReloadTheirModel) {
    RegisterChartObjectClasses();
    struct TStoredAlerts : IStoredLineModels {
        std::vector<std::string> created;
        std::unique_ptr<IPriceAlertModel> PriceAlert(int32_t instrument, const std::string& id) override {
            created.push_back(std::to_string(instrument) + ":" + id);
            return std::make_unique<TAlertStandIn>(id, 1.5, 1);
        }
        std::unique_ptr<IIndicatorEventModel> IndicatorEvent(int32_t, const std::string&) override {
            return nullptr;
        }
    } models;
    test::ScopedSeam<IStoredLineModels> bound(&models);
    auto line = NewChartObject<TGrAlert>(context, 4.0, 80.0);
    line->SetAlert(std::make_unique<TAlertStandIn>("A9", 1.5, 1));
    line->Label().PixelShift = -3;
    TChart7 chart;
    pugi::xml_document doc;
    pugi::xml_node pane = doc.append_child("Pane");
    line->SaveToXML(pane, &chart);
    pugi::xml_node e = pane.child("Alert");
    EXPECT_STREQ(e.attribute("InstrumentId").value(), "7");
    EXPECT_STREQ(e.attribute("modelID").value(), "A9");
    EXPECT_FALSE(e.attribute("AlertMode")) << "no drawing-tool alert attributes";
    EXPECT_TRUE(e.child("TOrderPropertyModel"));

    Tgroup group(context);
    group.LoadFromXML(layers, pane);
    ASSERT_EQ(group.Count(), 1);
    auto* loaded = static_cast<TGrAlert*>(group.Items(0));
    EXPECT_EQ(loaded->Layer()->Name(), "PriceAlerts");
    EXPECT_EQ(loaded->Price, 80);
    EXPECT_EQ(loaded->Label().PixelShift, -3);
    EXPECT_EQ(models.created, std::vector<std::string>{"7:A9"});
    EXPECT_EQ(loaded->GetCaption(), "Alert: 1.5");

    e.remove_child("TOrderPropertyModel");
    EXPECT_THROW(TGrAlert::CreateFromXML(context, e), EbadXMLobjectsFormat);
}

TEST_F(LabeledLines, OrderLinesTakeTheLookOfTheirConditionTypeAndSkipRubberBanding) {
    TProgramOptions* options = ProgramOptions() ? ProgramOptions() : CreateProgramOptions(nullptr);
    const TColor stopBefore = options->GetColor("oStop_Color");
    const TColor entryBefore = options->GetColor("OrderColor");
    const TColor stopColor = 0x112233, entryColor = 0x445566;
    options->SetColor("oStop_Color", stopColor);
    options->SetColor("OrderColor", entryColor);

    auto stop = NewChartObject<Torder>(context, 0.0, 0.0);
    EXPECT_EQ(stop->GetColor(), clSilver) << "no model: the silver default";
    EXPECT_EQ(stop->GetListCaption(), "order:");
    stop->SetModel(Order("S", 150));
    EXPECT_EQ(stop->GetColor(), stopColor);
    EXPECT_EQ(stop->LineWidth, options->GetInt("oStop_LineWidth"));
    auto entry = NewChartObject<Torder>(context, 0.0, 0.0);
    entry->SetModel(Order("ES", 50));
    EXPECT_EQ(entry->GetColor(), entryColor);
    EXPECT_EQ(entry->LineWidth, options->GetInt("EntrOrderLineWidth"));
    EXPECT_EQ(entry->GetListCaption(), "order: 123");
    EXPECT_EQ(entry->GetCaption(), " Buy 2 @ 50 ");
    EXPECT_EQ(entry->GetModelId(), "123");
    EXPECT_TRUE(entry->IsStopOrLimit());

    layers.GetLayer("PriceAlerts").Clarity = 255;
    TImageCanvas image(300, 220);
    entry->Paint(image.Canvas(), {TPenMode::NotXor, 0, nullptr, clWhite});
    EXPECT_EQ(image.At(10, 160), clWhite) << "never drawn while rubber-banding";
    entry->Paint(image.Canvas(), {});
    EXPECT_NE(image.At(10, 160), clWhite);
    EXPECT_EQ(entry->Price, 50) << "the line follows the order's rate";
    EXPECT_EQ(entry->HitTest({0, 160}), entry.get());

    entry->LabelBoxWidth = 20;
    entry->LabelBoxHeight = 10;
    const std::optional<TLabelSelect> lower = entry->HitTestLabel({10, 165});
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->Part, 1);
    EXPECT_EQ(entry->HitTestLabel({10, 155})->Part, 0);
    EXPECT_FALSE(entry->HitTestLabel({40, 165}));

    pugi::xml_document doc;
    entry->SaveToXML(doc.append_child("Pane"), nullptr);
    EXPECT_FALSE(doc.first_child().first_child()) << "order lines are never saved";
    options->SetColor("oStop_Color", stopBefore);
    options->SetColor("OrderColor", entryBefore);
}

TEST_F(LabeledLines, LastPriceLinesInPeriodMode) {
    TlastPay line(context, 0.0, 0.0);
    line.LineColor = 0xFF0000;
    line.LabelHidden = true;
    TGrMinMaxContainer records;
    TGrMinMaxModel& open = records.AddRecord(120, 60);
    open.EndX = 100;
    line.Records = &records;
    line.Highs = true;
    line.Mode = TlastPay::TMode::Periods;
    TImageCanvas image(300, 220);
    line.Paint(image.Canvas(), {});
    EXPECT_EQ(image.At(0, 90), 0xFF0000);
    EXPECT_EQ(image.At(299, 90), 0xFF0000) << "one open period spans the pane";
    EXPECT_EQ(line.GetLineYAt(500), 90);

    TGrMinMaxModel& next = records.AddRecord(150, 70);
    next.StartX = 100;
    next.StartFound = true;
    open.EndFound = true;
    TImageCanvas steps(300, 220);
    line.Paint(steps.Canvas(), {});
    EXPECT_EQ(steps.At(50, 90), 0xFF0000);
    EXPECT_EQ(steps.At(100, 75), 0xFF0000) << "the step up at the end of the first period";
    EXPECT_EQ(steps.At(200, 60), 0xFF0000);
    EXPECT_EQ(steps.At(200, 90), clWhite);
    EXPECT_EQ(line.GetLabelY(1), 60);
    EXPECT_EQ(line.GetLabelY(0), 90);
    EXPECT_EQ(line.GetLineYAt(50), 90);
    EXPECT_EQ(line.GetLineYAt(150), 60);
    EXPECT_EQ(line.GetModelId(), "#");
}

TEST_F(LabeledLines, LabelsSitAboveTheirLineAndKeepAMovedPlaceInsideTheChart) {
    const int32_t savedAlign = ChartObjectPenWidths[ChartIntSlot::LabelsAlign];
    auto line = NewChartObject<TGrAlert>(context, 0.0, 100.0);
    line->SetAlert(std::make_unique<TAlertStandIn>("A1", 1.5, 1));
    line->LabelPrice = 100;
    T_o_Label& label = line->Label();
    TImageCanvas image(300, 220);
    ChartObjectPenWidths[ChartIntSlot::LabelsAlign] = 1;
    label.Layout(image.Canvas());
    EXPECT_EQ(label.Rect.Right, 300) << "right-aligned at the clip edge";
    EXPECT_EQ(label.Rect.Left, 300 - label.TextWidth - 5);
    EXPECT_EQ(label.Rect.Bottom, 109);

    ChartObjectPenWidths[ChartIntSlot::LabelsAlign] = 0;
    label.Layout(image.Canvas());
    // A connector over 100 pixels slants by 16 with its marker, by 24 without.
    label.Rect.Bottom = 10;
    const int x = label.ConnectorEnd(*line).x;
    EXPECT_EQ(label.ConnectorEndX(*line, true, image.Canvas().ClipRect()), x + 16);
    EXPECT_EQ(label.ConnectorEndX(*line, false, image.Canvas().ClipRect()), x + 24);

    label.Layout(image.Canvas());
    label.MoveBy({0, 50}, {0, 80}); // dragged 30 pixels up
    EXPECT_FALSE(label.DefaultPlace);
    label.Layout(image.Canvas());
    EXPECT_NEAR(label.Rect.Bottom, 79, 1) << "the moved label keeps its distance";
    line->LabelPrice = line->Price = -500; // far below the visible range
    label.Layout(image.Canvas());
    EXPECT_EQ(label.Rect.Bottom, image.Canvas().ClipRect().Bottom) << "stays at the chart's bottom";
    EXPECT_EQ(label.PriceValue, price.PixelToValue(label.Rect.Bottom));
    ChartObjectPenWidths[ChartIntSlot::LabelsAlign] = savedAlign;
}

TEST_F(LabeledLines, AStopOnATradeDrawsASecondConnectorToTheTradeLine) {
    auto trade = NewChartObject<Torder>(context, 0.0, 0.0);
    trade->SetModel(Order("ES", 50));
    auto stop = NewChartObject<Torder>(context, 0.0, 0.0);
    stop->SetModel(Order("S", 150));
    stop->LinkedLine = trade.get();
    ASSERT_EQ(stop->ConnectorTarget(), trade.get());
    TImageCanvas image(300, 220);
    stop->Paint(image.Canvas(), {});
    const T_o_Label& label = stop->Label();
    // The steeper connector runs down to the trade's row (160) right of the box.
    const int end = label.ConnectorEndX(*trade, false, image.Canvas().ClipRect());
    const auto reaches = [&](TImageCanvas& picture) {
        for (int x = end - 2; x <= end; ++x)
            if (picture.At(x, 158) != clWhite)
                return true;
        return false;
    };
    EXPECT_TRUE(reaches(image));
    stop->LinkedLine = nullptr;
    TImageCanvas alone(300, 220);
    stop->Paint(alone.Canvas(), {});
    EXPECT_FALSE(reaches(alone)) << "an unlinked stop has one connector";
    stop->LinkedLine = trade.get();
    layers.GetLayer("PriceAlerts").SetVisible(false);
    EXPECT_EQ(stop->ConnectorTarget(), nullptr) << "not to a hidden line";
    layers.GetLayer("PriceAlerts").SetVisible(true);
}
