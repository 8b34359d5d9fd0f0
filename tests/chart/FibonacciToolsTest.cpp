// The Fibonacci level tools: level positions, labels, placement, their stored form and their
// alerts.
#include "chart/AngledFibonachi.h"
#include "chart/ChartObjectClasses.h"
#include "chart/ChartObjectReaders.h"
#include "chart/ChartPens.h"
#include "chart/FibonachiTools.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/ObjectGroup.h"
#include "chart/OrtLine.h"
#include "chart/RecordingAlertList.h"
#include "chart/VGridDescr.h"
#include "settings/DrawingGlobals.h"
#include "core/Seam.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvane;
using korvane::test::TRecordingAlerts;
using korvane::test::TRecordingList;

namespace {

// Thirteen level percentages followed by three unused zero slots; the constructor copies the table
// into the 16 level slots of each of three tools.
constexpr double Table[16] = {0,     23.6, 38.2,  50,    61.8, 76.4, 100, 123.6,
                              138.2, 150,  161.8, 176.4, 200,  0,    0,   0};

// Time t at column t; a price axis of 0.0001 a pixel from 1.1 at row 3000 up.
class FibonacciTools : public ::testing::Test {
protected:
    // Level pens 1 to 13 of each tool get width 1 and the trailing three width 0. The price axis
    // covers 3000 rows from 1.1 at 0.0001 a pixel. Binding the recorders makes every alert created
    // in a test land in toolAlerts or fibAlerts.
    FibonacciTools() {
        InitChartDrawingGlobals({1024, 768, 96});
        for (int tool = 0; tool < 3; ++tool)
            for (int i = 0; i < 16; ++i) {
                ChartObjectLevels[size_t(tool * 16 + i)] = Table[i];
                ChartObjectPenWidths[size_t(69 + tool * 16 + i)] = i < 13 ? 1 : 0;
            }
        for (int slot : {231, 232, 233, 207, 8, 237})
            ChartObjectPenWidths[size_t(slot)] = 0;
        price.SetLength(3000);
        price.SetOrigin(1.1);
        price.SetUnitsPerPixel(0.0001);
        BindSeam<IDrawToolAlertList>(&toolAlerts);
        BindSeam<IFibAlertList>(&fibAlerts);
    }
    // The seams are unbound and the globals released so that no test sees alerts or levels left by
    // another.
    ~FibonacciTools() override {
        BindSeam<IDrawToolAlertList>(nullptr);
        BindSeam<IFibAlertList>(nullptr);
        ReleaseChartDrawingGlobals();
    }
    // Valid only for tools whose level lines are TOrtLine, as the horizontal tool's are.
    double LevelPrice(const TBaseFibonachi& tool, int i) const {
        return static_cast<const TOrtLine*>(tool.GetLevelLine(i))->Price;
    }
    TRecordingList toolAlerts;
    TRecordingAlerts<IFibAlertList> fibAlerts;
    TLayerSet layers;
    TGridDescriptor time;
    TVGridDescr price;
    TChartObjectContext context{nullptr, nullptr, &time, &price, &layers.GetLayer("FibonacciHorizontal"),
                                &layers};
};

} // namespace

