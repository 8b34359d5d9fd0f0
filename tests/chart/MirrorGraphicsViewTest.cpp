// A trading system's output view mirrored onto a chart pane: the stand-in instance's outputs, rows
// placed on the chart's own axis by bar time, values taken by VarName, live rows, a new computation
// from the first bar, a reload of the chart's bars and either side freed first.
#include "chart/MirrorGraphicsView.h"
#include "chart/GrSignal.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/Layers.h"
#include "chart/PriceView.h"
#include "script/SignalProperty.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// Bar k on either side sits at FirstBar + k * Hour, so a system row and a chart bar of the same k
// share the same Time; with date-times counted in days, one hour is 1/24.
constexpr double Hour = 1.0 / 24;
// Only this shared date-time links the two sides: each side numbers its own axis positions, and
// Row sets AxisTime on the system's axis only.
constexpr double FirstBar = 46000.0;

// A system with the outputs "Sell" (trading only) and "Avg" (an indicator line) running on its
// own bars, whose axis starts elsewhere than the chart's; a chart of hourly bars 2 to 5.
class MirrorView : public ::testing::Test {
protected:
    // Outputs are added in the order Sell then Avg, so Sell is index 0 and Avg index 1, the same
    // order Row uses for Values. The screen is built on layer 0 with the fixture's time grid and
    // then takes chart bars 2 to 5.
    MirrorView() {
        system.ID = "{TS}";
        system.SigName = "Crossing";
        system.CaptionText = "Crossing(14)";
        for (auto [name, color] : {std::pair{"Sell", 0x0000FFu}, std::pair{"Avg", 0xFF00FFu}}) {
            TsignalPointDescriptor& output = system.Outputs->AddOutput("");
            output.VarName = output.DisplayName = name;
            output.Color = color;
            output.Style = 0;
            output.Width = 2;
        }
        holder.SetDefinition(&system);
        holder.AssignFrom(system);
        screen = container.CreateScreen(1, 60, TQuoteSide::Bid, TChartGraphType::FilledCandles, nullptr,
                                        &layers.Items(0), &time);
        // Starting the chart at bar 2 leaves the system's bars 0 and 1 with no chart bar, which
        // the first mirroring test relies on.
        for (int k = 2; k <= 5; ++k)
            ChartBar(k);
    }

    void ChartBar(int k) {
        const double t = FirstBar + k * Hour;
        // All four prices are 1 because only the bar's date-time matters to the mirror; the chart
        // gives the bar its axis position, which ChartAxis reads back.
        screen->CandleView()->AddCandle(true, 1, 1, 1, 1, t, t, 1);
    }
    // The system's row of bar k: Sell 1, Avg k + 0.5.
    TSignalData Row(int k, double avg) const {
        // One value per system output: index 0 is Sell, index 1 is Avg.
        TSignalData row(2);
        // Row is const, so the holder's address is const here and must be cast for SetHolder.
        row.SetHolder(const_cast<TSignalHolder*>(&holder));
        row.Time = FirstBar + k * Hour;
        // 100 + k hours is a position on the system's own axis. A mirrored row that kept it would
        // not equal ChartAxis(k), so the comparisons show that the rows are placed again.
        row.AxisTime = 100 + k * Hour;
        row.Values = {1.0, avg};
        row.UndefinedFlags = {false, false};
        return row;
    }
    // Avg is k + 0.5; for example, bar 3 gives 3.5, which is how each mirrored row shows its bar.
    void SystemRows(int from, int to) {
        for (int k = from; k <= to; ++k)
            output.AddSignalData(&holder, Row(k, k + 0.5));
    }
    // The mirrored instance is id "I1" with output index 1 (Avg) only. The main set takes
    // ownership of the view, and the returned reference is valid only while the set holds it.
    TMirrorGraphicsView& Mirror() {
        auto instance = std::make_unique<TSHforIF>(holder, "I1", std::vector<int>{1});
        TGraphicsSet& set = screen->MainSet();
        const TChartObjectContext context{nullptr,          nullptr,          &time,
                                          &set.PriceAxis(), &layers.Items(0), &layers};
        auto owned = std::make_unique<TMirrorGraphicsView>(context, *screen, std::move(instance));
        TMirrorGraphicsView& view = *owned;
        set.AddView(std::move(owned));
        return view;
    }
    // Each mirrored row: its axis position and its one value.
    static std::vector<std::pair<double, double>> Rows(const TMirrorGraphicsView& view) {
        std::vector<std::pair<double, double>> rows;
        for (int i = 0; i < view.CandleCount(); ++i) {
            const auto& row = static_cast<const TSignalData&>(*view.GetCandle(i));
            rows.emplace_back(row.AxisTime, row.Values.at(0));
        }
        return rows;
    }
    // Looks up the chart bar by its date-time rather than by index, so the expected rows are built
    // from the chart's real positions.
    double ChartAxis(int k) const {
        for (int i = 0; i < screen->CandleView()->CandleCount(); ++i)
            if (const TData* bar = screen->CandleView()->GetCandle(i); bar->Time == FirstBar + k * Hour)
                return bar->AxisTime;
        // Marks the test failed without stopping it and returns 0 so the caller can go on.
        ADD_FAILURE() << "no chart bar " << k;
        return 0;
    }

