// The regression line and the standard deviation, standard error and Raff channels: the fit,
// the half-widths, the borders and their stored form.
#include "chart/CandleItem.h"
#include "chart/ChartObjectClasses.h"
#include "chart/ChartObjectReaders.h"
#include "chart/ChartPens.h"
#include "chart/DeviationChannels.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/FixedTextCanvas.h"
#include "chart/GrSignal.h"
#include "chart/SignalHolder.h"
#include "chart/ObjectGroup.h"
#include "chart/RecordingAlertList.h"
#include "chart/VGridDescr.h"
#include "script/DataContainers.h"
#include "settings/DrawingGlobals.h"
#include "core/Seam.h"

#include <gtest/gtest.h>

using namespace korvane;
using korvane::test::TRecordingList;

namespace {

// Bar i at time 10·i (column 10·i); prices 0.01 a pixel from 0 at row 1000 up.
class RegressionChannels : public ::testing::Test {
protected:
    // Each test gets fresh drawing globals and a fresh recording alert list; the destructor
    // unbinds the seam and releases the globals in the reverse order.
    RegressionChannels() {
        InitChartDrawingGlobals({1024, 768, 96});
        // The global pen-width and level tables are filled before any object is made;
        // SetOwnLook(false) reads them again, as the last test shows by changing three slots.
        for (int slot : {177, 182, 188})
            ChartObjectPenWidths[size_t(slot)] = 1;
        for (int slot : {179, 180, 181, 184, 185, 186, 190, 191, 192, 240, 241, 242})
            ChartObjectPenWidths[size_t(slot)] = 0;
        ChartObjectLevels[80] = ChartObjectLevels[81] = 1;
        // A price axis 1000 pixels long from price 0 at 0.01 a pixel, so price 1 lies 100 pixels
        // up.
        price.SetLength(1000);
        price.SetOrigin(0);
        price.SetUnitsPerPixel(0.01);
        // Tool alerts the channels register during the tests land in toolAlerts, where the reload
        // test counts them.
        BindSeam<IDrawToolAlertList>(&toolAlerts);
    }
    ~RegressionChannels() override {
        BindSeam<IDrawToolAlertList>(nullptr);
        ReleaseChartDrawingGlobals();
    }
    // Bars with these closes, lows 0.5 below and highs 0.5 above.
    const std::vector<TBg*>& Bars(std::initializer_list<double> closes) {
        // Appends to source and returns it, so bar indices go on from earlier calls until source
        // is cleared; AxisTime counts from candles.size(), which is never cleared, so a later
        // channel's bars start further right, which leaves a fit's residuals and widths the same.
        for (double close : closes) {
            auto candle = std::make_unique<Tcandle>();
            candle->AxisTime = 10.0 * double(candles.size());
            candle->Close = candle->Open = close;
            candle->Low = close - 0.5;
            candle->High = close + 0.5;
            // Each item points at its candle, so both are kept in the fixture for as long as the
            // objects under test may read them.
            auto item = std::make_unique<TGRcandle>(context);
            item->SetData(candle.get());
            source.push_back(item.get());
            candles.push_back(std::move(candle));
            items.push_back(std::move(item));
        }
        return source;
    }
    template <class T> std::unique_ptr<T> Channel(std::initializer_list<double> closes) {
        // Clears source first so the channel gets only the bars made here, as indices 0 to the
        // last.
        auto channel = T::CreateAt(context, 3, 60, TQuoteSide::Ask, 0, 0);
        channel->SetOwnLook(true);
        source.clear();
        const auto& bars = Bars(closes);
        channel->SetDataRange(0, int(bars.size()) - 1, &bars);
        return channel;
    }
    TRecordingList toolAlerts;
    TLayerSet layers;
    TGridDescriptor time;
    TVGridDescr price;
    // Objects are created on the StandardDeviationChannels layer taken from layers; the reload
    // test shows a stored standard error channel coming back on its own layer.
    TChartObjectContext context{nullptr, nullptr, &time, &price, &layers.GetLayer("StandardDeviationChannels"),
                                &layers};
    std::vector<std::unique_ptr<Tcandle>> candles;
    std::vector<std::unique_ptr<TGRcandle>> items;
    std::vector<TBg*> source;
};

} // namespace

TEST_F(RegressionChannels, TheLineFitsTheBarsAndNeedsTwoColumns) {
    auto line = NewChartObject<TRegrLine>(context, 0.0, 0.0);
    const auto& bars = Bars({1, 2, 3, 4});
    // Given newest-first or oldest-first, the range gives the same line from column 0 to 30;
    // closes 1 to 4 lie on a line, so the fit passes through them exactly.
    line->SetDataRange(3, 0, &bars);
    ASSERT_TRUE(line->Valid());
    EXPECT_NEAR(line->Vertices[0].y, 1, 1e-9);
    EXPECT_NEAR(line->Vertices[1].y, 4, 1e-9);
    EXPECT_NEAR(line->Vertices[1].x, 30, 1e-9);
    // Kind 3 fits the highs, each 0.5 above its close, so the line starts at 1.5.
    line->RegressionKind = 3;
    line->SetDataRange(0, 3, &bars);
    EXPECT_NEAR(line->Vertices[0].y, 1.5, 1e-9) << "on the highs";

    line->SetDataRange(2, 2, &bars);
    EXPECT_FALSE(line->Valid()) << "one column";
    EXPECT_NEAR(line->Vertices[0].y, 1.5, 1e-9) << "an invalid line keeps its vertices";
}

