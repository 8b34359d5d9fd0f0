// The trend line: rays to the pane's edge, hit tests, placement by mouse, its stored form and
// its alert.
#include "chart/PolyLine.h"
#include "chart/ChartObjectClasses.h"
#include "chart/ChartPens.h"
#include "chart/ChartTestCanvas.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/ObjectGroup.h"
#include "chart/RecordingAlertList.h"
#include "chart/ScreenConstants.h"
#include "chart/VGridDescr.h"
#include "settings/DrawingGlobals.h"
#include "core/Seam.h"

#include <gtest/gtest.h>

using namespace korvane;
using korvane::test::TImageCanvas;
using korvane::test::TRecordingList;

namespace {

// Axis positions are date-times plus 1000.
class TChartCorrector : public IPrimitivProtertyCorrector {
public:
    int32_t GetInstrumentId() const override { return 7; }
    TDateTime AxisToTime(double axisValue) const override { return axisValue - 1000; }
    double TimeToAxis(TDateTime time) const override { return time + 1000; }
};

// One unit a pixel on both axes: time t at column t, price p at row 310 − p.
class PolyLines : public ::testing::Test {
protected:
    PolyLines() {
        InitChartDrawingGlobals({1024, 768, 96});
        ChartObjectColors[ChartColorSlot::TrendLineColor] = 0x0000FF;
        ChartObjectPenWidths[ChartIntSlot::TrendLineWidth] = 1;
        ChartObjectPenWidths[ChartIntSlot::TrendLineExtendBegin] = 0;
        ChartObjectPenWidths[ChartIntSlot::TrendLineExtendEnd] = 0;
        ChartObjectPenWidths[ChartIntSlot::AlertTrendLine] = 0;
        price.SetLength(300);
        price.SetOrigin(0);
        BindSeam<IDrawToolAlertList>(&alerts);
    }
    ~PolyLines() override {
        BindSeam<IDrawToolAlertList>(nullptr);
        ReleaseChartDrawingGlobals();
    }
    double Price(int row) const { return 310 - row; }
    std::unique_ptr<TPolyLine> Line(TPoint a, TPoint b) {
        auto line = NewChartObject<TPolyLine>(context, double(a.x), Price(a.y));
        line->Vertices[1] = {double(b.x), Price(b.y)};
        return line;
    }
    TRecordingList alerts;
    TLayerSet layers;
    TGridDescriptor time;
    TVGridDescr price;
    TChartObjectContext context{nullptr, nullptr, &time, &price, &layers.GetLayer("TrendLines"), &layers};
};

} // namespace

TEST(RayEnds, LeaveTheClipRectangleOnTheEdgeTheyHeadFor) {
    const TRect clip{0, 0, 400, 300};
    struct Case {
        TPoint from, through, end;
    } cases[] = {
        {{100, 200}, {200, 100}, {300, 0}},   // top edge
        {{100, 200}, {300, 150}, {400, 125}}, // top crossing beyond right + 1: the right edge
        {{100, 200}, {150, 250}, {200, 300}}, // bottom edge
        {{300, 100}, {200, 150}, {0, 250}},   // leftward, left edge
        {{100, 200}, {100, 150}, {100, 0}},   // vertical up
        {{100, 200}, {100, 250}, {100, 300}}, // vertical down
        {{100, 200}, {120, 200}, {400, 200}}, // horizontal right
        {{100, 200}, {80, 200}, {0, 200}},    // horizontal left
        {{100, 200}, {100, 200}, {100, 200}}, // one point
    };
    for (const Case& c : cases)
        EXPECT_EQ(RayEnd(c.from, c.through, clip), c.end) << c.through.x << "," << c.through.y;
}

TEST_F(PolyLines, PaintsTheFirstSegmentAndItsRayToThePaneEdge) {
    auto line = Line({100, 200}, {200, 100});
    line->SetOwnLook(true);
    line->Ray1 = true;
    TImageCanvas image(400, 300);
    line->Paint(image.Canvas(), {});
    EXPECT_EQ(image.At(150, 150), 0x0000FF);
    EXPECT_EQ(image.At(250, 50), 0x0000FF) << "the ray beyond the second vertex";
    EXPECT_EQ(image.At(50, 250), clWhite) << "no ray beyond the first";
    EXPECT_EQ(line->HitTest({280, 20}), line.get()) << "the ray is hit too";
    EXPECT_EQ(line->HitTest({60, 240}), nullptr);
}