    TSignal system;
    TSHDataSource source;
    // Built after source, whose address it takes: members are constructed in declaration order.
    TSignalHolder holder{&source};
    TBaseGraphicsView output;
    TLayerSet layers;
    TGridDescriptor time;
    TGraphicsScreenContainer container;
    // Declared last, so it is destroyed first, before output and holder, together with the views
    // its sets own.
    std::unique_ptr<TGraphicsScreen> screen;
};

} // namespace

// The copy keeps the system's ID and caption and counts as a trading system, but gets a unique id
// of its own apart from the mirrored "I1". Of the two outputs it keeps only index 1, with its
// colour and width, and its definition copy holds the same single output.
TEST_F(MirrorView, TheStandInCarriesTheChosenOutputsParametersAndCaption) {
    auto period = std::make_unique<TBoundIntegerSP>(14, 1, 100);
    period->Name = "Period";
    system.Parameters.Add(std::move(period));
    // {1} selects Avg; Sell, index 0, is left out, so output 0 of the copy is Avg.
    TSHforIF mirrored(system, "I1", {1});
    EXPECT_TRUE(mirrored.IsTradingSystem());
    EXPECT_EQ(mirrored.MirroredInstanceId(), "I1");
    EXPECT_NE(mirrored.InstanceUniqueID, "I1");
    EXPECT_EQ(mirrored.ID, "{TS}");
    EXPECT_EQ(mirrored.CaptionText, "Crossing(14)");
    EXPECT_TRUE(mirrored.DefPos) << "its label at the default place";
    ASSERT_EQ(mirrored.GetOutputCount(), 1);
    EXPECT_EQ(mirrored.GetOutputVarName(0), "Avg");
    EXPECT_EQ(mirrored.GetOutput(0).DisplayName, "Avg");
    EXPECT_EQ(mirrored.GetOutputColor(0), 0xFF00FFu);
    EXPECT_EQ(mirrored.GetOutputWidth(0), 2);
    EXPECT_EQ(mirrored.Parameters.Count(), 1);
    ASSERT_NE(mirrored.DefinitionCopy(), nullptr) << "its own definition draws the lines";
    EXPECT_EQ(mirrored.DefinitionCopy()->GetOutputCount(), 1);
    EXPECT_EQ(mirrored.DefinitionCopy()->GetOutputColor(0), 0xFF00FFu);
}

