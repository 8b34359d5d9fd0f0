// What a chart window does with the update bits it receives: the status text on the loading
// label, the trading-system panes, the captions once bars exist, and the body's refresh with the
// extra empty bars right of the newest one.
#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/LogicalLayers.h"
#include "chart/ObjectGroup.h"
#include "chart/OrtLine.h"
#include "chart/ui/QtCanvas.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/ChartWindowList.h"
#include "chartwin/PaneOverlays.h"
#include "core/ChartUpdateFlags.h"
#include "core/DateTime.h"
#include "core/FontSubstituting.h"
#include "core/KOInternalMessageHolder.h"
#include "core/MainThread.h"
#include "market/CandleIntervals.h"
#include "market/MarketFixture.h"
#include "settings/DrawingGlobals.h"
#include "settings/ProgramOptions.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <cmath>

using namespace korvane;

namespace {

// Counts the data refreshes a pane runs.
struct CountingOverlays : TPaneOverlays {
    using TPaneOverlays::TPaneOverlays;
    // Counts the call, then runs the base refresh so the pane still draws as usual; tests compare
    // the count before and after an update, never its absolute value.
    void RefreshVisibleData(double from, double to) override {
        ++DataRefreshes;
        TPaneOverlays::RefreshVisibleData(from, to);
    }
    int DataRefreshes = 0;
};

// Each test gets a fresh chart of instrument 1 at interval 1 on the bid side with chart type 0,
// which the caption checks read as "EUR/USD 1 min BID". The window is shown and events are
// processed before the price pane's overlays are swapped for counting ones.
class ChartWindowStateTest : public ::testing::Test {
protected:
    ChartWindowStateTest() {
        test::LoadPairs(test::StandardPairs());
        window.InitChart(1, 1, TQuoteSide::Bid, 0);
        window.resize(900, 600);
        window.show();
        // Runs pending events so the shown window is laid out before panes and axes are read.
        QApplication::processEvents();
        TGrFrame& pane = *Body().GetPricePane();
        // The counting overlays take the price pane for all three constructor arguments.
        // SetOverlays takes the unique_ptr, so `counting` is only a non-owning pointer to the
        // object the pane now holds.
        auto overlays = std::make_unique<CountingOverlays>(pane, pane, pane);
        counting = overlays.get();
        pane.SetOverlays(std::move(overlays));
    }
    TGrFrameSet& Body() { return *window.Body(); }
    // `n` one-minute bars from 10:00 on 2026-03-04.
    void AddBars(int n) {
        // Bar i opens at 1.2 + i·0.0001 and closes 0.0005 above that, with high and low 0.001
        // either side of the open. It is stamped at minute i after 10:00, so AddBars(30) ends with
        // a bar at 10:29:00 opening at 1.2029.
        TSSGraphicsView& view = *window.ChartModel()->CandleView();
        for (int i = 0; i < n; ++i) {
            const TDateTime t = EncodeDateTime(2026, 3, 4, 10, i, 0, 0);
            view.AddCandle(true, 1.2 + i * 1e-4, 1.2005 + i * 1e-4, 1.201 + i * 1e-4, 1.199 + i * 1e-4, t, t,
                           1);
        }
    }
    TGraphBase_Window window;
    CountingOverlays* counting = nullptr;
};

} // namespace

// Several status bits arrive in one update, and HistoryFileNotFound wins over Loading. The text is
// "OFFLINE", the reason and the tab caption joined by CR LF. The error style follows the chosen
// text: it is on for a not-found or a loading error and off for plain loading.
TEST_F(ChartWindowStateTest, TheFirstStatusFlagPicksTheTextAndItsStyle) {
    window.WMChartUpdate(chartflag::HistoryFileNotFound | chartflag::Loading);
    EXPECT_EQ(window.LoadingText(), "OFFLINE\r\nHistory File Not Found!\r\n" + window.TabCaption());
    EXPECT_TRUE(window.LoadingErrorStyle());

    // A later status bit replaces the earlier text and its style; only updates without a status
    // bit leave them.
    window.WMChartUpdate(chartflag::Loading);
    EXPECT_EQ(window.LoadingText(), "OFFLINE\r\nLoading . . .\r\n" + window.TabCaption());
    EXPECT_FALSE(window.LoadingErrorStyle());

    // SyncSystemPanes carries no status of its own, so ErrorLoadingData picks the text here.
    window.WMChartUpdate(chartflag::SyncSystemPanes | chartflag::ErrorLoadingData);
    EXPECT_NE(window.LoadingText().find("Error Loading Data!"), std::string::npos);
    EXPECT_TRUE(window.LoadingErrorStyle());

    window.WMChartUpdate(chartflag::NewRates);
    EXPECT_NE(window.LoadingText().find("Error Loading Data!"), std::string::npos)
        << "no flag clears a status text";
}

