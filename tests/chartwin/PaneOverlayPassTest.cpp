// The overlay pass of a pane: high/low zones built from the high/low container over the
// visible bars, the period lines, the spread band and indicator labels.
#include "chartwin/PaneOverlayPass.h"

#include "chart/ChartObjectClasses.h"
#include "chart/ChartPens.h"
#include "chart/ChartTestCanvas.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/Layers.h"
#include "chart/SignalLabel.h"
#include "chart/StandInObjects.h"
#include "market/HiLowContainer.h"
#include "market/HistoryFixture.h"
#include "script/DataContainers.h"
#include "settings/ChartsPropertyHolder.h"
#include "support/ClearedDrawingGlobals.h"
#include "support/DayFractions.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

using korvane::test::Hour;

// Bar times are built from a fixed day and hour at minute zero, so every test sees the same bars
// and the same day boundaries.
TDateTime March(int day, int hour) {
    return EncodeDateTime(2026, 3, day, hour, 0);
}

// An hourly EUR/USD chart of `count` bars from the 3rd 12:00 whose history also feeds the
// high/low container; bar i closes at 1 + i / 100, half a cent inside its high and low.
class OverlayPass : public HistoryTest {
protected:
    // The drawing globals are set up before the property holder captures them. The time axis is
    // 400 pixels at ten pixels an hour, so it spans 40 hours, enough for the 30 bars the longest
    // charts use.
    void SetUp() override {
        HistoryTest::SetUp();
        InitChartDrawingGlobals({1024, 768, 96});
        properties.CaptureGlobals();
        time.SetLength(400);
        time.SetUnitsPerPixel(Hour / 10); // ten pixels an hour
    }
    // The screen and the high/low container are released before the base fixture tears down, since
    // the container was built on the fixture's storage.
    void TearDown() override {
        screen.reset();
        hilo.Clear();
        HistoryTest::TearDown();
    }
    // Each bar goes into two places: the candle XML for the hourly bid holder, from which the
    // high/low container builds its day records, and the candle view that the pane paints. For
    // example, bar 2 closes at 1.02 with low 1.015 and high 1.025.
    void Chart(int interval, int count) {
        screen = container.CreateScreen(1, interval, TQuoteSide::Bid, TChartGraphType::FilledCandles, nullptr,
                                        &layers.Items(0), &time);
        std::string xml = "<Candles>";
        for (int i = 0; i < count; ++i) {
            // Bar 0 runs from 12:00 to 13:00 and bar i starts i hours later.
            const TDateTime start = March(3, 12) + i * Hour;
            const double close = 1 + i / 100.0;
            xml += OpenCandle(1, 60, start, start + Hour, std::to_string(close), std::to_string(close),
                              std::to_string(close - 0.005), std::to_string(close + 0.005));
            // The view takes high before low and stamps each candle with its end time, while the
            // XML takes low before high.
            screen->CandleView()->AddCandle(true, close, close, close + 0.005, close - 0.005, start + Hour,
                                            start + Hour, 10);
        }
        pugi::xml_document doc;
        // A failed parse returns from this helper only, so the test body still runs on an empty
        // holder and fails on its own expectations.
        ASSERT_TRUE(doc.load_string((xml + "</Candles>").c_str()));
        TDataHolder& hours = *storage.GetHolder(1, 60, TQuoteSide::Bid);
        // The loaded hours are what the high/low container reads when it builds the day extremes.
        hours.AfterOpenXML(doc.document_element(), 100000);
        hours.SetReady(true);
        // Half an hour before the first axis time is five pixels at this scale, so bar 0 sits five
        // pixels in from the left edge.
        time.SetOrigin(TGraphicsView::FirstAxisTime - Hour / 2);
        pane.Model = &screen->MainSet();
        pane.Properties = &properties;
        pane.Layers = &layers;
        pane.PricePane = true;
        pane.Interval = interval;
        pane.HighLowInterval = 24;
    }
    // Visible items are refreshed first, because the zones are built over the bars that are in
    // view.
    void Refresh() {
        overlays.RefreshVisibleItems(pane, time.Origin(), time.Origin() + time.Span());
        overlays.RefreshHighLowZones(pane, hilo);
    }
    // On the axis, bars sit on consecutive hours from the first axis time, not at their market
    // times; Bar(30) is where the 30th bar ends.
    double Bar(int i) const { return TGraphicsView::FirstAxisTime + i * Hour; }
    // Price `origin` at the bottom of a 200-pixel plot.
    TVGridDescr& Prices(double origin = 0.9, double perPixel = 0.0025) {
        TVGridDescr& prices = screen->MainSet().PriceAxis();
        prices.SetLength(200);
        prices.SetUnitsPerPixel(perPixel);
        prices.SetOrigin(origin);
        return prices;
    }