TEST_F(PolyLines, HitTests) {
    auto dot = Line({100, 100}, {100, 100});
    EXPECT_EQ(dot->HitTest({94, 100}), dot.get()) << "handle square, left edge included";
    EXPECT_EQ(dot->HitTest({106, 100}), nullptr) << "right edge excluded";

    auto flat = Line({100, 100}, {200, 100});
    const int r = 1 + ScrnConst().HitTolerance; // the line's width + the screen's tolerance
    EXPECT_EQ(flat->HitTest({150, 100 + r}), flat.get());
    EXPECT_EQ(flat->HitTest({150, 101 + r}), nullptr);
    EXPECT_EQ(flat->HitTestHandle({205, 95}), 1);
    layers.GetLayer("TrendLines").SetSelectable(false);
    EXPECT_EQ(flat->HitTest({150, 100}), nullptr) << "a layer closed to selection";
    layers.GetLayer("TrendLines").SetSelectable(true);

    // Steeper than 80 degrees: the band of the quadrilateral reaches further than the
    // rounded distance to the segment.
    const TPoint a{115, 200}, b{100, 100};
    auto steep = Line(a, b);
    int bandOnly = 0;
    for (int x = 90; x < 130; ++x)
        for (int y = 110; y < 190; ++y)
            if (IntDistance({x, y}, NearestPointOnSegment({x, y}, a, b)) > r && steep->HitTest({x, y}))
                ++bandOnly;
    EXPECT_GT(bandOnly, 0);
}

TEST_F(PolyLines, MousePlacementFixesVerticesAndPaintsOnlyTheFirstTwo) {
    auto line = NewChartObject<TPolyLine>(context, 50.0, Price(250));
    line->SetOwnLook(true);
    line->PlaceByMouse(2, 150, Price(150));
    line->PlaceByMouse(1, 0, 0);
    line->PlaceByMouse(2, 250, Price(250));
    EXPECT_TRUE(line->InCreation());
    line->PlaceByMouse(3, 0, 0);
    EXPECT_FALSE(line->InCreation());
    ASSERT_EQ(line->Vertices.Count(), 3);
    EXPECT_EQ(line->Vertices[2], (TFPoint{250, Price(250)}));
    TImageCanvas image(400, 300);
    line->Paint(image.Canvas(), {});
    EXPECT_EQ(image.At(100, 200), 0x0000FF);
    EXPECT_EQ(image.At(200, 200), clWhite) << "the third vertex is kept, not painted";
}

TEST_F(PolyLines, ShiftKeySlidesAVertexAlongTheLine) {
    auto line = Line({100, 200}, {200, 100});
    line->MoveHandleWithKeys(1, 7, {300, 150}); // 180.3 pixels from the first vertex
    EXPECT_NEAR(line->Vertices[1].x - 100, line->Vertices[1].y - Price(200), 1e-9) << "still at 45 degrees";
    EXPECT_NEAR(line->Vertices[1].x, 100 + Distance({100, 200}, {300, 150}) / std::sqrt(2.0), 1e-9);
    line->MoveHandle(0, {90, 210});
    EXPECT_EQ(line->Vertices[0], (TFPoint{90, Price(210)}));
}

TEST_F(PolyLines, StoredLinesFailWithTheirMessages) {
    pugi::xml_document doc;
    doc.load_string(R"(<PolyLine><Properties myColor="0" myLineWidth="1"/>
                         <VertexSet><Vertex x="1" y="2"/></VertexSet></PolyLine>)");
    try {
        TPolyLine::CreateFromXML(context, doc.first_child());
        FAIL();
    } catch (const EbadXMLobjectsFormat& e) {
        EXPECT_STREQ(e.what(), "Polyline objects can not have less 2 vertex ");
    }
    doc.load_string(R"(<PolyLine><Properties myColor="0" myLineWidth="1"/>
                         <VertexSet><Vertex x="1,25" y="2"/><Vertex x="3" y="x"/></VertexSet></PolyLine>)");
    EXPECT_THROW(TPolyLine::CreateFromXML(context, doc.first_child()), EbadXMLobjectsFormat);

    doc.load_string(R"(<PolyLine><Properties myColor="0" myLineWidth="1"/>
                         <VertexSet><Vertex x="1,25" y="2"/><Vertex x="3" y="4.5"/></VertexSet></PolyLine>)");
    auto line = TPolyLine::CreateFromXML(context, doc.first_child());
    EXPECT_EQ(line->Vertices[0].x, 1.25);
    EXPECT_FALSE(line->InCreation());
    EXPECT_EQ(line->Alert() ? line->AlertMode : 9, 0) << "an alert, off";
}