TEST_F(RegressionChannels, HalfWidthsOfTheThreeChannels) {
    // 2 is the deviation of the closes around their mean 5: the squared gaps sum to 32, and 32 / 8
    // = 4.
    EXPECT_NEAR(Channel<TStandardDeviationChannel>({2, 4, 4, 4, 5, 5, 7, 9})->HalfWidth(), 2, 1e-12);
    auto twoPoints = Channel<TStandardErrorChannel>({1, 3});
    EXPECT_NEAR(twoPoints->HalfWidth(), 1, 1e-12) << "the deviation over two points";
    source.clear();
    auto error = TStandardErrorChannel::CreateAt(context, 3, 60, TQuoteSide::Ask, 0, 0);
    error->SetOwnLook(true);
    error->Units = 2;
    const auto& bars = Bars({1, 2, 4, 3});
    error->SetDataRange(0, 3, &bars);
    // The fit to 1, 2, 4, 3 has slope 0.8 and residuals -0.3, -0.1, 1.1 and -0.7, whose squares
    // sum to 1.8; sqrt(1.8 / (4 - 2)) = 0.948683, times Units 2.
    EXPECT_NEAR(error->HalfWidth(), 2 * 0.948683, 1e-6);
    source.clear();
    EXPECT_NEAR(Channel<TStandardErrorChannel>({1, 2, 3, 4})->HalfWidth(), 0, 1e-6) << "points on a line";
    source.clear();
    // The fit runs 2, 3, 4: the middle bar's high (5.5) lies 2.5 above it, the largest gap.
    auto raff = Channel<TRaffRegressionChannel>({1, 5, 3});
    EXPECT_NEAR(raff->HalfWidth(), 2.5, 1e-9);
}

TEST_F(RegressionChannels, BordersFollowThePaintedLineAndItsRays) {
    auto channel = Channel<TStandardDeviationChannel>({2, 4, 4, 4, 5, 5, 7, 9});
    korvane::test::TFixedTextCanvas canvas;
    canvas.Clip = {0, 0, 400, 1000};
    channel->Paint(canvas, {});
    // Each border is the main line moved by the half-width of 2, up for the top and down for the
    // bottom, at both ends.
    EXPECT_NEAR(channel->TopLine().Vertices[0].y, channel->Vertices[0].y + 2, 1e-9);
    EXPECT_NEAR(channel->BottomLine().Vertices[1].y, channel->Vertices[1].y - 2, 1e-9);
    // The line rises, so the highest price is the top border at its right end.
    EXPECT_NEAR(*channel->GetMaxPrice(), channel->Vertices[1].y + 2, 1e-9);
    const TPoint top = channel->TopLine().PixelOf(1);
    EXPECT_EQ(channel->HitTest(top), channel.get());

    channel->Ray1 = true;
    channel->Paint(canvas, {});
    // The line leaves the top edge at column 98, past its last bar at 70.
    EXPECT_EQ(channel->TopLine().Vertices[1].x, 98) << "from the main line's ray end at the edge";
    // The rays keep the borders parallel, still twice the half-width apart.
    EXPECT_NEAR(channel->TopLine().Vertices[1].y - channel->BottomLine().Vertices[1].y, 4, 1e-9);

    source.clear();
    // One bar gives one column, so the channel is invalid and its borders are never set.
    auto invalid = Channel<TStandardDeviationChannel>({3});
    invalid->Paint(canvas, {});
    EXPECT_FALSE(invalid->Valid());
    EXPECT_EQ(invalid->TopLine().Vertices[0], (TFPoint{0, 0})) << "no borders";
}

