// The chart model: which view is active for ticks and candles, interval switches rebinding the
// indicator instances, rates routed by instrument and side, and the saved element.
#include "chart/GraphicsScreen.h"
#include "chart/ChartObjectClasses.h"
#include "chart/Layers.h"
#include "chart/PlainText.h"
#include "core/ChartUpdateFlags.h"
#include "core/KOInternalMessageHolder.h"
#include "market/DataHolder.h"
#include "market/HistoryFixture.h"
#include "market/TicCandleStorage.h"
#include "script/BuiltinCatalogue.h"
#include "script/SignalList.h"
#include "support/PumpMainThread.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

class ChartModel : public ::testing::Test {
protected:
    std::unique_ptr<TGraphicsScreen> Screen(int32_t instrument, int32_t interval,
                                            TQuoteSide side = TQuoteSide::Bid) {
        return container.CreateScreen(instrument, interval, side, TChartGraphType::FilledCandles, nullptr,
                                      &layers.Items(0), &time);
    }
    TLayerSet layers;
    TGridDescriptor time;
    TGraphicsScreenContainer container;
};

// An indicator whose one output is the bar's close, registered once.
void RegisterCloseIndicator() {
    RegisterBuiltinFunctions();
    InitSignalLibraries();
    if (IndicatorLibrary()->FindByID("{C}"))
        return;
    auto d = TSignal::CreateUser();
    d->ID = "{C}";
    d->ScriptText = "c1 := C;";
    d->Outputs->AddOutput("").VarName = "c1";
    IndicatorLibrary()->Add(std::move(d));
}

} // namespace

TEST_F(ChartModel, TickChartsShowTheTickViewAndSwitchingRebindsTheInstances) {
    RegisterCloseIndicator();
    auto screen = Screen(3, 0);
    EXPECT_EQ(screen->ActiveView(), screen->TickView());
    EXPECT_TRUE(screen->TickView()->Active);
    EXPECT_FALSE(screen->CandleView()->Active);
    ASSERT_EQ(screen->MainSet().ViewCount(), 1);
    EXPECT_EQ(screen->MainSet().View(0), screen->TickView());
    EXPECT_EQ(container.ViewCount(), 2);

    TSHDataSource* tickSource = screen->ActiveDataSource();
    TSignalHolder& h = *screen->SignalHolders.AddSignalHolder(true, "{C}", tickSource);
    h.CompileScript();
    auto bar = std::make_unique<Tcandle>(46000.0);
    bar->Close = 1.5;
    tickSource->Add(bar.get());
    h.RunCalculation();
    EXPECT_EQ(h.LastComputedBar(), 0);

    screen->SetInterval(5);
    EXPECT_EQ(screen->ActiveView(), screen->CandleView());
    ASSERT_EQ(screen->MainSet().ViewCount(), 1);
    EXPECT_EQ(screen->MainSet().View(0), screen->CandleView());
    EXPECT_NE(screen->ActiveDataSource(), tickSource);
    EXPECT_EQ(h.DataSource(), screen->ActiveDataSource());
    EXPECT_EQ(h.LastComputedBar(), -1) << "reset to compute again";
    EXPECT_EQ(screen->CandleView()->Interval(), 5);

    screen->CandleView()->AddCandle(true, 1, 1, 1, 1, 46000.5, 46000.5, 1);
    screen->SetInterval(15);
    EXPECT_EQ(screen->CandleView()->CandleCount(), 0) << "the old interval's bars are dropped";
    EXPECT_EQ(screen->CandleView()->Interval(), 15);
    EXPECT_EQ(screen->MainSet().View(0), screen->CandleView());
    tickSource->Clear();

    screen.reset();
    EXPECT_EQ(container.ViewCount(), 0);
    EXPECT_EQ(container.ScreenCount(), 0);
}

TEST_F(ChartModel, RatesReachOnlyTheirInstrumentAndSide) {
    auto sell7 = Screen(7, 0, TQuoteSide::Bid);
    auto buy7 = Screen(7, 0, TQuoteSide::Ask);
    auto sell8 = Screen(8, 0, TQuoteSide::Bid);
    for (auto* s : {sell7.get(), buy7.get(), sell8.get()})
        s->ActiveView()->Loaded = true;
    container.NewRate(7, TQuoteSide::Bid, 46000.25, 1.2345);
    ASSERT_EQ(sell7->TickView()->CandleCount(), 1);
    EXPECT_EQ(static_cast<Tcandle*>(sell7->TickView()->GetCandle(0))->Close, 1.2345);
    EXPECT_EQ(buy7->TickView()->CandleCount(), 0);
    EXPECT_EQ(sell8->TickView()->CandleCount(), 0);
    container.RefreshLastValues();
    EXPECT_EQ(sell7->TickView()->CurrentValue(), 1.2345);

    container.NewRate(7, TQuoteSide::Ask, 46000.5, 1.2347);
    EXPECT_EQ(sell7->TickView()->CandleCount(), 1);
    EXPECT_EQ(buy7->TickView()->CandleCount(), 1);
    // A view named after something else than a side (an indicator's id) hears no quote.
    buy7->TickView()->SetName("S1");
    container.NewRate(7, TQuoteSide::Ask, 46000.75, 1.2348);
    EXPECT_EQ(buy7->TickView()->CandleCount(), 1);
    EXPECT_EQ(static_cast<Tcandle*>(buy7->TickView()->GetCandle(0))->Close, 1.2347);
}

