// The Gann line, fan and grid: snapping to the candles of a chart, whole-bar drags, the fan's
// rays and the grid's lines, their hits, extents and alerts, and their stored form.
#include "chart/CandleView.h"
#include "chart/ChartObjectClasses.h"
#include "chart/ChartObjectReaders.h"
#include "chart/ChartPens.h"
#include "chart/ChartTestCanvas.h"
#include "chart/GannFan.h"
#include "chart/GannGrid.h"
#include "chart/GraphicsScreen.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "core/Seam.h"
#include "chart/LogicalLayers.h"
#include "chart/RecordingAlertList.h"
#include "chart/VGridDescr.h"
#include "market/CandleIntervals.h"
#include "settings/DrawingGlobals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvane;
using korvane::test::TRecordingList;

namespace {

constexpr int FiveMinutes = 5;

// A chart of ten five-minute candles, bar k (oldest first) at column 50 + 10k, on a price pane
// whose price axis runs 0.0001 a pixel; the Gann options give a run of 3 and no alerts.
class GannTools : public ::testing::Test {
protected:
    GannTools() {
        InitChartDrawingGlobals({1024, 768, 96});
        for (int slot : {37, 195, 198})
            ChartObjectPenWidths[size_t(slot)] = 3;
        for (int slot : {6, 7, 196})
            ChartObjectPenWidths[size_t(slot)] = 1;
        for (int slot : {38, 244, 245, 246})
            ChartObjectPenWidths[size_t(slot)] = 0;
        BindSeam<IDrawToolAlertList>(&toolAlerts);
        price.SetLength(3000);
        price.SetOrigin(1.1);
        price.SetUnitsPerPixel(0.0001);
        time.SetUnitsPerPixel(Step() / 10); // scrolls the axis: the origin after it
        time.SetOrigin(TGraphicsView::FirstAxisTime - 5 * Step());
        contents.AddBorrowedGraphicsSet(&screen->MainSet());
        frame.SetContents(&contents);
    }
    ~GannTools() override {
        BindSeam<IDrawToolAlertList>(nullptr);
        ChartObjectPenWidths = savedOptions;
        ReleaseChartDrawingGlobals();
    }
    static double Step() { return GetIntervalLength(FiveMinutes); }
    void AddBars(int count) {
        for (int k = 0; k < count; ++k) {
            const TDateTime t = 46000.5 + k * Step();
            screen->ActiveView()->AddCandle(true, 1.2, 1.2, 1.21, 1.19, t, t, 1);
        }
    }
    double Bar(int k) const { return screen->ActiveView()->GetCandle(k)->AxisTime; }
    static int Column(int k) { return 50 + 10 * k; }
    double Row(int row) const { return price.PixelToValue(row); }
    int RowOf(double value) const { return price.ValueToPixel(value); }
    TChartObjectContext Context(const char* layer) {
        return {nullptr, nullptr, &time, &price, &layers.GetLayer(layer), &layers};
    }
    std::unique_ptr<TGannLine> Line(int run, double time0 = 0) {
        auto line = NewChartObject<TGannLine>(Context("GannLines"), time0, Row(200));
        line->Run = run;
        return line;
    }

    const decltype(ChartObjectPenWidths) savedOptions = ChartObjectPenWidths;
    TRecordingList toolAlerts;
    TLayerSet layers;
    TGridDescriptor time;
    TVGridDescr price;
    TGraphicsScreenContainer container;
    std::unique_ptr<TGraphicsScreen> screen = container.CreateScreen(
        1, FiveMinutes, TQuoteSide::Bid, TChartGraphType::FilledCandles, nullptr, &layers.Items(0), &time);
    TLogicalLayerSet contents;
    TGridFrame frame;
};

} // namespace

