// Fibonacci arcs and fans, the equidistant channel and Andrew's pitchfork: geometry, hits,
// placement, their stored form and their alerts.
#include "chart/ChartObjectClasses.h"
#include "chart/AndrewsPitchFork.h"
#include "chart/ChartPens.h"
#include "chart/ChartObjectReaders.h"
#include "chart/EquidistantChannel.h"
#include "chart/FibonacciArcFan.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/FixedTextCanvas.h"
#include "chart/ObjectGroup.h"
#include "chart/RecordingAlertList.h"
#include "chart/VGridDescr.h"
#include "settings/DrawingGlobals.h"
#include "core/Seam.h"

#include <gtest/gtest.h>

using namespace korvane;
using korvane::test::TRecordingList;

namespace {

// Time t at column t; a price axis of 0.0001 a pixel from 1.1 at row 3000 up. Arcs and fans get
// the shipped levels 38.2, 50 and 61.8.
class ArcFanChannel : public ::testing::Test {
protected:
    // Fills the global drawing tables that chart objects read their defaults from. Two blocks of
    // sixteen level slots, starting at 48 and 64, get 38.2, 50 and 61.8 in their first three slots
    // and 0 in the rest, and the matching pen widths switch on just those three levels.
    ArcFanChannel() {
        InitChartDrawingGlobals({1024, 768, 96});
        for (int tool = 0; tool < 2; ++tool)
            for (int i = 0; i < 16; ++i) {
                ChartObjectLevels[size_t(48 + tool * 16 + i)] = i < 3 ? (const double[]){38.2, 50, 61.8}[i] : 0;
                ChartObjectPenWidths[size_t((tool ? 158 : 137) + i)] = i < 3 ? 1 : 0;
            }
        for (int slot : {135, 156, 199})
            ChartObjectPenWidths[size_t(slot)] = 1;
        for (int slot : {153, 174, 201, 202, 239, 243})
            ChartObjectPenWidths[size_t(slot)] = 0;
        // Row() converts a pixel row into a price through this axis, so the tests can place points
        // by pixel.
        price.SetLength(3000);
        price.SetOrigin(1.1);
        price.SetUnitsPerPixel(0.0001);
        // Tool alerts go to the recording list, where the tests read the stored copy by creation
        // time. The destructor unbinds it and releases the globals, so no test sees another's
        // state.
        BindSeam<IDrawToolAlertList>(&toolAlerts);
    }
    ~ArcFanChannel() override {
        BindSeam<IDrawToolAlertList>(nullptr);
        ReleaseChartDrawingGlobals();
    }
    double Row(int row) const { return price.PixelToValue(row); }
    // Every object gets the fixture's axes and the named layer of the shared layer set, which the
    // reload tests compare by address.
    TChartObjectContext Context(const char* layer) {
        return {nullptr, nullptr, &time, &price, &layers.GetLayer(layer), &layers};
    }
    TRecordingList toolAlerts;
    TLayerSet layers;
    TGridDescriptor time;
    TVGridDescr price;
};

} // namespace