TEST_F(ChartModel, AnInstanceComputesFromTheViewsDataSourceAfterALiveRate) {
    RegisterCloseIndicator();
    auto screen = Screen(4, 0);
    ASSERT_EQ(screen->ActiveDataSource(), &screen->TickView()->DataSource());
    TSignalHolder& h = *screen->SignalHolders.AddSignalHolder(true, "{C}", screen->ActiveDataSource());
    h.CompileScript();
    h.Start();
    screen->ActiveView()->Loaded = true;

    container.NewRate(4, TQuoteSide::Bid, 46000.25, 1.2345);
    container.RefreshLastValues(); // wakes the view's calculation worker
    ASSERT_TRUE(test::PumpUntil([&] { return h.Rows().Count() == 1; }));
    EXPECT_EQ(h.LastComputedBar(), 0);
    EXPECT_EQ(h.Rows().GetItem(0)->Values[0], 1.2345);

    // Freeing the chart cuts the instance loose before its data source goes.
    screen.reset();
    EXPECT_EQ(container.ViewCount(), 0);
}

TEST_F(ChartModel, SavesItsElementWithEmptyListsAndAxisRange) {
    auto screen = Screen(3, 5);
    EXPECT_EQ(screen->ActiveView(), screen->CandleView());
    EXPECT_GT(screen->UnitsPerPixel, 0);
    TGraphicsScreen* raw = screen.get();
    EXPECT_EQ(raw->GetMinAxisTime(), 0) << "no bars yet";
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Chart");
    pugi::xml_node saved = screen->SaveToXML(root);
    EXPECT_STREQ(saved.attribute("TimeInterval").value(), "5");
    EXPECT_TRUE(saved.child("SignalContainer"));
    EXPECT_FALSE(saved.child("SignalContainer").first_child());
    for (const char* list : {"TOrderPropertyList", "TPAMOrderPropertyList", "TOpenPositionPropertyList",
                             "TSumPositionPropertyList", "TPAMPositionPropertyList"})
        EXPECT_TRUE(saved.child(list)) << list;
    EXPECT_STREQ(saved.child("Comments").attribute("hasComments").value(), "1");

    auto loaded = Screen(3, 5);
    loaded->LoadFromXML(saved);
    EXPECT_EQ(loaded->SignalHolders.Count(), 0);

    // A missing element reads as an empty one: the candle looks stay as they were.
    const TColor up = loaded->CandleView()->PaintGroup().CloseUp;
    EXPECT_NO_THROW(loaded->LoadFromXML(pugi::xml_node()));
    EXPECT_EQ(loaded->CandleView()->PaintGroup().CloseUp, up);
}

TEST_F(ChartModel, StoredBarCommentsLoadOntoTheChartsOwnCommentsLayer) {
    RegisterChartObjectClasses();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<GraphicsScreen><Comments hasComments="1">
        <PlainText InstrumentId="3" myLabelColor="0" Transparent="1" candlTime="3 5 2026.01.02_10:00:00"
            HAligh="0"><Properties myColor="0" myLineWidth="1" FmyDiferent="1"/><TXT>breakout</TXT>
            <Area Bx="1" By="1.2" Width="60" Height="12" RotateAngle="0" BasePx="1" BasePy="1.2"/></PlainText>
    </Comments></GraphicsScreen>)"));
    auto screen = Screen(3, 5);
    screen->LoadFromXML(doc.child("GraphicsScreen"));
    Tgroup* comments = screen->CandleView()->CommentGroup();
    ASSERT_EQ(comments->Count(), 1);
    const auto* comment = dynamic_cast<const TplainText*>(comments->Items(0));
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->Text, "breakout");
    EXPECT_EQ(comment->CommentKey(), "3 5 2026.01.02_10:00:00");
    EXPECT_EQ(comment->Layer(), &layers.GetLayer("Comments")) << "the chart's layer, not a passing one";
}

// The views follow the interval from one history holder to the next, and so do the window's
// load states.
struct ChartModelStorage : korvane::test::HistoryTest {
    TLayerSet layers;
    TGridDescriptor time;
    TGraphicsScreenContainer container;
    int window = 0;
};

TEST_F(ChartModelStorage, SwitchingMovesTheViewAndTheMailboxToTheNewHolder) {
    CreateTicCandleStorage();
    {
        auto screen = container.CreateScreen(1, 5, TQuoteSide::Bid, TChartGraphType::FilledCandles, nullptr,
                                             &layers.Items(0), &time);
        screen->Window = &window;
        screen->RebuildViews();
        TTicCandleStorage& global = *TicCandleStorage();
        EXPECT_EQ(global.GetHolder(1, 5, TQuoteSide::Bid)->ViewCount(), 1);
        screen->SetInterval(15);
        screen->RebuildViews();
        EXPECT_EQ(global.GetHolder(1, 5, TQuoteSide::Bid)->ViewCount(), 0);
        EXPECT_EQ(global.GetHolder(1, 15, TQuoteSide::Bid)->ViewCount(), 1);
        TKOInternalMessage& mailbox = KOInternalMessageHolder().MessageOf(&window, 0);
        mailbox.TakeFlags();
        KOInternalMessageHolder().PostToBoundTag(1, 5, chartflag::NewRates);
        EXPECT_EQ(mailbox.TakeFlags(), 0u);
        KOInternalMessageHolder().PostToBoundTag(1, 15, chartflag::NewRates);
        EXPECT_EQ(mailbox.TakeFlags(), chartflag::NewRates);
        screen->Detach();
    }
    FreeTicCandleStorage();
}