TEST_F(GannTools, PlaceAtCandleStartsOnTheNearestBarAndRisesAt45Degrees) {
    AddBars(10);
    struct Case {
        const char* what;
        int run, column;
        int bar0;
        double time1; // in bars from the first
    };
    const Case cases[] = {
        {"three bars newer", 3, Column(4) + 2, 4, 7},
        {"past the newest bar the spacing extrapolates", 3, Column(8), 8, 11},
        {"a negative run goes older", -3, Column(4), 4, 1},
        {"of two equally near bars the newer wins", 3, Column(4) + 5, 5, 8},
    };
    for (const Case& c : cases) {
        auto line = Line(c.run);
        line->PlaceAtCandle(c.column, frame);
        EXPECT_DOUBLE_EQ(line->Vertices[0].x, Bar(c.bar0)) << c.what;
        EXPECT_NEAR(line->Vertices[1].x, Bar(0) + c.time1 * Step(), 1e-9) << c.what;
        EXPECT_EQ(RowOf(line->Vertices[1].y), 200 - 30) << c.what << ": as many pixels up as across";
    }
}

TEST_F(GannTools, SnapsAndDragsMoveByWholeBars) {
    AddBars(10);
    auto line = Line(3);
    line->PlaceAtCandle(Column(2), frame);

    line->SnapVertex(1, Column(6) - 3, 120, frame);
    EXPECT_EQ(line->Run, 4) << "vertex 1 four bars newer";
    EXPECT_DOUBLE_EQ(line->Vertices[1].x, Bar(6));
    EXPECT_DOUBLE_EQ(line->Vertices[1].y, Row(120));
    EXPECT_TRUE(line->GetOwnLook()) << "the options would reset the run";

    const TFPoint v0 = line->Vertices[0], v1 = line->Vertices[1];
    EXPECT_FALSE(line->DragByBars(frame, Column(2), 300, Column(2) + 4, 290)) << "less than a bar";
    EXPECT_DOUBLE_EQ(line->Vertices[0].x, v0.x);
    EXPECT_DOUBLE_EQ(line->Vertices[1].x, v1.x);
    EXPECT_NEAR(line->Vertices[0].y - v0.y, Row(290) - Row(300), 1e-12);
    EXPECT_NEAR(line->Vertices[1].y - v1.y, Row(290) - Row(300), 1e-12);

    EXPECT_TRUE(line->DragByBars(frame, Column(2), 300, Column(4) + 1, 300));
    EXPECT_NEAR(line->Vertices[0].x, Bar(4), 1e-9);
    EXPECT_NEAR(line->Vertices[1].x, Bar(8), 1e-9);

    line->MoveByPixels({0, 0}, {40, 40});
    EXPECT_NEAR(line->Vertices[0].x, Bar(4), 1e-9) << "body drags go by bars only";

    line->Run = -2;
    line->Vertices[0].x = Bar(5) + Step() / 4; // off its bar
    line->SnapToCandle(frame);
    EXPECT_DOUBLE_EQ(line->Vertices[0].x, Bar(5));
    EXPECT_DOUBLE_EQ(line->Vertices[1].x, Bar(3));
}

TEST_F(GannTools, WithoutCandlesTheLineStaysAndOneBarUsesTheInterval) {
    auto line = Line(3, 14000);
    line->PlaceAtCandle(Column(0), frame);
    EXPECT_EQ(line->Vertices[0].x, 14000) << "no bars yet";

    AddBars(1);
    TGridFrame indicatorPane, emptyPane;
    indicatorPane.SetContents(&contents);
    indicatorPane.SetKind(0xFFFE); // a trading-system pane is not searched
    for (TGridFrame* other : {&indicatorPane, &emptyPane}) {
        line->PlaceAtCandle(Column(0), *other);
        EXPECT_EQ(line->Vertices[0].x, 14000);
        EXPECT_FALSE(line->DragByBars(*other, 0, 0, 100, 0));
    }

    line->PlaceAtCandle(Column(0), frame);
    EXPECT_DOUBLE_EQ(line->Vertices[0].x, Bar(0));
    EXPECT_NEAR(line->Vertices[1].x, Bar(0) + 3 * Step(), 1e-9) << "one bar: the interval's length";
    line->SnapVertex(1, Column(0), 100, frame);
    EXPECT_EQ(line->Run, 0) << "a bar without neighbours has no spacing";
}