TEST_F(ArcFanChannel, ArcRadiiLabelsSideAndHits) {
    // The arc runs from (100, 100) to (130, 140) in pixels, a distance of sqrt(30² + 40²) = 50, so
    // the 50 % level has radius 25 on both axes. It is centred on the second point, and because
    // the first point is higher only the upper half is drawn: (130, 114) lies about 25 rows above
    // the centre, while (130, 166) below it counts only once FullArc is set.
    auto arc = NewChartObject<TFibonacciArc>(Context("FibonacciArcs"), 100.0, Row(100));
    arc->PlaceByMouse(2, 130, Row(140));
    EXPECT_DOUBLE_EQ(arc->GetRadiusX(1), 25);
    EXPECT_DOUBLE_EQ(arc->GetRadiusY(1), 25);
    EXPECT_TRUE(arc->IsFirstPointHigher());
    EXPECT_EQ(TFibLevelTable::LabelText(50), "50%");
    EXPECT_EQ(TFibLevelTable::LabelText(38.2), "38.2%");
    EXPECT_EQ(arc->HitTest({130, 114}), arc.get()) << "on the 50 % arc above the centre";
    EXPECT_EQ(arc->HitTest({130, 166}), nullptr) << "the lower half is not drawn";
    EXPECT_EQ(arc->HitTest({130, 140}), nullptr);
    arc->FullArc = true;
    EXPECT_EQ(arc->HitTest({130, 166}), arc.get());
    EXPECT_EQ(arc->HitTestRect({125, 110, 135, 118}, false), arc.get());
    EXPECT_EQ(arc->HitTestRect({125, 130, 135, 135}, false), nullptr);
    // The 61.8 % arc, 0.618 · 50 = 30.9, puts the time bounds 31 columns either side of the centre
    // at 130, while the price bounds stay at the points' prices.
    EXPECT_NEAR(*arc->GetMinTime(), 130 - 31, 1e-9) << "the widest checked arc";
    EXPECT_NEAR(arc->GetBounds()->MaxTime, 130 + 31, 1e-9);
    EXPECT_NEAR(arc->GetBounds()->MinPrice, Row(140), 1e-12) << "the ellipses leave the prices";

    // Moving the first handle onto the second point makes the distance 0, so every level's radius
    // is 0.
    arc->MoveHandle(0, {130, 140});
    EXPECT_DOUBLE_EQ(arc->GetRadiusX(2), 0) << "both points on one pixel";
    EXPECT_DOUBLE_EQ(arc->GetRadiusY(2), 0);
}

TEST_F(ArcFanChannel, ArcScaleRatesKeepItsShapeInChartValues) {
    // With a rate of 2 the 30 columns count as 60 in the distance.
    time.arcScalerate = 2;
    auto arc = NewChartObject<TFibonacciArc>(Context("FibonacciArcs"), 100.0, Row(100));
    arc->PlaceByMouse(2, 130, Row(140));
    // d = sqrt((30·2)² + 40²) = 72.11; x shrinks by the rate, y does not.
    EXPECT_NEAR(arc->GetRadiusX(1), 72.111 / 2 / 2, 1e-3);
    EXPECT_NEAR(arc->GetRadiusY(1), 72.111 / 2, 1e-3);
}

TEST_F(ArcFanChannel, FanLevelsLieBetweenThePricesWhicheverPointIsEarlier) {
    // The fan goes from (10, 1.2) to (70, 1.3), a span of 0.1. Each level is the later price moved
    // toward the earlier one by its percent of the span: 1.3 − 0.0382 = 1.2618, 1.3 − 0.05 = 1.25
    // and 1.3 − 0.0618 = 1.2382.
    auto fan = TFibFans::CreateAt(Context("FibonacciFans"), 3, 60, TQuoteSide::Ask, 10.0, 1.2);
    fan->PlaceByMouse(2, 70, 1.3);
    EXPECT_NEAR(fan->LevelPrice(0), 1.2618, 1e-12);
    EXPECT_NEAR(fan->LevelPrice(1), 1.25, 1e-12);
    EXPECT_NEAR(fan->LevelPrice(2), 1.2382, 1e-12);
    EXPECT_EQ(fan->Origin(), (TFPoint{10, 1.2}));
    EXPECT_NEAR(*fan->GetMaxPrice(), 1.3 + 0.0618, 1e-12) << "upward from the later price whatever the side";
    EXPECT_NEAR(*fan->GetMinPrice(), 1.3 - 0.0618, 1e-12);

    // Writing Vertices directly needs ComputeLengths to refresh the stored lengths. The later
    // price is now 1.2, so the 38.2 % level becomes 1.2 + 0.0382 = 1.2382, and the origin stays at
    // the earlier time, now with price 1.3.
    fan->Vertices[0] = {70, 1.2};
    fan->Vertices[1] = {10, 1.3};
    fan->ComputeLengths();
    EXPECT_EQ(fan->Origin(), (TFPoint{10, 1.3}));
    EXPECT_NEAR(fan->LevelPrice(0), 1.2382, 1e-12);
    EXPECT_NEAR(fan->LevelPrice(2), 1.2618, 1e-12);
}