    TClearedDrawingGlobals globals; // what the pass reads unset is 0 or black
    TLayerSet layers;
    TGridDescriptor time;
    TGraphicsScreenContainer container;
    std::unique_ptr<TGraphicsScreen> screen;
    THiLowContainer hilo{&storage};
    TChartsPropertyHolder properties;
    TPaneOverlayContext pane;
    TPaneOverlayPass overlays{
        TChartObjectContext{nullptr, nullptr, &time, nullptr, &layers.Items(0), &layers}};
};

} // namespace

TEST_F(OverlayPass, DayZonesBehindAnHourlyChart) {
    Chart(60, 30);
    Refresh();
    const TGrMinMaxContainer& zones = overlays.Zones();
    const THiLowHolder& days = *hilo.GetHolder(1, 24, TQuoteSide::Bid);
    // Thirty hourly bars give the container two day records.
    ASSERT_EQ(days.Count(), 2);
    ASSERT_EQ(zones.Count(), 3) << "two days and the current one on to the right edge";
    // The zones come in time order: the earlier day, the day of the last bars, and the current
    // one.
    const TGrMinMaxModel &before = zones.Items(0), &today = zones.Items(1), &current = zones.Items(2);
    EXPECT_EQ(before.High, days.Items(0).High);
    EXPECT_EQ(before.Low, days.Items(0).Low);
    EXPECT_FALSE(before.StartFound) << "the first zone runs to the left border";
    EXPECT_TRUE(before.EndFound);
    EXPECT_NEAR(before.EndX, Bar(4), 1e-6) << "the day ends at 17:00, the time of bar 4";
    EXPECT_TRUE(today.StartFound);
    EXPECT_NEAR(today.StartX, Bar(4), 1e-6);
    EXPECT_TRUE(today.EndFound);
    EXPECT_NEAR(today.EndX, Bar(30), 1e-9) << "the last bar's time plus its length";
    EXPECT_EQ(current.High, days.Items(1).High);
    EXPECT_TRUE(current.StartFound);
    EXPECT_FALSE(current.EndFound);
    EXPECT_NEAR(current.StartX, Bar(30), 1e-9);

    // Index 66 is the zone fill; the rest of the canvas stays white.
    properties.Colors[66] = 0x00DDDD; // "BackMColor"
    TVGridDescr& prices = Prices();
    TImageCanvas image(400, 220);
    overlays.PaintZones(image.Canvas(), pane, {0, 0, 400, 220});
    // Bar 2 belongs to the earlier day, whose bars 0 to 3 close at 1.00 to 1.03 and span 0.995 to
    // 1.035. So 1.02 lies inside that zone and 1.2 lies above it, while the later day, bars 4 to
    // 29, reaches 1.295.
    const int x = time.ValueToPixel(Bar(2));
    EXPECT_EQ(image.At(x, prices.ValueToPixel(1.02)), 0x00DDDDu);
    EXPECT_EQ(image.At(x, prices.ValueToPixel(1.2)), clWhite) << "only today reached 1.2";
    EXPECT_EQ(image.At(time.ValueToPixel(Bar(20)), prices.ValueToPixel(1.2)), 0x00DDDDu);
    // Bar(30) is at pixel 305, so pixel 399 lies in the current zone, which runs on to the edge.
    EXPECT_EQ(image.At(399, prices.ValueToPixel(1.2)), 0x00DDDDu) << "the current day runs to the edge";
}

TEST_F(OverlayPass, OnlyShortIntervalsOfAPricePaneHaveZones) {
    Chart(60, 30);
    // Each interval here is rejected while the pane is still a price pane with Hi/Lo interval 24,
    // so the interval alone empties the zones.
    for (int interval : {0, 3, 31}) {
        pane.Interval = interval;
        Refresh();
        EXPECT_TRUE(overlays.Zones().Empty()) << interval;
    }
    struct Case {
        int interval;
        bool zones;
    };
    // The accepted intervals form no range: 3 fails although 1 and 7 pass, and 31 fails although
    // 240 passes.
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{3, false}, Case{7, true}, Case{24, true},
                          Case{240, true}, Case{31, false}})
        EXPECT_EQ(IsHighLowInterval(c.interval), c.zones) << c.interval;

    // An accepted interval is restored first, so each later empty result comes from the one
    // setting that changed.
    pane.Interval = 60;
    pane.HighLowInterval = -1;
    Refresh();
    EXPECT_TRUE(overlays.Zones().Empty()) << "no Hi/Lo interval";
    pane.HighLowInterval = 24;
    pane.BoxChartBody = true;
    Refresh();
    EXPECT_TRUE(overlays.Zones().Empty()) << "not on point and figure, Renko or Kagi bodies";
}