TEST_F(PolyLines, ASavedLineWithItsOwnLookLoadsBackTheSame) {
    ChartObjectPenWidths[ChartIntSlot::AlertTrendLine] = 1;
    auto line = TPolyLine::CreateWithAlert(context, 12, 60, TQuoteSide::Bid, 1100.5, 1.25);
    EXPECT_EQ(line->AlertMode, 1) << "a new tool takes the options' alert mode";
    line->Vertices[1] = {1120.25, 1.5};
    line->SetOwnLook(true);
    line->Ray0 = true;
    line->Color = 0x123456;
    line->SetAlertMode(2);
    TChartCorrector corrector;
    pugi::xml_document doc;
    line->SaveToXML(doc, &corrector);
    const pugi::xml_node e = doc.child("PolyLine");
    EXPECT_STREQ(e.child("VertexSet").first_child().attribute("pointDT").value(), "100.5");
    EXPECT_EQ(e.attribute("InstrumentId").as_int(), 7);

    ChartObjectPenWidths[ChartIntSlot::AlertTrendLine] = 0;
    auto back = TPolyLine::CreateFromXML(context, e);
    back->RemapTimes(&corrector);
    EXPECT_EQ(back->Vertices.Points(), line->Vertices.Points());
    EXPECT_TRUE(back->Ray0);
    EXPECT_FALSE(back->Ray1);
    EXPECT_EQ(back->Color, 0x123456);
    EXPECT_EQ(back->AlertMode, 2);
    EXPECT_EQ(back->AlertInstrumentId, 12);
    EXPECT_EQ(back->AlertSide, TQuoteSide::Bid);
    EXPECT_NE(back->GetAlertCreationTime(), line->GetAlertCreationTime()) << "registered under a new id";
    EXPECT_EQ(alerts.stored.count(back->GetAlertCreationTime()), 1u);

    TImageCanvas image(400, 300);
    back->Paint(image.Canvas(), {});
    EXPECT_EQ(back->AlertMode, 2) << "painting leaves the mode the file gave";
    back.reset();
    EXPECT_EQ(alerts.stored.count(line->GetAlertCreationTime()), 1u);
    EXPECT_EQ(alerts.stored.size(), 1u) << "destroying the tool removed its copy";
}

TEST_F(PolyLines, ASharedLookTakesTheOptionsRaysOnLoad) {
    ChartObjectPenWidths[ChartIntSlot::TrendLineExtendEnd] = 1;
    pugi::xml_document doc;
    doc.load_string(R"(<PolyLine ray0="1" ray1="0"><Properties myColor="0" myLineWidth="1"/>
                         <VertexSet><Vertex x="1" y="2"/><Vertex x="3" y="4"/></VertexSet></PolyLine>)");
    auto line = TPolyLine::CreateFromXML(context, doc.first_child());
    EXPECT_FALSE(line->Ray0);
    EXPECT_TRUE(line->Ray1);
    EXPECT_EQ(line->Color, 0x0000FF);
}

TEST_F(PolyLines, SegmentsMidpointAndBounds) {
    auto line = Line({100, 200}, {201, 101});
    line->PlaceByMouse(1, 0, 0);
    line->PlaceByMouse(2, 300, Price(101));
    auto segment = line->HitTestSegments({250, 101});
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->Vertices[0], line->Vertices[1]);
    EXPECT_EQ(line->HitTestSegments({250, 150}), nullptr);
    EXPECT_EQ(line->Midpoint(), (TFPoint{150, Price(150)})) << "halves rounded on whole pixels";
    const TBounds b = *line->GetBounds();
    EXPECT_EQ(b.MinTime, 100);
    EXPECT_EQ(b.MaxTime, 300);
    EXPECT_EQ(b.MaxPrice, Price(101));
    line->ShiftPrices(0.5);
    EXPECT_EQ(*line->GetMinPrice(), Price(200) + 0.5);
}