TEST_F(ArcFanChannel, FanRaysAreHitWhereTheyWerePainted) {
    // From (10, 200) to (110, 100), the 50 % ray passes (110, 150) at −0.5 rows a column. It
    // therefore reaches row 100 at column 210, row 5 at column 400 (200 − 0.5 · 390), and about
    // row 50 inside the rectangle at columns 300 to 320. Paint runs first so the hits are checked
    // against what was painted.
    auto fan = NewChartObject<TFibFans>(Context("FibonacciFans"), 10.0, Row(200));
    fan->PlaceByMouse(2, 110, Row(100));
    fan->SetOwnLook(true);
    fan->ExtendRight = true;
    korvane::test::TFixedTextCanvas canvas;
    fan->Paint(canvas, {});
    // The 50 % ray runs from (10, 200) through (110, 150) to the right edge.
    EXPECT_EQ(fan->GetLevelEndPoint(1), (TPoint{400, 5}));
    EXPECT_EQ(fan->HitTest({210, 100}), fan.get());
    EXPECT_EQ(fan->HitTest({210, 145}), nullptr) << "between the 50 % and 61.8 % rays";
    EXPECT_EQ(fan->HitTestRect({300, 40, 320, 60}, false), fan.get());
}

TEST_F(ArcFanChannel, FanAlertWatchesEverySlotCheckedOrNot) {
    auto fan = TFibFans::CreateAt(Context("FibonacciFans"), 3, 60, TQuoteSide::Ask, 10.0, 1.2);
    fan->PlaceByMouse(2, 70, 1.3);
    // At time 40, half-way from 10 to 70, the 50 % ray from (10, 1.2) to (70, 1.25) stands at
    // 1.225. Slot 9 holds a level of 0, whose ray ends at the later price 1.3, so at time 40 it
    // watches (1.2 + 1.3) / 2 = 1.25.
    fan->SetAlertStartTime(40);
    fan->SetAlertMode(1);
    const TToolAlert& copy = toolAlerts.stored.at(fan->GetAlertCreationTime());
    ASSERT_EQ(copy.Count, 16);
    EXPECT_NEAR(copy.Prices[1], 1.225, 1e-9) << "half-way along the 50 % ray";
    EXPECT_TRUE(copy.Enabled[1]);
    EXPECT_NEAR(copy.Prices[9], 1.25, 1e-9) << "an unchecked slot watches the ray to the later price";
    EXPECT_TRUE(copy.Enabled[9]);
    // Time 90 lies past the fan's end at 70, and without ExtendRight the ray is not continued, so
    // RefreshAlert turns the slot off.
    fan->SetAlertStartTime(90);
    fan->RefreshAlert();
    EXPECT_FALSE(toolAlerts.stored.at(fan->GetAlertCreationTime()).Enabled[1]) << "past the end without extension";
}