// Before the bars load, and when a chart first shows and its time scale has not yet moved onto
// them, no bar is in view: the zones stay as they were, and that is no internal error.
TEST_F(OverlayPass, NoBarInViewKeepsTheZonesAndLogsNothing) {
    Chart(60, 30);
    Refresh();
    ASSERT_EQ(overlays.Zones().Count(), 3);
    // The log is read before the refreshes, so only entries they add would change it.
    const std::string logged = DetailedLogText("ClientInternalError");
    // Both origins put the 40-hour window far enough left that no bar falls inside it.
    for (double origin : {TGraphicsView::FirstAxisTime - 100, 0.0}) {
        time.SetOrigin(origin);
        Refresh();
        EXPECT_EQ(overlays.Zones().Count(), 3) << origin;
    }
    EXPECT_EQ(DetailedLogText("ClientInternalError"), logged);
}

TEST_F(OverlayPass, AWeekChartHasOneZoneBetweenThePeriodsExtremes) {
    Chart(7, 3);
    pane.HighLowInterval = -1;
    Refresh();
    EXPECT_TRUE(overlays.Zones().Empty()) << "a week chart without a Hi/Lo interval";

    // The three bars only reach 0.995 to 1.025, so a zone at 1.31 and 0.97 shows that on this
    // interval the extremes come from the label prices of the candle view's high and low lines.
    pane.HighLowInterval = 30;
    screen->CandleView()->HighLine().SetLabelPrice(1.31);
    screen->CandleView()->LowLine().SetLabelPrice(0.97);
    Refresh();
    ASSERT_EQ(overlays.Zones().Count(), 1);
    EXPECT_EQ(overlays.Zones().First().High, 1.31);
    EXPECT_EQ(overlays.Zones().First().Low, 0.97);
}

TEST_F(OverlayPass, SpreadBandBlendsTheRowsBetweenBidAndAsk) {
    struct Case {
        int channel, band, clarity, expected;
    };
    // Clarity weighs the pixel's channel against the band's: 255 keeps the channel, 0 takes the
    // band, and 128 ends at 127 going up from 0 but at 128 going down from 255. Equal channels
    // stay unchanged at any clarity.
    for (const Case& c : {Case{0, 255, 128, 127}, Case{255, 0, 128, 128}, Case{200, 50, 255, 200},
                          Case{200, 50, 0, 50}, Case{100, 100, 77, 100}})
        EXPECT_EQ(SpreadBlend(c.channel, c.band, c.clarity), c.expected)
            << c.channel << " " << c.band << " " << c.clarity;

    Chart(60, 5);
    screen->CandleView()->SetCurrentValue(1.2); // EUR/USD quotes 1.2000 / 1.2002
    // From 1.1995 at the bottom at 0.00001 a pixel, the bid is 50 rows up and the ask 20 rows
    // above it. The check below keeps a middle row apart from both.
    TVGridDescr& prices = Prices(1.1995, 0.00001);
    properties.Colors[35] = 0x0000FF; // "CombColor"
    properties.Integers[16] = 128;    // "marketClarity"
    TImageCanvas image(100, 220);
    const int bid = prices.ValueToPixel(1.2), ask = prices.ValueToPixel(1.2002);
    ASSERT_GT(bid, ask + 2);
    // A black pixel amid the white ones takes its own blend, and the white after it theirs.
    image.Image().setPixel(40, (bid + ask) / 2, qRgb(0, 0, 0));
    overlays.PaintSpreadBand(image.Canvas(), pane);
    // Black against band channels 0, 0 and 255 at clarity 128 blends to 0, 0 and 127.
    EXPECT_EQ(image.At(40, (bid + ask) / 2), 0x00007Fu);
    // White blends to 128 where the band has 0 and keeps 255 where it has 255.
    EXPECT_EQ(image.At(41, (bid + ask) / 2), 0x8080FFu);
    EXPECT_EQ(image.At(50, (bid + ask) / 2), 0x8080FFu);
    EXPECT_EQ(image.At(0, bid), 0x8080FFu) << "both rows are inside";
    EXPECT_EQ(image.At(99, ask), 0x8080FFu);
    // The rows just outside the bid and the ask stay white.
    EXPECT_EQ(image.At(50, bid + 1), clWhite);
    EXPECT_EQ(image.At(50, ask - 1), clWhite);
}