// Both an empty caption and a caption of spaces fall back to SigName, even though a label mask is
// set.
TEST_F(MirrorView, ABlankCaptionLabelsTheLineWithTheSystemsName) {
    system.LabelMask = "%Period%";
    for (const char* blank : {"", "  "}) {
        system.CaptionText = blank;
        TSHforIF mirrored(system, "I1", {1});
        EXPECT_EQ(mirrored.GetParamsText(), "Crossing") << '"' << blank << '"';
    }
}

// The copy is made before the system is edited, so every expected value below can only come from
// UpdateFromSystem.
TEST_F(MirrorView, AnEditedSystemGivesTheStandInItsTextsAndTheLooksOfItsOutputs) {
    auto period = std::make_unique<TBoundIntegerSP>(14, 1, 100);
    period->Name = period->DisplayName = "Period";
    system.Parameters.Add(std::move(period));
    TSHforIF mirrored(system, "I1", {1});
    system.LabelMask = "Cross %Period%";
    system.Parameters.GetItem(0)->SetAsString("30");
    system.CaptionText = "stale";
    system.GetOutput(0).Color = 0x00FF00; // Sell: not shown by the stand-in
    system.GetOutput(1).Color = 0x123456;
    system.GetOutput(1).Style = 2;
    system.GetOutput(1).Width = 3;
    mirrored.UpdateFromSystem(system);
    // The mask "Cross %Period%" with Period now 30 gives "Cross 30"; the stale caption set above
    // is not used.
    EXPECT_EQ(mirrored.CaptionText, "Cross 30") << "made again from the label mask";
    EXPECT_EQ(mirrored.GetParamsText(), "Cross 30");
    EXPECT_EQ(mirrored.ParamsText, " Period=30");
    ASSERT_EQ(mirrored.GetOutputCount(), 1);
    EXPECT_EQ(mirrored.GetOutputVarName(0), "Avg");
    EXPECT_EQ(mirrored.GetOutputColor(0), 0x123456u);
    EXPECT_EQ(mirrored.GetOutputStyle(0), 2);
    EXPECT_EQ(mirrored.GetOutputWidth(0), 3);
    ASSERT_NE(mirrored.DefinitionCopy(), nullptr);
    EXPECT_EQ(mirrored.DefinitionCopy()->GetOutputColor(0), 0x123456u) << "the lines draw from it";
    EXPECT_EQ(mirrored.DefinitionCopy()->LabelMask, "Cross %Period%");
}

// The system has rows 0 to 5 and the chart has bars 2 to 5, so four rows are expected, each at the
// chart's position with Avg values 2.5 to 5.5.
TEST_F(MirrorView, RowsTakeTheChartsAxisAndTheirOutputByVarName) {
    SystemRows(0, 5);
    TMirrorGraphicsView& view = Mirror();
    view.MirrorFrom(output);
    EXPECT_TRUE(output.HasMirrors());
    EXPECT_EQ(view.MirroredView(), &output);
    EXPECT_EQ(Rows(view),
              (std::vector<std::pair<double, double>>{
                  {ChartAxis(2), 2.5}, {ChartAxis(3), 3.5}, {ChartAxis(4), 4.5}, {ChartAxis(5), 5.5}}))
        << "bars 0 and 1 are not on the chart";
    // One line graphic a row, on the trading systems' layer.
    const std::vector<TBg*>& lines = view.SeriesGroup().Members();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]->Layer(), &layers.GetLayer("TradingSystems"));
    EXPECT_EQ(static_cast<TGrSignal*>(lines[0])->View(), &view);

    // A live bar: the system's row may come before the chart's bar, at the place the bar takes.
    output.AddSignalData(&holder, Row(6, 6.5));
    // Row 6 is mirrored at once, giving five rows, although chart bar 6 does not exist yet.
    ASSERT_EQ(view.CandleCount(), 5);
    ChartBar(6);
    EXPECT_NEAR(Rows(view).back().first, ChartAxis(6), 1e-9);
    // Updates find their row by bar time: rows 2 to 6 sit at indices 0 to 4, so bar 6 changes
    // index 4 and bar 4 changes index 2, and no row is added.
    output.UpdateSignalData(&holder, Row(6, 6.75));
    output.UpdateSignalData(&holder, Row(4, 4.75));
    EXPECT_EQ(Rows(view)[4].second, 6.75);
    EXPECT_EQ(view.CandleCount(), 5);
    EXPECT_EQ(Rows(view)[2].second, 4.75);
    EXPECT_EQ(view.SeriesGroup().Members().size(), 5u);

    // The system computes from its first bar again: so does the mirror.
    output.Clear();
    // After Clear, the single row at bar 3 replaces all five, and the line graphics drop to one.
    output.AddSignalData(&holder, Row(3, 9.5));
    EXPECT_EQ(Rows(view), (std::vector<std::pair<double, double>>{{ChartAxis(3), 9.5}}));
    EXPECT_EQ(view.SeriesGroup().Members().size(), 1u);
}