TEST_F(ArcFanChannel, StoredArcsFansAndChannelsReloadThroughTheGroup) {
    // Registering the classes lets the group find a reader for each stored element;
    // ClearChartObjectReaders at the end undoes it for the other tests.
    RegisterChartObjectClasses();
    auto arc = NewChartObject<TFibonacciArc>(Context("FibonacciArcs"), 100.0, Row(100));
    arc->PlaceByMouse(2, 130, Row(140));
    arc->SetOwnLook(true);
    arc->FullArc = true;
    // Slot 4 lies past the three shipped levels, so reading 123.4 back shows that a slot beyond
    // the checked ones is stored too.
    arc->Levels.Percent[4] = 123.4;
    auto fan = TFibFans::CreateAt(Context("FibonacciFans"), 3, 60, TQuoteSide::Ask, 10.0, 1.2);
    fan->PlaceByMouse(2, 70, 1.3);
    fan->SetOwnLook(true);
    fan->ExtendRight = true;
    auto channel =
        TEquidistantChannel::CreateAt(Context("EquidistantChannels"), 3, 60, TQuoteSide::Ask, 10, 1.2);
    // The channel line is placed before the second point is dragged out, so it follows the main
    // line while the fan-like drag goes on.
    channel->PlaceChannelLine();
    channel->PlaceByMouse(2, 50, 1.25);
    pugi::xml_document doc;
    pugi::xml_node pane = doc.append_child("Pane");
    arc->SaveToXML(pane, nullptr);
    fan->SaveToXML(pane, nullptr);
    channel->SaveToXML(pane, nullptr);

    // The group is made on the TrendLines layer, yet each reloaded object must return on its own
    // stored layer, checked by address below.
    Tgroup group(Context("TrendLines"));
    group.LoadFromXML(layers, pane);
    ASSERT_EQ(group.Count(), 3);
    auto* a = dynamic_cast<TFibonacciArc*>(group.Items(0));
    auto* f = dynamic_cast<TFibFans*>(group.Items(1));
    auto* c = dynamic_cast<TEquidistantChannel*>(group.Items(2));
    ASSERT_TRUE(a && f && c);
    EXPECT_TRUE(a->FullArc);
    EXPECT_EQ(a->Levels.Percent[4], 123.4);
    EXPECT_EQ(a->Vertices.Points(), arc->Vertices.Points());
    EXPECT_EQ(a->Layer(), &layers.GetLayer("FibonacciArcs"));
    EXPECT_TRUE(f->ExtendRight);
    // 0.0382 is 38.2 % of the fan's 0.1 span, read back from the stored element.
    EXPECT_NEAR(f->GetLevelLength(0), 0.0382, 1e-12) << "the stored length";
    EXPECT_EQ(c->ChannelLine().PixelOf(0), channel->ChannelLine().PixelOf(0));
    EXPECT_EQ(c->ChannelLine().PixelOf(1), channel->ChannelLine().PixelOf(1));
    EXPECT_EQ(c->Layer(), &layers.GetLayer("EquidistantChannels"));

    // The elements were saved in the order arc, fan, channel. Each pass strips one attribute from
    // the next element and expects that class's reader to throw its message, so after the loop
    // element is the channel.
    const std::pair<const char*, const char*> missing[] = {{"FullArc", "Bad fibonacci arc format"},
                                                           {"ShowPercent", "Bad fibonacci fan format"}};
    pugi::xml_node element = pane.first_child();
    for (const auto& [attribute, message] : missing) {
        element.remove_attribute(attribute);
        try {
            if (std::string(attribute) == "FullArc")
                TFibonacciArc::CreateFromXML(Context("FibonacciArcs"), element);
            else
                TFibFans::CreateFromXML(Context("FibonacciFans"), element);
            ADD_FAILURE() << attribute;
        } catch (const EbadXMLobjectsFormat& e) {
            EXPECT_STREQ(e.what(), message);
        }
        element = element.next_sibling();
    }
    pugi::xml_node stored = element;
    // A channel stored without its ChannelLine child still loads, with that line's vertex at (0,
    // 0).
    stored.remove_child("ChannelLine");
    auto bare = TEquidistantChannel::CreateFromXML(Context("EquidistantChannels"), stored);
    EXPECT_EQ(bare->ChannelLine().Vertices[1], (TFPoint{0, 0})) << "a missing channel line stands at (0, 0)";
    // The group is emptied before the readers are unregistered.
    group.Clear(true);
    ClearChartObjectReaders();
}