TEST_F(GannTools, StoredToolsReadBackThroughTheirElements) {
    AddBars(10);
    auto fan = NewGannTool<TGannFan>(Context("GannFans"), 7, FiveMinutes, TQuoteSide::Ask, Bar(2), Row(200));
    fan->PlaceAtCandle(Column(2), frame);
    fan->Run = 5;
    fan->SetPriceRise(0.0042);
    auto grid =
        NewGannTool<TGannGrid>(Context("GannGrids"), 7, FiveMinutes, TQuoteSide::Ask, Bar(2), Row(200));
    grid->Run = -4;
    auto line = Line(2);

    pugi::xml_document doc;
    pugi::xml_node objects = doc.append_child("UserObjects");
    for (TBg* tool : std::initializer_list<TBg*>{fan.get(), grid.get(), line.get()})
        tool->SaveToXML(objects, nullptr);
    const pugi::xml_node stored = objects.child("GannFan").child("GannLine");
    EXPECT_STREQ(stored.attribute("Run").value(), "5");
    EXPECT_NEAR(stored.attribute("Rise").as_double(), 0.0042, 1e-12);
    EXPECT_TRUE(stored.child("PolyLine").child("VertexSet"));

    std::vector<std::unique_ptr<TBg>> read;
    for (pugi::xml_node e : objects.children())
        read.push_back((*FindChartObjectReader(e.name()))(Context("GannFans"), e));
    auto* fanBack = dynamic_cast<TGannFan*>(read[0].get());
    ASSERT_TRUE(fanBack);
    EXPECT_EQ(fanBack->Run, 5);
    EXPECT_NEAR(fanBack->GetPriceRise(), 0.0042, 1e-12);
    EXPECT_NEAR(fanBack->Vertices[0].x, Bar(2), 1e-9);
    EXPECT_EQ(fanBack->AlertInstrumentId, 7);
    EXPECT_EQ(fanBack->Alert()->Count, TGannFan::AlertSlots);
    ASSERT_TRUE(dynamic_cast<TGannGrid*>(read[1].get()));
    EXPECT_EQ(static_cast<TGannLine*>(read[1].get())->Run, -4);
    EXPECT_TRUE(read[2]->Is(TChartObjectKind::GannLine) && read[2]->Is(TChartObjectKind::PolyLine));

    // A fan stored with another slot count still watches the rays and the line.
    objects.child("GannFan").child("GannLine").child("PolyLine").attribute("FIXCOUNT").set_value("3");
    EXPECT_EQ(TGannFan::CreateFromXML(Context("GannFans"), objects.child("GannFan"))->Alert()->Count, 9);

    struct Bad {
        const char* attribute;
        const char* value; // null: left out
    };
    for (const Bad& bad : {Bad{"Rise", "up"}, Bad{"Rise", nullptr}, Bad{"Run", "1.5"}, Bad{"Run", nullptr}}) {
        pugi::xml_document copy;
        pugi::xml_node e = copy.append_copy(objects.child("GannLine"));
        if (bad.value)
            e.attribute(bad.attribute).set_value(bad.value);
        else
            e.remove_attribute(bad.attribute);
        try {
            TGannLine::CreateFromXML(Context("GannLines"), e);
            ADD_FAILURE() << bad.attribute << " " << (bad.value ? bad.value : "missing");
        } catch (const EbadXMLobjectsFormat& error) {
            EXPECT_STREQ(error.what(), "Bad gann line format");
        }
    }
}