TEST_F(OverlayPass, PeriodLinesShowOnShortIntervalsWithTheirLabelsOnTheScaleOrInside) {
    Chart(60, 30);
    screen->CandleView()->SetCurrentValue(1.2);
    screen->CandleView()->HighLine().LabelText = "High 1.2950";
    // Refresh builds the zones whose last high and low the period lines are drawn at.
    Refresh();
    TVGridDescr& prices = Prices();
    pane.HighLowCaption = "Day";
    properties.Colors[41] = 0x00AA00; // "maxLLineClr"
    properties.Integers[26] = 1;      // "maxLVisible"
    properties.Integers[25] = 0;      // "minLVisible"
    properties.Integers[21] = 1;

    properties.Integers[31] = 0; // "lpLabelKind": labels on the price scale
    TImageCanvas image(400, 220);
    overlays.PaintPriceLines(image.Canvas(), pane);
    EXPECT_TRUE(overlays.MaxLine().LabelHidden);
    // The pane's Hi/Lo caption and a space come before the high line's text.
    EXPECT_EQ(overlays.MaxLine().LabelText, "Day High 1.2950");
    EXPECT_EQ(image.At(390, prices.ValueToPixel(overlays.Zones().Last().High)), 0x00AA00u);
    EXPECT_EQ(image.At(390, prices.ValueToPixel(overlays.Zones().Last().Low)), clWhite)
        << "the lowest line is off";
    // With the labels on the scale, the current rate line's label is hidden in the pane as well.
    EXPECT_TRUE(screen->CandleView()->CurrentRateLine().LabelHidden);

    properties.Integers[31] = 1;
    overlays.PaintPriceLines(image.Canvas(), pane);
    EXPECT_FALSE(overlays.MaxLine().LabelHidden) << "labels inside the pane";
    EXPECT_FALSE(screen->CandleView()->CurrentRateLine().LabelHidden);

    // Interval 3 is not a Hi/Lo interval, and a fresh canvas keeps the earlier paints out of the
    // check.
    pane.Interval = 3;
    TImageCanvas none(400, 220);
    overlays.PaintPriceLines(none.Canvas(), pane);
    EXPECT_EQ(none.At(390, prices.ValueToPixel(overlays.Zones().Last().High)), clWhite)
        << "no period lines on 3 minutes";
}

namespace {

// Reporting itself as a trading system puts its label on the trading system layers instead of the
// indicator ones.
class TSystemHolder : public TSignalHolder {
public:
    using TSignalHolder::TSignalHolder;
    bool IsTradingSystem() const override { return true; }
};

} // namespace

TEST_F(OverlayPass, ALabelOnAHiddenLayerIsSkippedAndTheNextStillPaints) {
    Chart(60, 5);
    TSHDataSource source;
    TSystemHolder system(&source);
    TSignalHolder indicator(&source);
    system.ShortName = "TS";
    indicator.ShortName = "MA";
    TChartObjectContext context{nullptr, nullptr, &time, nullptr, &layers.Items(0), &layers};
    std::vector<TsignalLabel*> labels;
    // The cast gives the initializer list one element type, since the two addresses differ in
    // type.
    for (TSignalHolder* h : {static_cast<TSignalHolder*>(&system), &indicator}) {
        auto view = std::make_unique<TGraphicsView>(context);
        view->SetSignalHolder(h);
        // Each label starts with an empty caption, so a caption that is still empty after the
        // paint means the label was skipped.
        labels.push_back(&view->AddLabel(""));
        screen->MainSet().AddView(std::move(view));
    }
    properties.Colors[32] = 0x00FFFF; // "signalLabelsTxtBkClr"
    layers.GetLayer("TradingSystems").SetVisible(false);
    TImageCanvas image(300, 220);
    overlays.PaintIndicatorLabels(image.Canvas(), pane, true);
    EXPECT_EQ(labels[1]->Caption, "MA");
    EXPECT_EQ(labels[1]->Layer, &layers.GetLayer("IndicatorLabels"));
    // The corner: the caption's first glyph may reach the pixel next to it in some fonts.
    EXPECT_EQ(image.At(labels[1]->Rect.Left, labels[1]->Rect.Top), 0x00FFFFu);
    EXPECT_TRUE(labels[0]->Caption.empty()) << "the hidden system's label was skipped";

    layers.GetLayer("TradingSystems").SetVisible(true);
    overlays.PaintIndicatorLabels(image.Canvas(), pane, true);
    EXPECT_EQ(labels[0]->Caption, "TS");
    EXPECT_EQ(labels[0]->Layer, &layers.GetLayer("TradingSystemLabels"));
    // The views refer to holders local to this test, so they are taken off the set and destroyed
    // before those holders go out of scope.
    for (TsignalLabel* label : labels)
        screen->MainSet().RemoveView(label->View()).reset();
}