TEST_F(ChartWindowStateTest, TradingSystemPanesAreArrangedOnlyWithoutAStatus) {
    // Adds a trading-system pane with a fresh layer set, gives it a height of 120 and lets the
    // body arrange. The check after the Loading update shows that 120 is where the pane starts.
    TGrFrame* system =
        Body().AddPaneWithNewId(panekind::TradingSystem, 0, std::make_unique<TLogicalLayerSet>());
    system->SetPaneHeight(120);
    Body().ArrangePanes();
    // With a status bit in the same update, ArrangeSystemPanes has no effect and the pane keeps
    // 120. Without one, the pane takes the height that FrameCanResize(0) reports.
    window.WMChartUpdate(chartflag::ArrangeSystemPanes | chartflag::Loading);
    EXPECT_NE(window.LoadingText().find("Loading . . ."), std::string::npos);
    EXPECT_EQ(system->GetHeight(), 120);
    window.WMChartUpdate(chartflag::ArrangeSystemPanes);
    EXPECT_EQ(system->GetHeight(), system->FrameCanResize(0));
}

TEST_F(ChartWindowStateTest, WithoutBarsNewRatesTouchNeitherCaptionNorPanes) {
    // Before any bar exists, NewRates changes neither the caption nor the overlays, and the chart
    // stays hidden. The first update after bars arrive shows the chart and refreshes the pane's
    // data.
    const std::string caption = window.WindowCaption();
    const int before = counting->DataRefreshes;
    window.WMChartUpdate(chartflag::NewRates);
    EXPECT_EQ(window.WindowCaption(), caption);
    EXPECT_EQ(counting->DataRefreshes, before);
    EXPECT_FALSE(window.ChartShown());

    AddBars(30);
    window.WMChartUpdate(chartflag::NewRates);
    EXPECT_TRUE(window.ChartShown());
    EXPECT_GT(counting->DataRefreshes, before);
    // The reference rates of the standard pairs: EUR/USD sells at 1.2000.
    EXPECT_EQ(window.WindowCaption().rfind("EUR/USD 1 min BID ", 0), 0u) << window.WindowCaption();
    // The rfind at position 0 above only matches at the start, so it is a starts-with check.
    // 10:29:00 is the time of bar 29, the newest of the 30.
    EXPECT_NE(
        window.WindowCaption().find(" 10:29:00 High " + test::Dec("1.2000") + " Low " + test::Dec("1.2000")),
        std::string::npos)
        << window.WindowCaption();
}

// A load that ends without bars says so on the loading label: "no data" while the chart is not
// shown yet, "data not found!" once it is.
TEST_F(ChartWindowStateTest, ALoadWithoutBarsSaysSoOnTheLoadingLabel) {
    TGraphicsScreen& model = *window.ChartModel();
    // EndOfData on a candle view that holds no bars yet.
    model.CandleView()->EndOfData();
    EXPECT_FALSE(window.ChartShown());
    EXPECT_EQ(window.LoadingText(), "Loading.............no data");

    // Three bars are enough: the NewRates update shows the chart, and after that the label keeps
    // its text through candle updates.
    AddBars(3);
    window.WMChartUpdate(chartflag::NewRates);
    ASSERT_TRUE(window.ChartShown());
    model.CandleView()->AfterUpdate(); // the label is covered now: updates leave it alone
    EXPECT_EQ(window.LoadingText(), "Loading.............no data");
    model.DataLoaded(*model.TickView()); // a load of the (empty) tick view finds nothing
    EXPECT_EQ(window.LoadingText(), "Loading.............data not found!");
}