TEST_F(FibonacciTools, HorizontalLevelsAndTheirLabels) {
    // Level i lies at end - Table[i] % of (end - start). With start 1.2 and end 1.3, 61.8 % gives
    // 1.3 - 0.0618 = 1.2382, 0 % the end and 100 % the start.
    auto tool = NewChartObject<THorizontalFibonachi>(context, 10.0, 1.2);
    tool->PlaceByMouse(2, 60, 1.3);
    EXPECT_NEAR(LevelPrice(*tool, 4), 1.2382, 1e-12) << "61.8 %";
    EXPECT_NEAR(LevelPrice(*tool, 0), 1.3, 1e-12);
    EXPECT_NEAR(LevelPrice(*tool, 6), 1.2, 1e-12);
    EXPECT_NEAR(LevelPrice(*tool, 10), 1.1382, 1e-12) << "161.8 % beyond the start";
    EXPECT_EQ(TBaseFibonachi::PercentText(61.8), "61.8%");

    // LevelTexts returns the left and right text. The price appears in parentheses followed by two
    // spaces, a left percent comes before it, and the right percent is preceded by two spaces.
    tool->PercentLeft = tool->PercentRight = tool->PriceRight = false;
    tool->PriceLeft = true;
    EXPECT_EQ(tool->LevelTexts(4, 1.2345), (std::pair<std::string, std::string>{"(1.2345)  ", ""}));
    tool->PercentLeft = tool->PercentRight = true;
    EXPECT_EQ(tool->LevelTexts(4, 1.2345),
              (std::pair<std::string, std::string>{"61.8%  (1.2345)  ", "  61.8%"}));
    tool->PercentLeft = tool->PercentRight = tool->PriceLeft = false;
    EXPECT_EQ(tool->LevelTexts(4, 1.2345), (std::pair<std::string, std::string>{"", ""}));

    // Column 30 lies between start time 10 and end time 60. Column 70 hits only with ExtendRight,
    // and never on an unchecked level.
    const int row = price.ValueToPixel(1.2382);
    EXPECT_EQ(tool->HitTest({30, row}), tool.get());
    EXPECT_EQ(tool->HitTest({70, row}), nullptr) << "beyond the end without an extension";
    tool->ExtendRight = true;
    EXPECT_EQ(tool->HitTest({70, row}), tool.get());
    tool->SetLevelChecked(4, false);
    EXPECT_EQ(tool->HitTest({70, row}), nullptr) << "an unchecked level";
}

TEST_F(FibonacciTools, VerticalLevelsLieBeyondTheEndAndPlacementKeepsTheEndRightOfTheStart) {
    auto tool = NewChartObject<TVerticalFibonachi>(context, 100.0, 1.2);
    // While start and end share time 100 the span is zero, so every level lies on 100.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(static_cast<TOrtLine*>(tool->GetLevelLine(i))->Time, 100) << "start = end: all on the end";
    // Level i lies at end + Table[i] % of the span. With span 50, 100 % falls at 200 and 0 % at
    // the end, 150.
    tool->PlaceByMouse(2, 150, 1.25);
    EXPECT_EQ(static_cast<TOrtLine*>(tool->GetLevelLine(6))->Time, 200) << "100 %: one span after the end";
    EXPECT_EQ(static_cast<TOrtLine*>(tool->GetLevelLine(0))->Time, 150);
    // A new end is kept while it stays right of the start at 100: 120 is accepted and 90 is
    // refused.
    tool->PlaceByMouse(2, 120, 1.25);
    EXPECT_EQ(tool->EndX, 120) << "left of the end but right of the start";
    tool->PlaceByMouse(2, 90, 1.25);
    EXPECT_EQ(tool->EndX, 120) << "left of both: refused";
}

