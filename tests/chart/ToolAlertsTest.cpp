// Drawing-tool alerts: the prices a tool watches, when they are enabled, and how its copy is
// registered, updated and removed.
#include "chart/BgWithAlert.h"
#include "chart/ChartObjectClasses.h"
#include "chart/ChartPens.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/OrtLine.h"
#include "chart/RecordingAlertList.h"
#include "chart/VGridDescr.h"
#include "core/XMLUtils.h"
#include "settings/DrawingGlobals.h"
#include "core/Seam.h"

#include <gtest/gtest.h>

using namespace korvane;
using korvane::test::TRecordingList;

namespace {

// A two-point line with rays, as the trend line builds on.
class TTrend : public TBgWithAlert {
public:
    using TBgWithAlert::TBgWithAlert;
    // Forwards the tool's two vertices and ray flags to UpdateLineAlertPrices, so a test can move
    // a vertex or switch a ray and then call RefreshAlert to see the recomputed price and enabled
    // flag.
    void UpdateAlertPrices() override { UpdateLineAlertPrices(v0, v1, ray0, ray1); }
    // Set directly by the tests as (time, price); nothing recomputes the alert until SetAlertMode,
    // SetAlertStartTime or RefreshAlert runs.
    TFPoint v0, v1;
    // Both rays start off, so the line ends at its vertices unless a test turns a ray on.
    bool ray0 = false, ray1 = false;

protected:
    // Returning false keeps the " market" suffix off the list's "add" entry: the trend test
    // expects "add <id>", while the level line later records "add <id> market".
    bool AlertStartsAtMarket() const override { return false; }
};

// A price axis of 0.0001 a pixel over [1.1, 1.4].
class ToolAlerts : public ::testing::Test {
protected:
    ToolAlerts() {
        InitChartDrawingGlobals({1024, 768, 96});
        price.SetLength(3000);
        price.SetOrigin(1.1);
        price.SetUnitsPerPixel(0.0001);
        // Routes every add, update and remove made by the tools into the recording list's calls
        // and stored copies. The destructor unbinds it so the seam does not outlive the list.
        BindSeam<IDrawToolAlertList>(&list);
    }
    ~ToolAlerts() override { BindSeam<IDrawToolAlertList>(nullptr); }
    // Round-trips a price through the axis's pixel mapping, so the expected value carries the same
    // pixel quantisation as the prices the tools store.
    double Snapped(double p) const { return price.PixelToValue(price.ValueToPixel(p)); }
    TRecordingList list;
    TLayerSet layers;
    TGridDescriptor time;
    TVGridDescr price;
    // Every tool built in these tests reads its time and price axes and its layer from this
    // context.
    TChartObjectContext context{nullptr, nullptr, &time, &price, &layers.GetLayer("TrendLines"), &layers};
};

} // namespace

TEST_F(ToolAlerts, ATrendLineWatchesItsPriceAtTheAlertTime) {
    TTrend trend(context);
    trend.v0 = {10, 1.2};
    trend.v1 = {20, 1.3};
    trend.CreateAlert(7, TQuoteSide::Ask, 1);
    // Alert time 15 lies halfway between the vertex times 10 and 20, so the watched price is 1.2 +
    // (15 - 10) / (20 - 10) * (1.3 - 1.2) = 1.25.
    trend.AlertStartTime = 15;
    // The mode is set after the time, so the single "add" already carries the price for time 15.
    trend.SetAlertMode(1);
    ASSERT_EQ(list.calls, std::vector<std::string>{"add " + trend.GetAlertCreationTime()})
        << "a sloped line's copy starts at the first rate checked";
    const TToolAlert& stored = list.stored.at(trend.GetAlertCreationTime());
    EXPECT_NEAR(stored.Prices[0], 1.25, 1e-9);
    // The first check confirms the interpolation, and this one confirms that the stored value
    // passed through the axis snapping.
    EXPECT_DOUBLE_EQ(stored.Prices[0], Snapped(1.25));
    EXPECT_TRUE(stored.Enabled[0]);

    // Unlike the plain assignment above, the setter pushes an update of the registered copy. At
    // time 25 the line extends to 1.2 + 15 / 10 * 0.1 = 1.35. That price is stored even though the
    // copy is disabled.
    trend.SetAlertStartTime(25);
    EXPECT_FALSE(list.stored.at(trend.GetAlertCreationTime()).Enabled[0]) << "beyond vertex 1 without a ray";
    EXPECT_DOUBLE_EQ(list.stored.at(trend.GetAlertCreationTime()).Prices[0], Snapped(1.35));
    // Turning the ray on changes nothing stored until RefreshAlert recomputes the copy.
    trend.ray1 = true;
    trend.RefreshAlert();
    EXPECT_TRUE(list.stored.at(trend.GetAlertCreationTime()).Enabled[0]);

    // Both vertices now sit at time 10. With no time width the slope cannot be formed, and the
    // price falls to the snapped -1.
    trend.v1 = {10, 1.3};
    trend.RefreshAlert();
    EXPECT_DOUBLE_EQ(trend.Alert()->Prices[0], Snapped(-1)) << "no time width";
}