// Loaded data makes the loaded objects live: every chart of the instrument checks its indicator
// orders and price alerts again, and the body's vertical lines are mapped to the chart's data.
TEST_F(ChartWindowStateTest, LoadedDataReachesEveryChartOfTheInstrumentAndTheVerticalLines) {
    // One window shares instrument 1 with the fixture's window but uses interval 5 and the ask
    // side; the other is on instrument 2.
    TGraphBase_Window sameInstrument, otherInstrument;
    sameInstrument.InitChart(1, 5, TQuoteSide::Ask, 0);
    otherInstrument.InitChart(2, 1, TQuoteSide::Bid, 0);
    // `taken` empties a window's mailbox and returns the bits it held. Running it on all three
    // first discards what setup posted, so only what EndOfData posts is seen below.
    const auto taken = [](const TGraphBase_Window& w) {
        return KOInternalMessageHolder().GetMessage(w.MailboxTarget(), 0).TakeFlags();
    };
    for (const TGraphBase_Window* w : {&window, &sameInstrument, &otherInstrument})
        taken(*w);
    // The line's context holds only the body's time axis, and the line sits at time and price 0.
    // After release, the test reads it only through `vertical`.
    auto line = std::make_unique<TOrtLine>(
        TChartObjectContext{nullptr, nullptr, &Body().TimeAxis(), nullptr, nullptr, nullptr}, 0.0, 0.0);
    line->Orientation = TOrtLine::TOrientation::Vertical;
    const TOrtLine& vertical = *line;
    Body().VertLines().Add(line.release());
    ASSERT_EQ(vertical.ShownInstrument, -1);

    AddBars(4);
    // Ending the load with four bars maps the vertical line to instrument 1. It posts the
    // indicator-order and price-alert bits to both instrument-1 windows, whatever their interval
    // or side, and posts nothing to instrument 2.
    window.ChartModel()->CandleView()->EndOfData();
    EXPECT_EQ(vertical.ShownInstrument, 1);
    const uint64_t checks = chartflag::IndicatorOrders | chartflag::PriceAlerts;
    EXPECT_EQ(taken(window) & checks, checks);
    EXPECT_EQ(taken(sameInstrument) & checks, checks);
    EXPECT_EQ(taken(otherInstrument) & checks, 0u);
}

TEST_F(ChartWindowStateTest, EmptyBarsRightOfTheNewestOneAddUp) {
    // The program-wide setting of 2 and the body's local 3 add up: 2 + 3 = 5 empty bars right of
    // the newest one. This is checked after a zoom and a default refresh.
    AddBars(40);
    Body().Properties().Integers[42] = 2; // cndlZazor
    Body().LocalcndlZazor = 3;
    Body().ZoomInTime();
    Body().RefreshDefault();
    const TGridDescriptor& axis = Body().TimeAxis();
    const TSSGraphicsView& view = *window.ChartModel()->CandleView();
    const double last = view.GetCandle(view.CandleCount() - 1)->AxisTime;
    const double bar = GetIntervalLength(1);
    // In axis units, the axis ends 5 bar lengths after the newest bar's time.
    EXPECT_NEAR((axis.RangeMax() - last) / bar, 5.0, 1e-6);
    // TimeScale is axis time per pixel, so a bar's width in pixels is its length divided by it.
    // The pixel check allows half a bar for rounding to whole pixels.
    const double barPixels = bar / axis.TimeScale();
    EXPECT_NEAR((axis.Length() - axis.ValueToPixelF(last)) / barPixels, 5.0, 0.5)
        << "auto-scroll leaves five bar widths right of the newest bar";
}

// ZoomInTime divides the time scale by 1.2 and ZoomOutTime multiplies it back. A round trip
// returns the same scale to within a relative 1e-12 and leaves arcScalerate unchanged.
TEST_F(ChartWindowStateTest, TimeZoomInAndOutReturnsToTheSameScale) {
    AddBars(10);
    Body().RefreshDefault();
    TGridDescriptor& axis = Body().TimeAxis();
    const double scale = axis.TimeScale();
    const double arc = axis.arcScalerate;
    Body().ZoomInTime();
    EXPECT_NEAR(axis.TimeScale(), scale / 1.2, scale * 1e-12);
    Body().ZoomOutTime();
    EXPECT_NEAR(axis.TimeScale(), scale, scale * 1e-12);
    EXPECT_NEAR(axis.arcScalerate, arc, 1e-12);
}