TEST_F(MirrorView, LoadedChartBarsTakeTheRowsAgain) {
    SystemRows(0, 5);
    auto empty = container.CreateScreen(1, 60, TQuoteSide::Bid, TChartGraphType::FilledCandles, nullptr,
                                        &layers.Items(0), &time);
    // The original screen waits in `empty` until it is swapped back at the end.
    screen.swap(empty); // a chart whose bars have not come yet
    TMirrorGraphicsView& view = Mirror();
    view.MirrorFrom(output);
    EXPECT_EQ(view.CandleCount(), 0);
    // Bars 1 to 5 arrive while the system already has rows 0 to 5, so bars 1 to 5 should give five
    // rows once the load is reported.
    for (int k = 1; k <= 5; ++k)
        ChartBar(k);
    // Only this load notice is expected to make the mirror take the rows; adding the bars alone
    // leaves it at zero.
    screen->DataLoaded(*screen->CandleView());
    EXPECT_EQ(view.CandleCount(), 5);
    EXPECT_EQ(Rows(view).front(), std::pair(ChartAxis(1), 1.5));
    EXPECT_EQ(view.SeriesGroup().Members().size(), 5u);
    EXPECT_EQ(view.MirroredView(), &output) << "still registered, once";
    // The row comes before its bar and is then updated with the same value; the count of six shows
    // that the update does not add a second row.
    output.AddSignalData(&holder, Row(6, 6.5));
    ChartBar(6);
    output.UpdateSignalData(&holder, Row(6, 6.5));
    EXPECT_EQ(view.CandleCount(), 6);
    // After this swap the screen holding the mirror is the local `empty`, so it and its view are
    // destroyed when the test body ends, before the fixture's members.
    screen.swap(empty);
}

// First the mirrored view is destroyed while the mirror lives; then the mirror is removed while
// the mirrored view lives.
TEST_F(MirrorView, EitherSideMayGoFirst) {
    SystemRows(2, 5);
    {
        auto source = std::make_unique<TBaseGraphicsView>();
        source->AddSignalData(&holder, Row(2, 2.5));
        TMirrorGraphicsView& view = Mirror();
        view.MirrorFrom(*source);
        // After the mirrored view is freed, the mirror no longer points at it but keeps the one
        // row it already drew.
        source.reset();
        EXPECT_EQ(view.MirroredView(), nullptr);
        EXPECT_EQ(view.CandleCount(), 1) << "what it drew stays";
        // RemoveView hands ownership back, and reset frees the view at once.
        screen->MainSet().RemoveView(&view).reset();
    }
    TMirrorGraphicsView& view = Mirror();
    view.MirrorFrom(output);
    screen->MainSet().RemoveView(&view).reset();
    EXPECT_FALSE(output.HasMirrors());
    output.AddSignalData(&holder, Row(6, 6.5)); // nobody to hand it to
    // Rows 2 to 5 plus row 6 make five; the removed mirror gets nothing.
    EXPECT_EQ(output.CandleCount(), 5);
}