TEST_F(GannTools, FanRaysLeaveThePaneAtTheirSlopesAndCarryTheAlert) {
    AddBars(10);
    ChartObjectPenWidths[245] = 1; // armed at creation
    auto fan = NewGannTool<TGannFan>(Context("GannFans"), 1, FiveMinutes, TQuoteSide::Bid, Bar(2), Row(200));
    fan->Vertices[1] = {Bar(5), Row(170)}; // 30 pixels across and up
    fan->ComputeRayEnds({0, 0, 400, 300});
    // Ray 3 aims at (t0 + 2e, p1), ray 4 at (t1, p0 + 2l).
    EXPECT_EQ(fan->GetRayEnd(3), (TPoint{400, 35}));
    EXPECT_EQ(fan->GetRayEnd(4), (TPoint{170, 0}));
    EXPECT_EQ(fan->GetRayEnd(7), (TPoint{95, 0}));
    EXPECT_EQ(fan->HitTest({120, 100}), fan.get()) << "halfway along ray 4";
    EXPECT_EQ(fan->HitTest({300, 250}), nullptr);

    test::TImageCanvas image(400, 300);
    fan->Paint(image.Canvas(), {});
    const TBounds b = *fan->GetBounds();
    EXPECT_DOUBLE_EQ(b.MinTime, Bar(2));
    EXPECT_DOUBLE_EQ(b.MaxTime, time.PixelToValue(fan->GetRayEnd(0).x)) << "the flattest ray's end";
    EXPECT_DOUBLE_EQ(b.MaxPrice, Row(0)) << "the steepest ray's end";
    EXPECT_DOUBLE_EQ(b.MinPrice, Row(200));

    fan->SetAlertStartTime(Bar(5));
    const TToolAlert& alert = toolAlerts.stored.at(fan->GetAlertCreationTime());
    ASSERT_EQ(alert.Count, 9);
    EXPECT_NEAR(alert.Prices[8], Row(170), 1e-9) << "the Gann line";
    EXPECT_NEAR(alert.Prices[4], Row(140), 1e-9) << "ray 4 at twice the rise";
    EXPECT_NEAR(alert.Prices[3], Row(185), 1e-9) << "ray 3 at half the rise";
    EXPECT_TRUE(alert.Enabled[0]);
}

TEST_F(GannTools, GridFillsThePaneAndKeepsItsLinesWhenFlat) {
    const double t0 = time.PixelToValue(100), t1 = time.PixelToValue(150);
    ChartObjectPenWidths[246] = 1;
    auto grid = NewGannTool<TGannGrid>(Context("GannGrids"), 1, FiveMinutes, TQuoteSide::Bid, t0, Row(200));
    grid->Vertices[1] = {t1, Row(150)};
    test::TImageCanvas image(400, 300);
    grid->Paint(image.Canvas(), {});
    grid->RefreshAlert(); // as the chart does after a paint

    const std::vector<TGannGridLine>& lines = grid->GridLines();
    ASSERT_EQ(lines.size(), 13u + 14u) << "j = -6 … 7 without the line itself, then 14 across it";
    EXPECT_EQ(lines.front().Upper, (TPoint{0, 0}));
    EXPECT_EQ(lines.front().Lower, (TPoint{-300, 300}));
    for (size_t i = 0; i < 13; ++i)
        EXPECT_NE(lines[i].Upper, (TPoint{300, 0})) << "the Gann line is not repeated";
    EXPECT_EQ(lines[13].Upper, (TPoint{-300, 0}));
    EXPECT_EQ(lines[13].Lower, (TPoint{0, 300}));
    EXPECT_EQ(image.At(200, 100), clBlack) << "x + y = 300: the Gann line across the pane";

    const TToolAlert& alert = toolAlerts.stored.at(grid->GetAlertCreationTime());
    EXPECT_EQ(alert.Count, 27);
    EXPECT_EQ(grid->FixCount, 27);

    EXPECT_EQ(grid->HitTest({250, 50}), grid.get()) << "on the line's extension";
    EXPECT_EQ(grid->HitTest({175, 150}), nullptr) << "inside a cell";
    layers.GetLayer("GannGrids").SetSelectable(false);
    EXPECT_EQ(grid->HitTest({250, 50}), grid.get()) << "the layer is not asked";

    const TBounds b = *grid->GetBounds();
    EXPECT_DOUBLE_EQ(b.MinTime, time.PixelToValue(0));
    EXPECT_DOUBLE_EQ(b.MaxPrice, Row(0));

    for (TFPoint flat : {TFPoint{t0, Row(150)}, TFPoint{t1, Row(200)}}) {
        grid->Vertices[1] = flat;
        grid->ComputeGridLines({0, 0, 400, 300});
        EXPECT_EQ(grid->GridLines().size(), 27u) << "vertical or horizontal: the old lines stay";
    }
}