TEST_F(ToolAlerts, TimeCoverage) {
    struct Case {
        bool ray0, ray1;
        double x0, x1, t;
        bool covered;
    };
    TTrend trend(context);
    // Without rays, a time between the two vertex times is covered in either vertex order. A ray
    // extends coverage past its own vertex, away from the other one: with ray0 and x0 = 20, time
    // 30 is covered. With zero width, one ray covers only that exact time, and two rays cover any
    // time.
    for (const Case& c : {Case{false, false, 10, 20, 15, true}, Case{false, false, 20, 10, 10, true},
                          Case{false, true, 10, 20, 30, true}, Case{true, false, 10, 20, 5, true},
                          Case{true, false, 10, 20, 30, false}, Case{true, false, 20, 10, 30, true},
                          Case{false, true, 20, 10, 5, true}, Case{false, true, 10, 10, 11, false},
                          Case{false, true, 10, 10, 10, true}, Case{true, true, 10, 10, -99, true}}) {
        // IsActiveAt tests the tool's AlertStartTime, so one trend is reused and only its time
        // changes per case.
        trend.AlertStartTime = c.t;
        EXPECT_EQ(trend.IsActiveAt(c.ray0, c.ray1, c.x0, c.x1), c.covered)
            << c.ray0 << c.ray1 << " " << c.x0 << "-" << c.x1 << " at " << c.t;
    }
}

TEST_F(ToolAlerts, ModesRegisterAndRemoveTheCopyOnce) {
    auto line = NewChartObject<TOrtLine>(context, 0.0, 1.2345);
    // With no alert created yet there is no copy, so mode 0 records nothing at all.
    line->SetAlertMode(0);
    EXPECT_TRUE(list.calls.empty()) << "mode 0 without a registered copy removes nothing";
    line->CreateAlert(7, TQuoteSide::Bid, 5);
    const std::string id = line->GetAlertCreationTime();
    EXPECT_EQ(id.size(), 17u);
    // In order: mode 0 with nothing registered records nothing; the first 1 adds; the repeated 1
    // updates; the change to 2 adds again; the final 0 removes.
    line->SetAlertMode(0);
    line->SetAlertMode(1);
    line->SetAlertMode(1);
    line->SetAlertMode(2);
    line->SetAlertMode(0);
    EXPECT_EQ(list.calls, (std::vector<std::string>{"add " + id + " market", "update " + id,
                                                    "add " + id + " market", "remove " + id}))
        << "the same mode only refreshes; a level line's copy starts at the market";
    // After the removal, mode 1 registers the copy again at the level line's price.
    line->SetAlertMode(1);
    EXPECT_DOUBLE_EQ(list.stored.at(id).Prices[0], 1.2345);
    EXPECT_TRUE(list.stored.at(id).Enabled[0]);

    // ClearAlert resets the mode to 0 without telling the list, so the stored copy survives.
    line->ClearAlert();
    EXPECT_EQ(line->AlertMode, 0);
    EXPECT_TRUE(list.stored.count(id)) << "clearing leaves the list alone";

    auto vertical = NewChartObject<TOrtLine>(context, 5.0, 0.0);
    // A vertical line still registers a copy, but with its price slot disabled.
    vertical->Orientation = TOrtLine::TOrientation::Vertical;
    vertical->CreateAlert(7, TQuoteSide::Bid, 5);
    vertical->SetAlertMode(1);
    EXPECT_FALSE(list.stored.at(vertical->GetAlertCreationTime()).Enabled[0]) << "watches no price";
    // Each CreateAlert gets its own creation-time id, so the two tools' copies do not collide in
    // the list.
    EXPECT_NE(vertical->GetAlertCreationTime(), id);
    const std::string verticalId = vertical->GetAlertCreationTime();
    // Destroying the tool removes its copy from the list with no mode change.
    vertical.reset();
    EXPECT_FALSE(list.stored.count(verticalId)) << "a freed tool takes its copy along";
}

TEST_F(ToolAlerts, AlertAttributesComeFirstOnTheElement) {
    auto line = NewChartObject<TOrtLine>(context, 0.0, 1.2);
    line->CreateAlert(7, TQuoteSide::Ask, 5);
    line->SetAlertMode(2);
    pugi::xml_document doc;
    // The tool writes its element as the first child of the "Pane" node, and the loop reads that
    // element's attributes in written order.
    line->SaveToXML(doc.append_child("Pane"), nullptr);
    std::vector<std::string> names;
    for (const pugi::xml_attribute& a : doc.first_child().first_child().attributes())
        names.push_back(a.name());
    // Guards the six-element slice that follows.
    ASSERT_GE(names.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 6),
              (std::vector<std::string>{"AlertMode", "InstrumentID", "TimeInterval", "BuySell", "FIXCOUNT",
                                        "AlertCreationTime"}));
    // The saved AlertCreationTime is the same id the list used.
    EXPECT_STREQ(doc.first_child().first_child().attribute("AlertCreationTime").value(),
                 line->GetAlertCreationTime().c_str());
}