TEST_F(RegressionChannels, StoredChannelsReloadWithTheirRaysAndAlert) {
    // Registered readers let Tgroup build objects from their element names;
    // ClearChartObjectReaders at the end undoes this once the group is cleared.
    RegisterChartObjectClasses();
    auto channel = Channel<TStandardErrorChannel>({1, 2, 4, 3});
    channel->Units = 2.5;
    channel->Ray0 = true;
    channel->SetAlertMode(2);
    auto line = NewChartObject<TRegrLine>(context, 0.0, 0.0);
    line->RegressionKind = 100;
    line->SignalName = "MA";
    line->SignalInstanceId = "1234";
    line->SetDataRange(0, 3, &source);
    pugi::xml_document doc;
    pugi::xml_node pane = doc.append_child("Pane");
    channel->SaveToXML(pane, nullptr);
    line->SaveToXML(pane, nullptr);

    Tgroup group(context);
    group.LoadFromXML(layers, pane);
    ASSERT_EQ(group.Count(), 2);
    auto* c = dynamic_cast<TStandardErrorChannel*>(group.Items(0));
    auto* l = dynamic_cast<TRegrLine*>(group.Items(1));
    ASSERT_TRUE(c && l);
    EXPECT_EQ(c->Units, 2.5);
    EXPECT_TRUE(c->Ray0);
    EXPECT_FALSE(c->Ray1);
    EXPECT_EQ(c->AlertMode, 2);
    EXPECT_EQ(c->Alert()->Count, 3);
    EXPECT_EQ(toolAlerts.stored.size(), 2u) << "the reloaded channel registered its own copy";
    EXPECT_TRUE(c->Valid()) << "drawn where it was stored";
    EXPECT_EQ(c->Layer(), &layers.GetLayer("StandardErrorChannels"));
    EXPECT_EQ(l->SignalName, "MA");
    EXPECT_EQ(l->SignalInstanceId, "1234");
    EXPECT_EQ(l->RegressionKind, 100);

    pugi::xml_node stored = pane.first_child();
    // Without its TopLine element the channel still loads.
    stored.remove_child("TopLine");
    auto bare = TStandardErrorChannel::CreateFromXML(context, stored);
    EXPECT_EQ(bare->TopLine().Vertices[0], (TFPoint{0, 0})) << "a line at (0, 0) until the first paint";
    // remove_child takes the first Vertex only, leaving the line fewer than two vertices, which
    // CreateFromXML refuses with EbadXMLobjectsFormat.
    stored.child("RegrLine").child("VertexSet").remove_child("Vertex");
    try {
        TStandardErrorChannel::CreateFromXML(context, stored);
        ADD_FAILURE();
    } catch (const EbadXMLobjectsFormat& e) {
        EXPECT_STREQ(e.what(), "Polyline objects can not have less 2 vertex ");
    }
    group.Clear(true);
    ClearChartObjectReaders();
}

TEST_F(RegressionChannels, OnAnIndicatorRowsWithoutTheOutputAreLeftOut) {
    TSHDataSource dataSource;
    TSignalHolder indicator(&dataSource);
    // The line's SignalName MA matches the second output, so each row's second value, Values[1],
    // is the one fitted.
    indicator.Outputs->AddOutput("x").VarName = "Other";
    indicator.Outputs->AddOutput("y").VarName = "MA";
    // Rows oldest first at columns 0, 10, 20, 30; the third has no MA value.
    std::vector<std::unique_ptr<TSignalData>> rows;
    std::vector<std::unique_ptr<TGrSignal>> points;
    std::vector<TBg*> output;
    const double ma[] = {1, 2, 50, 4};
    for (int i = 0; i < 4; ++i) {
        auto row = std::make_unique<TSignalData>(2);
        row->Holder = &indicator;
        row->AxisTime = 10.0 * i;
        row->Values = {0, ma[i]};
        // The third row flags its MA value undefined, and its 50 must not enter the fit.
        row->UndefinedFlags = {false, i == 2};
        auto point = std::make_unique<TGrSignal>(context);
        point->SetData(row.get());
        output.push_back(point.get());
        rows.push_back(std::move(row));
        points.push_back(std::move(point));
    }
    auto line = NewChartObject<TRegrLine>(context, 0.0, 0.0);
    line->RegressionKind = 100;
    line->SignalName = "MA";
    line->SignalInstanceId = "1234";
    line->SetDataRange(0, 3, &output); // counted from the newest row
    ASSERT_TRUE(line->Valid());
    EXPECT_EQ(line->Items().size(), 3u);
    EXPECT_NEAR(line->Vertices[0].y, 1, 1e-9);
    // The kept rows sit at columns 0, 10 and 30 with values 1, 2 and 4, on one line of slope 0.1.
    EXPECT_NEAR(line->Vertices[1].y, 4, 1e-9) << "through 1, 2 and 4 on one line";
    // The two newest rows are the fourth and the undefined third, leaving one point, too few for a
    // line.
    line->SetDataRange(0, 1, &output);
    EXPECT_EQ(line->Items().size(), 1u) << "the newest row only";
    EXPECT_FALSE(line->Valid());
}

TEST_F(RegressionChannels, DefaultsKeepAChannelOnAnIndicatorOutput) {
    for (int slot : {181, 186, 192}) // the three channels' default price fields
        ChartObjectPenWidths[size_t(slot)] = 4;
    std::vector<std::unique_ptr<TRegrLine>> channels;
    channels.push_back(Channel<TStandardDeviationChannel>({1, 2, 3}));
    channels.push_back(Channel<TStandardErrorChannel>({1, 2, 3}));
    channels.push_back(Channel<TRaffRegressionChannel>({1, 2, 3}));
    for (auto& channel : channels) {
        channel->RegressionKind = 100;
        // With kind 100 the line stays on the indicator output; kind 0 is replaced by the default
        // the slots set above give.
        channel->SetOwnLook(false); // applies the defaults
        EXPECT_EQ(channel->RegressionKind, 100) << "still on the output";
        channel->RegressionKind = 0;
        channel->SetOwnLook(false);
        EXPECT_EQ(channel->RegressionKind, 4) << "a channel on prices takes the default field";
    }
}
