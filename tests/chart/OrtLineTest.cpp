// Horizontal and vertical lines: painting across the pane, the instrument rule, handles,
// hit tests, extents and their stored form.
#include "chart/OrtLine.h"
#include "chart/ChartObjectClasses.h"
#include "chart/ChartPens.h"
#include "chart/ChartTestCanvas.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/ObjectGroup.h"
#include "chart/VGridDescr.h"
#include "core/XMLUtils.h"
#include "settings/DrawingGlobals.h"

#include <gtest/gtest.h>

using namespace korvane;
using korvane::test::TImageCanvas;

namespace {

// Answers a chart of one instrument whose axis positions are date-times plus 1000.
class TInstrumentAxisCorrector : public IPrimitivProtertyCorrector {
public:
    // Axis positions are date-times plus 1000; for example, date-time 44.5 is axis 1044.5.
    explicit TInstrumentAxisCorrector(int32_t instrument) : instrument_(instrument) {}
    int32_t GetInstrumentId() const override { return instrument_; }
    TDateTime AxisToTime(double axisValue) const override { return axisValue - 1000; }
    double TimeToAxis(TDateTime time) const override { return time + 1000; }

private:
    int32_t instrument_;
};

// One unit a pixel on both axes; price 0 at the bottom of a 200-pixel plot below a 10-pixel margin.
class OrtLines : public ::testing::Test {
protected:
    OrtLines() {
        // Sets up the drawing globals, including the hit tolerance of 4 pixels that the hit tests
        // below rely on.
        InitChartDrawingGlobals({1024, 768, 96}); // box tolerance 4
        ChartObjectColors[ChartColorSlot::HorLineColor] = 0x0000FF;
        ChartObjectColors[ChartColorSlot::OrtLineColor] = 0xFF0000;
        ChartObjectPenWidths[ChartIntSlot::HorLineWidth] = 1;
        ChartObjectPenWidths[ChartIntSlot::OrtLineWidth] = 1;
        // With length 200 and origin 0, a price p falls on pixel row 10 + 200 - p; for example,
        // price 60 is row 150 and price 110 is row 100.
        price.SetLength(200);
        price.SetOrigin(0);
    }
    // After the orientation changes, the defaults are applied again so that a vertical line takes
    // the vertical options, which the last test checks.
    std::unique_ptr<TOrtLine> Line(bool vertical, double time, double price) {
        auto line = NewChartObject<TOrtLine>(context, time, price);
        if (vertical) {
            line->Orientation = TOrtLine::TOrientation::Vertical;
            line->ApplyDefaults();
        }
        return line;
    }
    TLayerSet layers;
    TGridDescriptor time;
    TVGridDescr price;
    // New lines start on the HorizontalLines layer; a loaded vertical line must end up on
    // VerticalLines instead.
    TChartObjectContext context{nullptr, nullptr, &time, &price, &layers.GetLayer("HorizontalLines"),
                                &layers};
};

} // namespace

// The horizontal line at price 60 fills row 150 from column 0 to 119. The vertical line at time 40
// fills column 40 from row 0 to 219. Row 149 stays white, since the width is 1.
TEST_F(OrtLines, LinesCrossTheWholePaneInTheirDefaultColours) {
    auto horizontal = Line(false, 0, 60); // pixel row 150
    auto vertical = Line(true, 40, 0);
    TImageCanvas image(120, 220);
    horizontal->Paint(image.Canvas(), {});
    vertical->Paint(image.Canvas(), {});
    EXPECT_EQ(image.At(0, 150), 0x0000FF);
    EXPECT_EQ(image.At(119, 150), 0x0000FF);
    EXPECT_EQ(image.At(40, 0), 0xFF0000);
    EXPECT_EQ(image.At(40, 219), 0xFF0000);
    EXPECT_EQ(image.At(10, 149), clWhite);

    horizontal->Paint(image.Canvas(), {TPenMode::Erase, 0, nullptr, clWhite});
    EXPECT_EQ(image.At(5, 150), clWhite) << "erased in the background colour";
    horizontal->Paint(image.Canvas(), {TPenMode::NotXor, 0, nullptr, clWhite});
    EXPECT_EQ(image.At(5, 150), 0xFFFF00) << "rubber-banding over white shows the complement";
    horizontal->Paint(image.Canvas(), {TPenMode::NotXor, 0, nullptr, clWhite});
    EXPECT_EQ(image.At(5, 150), clWhite);
}