TEST_F(OverlayPass, PriceBoxesSitOnTheScaleWhenTheLabelsDo) {
    Chart(60, 30);
    screen->CandleView()->SetCurrentValue(1.2);
    screen->CandleView()->HighLine().SetLabelPrice(1.2951);
    Refresh();
    TVGridDescr& prices = Prices();
    pane.PriceKind = true;
    properties.Colors[5] = 0x00FFFF;  // "lstPayTxtBkClr"
    properties.Colors[42] = 0xFF00FF; // "maxLTxtBkClr"
    properties.Integers[26] = 1;      // "maxLVisible"
    properties.Integers[25] = 0;      // "minLVisible"
    properties.Integers[15] = 1;      // "lastPayLineLabelWidth"
    properties.Integers[31] = 0;      // "lpLabelKind": on the scale
    TImageCanvas scale(60, 220);
    // The scale canvas is as wide as the width passed in, so the boxes end at its right edge.
    overlays.PaintPriceScaleBoxes(scale.Canvas(), pane, 60, 6);
    const auto& boxes = overlays.PriceBoxes();
    const int row = prices.ValueToPixel(1.2);
    EXPECT_EQ(boxes.Last.Left, 3);
    EXPECT_EQ(boxes.Last.Right, 60);
    // The box for the last price straddles the row of the current rate.
    EXPECT_LT(boxes.Last.Top, row);
    EXPECT_GT(boxes.Last.Bottom, row);
    EXPECT_EQ(scale.At(4, boxes.Last.Top + 2), 0x00FFFFu) << "filled below its top border";
    EXPECT_EQ(boxes.Highest.Right, 60) << "the highest box with the period lines";
    EXPECT_EQ(boxes.Lowest, TRect{}) << "the lowest box is off";
    // The highest box starts above the row of the last zone's high.
    EXPECT_LT(boxes.Highest.Top, prices.ValueToPixel(overlays.Zones().Last().High));

    properties.Integers[31] = 1; // labels inside the pane
    overlays.PaintPriceScaleBoxes(scale.Canvas(), pane, 60, 6);
    // With the labels inside the pane, no box for the last price is made on the scale.
    EXPECT_EQ(overlays.PriceBoxes().Last, TRect{});
}

namespace {

// Paints its name, then its comment.
struct TCommented : TStandIn {
    using TStandIn::TStandIn;
    // Each paint appends the object's name to the shared list, so the list records the order in
    // which objects and comments paint.
    void Paint(TCanvas& canvas, const TPaintContext& context) override {
        TStandIn::Paint(canvas, context);
        if (TBg* comment = GetComment())
            comment->Paint(canvas, context);
    }
};

} // namespace

TEST_F(OverlayPass, WhileObjectsAreDraggedSelectedItemsPaintWithoutTheirComments) {
    Chart(60, 2);
    std::vector<std::string> painted;
    TChartObjectContext context{nullptr, nullptr, &time, nullptr, &layers.Items(0), &layers};
    TCommented plain(context, TChartObjectKind::Other, "plain"),
        selected(context, TChartObjectKind::Other, "selected");
    for (TCommented* object : {&plain, &selected}) {
        auto comment =
            std::make_unique<TStandIn>(context, TChartObjectKind::Comment, object->Name + " comment");
        comment->Painted = &painted;
        object->Painted = &painted;
        object->SetComment(std::move(comment));
    }
    // This pointer is kept to check that the pass gives the same comment back afterwards.
    TBg* selectedComment = selected.GetComment();
    Tgroup& items = screen->CandleView()->PaintGroup();
    // The paint group is emptied so that only the two stack objects paint; it is emptied again at
    // the end, before they go out of scope.
    items.Clear(false);
    items.AddUnchecked(&plain);
    items.AddUnchecked(&selected);
    Tgroup selection(context);
    selection.AddUnchecked(&selected);
    pane.Selection = &selection;
    pane.DraggingObjects = true;
    TImageCanvas image(100, 100);
    overlays.PaintViewGroups(image.Canvas(), pane);
    // During a drag, the selected object paints without its comment while the plain one keeps its
    // own.
    EXPECT_EQ(painted, (std::vector<std::string>{"plain", "plain comment", "selected"}));
    // The comment is detached only for the paint, not dropped.
    EXPECT_EQ(selected.GetComment(), selectedComment) << "the comment comes back after the paint";
    items.Clear(false);
    selection.Clear(false);
}