TEST_F(ChartWindowStateTest, BitsRaisedForTheInstrumentReachTheWindowThroughTheUpdateThread) {
    AddBars(5);
    // One pass of the update thread moves the bits posted for instrument 1 toward the window. Only
    // after the main-thread queue is drained is the chart shown.
    TGraphBase_WindowThread thread(ChartWindowList(), KOInternalMessageHolder());
    KOInternalMessageHolder().PostToBound(1, chartflag::NewRates);
    thread.RunPass();
    DrainMainThreadQueue();
    EXPECT_TRUE(window.ChartShown());
}

// This test runs without the fixture. The program options and the "ENU" font substitutions are set
// up first, so the label's colours and font are the ones the program starts with.
TEST(ChartWindowLoadingLabel, TakesTheChartColoursOfItsState) {
    test::LoadPairs(test::StandardPairs());
    TProgramOptions options(nullptr); // the drawing settings as the program starts with them
    LoadFontSubstitutions("ENU");
    TGraphBase_Window window;
    window.InitChart(1, 5, TQuoteSide::Bid, 0);
    window.resize(700, 400);
    window.show();
    QApplication::processEvents();
    // The label is found by its object name.
    auto* label = window.findChild<QLabel*>("LoadingLabel");
    ASSERT_NE(label, nullptr);
    window.WMChartUpdate(chartflag::Loading);
    // Plain loading takes chart colour 107 and ErrorProcessingData takes 108. The later check that
    // the two differ makes the colour comparison tell the states apart.
    EXPECT_EQ(label->palette().color(QPalette::Window), ChartQColor(ChartObjectColors[107]));
    EXPECT_TRUE(label->isVisible());
    window.WMChartUpdate(chartflag::ErrorProcessingData);
    EXPECT_EQ(label->palette().color(QPalette::Window), ChartQColor(ChartObjectColors[108]));
    EXPECT_NE(ChartObjectColors[107], ChartObjectColors[108]);
    EXPECT_EQ(label->font().family(), LoadingFontFamily("Impact")) << "the language's substitute";
    EXPECT_NE(LoadingFontFamily("Impact"), "Impact");
    // Only when the variable names a file does the test save a picture of the window with the
    // loading label; nothing is checked on that picture.
    if (const char* shot = std::getenv("KORVANE_LOADING_SHOT")) {
        window.WMChartUpdate(chartflag::Loading);
        QApplication::processEvents();
        window.grab().save(shot);
    }
}

// A new rate changes the tab caption; with the tabs hidden the bar keeps it (the tab widget is
// not laid out again), and the tabs show it once they are on.
TEST_F(ChartWindowStateTest, ATabCaptionBehindHiddenTabsShowsWithTheTabs) {
    AddBars(30);
    window.WMChartUpdate(chartflag::NewRates);
    QApplication::processEvents();
    const std::string before = window.TabCaption();
    // This bar is at minute 30, one past the 30 that AddBars made, with every price at 1.2, so the
    // newest bar and therefore the caption change.
    const TDateTime t = EncodeDateTime(2026, 3, 4, 10, 30, 0, 0);
    window.ChartModel()->CandleView()->AddCandle(true, 1.2, 1.2, 1.2, 1.2, t, t, 1);
    window.WMChartUpdate(chartflag::NewRates);
    QApplication::processEvents();
    ASSERT_NE(window.TabCaption(), before);
    // The tab bar is hidden, yet the tab widget's own text already holds the new caption.
    EXPECT_TRUE(window.PageControl()->tabBar()->isHidden());
    EXPECT_EQ(window.PageControl()->tabText(0).toStdString(), window.TabCaption());
    window.PageControl()->tabBar()->show(); // as a grid tab beside the chart shows them
    QApplication::processEvents();
    const QTabBar& tabs = *window.PageControl()->tabBar();
    EXPECT_EQ(tabs.tabText(0).toStdString(), window.TabCaption());
    // Once shown, the tab's rectangle is at least as wide as its text, so the new caption is not
    // cut.
    EXPECT_GE(tabs.tabRect(0).width(), tabs.fontMetrics().horizontalAdvance(tabs.tabText(0)));
}