// The line belongs to instrument 5. Remapped onto a chart of instrument 7 it neither paints nor
// hits; remapped onto instrument 5 it does both.
TEST_F(OrtLines, ALineOfAnotherInstrumentIsNeitherDrawnNorHit) {
    auto line = Line(false, 0, 60);
    line->InstrumentId = 5;
    TInstrumentAxisCorrector chart7(7), chart5(5);
    line->RemapTimes(&chart7);
    TImageCanvas image(120, 220);
    line->Paint(image.Canvas(), {});
    EXPECT_EQ(image.At(5, 150), clWhite);
    EXPECT_EQ(line->HitTest({5, 150}), nullptr);
    EXPECT_EQ(line->HitTestRect({0, 0, 100, 200}, false), nullptr);
    line->RemapTimes(&chart5);
    EXPECT_EQ(line->HitTest({5, 150}), line.get());
    line->Paint(image.Canvas(), {});
    EXPECT_EQ(image.At(5, 150), 0x0000FF);
}

TEST_F(OrtLines, HandlesHitsAndExtentsFollowTheOrientation) {
    auto horizontal = Line(false, 5, 60);
    auto vertical = Line(true, 40, 80);
    TImageCanvas image(120, 220);
    horizontal->PaintHandles(image.Canvas(), {});
    vertical->PaintHandles(image.Canvas(), {});
    for (TPoint p : {TPoint{3, 150}, TPoint{116, 150}, TPoint{60, 150}})
        EXPECT_EQ(horizontal->HitTestHandle(p), 0) << p.x;
    EXPECT_EQ(horizontal->HitTestHandle({30, 150}), -1);
    EXPECT_EQ(vertical->HitTestHandle({40, 110}), 0);

    // y 100 is price 110 (10 + 200 - 100); the x of the point does not matter.
    horizontal->MoveHandle(2, {70, 100});
    EXPECT_EQ(horizontal->Price, 110);
    EXPECT_EQ(horizontal->Time, 5) << "only the price moves";
    vertical->MoveHandle(0, {50, 10});
    EXPECT_EQ(vertical->Time, 50);
    EXPECT_EQ(vertical->Price, 80);

    // The line now lies on row 100. y 104 is within the tolerance of 4 and hits, while y 105 does
    // not; x 54 against time 50 hits the same way.
    EXPECT_EQ(horizontal->HitTest({0, 104}), horizontal.get());
    EXPECT_EQ(horizontal->HitTest({0, 105}), nullptr);
    EXPECT_EQ(vertical->HitTest({54, 0}), vertical.get());
    // A rectangle whose bottom is 101 takes in row 100, while one ending at 99 does not.
    EXPECT_EQ(horizontal->HitTestRect({10, 90, 20, 101}, false), horizontal.get());
    EXPECT_EQ(horizontal->HitTestRect({10, 90, 20, 99}, false), nullptr);

    // A horizontal line has a price extent but no time extent, and a vertical line the reverse.
    // Shifting prices moves only the horizontal line: 110 + 2.5 = 112.5.
    EXPECT_EQ(horizontal->GetMaxPrice(), 110);
    EXPECT_FALSE(horizontal->GetMinTime());
    EXPECT_EQ(vertical->GetMinTime(), 50);
    EXPECT_FALSE(vertical->GetMaxPrice());
    horizontal->ShiftPrices(2.5);
    vertical->ShiftPrices(2.5);
    EXPECT_EQ(horizontal->Price, 112.5);
    EXPECT_EQ(vertical->Price, 80);
    // A move from x 10 to x 13 adds 3 to the time: 50 becomes 53.
    vertical->MoveByPixels({10, 10}, {13, 50});
    EXPECT_EQ(vertical->Time, 53);
}