TEST_F(FibonacciTools, StoredToolsReloadThroughTheGroupAndFailWithoutTheirLevels) {
    RegisterChartObjectClasses();
    Tgroup group(context);
    // The horizontal tool's alert is registered in fibAlerts once SetAlertMode(2) runs, so the
    // reload below adds a second stored copy.
    auto horizontal = THorizontalFibonachi::CreateWithAlert(context, 3, 60, TQuoteSide::Ask, 10.0, 1.2);
    horizontal->PlaceByMouse(2, 60, 1.3);
    horizontal->SetOwnLook(true);
    horizontal->SetLevelValue(2, 33.3);
    horizontal->SetLevelChecked(12, false);
    horizontal->ExtendLeft = true;
    horizontal->SetAlertMode(2);
    auto vertical = NewChartObject<TVerticalFibonachi>(context, 100.0, 1.2);
    vertical->PlaceByMouse(2, 150, 1.25);
    auto angled = TAngledFibonachi::CreateWithAlert(context, 3, 60, TQuoteSide::Ask, 100.0, 1.2);
    angled->BaseLine().Vertices[1] = {140, 1.24};
    angled->PlaceEndFromBase();
    angled->MoveHandle(2, {130, price.ValueToPixel(1.15)});
    pugi::xml_document doc;
    pugi::xml_node pane = doc.append_child("Pane");
    horizontal->SaveToXML(pane, nullptr);
    vertical->SaveToXML(pane, nullptr);
    angled->SaveToXML(pane, nullptr);

    // Reading back depends on RegisterChartObjectClasses above; the group recreates the three
    // tools in saved order.
    group.LoadFromXML(layers, pane);
    ASSERT_EQ(group.Count(), 3);
    auto* h = dynamic_cast<THorizontalFibonachi*>(group.Items(0));
    auto* v = dynamic_cast<TVerticalFibonachi*>(group.Items(1));
    auto* a = dynamic_cast<TAngledFibonachi*>(group.Items(2));
    ASSERT_TRUE(h && v && a);
    EXPECT_EQ(h->GetLevelValue(2), 33.3);
    EXPECT_FALSE(h->IsLevelChecked(12));
    EXPECT_TRUE(h->ExtendLeft);
    EXPECT_EQ(h->AlertMode, 2);
    EXPECT_EQ(fibAlerts.stored.size(), 2u) << "the reloaded tool registered its own copy";
    EXPECT_NEAR(LevelPrice(*h, 4), 1.2382, 1e-12);
    EXPECT_EQ(v->EndX, 150);
    EXPECT_EQ(h->Layer(), &layers.GetLayer("FibonacciHorizontal"));
    EXPECT_EQ(a->BaseLine().Vertices.Points(), angled->BaseLine().Vertices.Points());
    EXPECT_NEAR(a->EndY, angled->EndY, 1e-12);
    EXPECT_NEAR(a->LevelLine(6).Vertices[0].y, angled->LevelLine(6).Vertices[0].y, 1e-12);

    // The first saved element is the horizontal tool's; without its FibonachiItems child
    // CreateFromXML throws instead of building a tool.
    pugi::xml_node bad = pane.first_child();
    bad.remove_child("FibonachiItems");
    try {
        THorizontalFibonachi::CreateFromXML(context, bad);
        FAIL();
    } catch (const EbadXMLobjectsFormat& e) {
        EXPECT_STREQ(e.what(), "Bad Fibonacci format");
    }
    // Clear(true) frees the loaded tools and ClearChartObjectReaders undoes the registration done
    // at the start of the test.
    group.Clear(true);
    ClearChartObjectReaders();
}

TEST_F(FibonacciTools, HorizontalAlertWatchesCheckedLevelsInTheFibonacciList) {
    auto tool = THorizontalFibonachi::CreateWithAlert(context, 3, 60, TQuoteSide::Ask, 10.0, 1.2);
    tool->PlaceByMouse(2, 60, 1.3);
    tool->SetLevelChecked(3, false);
    // Mode 1 stores a copy keyed by the creation time, with all 16 level prices. Unchecked level 3
    // and level 14, one of the three zero-width trailing slots, are not watched.
    tool->SetAlertMode(1);
    const std::string id = tool->GetAlertCreationTime();
    ASSERT_EQ(fibAlerts.stored.count(id), 1u);
    EXPECT_TRUE(toolAlerts.stored.empty()) << "kept apart from the other tools' alerts";
    const TToolAlert& copy = fibAlerts.stored[id];
    EXPECT_EQ(copy.Count, 16);
    EXPECT_NEAR(copy.Prices[4], 1.2382, 1e-12);
    EXPECT_FALSE(copy.Enabled[3]);
    EXPECT_TRUE(copy.Enabled[4]);
    EXPECT_FALSE(copy.Enabled[14]);

    fibAlerts.calls.clear();
    // Setting the current mode again sends an update; switching to mode 2 re-adds the copy with
    // "market". Mode 0 drops the copy.
    tool->SetAlertMode(1);
    tool->SetAlertMode(2);
    EXPECT_EQ(fibAlerts.calls, (std::vector<std::string>{"update " + id, "add " + id + " market"}));
    EXPECT_EQ(fibAlerts.stored[id].Mode, 2);
    tool->SetAlertMode(0);
    EXPECT_TRUE(fibAlerts.stored.empty());
    tool->SetAlertMode(1);
    tool.reset();
    EXPECT_TRUE(fibAlerts.stored.empty()) << "destroying the tool removes its copy";
}