TEST_F(ArcFanChannel, EquidistantChannelLineFollowsTheMainLineAndDragsByPart) {
    // Clicked at (100, 200), the channel line starts 20 rows higher at (100, 180). Placing the
    // second point at (200, 150) puts the channel's second vertex at (200, 130), still 20 rows
    // above.
    auto channel =
        TEquidistantChannel::CreateAt(Context("EquidistantChannels"), 3, 60, TQuoteSide::Ask, 100, Row(200));
    channel->PlaceChannelLine();
    EXPECT_EQ(channel->ChannelLine().PixelOf(0), (TPoint{100, 180})) << "20 pixels above the click";
    channel->PlaceByMouse(2, 200, Row(150));
    EXPECT_EQ(channel->ChannelLine().PixelOf(1), (TPoint{200, 130})) << "parallel while dragged out";

    // Moving vertex 0 by (−10, +10) to (90, 210) moves the channel's vertex 0 by the same amount,
    // from (100, 180) to (90, 190), and leaves its other vertex in place.
    channel->MoveHandle(0, {90, 210});
    EXPECT_EQ(channel->ChannelLine().PixelOf(0), (TPoint{90, 190})) << "the matching vertex by the same change";
    EXPECT_EQ(channel->ChannelLine().PixelOf(1), (TPoint{200, 130}));

    // The miss leaves ActivePart at 1, and a body drag with that part moves the main line and the
    // channel line together by 10 rows.
    EXPECT_EQ(channel->HitTest({400, 20}), nullptr);
    EXPECT_EQ(channel->ActivePart(), 1);
    channel->MoveByPixels({400, 20}, {400, 30});
    EXPECT_EQ(channel->PixelOf(0), (TPoint{90, 220})) << "a body drag after a miss moves both";
    EXPECT_EQ(channel->ChannelLine().PixelOf(0), (TPoint{90, 200}));

    // The channel line now runs from (90, 200) to (200, 140) and crosses row 170 at column 145, so
    // the hit sets ActivePart 2 and the next drag moves only that line up 10 rows. That line is
    // the higher one, so its vertex gives the maximum price.
    EXPECT_EQ(channel->HitTest({145, 170}), channel.get()) << "on the channel line";
    EXPECT_EQ(channel->ActivePart(), 2);
    channel->MoveByPixels({145, 170}, {145, 160});
    EXPECT_EQ(channel->PixelOf(0), (TPoint{90, 220})) << "only the channel line moves";
    EXPECT_EQ(channel->ChannelLine().PixelOf(0), (TPoint{90, 190}));
    EXPECT_EQ(*channel->GetMaxPrice(), channel->ChannelLine().Vertices[1].y) << "the higher channel line";

    // Mode 2 writes two slots: slot 0 for the main line and slot 1 for the higher channel line.
    channel->SetAlertStartTime(150);
    channel->SetAlertMode(2);
    const TToolAlert& copy = toolAlerts.stored.at(channel->GetAlertCreationTime());
    ASSERT_EQ(copy.Count, 2);
    EXPECT_GT(copy.Prices[1], copy.Prices[0]) << "slot 1 watches the channel line";
}

TEST_F(ArcFanChannel, PitchforkLevelsArePercentagesOfHalfTheReactionSpan) {
    // Thirteen levels from 0 to 200 go into the fork's level slots from 82 and are switched on by
    // their pen widths; the last three slots stay 0 and off.
    constexpr double Table[16] = {0, 23.6, 38.2, 50, 61.8, 76.4, 100, 123.6, 138.2, 150, 161.8, 176.4, 200};
    for (int i = 0; i < 16; ++i) {
        ChartObjectLevels[size_t(82 + i)] = Table[i];
        ChartObjectPenWidths[size_t(215 + i)] = i < 13 ? 1 : 0;
    }
    ChartObjectPenWidths[213] = ChartObjectPenWidths[214] = 1; // connector and labels
    ChartObjectColors[109] = 0x111111;
    ChartObjectColors[110] = 0x0000EE; // B's side
    ChartObjectColors[111] = 0x00EE00; // C's side
    korvane::test::TFixedTextCanvas canvas;
    // A new fork has only its first point, so level 0 runs straight up from (300, 200) to the top
    // row.
    auto fork = NewChartObject<TAndrewsPitchFork>(Context("AndrewsPitchfork"), 300.0, Row(200));
    fork->Paint(canvas, {});
    EXPECT_EQ(fork->LevelLine(0).PixelOf(0), (TPoint{300, 200}));
    EXPECT_EQ(fork->LevelLine(0).PixelOf(1), (TPoint{300, 0})) << "a new fork points straight up";

    // With B at row 250 and C at row 350, both on column 300, the median centre is row 300 and
    // half the reaction span is 50 rows. The 50 % level lies 25 rows from the centre: row 325 on
    // C's side in C's colour and row 275 on B's side in B's colour. A at (100, 300) puts the
    // median ray along row 300.
    fork->MedianLine().Vertices[0] = {300, Row(250)};
    fork->MedianLine().Vertices[1] = {300, Row(350)};
    fork->CenterStart();
    fork->PlaceByMouse(2, 100, Row(300));
    fork->Paint(canvas, {});
    EXPECT_EQ(fork->LevelLine(6).PixelOf(0), (TPoint{300, 325})) << "50 %: a quarter of B-C toward C";
    EXPECT_EQ(fork->LevelLine(6).PixelOf(1), (TPoint{400, 325}));
    EXPECT_EQ(fork->LevelLine(7).PixelOf(0), (TPoint{300, 275}));
    EXPECT_EQ(fork->LevelLine(6).Color, 0x00EE00u);
    EXPECT_EQ(fork->LevelLine(7).Color, 0x0000EEu);
    EXPECT_EQ(fork->LevelLine(0).Color, 0x111111u) << "level 0 once, in the main colour";
    EXPECT_EQ(fork->LevelLine(0).PixelOf(0), (TPoint{300, 300}));
    EXPECT_EQ(fork->LevelLine(2).Text, "23.6");
    EXPECT_EQ(fork->LevelLine(6).Text, "50");
    EXPECT_EQ(fork->HitTest({350, 326}), fork.get());
    EXPECT_EQ(fork->HitTest({300, 210}), fork.get()) << "the cross line at 200 %";
    fork->SetOwnLook(true);
    // Unchecking slots 7 to 12 removes every level above 100 %, so nothing reaches row 210. The
    // segment B–C, from row 250 to 350, now takes the hit at row 260.
    for (int i = 7; i < 13; ++i)
        fork->Levels.Checked[size_t(i)] = false;
    fork->Paint(canvas, {});
    EXPECT_EQ(fork->HitTest({300, 210}), nullptr) << "no level above 100 %: the segment B-C instead";
    EXPECT_EQ(fork->HitTest({300, 260}), fork.get());
    EXPECT_EQ(fork->HitTest({150, 301}), fork.get()) << "the median ray from A";
    EXPECT_EQ(fork->HitTest({60, 300}), nullptr) << "behind A";

    // The handle at A, (100, 300), is found one pixel away. Moving it to (250, 300) slides A along
    // the median, so EndX becomes 250.
    EXPECT_EQ(fork->HitTestHandle({101, 299}), 2);
    fork->MoveHandle(2, {250, 300});
    EXPECT_NEAR(fork->EndX, 250, 1e-9) << "A slides along the median toward the mouse";
}