TEST_F(OrtLines, StoredLinesTakeTheChartsInstrumentAndReloadThroughTheGroup) {
    RegisterChartObjectClasses();
    auto line = Line(true, 1044.5, 80);
    line->SetOwnLook(true);
    line->Color = 0x00FF00;
    TInstrumentAxisCorrector chart(7);
    pugi::xml_document doc;
    pugi::xml_node pane = doc.append_child("Pane");
    // Saving with a chart of instrument 7 gives the new line that instrument. x stores the axis
    // value 1044.5 and pointDT the date-time 1044.5 - 1000 = 44.5.
    line->SaveToXML(pane, &chart);
    EXPECT_EQ(line->InstrumentId, 7) << "a new line belongs to the chart it is saved with";
    pugi::xml_node e = pane.child("OrtLineVert");
    EXPECT_STREQ(e.attribute("orient").value(), "1");
    EXPECT_STREQ(e.attribute("x").value(), "1044.5");
    EXPECT_STREQ(e.attribute("pointDT").value(), "44.5");
    EXPECT_STREQ(e.attribute("AlertMode").value(), "0");

    // The edited x reads back as 1.5, while pointDT keeps 44.5.
    e.attribute("x") = "1,5"; // either decimal mark reads
    Tgroup group(context);
    group.LoadFromXML(layers, pane);
    ASSERT_EQ(group.Count(), 1);
    auto* loaded = static_cast<TOrtLine*>(group.Items(0));
    EXPECT_TRUE(loaded->Vertical());
    EXPECT_EQ(loaded->Time, 1.5);
    EXPECT_EQ(loaded->Color, 0x00FF00);
    EXPECT_EQ(loaded->Layer(), &layers.GetLayer("VerticalLines"));
    TInstrumentAxisCorrector moved(7);
    // Remapping works from pointDT and not from x: 44.5 + 1000 gives 1044.5 again.
    loaded->RemapTimes(&moved);
    EXPECT_EQ(loaded->Time, 1044.5) << "re-derived from the stored date-time";

    // A missing x, an orient of 3 and a missing Properties child must each fail with the same
    // message.
    for (const char* bad :
         {R"(<OrtLineHorz orient="0" y="1"><Properties myColor="1" myLineWidth="1"/></OrtLineHorz>)",
          R"(<OrtLineHorz orient="3" x="1" y="1"><Properties myColor="1" myLineWidth="1"/></OrtLineHorz>)",
          R"(<OrtLineHorz orient="0" x="1" y="1"/>)"}) {
        pugi::xml_document broken;
        ASSERT_TRUE(broken.load_string(bad));
        try {
            TOrtLine::CreateFromXML(context, broken.first_child());
            ADD_FAILURE() << bad;
        } catch (const EbadXMLobjectsFormat& error) {
            EXPECT_STREQ(error.what(), "Bad Ortline format");
        }
    }
}

TEST_F(OrtLines, EachOrientationTakesItsOwnOptionsAndTheAlertModeOnlyOnce) {
    // The options are process-wide, so they are saved here and put back at the end.
    const auto savedColors = ChartObjectColors;
    const auto savedInts = ChartObjectPenWidths;
    ChartObjectPenWidths[ChartIntSlot::HorLineWidth] = 2;
    ChartObjectPenWidths[ChartIntSlot::HorLinePS] = 1;
    ChartObjectPenWidths[ChartIntSlot::OrtLineWidth] = 3;
    ChartObjectPenWidths[ChartIntSlot::OrtLinePS] = 2;
    ChartObjectPenWidths[ChartIntSlot::AlertHorLine] = 2;
    struct Case {
        bool vertical;
        TColor color;
        int width;
        TPenStyle style;
    };
    // Each orientation reads its own width and style slots: horizontal style 1 gives Dash,
    // vertical style 2 gives Dot. Both take the alert mode from AlertHorLine.
    for (const Case& c : {Case{false, 0x0000FF, 2, TPenStyle::Dash}, Case{true, 0xFF0000, 3, TPenStyle::Dot}}) {
        auto line = Line(c.vertical, 40, 60);
        EXPECT_EQ(line->Color, c.color) << c.vertical;
        EXPECT_EQ(line->LineWidth, c.width) << c.vertical;
        EXPECT_EQ(line->PenStyle, c.style) << c.vertical;
        EXPECT_EQ(line->DefaultAlertMode(), 2);
        EXPECT_EQ(line->AlertMode, 0) << "a line without an alert has no mode";

        line->TakeDefaultAlertMode(); // the line gets its alert
        EXPECT_EQ(line->AlertMode, 2);
        line->SetAlertMode(1); // the user's choice
        line->SetOwnLook(true);
        line->Color = 0x00FF00;
        line->SetOwnLook(false);
        // Turning the own look off throws away the custom colour and applies the orientation's
        // option colour again.
        EXPECT_EQ(line->Color, c.color) << "the own look off re-applies the class defaults";
        TImageCanvas image(120, 220);
        line->Paint(image.Canvas(), {});
        EXPECT_EQ(line->AlertMode, 1) << "defaults and paints keep the user's alert mode";
    }
    ChartObjectColors = savedColors;
    ChartObjectPenWidths = savedInts;
}