TEST_F(FibonacciTools, AngledLevelsAreTheBaseLineShiftedByTheOffset) {
    auto tool = NewChartObject<TAngledFibonachi>(context, 100.0, 1.2);
    tool->BaseLine().Vertices[1] = {140, 1.24};
    // PlaceEndFromBase puts the end on the start, so every level matches the base line.
    tool->PlaceEndFromBase();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(tool->LevelLine(i).Vertices.Points(), tool->BaseLine().Vertices.Points()) << "S = E";

    // Level i is the base line shifted by Table[i] % of end minus start, so 100 % moves it by +10
    // in time and -0.002 in price.
    tool->EndX = tool->StartX + 10;
    tool->EndY = tool->StartY - 0.002;
    tool->UpdateLevels();
    const TAFline& full = tool->LevelLine(6); // 100 %
    EXPECT_NEAR(full.Vertices[0].x, 110, 1e-9);
    EXPECT_NEAR(full.Vertices[1].y, 1.24 - 0.002, 1e-12);
}

TEST_F(FibonacciTools, MovingABaseVertexKeepsTheEndOnThePerpendicularAtItsDistance) {
    auto tool = NewChartObject<TAngledFibonachi>(context, 100.0, 1.2);
    // At one time unit and 0.0001 price a pixel, the base runs 200 pixels right and 200 rows up.
    // The end is then moved below it, and d records its pixel distance from the start.
    tool->BaseLine().Vertices[1] = {300, 1.22}; // 200 pixels right, 200 up
    tool->PlaceEndFromBase();
    tool->MoveHandle(2, {250, price.ValueToPixel(1.2)}); // below the base line
    const auto pixel = [&](double t, double p) {
        return TFPoint{time.ValueToPixelF(t), price.ValueToPixelF(p)};
    };
    const double d = Distance(pixel(tool->StartX, tool->StartY), pixel(tool->EndX, tool->EndY));

    // Turning the base line moves the start to the new midpoint and puts the end on the
    // perpendicular through it, on the same side and at d rounded to whole pixels.
    tool->MoveHandle(0, {100, price.ValueToPixel(1.23)}); // the base line turns
    const TFPoint a = pixel(tool->BaseLine().Vertices[0].x, tool->BaseLine().Vertices[0].y);
    const TFPoint b = pixel(tool->BaseLine().Vertices[1].x, tool->BaseLine().Vertices[1].y);
    const TFPoint s = pixel(tool->StartX, tool->StartY), e = pixel(tool->EndX, tool->EndY);
    EXPECT_NEAR(s.x, (a.x + b.x) / 2, 0.5) << "S: the new midpoint";
    EXPECT_NEAR(Distance(s, e), std::round(d), 0.01);
    EXPECT_NEAR((e.x - s.x) * (b.x - a.x) + (e.y - s.y) * (b.y - a.y), 0, 1e-6) << "perpendicular";
    EXPECT_GT(e.y, (a.y + b.y) / 2) << "still below the base line";
}

