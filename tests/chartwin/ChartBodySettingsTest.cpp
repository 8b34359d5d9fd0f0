// The chart body's own settings: the highest interval of the high and low lines with the intervals
// list, saved in "params" and read back; the program-wide settings a chart follows or not.
#include "chart/GraphicsScreen.h"
#include "chart/ObjectGroup.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartWindow.h"
#include "core/XMLUtils.h"
#include "market/CandleIntervals.h"
#include "market/MarketFixture.h"
#include "settings/DrawingGlobals.h"
#include "support/ClearedDrawingGlobals.h"

#include <optional>

#include <gtest/gtest.h>

using namespace korvane;

namespace {

class BodySettings : public ::testing::Test {
protected:
    BodySettings() { test::LoadPairs(test::StandardPairs()); }
    TGraphBase_Window& Open(int interval) {
        window = std::make_unique<TGraphBase_Window>();
        window->InitChart(1, interval, TQuoteSide::Bid, 0);
        return *window;
    }
    // A body element whose "params" holds what every writer writes, and the highest interval
    // when given.
    static pugi::xml_node FrameList(pugi::xml_document& doc, std::optional<int> highest) {
        pugi::xml_node node = doc.append_child("FrameList");
        pugi::xml_node params = node.append_child("params");
        params.append_attribute("accountID") = "all";
        params.append_attribute("defaultSetings") = 1;
        if (highest)
            params.append_attribute("HigestTimeInterval") = *highest;
        node.append_child("vertLines");
        return node;
    }
    std::unique_ptr<TGraphBase_Window> window;
};

} // namespace

TEST_F(BodySettings, TheHighestIntervalIsKeptAboveTheChartsIntervalElseItsDefault) {
    struct Case {
        int interval, chosen, kept;
    } cases[] = {
        {30, 240, 240}, // ranked above the chart's interval
        {30, 5, 24},    // not: the day
        {24, 5, 7},     // on a day chart the week
        {24, 31, 31},   // the month ranks above the day
        {7, 24, -1},    // on a week chart none
        {60, -1, -1},   // none stays none
    };
    for (const Case& c : cases) {
        TGrFrameSet& body = *Open(c.interval).Body();
        body.SetHighestTimeInterval(c.chosen);
        EXPECT_EQ(body.GetHighestTimeInterval(), c.kept) << c.interval << " " << c.chosen;
        EXPECT_EQ(window->ChartModel()->HighLowInterval(), c.kept) << "the overlays read the model";
        EXPECT_EQ(IntervalsList().GetHigher(c.interval), c.kept) << "remembered for the interval";
    }
}

TEST_F(BodySettings, AChartReadsItsHighestIntervalOrTheDefaultOfItsInterval) {
    struct Case {
        int interval;
        std::optional<int> saved;
        int expected;
    } cases[] = {
        {7, std::nullopt, -1},  // an older file: the interval's default
        {24, std::nullopt, 7},  // the day's default
        {30, std::nullopt, 24}, // any other interval's
        {24, 5, 7},             // normalised for the interval
        {30, 240, 240},         // kept
        {30, -2, 120},          // not set: what the chart had stays
    };
    for (const Case& c : cases) {
        TGrFrameSet& body = *Open(c.interval).Body();
        body.SetHighestTimeInterval(120);
        pugi::xml_document doc;
        body.LoadFromXML(FrameList(doc, c.saved));
        EXPECT_EQ(body.GetHighestTimeInterval(), c.expected) << c.interval << " " << c.saved.value_or(-99);
    }
}

TEST_F(BodySettings, TheHighestIntervalAndTheIntervalsListComeBackWithTheWindow) {
    TGraphBase_Window& saved = Open(30);
    saved.Body()->SetHighestTimeInterval(240);
    IntervalsList().SetHigher(60, 7);
    pugi::xml_document doc;
    const pugi::xml_node node = saved.SavePlacementToXML(doc.append_child("Desktop"));
    const pugi::xml_node params = node.child("FrameList").child("params");
    EXPECT_EQ(params.attribute("HigestTimeInterval").as_int(), 240);
    EXPECT_EQ(params.attribute("hasIntervals").as_int(), 1);
    const pugi::xml_node hour = params.child("Intervals").find_child_by_attribute("intervalID", "60");
    EXPECT_EQ(hour.attribute("higestInterval").as_int(), 7);

    // Another program run: nothing remembered until the desktop is read.
    IntervalsList() = TintervalsList();
    TGraphBase_Window loaded;
    loaded.LoadPlacementFromXML(node);
    EXPECT_EQ(loaded.Body()->GetHighestTimeInterval(), 240);
    EXPECT_EQ(loaded.ChartModel()->HighLowInterval(), 240);
    EXPECT_EQ(IntervalsList().GetHigher(60), 7);
}

TEST_F(BodySettings, OnlyAChartThatFollowsTheProgramSettingsTakesThemAgain) {
    test::TClearedDrawingGlobals globals;
    constexpr int PriceScaleWidth = 10, ScrollPanelVisible = 59;
    ChartObjectPenWidths[PriceScaleWidth] = 73;
    ChartObjectPenWidths[ScrollPanelVisible] = 0;
    TGrFrameSet& body = *Open(60).Body();
    body.Properties().Integers[PriceScaleWidth] = 41;
    body.DefaultSettings = false;
    body.ApplyProgramOptions();
    EXPECT_EQ(body.Properties().Integers[PriceScaleWidth], 41);
    EXPECT_FALSE(body.ScrollPanel()->isHidden());

    body.DefaultSettings = true;
    body.ApplyProgramOptions();
    EXPECT_EQ(body.Properties().Integers[PriceScaleWidth], 73);
    EXPECT_TRUE(body.ScrollPanel()->isHidden()) << "the program hides the scroll panel";
}

TEST_F(BodySettings, TheChartsOwnScrollPanelAndAutoScrollSettingsComeBack) {
    for (const int on : {0, 1}) {
        TGraphBase_Window& saved = Open(60);
        saved.Body()->Properties().Integers[TGrFrameSet::ScrollPanelVisible] = on;
        saved.Body()->SetAutoScrollSetting(on != 0);
        pugi::xml_document doc;
        const pugi::xml_node node = saved.SavePlacementToXML(doc.append_child("Desktop"));
        TGraphBase_Window loaded;
        loaded.LoadPlacementFromXML(node);
        EXPECT_EQ(loaded.Body()->ScrollPanel()->isHidden(), on == 0);
        EXPECT_EQ(loaded.Body()->TimeAxis().Autoscroll, on != 0);
        EXPECT_EQ(loaded.AutoScrollOn(), on != 0);
    }
}