TEST_F(ArcFanChannel, StoredPitchforkReloadsAndFallsBackOnItsColours) {
    RegisterChartObjectClasses();
    // The median end, A, the look, a level and both colours are all changed from their defaults
    // before saving, so the reload can show that each survives.
    auto fork = NewChartObject<TAndrewsPitchFork>(Context("AndrewsPitchfork"), 300.0, 1.2);
    fork->MedianLine().Vertices[1] = {320, 1.21};
    fork->PlaceByMouse(2, 250, 1.19);
    fork->SetOwnLook(true);
    fork->lowColor = 0x123456;
    fork->highColor = 0x654321;
    fork->Levels.Percent[3] = 44.4;
    pugi::xml_document doc;
    pugi::xml_node pane = doc.append_child("Pane");
    fork->SaveToXML(pane, nullptr);
    Tgroup group(Context("TrendLines"));
    group.LoadFromXML(layers, pane);
    ASSERT_EQ(group.Count(), 1);
    auto* f = dynamic_cast<TAndrewsPitchFork*>(group.Items(0));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->lowColor, 0x123456u);
    EXPECT_EQ(f->highColor, 0x654321u);
    EXPECT_EQ(f->Levels.Percent[3], 44.4);
    EXPECT_EQ(f->MedianLine().Vertices[1], (TFPoint{320, 1.21}));
    EXPECT_EQ(f->EndX, 250);
    EXPECT_EQ(f->Layer(), &layers.GetLayer("AndrewsPitchfork"));

    // Removing only lowColor restores fixed defaults for both colours, highColor as well. Removing
    // the FibonachiItems child makes the reader throw instead.
    pugi::xml_node stored = pane.first_child();
    stored.remove_attribute("lowColor");
    auto fallback = TAndrewsPitchFork::CreateFromXML(Context("AndrewsPitchfork"), stored);
    EXPECT_EQ(fallback->lowColor, 255u);
    EXPECT_EQ(fallback->highColor, 16711680u);
    stored.remove_child("FibonachiItems");
    try {
        TAndrewsPitchFork::CreateFromXML(Context("AndrewsPitchfork"), stored);
        ADD_FAILURE();
    } catch (const EbadXMLobjectsFormat& e) {
        EXPECT_STREQ(e.what(), "Bad Andrews PitchFork format");
    }
    group.Clear(true);
    ClearChartObjectReaders();
}