TEST_F(FibonacciTools, AngledAlertWatchesEveryLevelTheAlertTimeLiesOn) {
    auto tool = TAngledFibonachi::CreateWithAlert(context, 3, 60, TQuoteSide::Bid, 100.0, 1.2);
    tool->BaseLine().Vertices[1] = {140, 1.24};
    tool->PlaceEndFromBase();
    tool->MoveHandle(2, {120, price.ValueToPixel(1.2)});
    tool->SetLevelChecked(0, false);
    // Only levels whose time range contains 130 are watched, checked or not. The base line spans
    // 100 to 140, so level 0 is watched at 1.2 + 0.04 * 30 / 40 = 1.23.
    tool->SetAlertStartTime(130);
    tool->SetAlertMode(1);
    const TToolAlert& copy = toolAlerts.stored.at(tool->GetAlertCreationTime());
    EXPECT_EQ(copy.Count, 16);
    EXPECT_TRUE(copy.Enabled[0]) << "an unchecked level is watched too";
    EXPECT_NEAR(copy.Prices[0], 1.23, 0.00015) << "the base line's price at time 130";
    const TAFline& shifted = tool->LevelLine(12); // 200 %: its times lie beyond 130
    EXPECT_EQ(copy.Enabled[12], shifted.Vertices[0].x <= 130 && shifted.Vertices[1].x >= 130);
}

TEST_F(FibonacciTools, AnAngledToolWithoutItsBaseLineLoadsWithoutAnAlert) {
    auto tool = TAngledFibonachi::CreateWithAlert(context, 3, 60, TQuoteSide::Ask, 100.0, 1.2);
    pugi::xml_document doc;
    tool->SaveToXML(doc, nullptr);
    pugi::xml_node e = doc.first_child();
    // Without the PolyLine child the base line loads as two zero points, and the tool comes back
    // without an alert even though AlertMode is 1.
    e.remove_child("PolyLine");
    e.attribute("AlertMode").set_value("1");
    auto loaded = TAngledFibonachi::CreateFromXML(context, e);
    EXPECT_EQ(loaded->BaseLine().Vertices.Points(), (std::vector<TFPoint>{{0, 0}, {0, 0}}));
    EXPECT_EQ(loaded->Alert(), nullptr);
    EXPECT_TRUE(toolAlerts.stored.empty());
}

TEST_F(FibonacciTools, AnAngledToolOnATrendLineShiftsWithItAndIsFreedOnce) {
    // Ending 0 leaves both objects in the pane, ending 1 clears the pane first and ending 2
    // removes the line alone. The tool sits both in the pane and in the line's attached group.
    for (int ending : {0, 1, 2}) {
        auto pane = std::make_unique<Tgroup>(context);
        TPolyLine* line = NewChartObject<TPolyLine>(context, 100.0, 1.2).release();
        line->Vertices[1] = {140, 1.24};
        TAngledFibonachi* tool = NewChartObject<TAngledFibonachi>(context, 100.0, 1.2).release();
        tool->BaseLine().Vertices[1] = {140, 1.24};
        tool->PlaceEndFromBase();
        tool->SetOwnerLine(line);
        line->AttachedGroup()->AddUnchecked(tool);
        pane->Add(line);
        pane->Add(tool);
        const double start = tool->StartY;
        // Shifting the line by 0.01 moves the tool's base vertex from 1.24 to 1.25, its start by
        // 0.01 and level 0's first vertex from 1.2 to 1.21.
        line->ShiftPrices(0.01);
        EXPECT_NEAR(tool->BaseLine().Vertices[1].y, 1.25, 1e-12);
        EXPECT_NEAR(tool->StartY, start + 0.01, 1e-12);
        EXPECT_NEAR(tool->LevelLine(0).Vertices[0].y, 1.21, 1e-12);
        if (ending == 1)
            pane->Clear(true);
        if (ending == 2) {
            pane->Remove(line, true);
            EXPECT_EQ(pane->Count(), 0) << "its tool left with it";
        }
        pane.reset(); // the line frees its tool, the pane the line: each once
    }
}
