// What a chart window shows of the point under the pointer: the status line's time, price and
// hovered bar, the status line's switch, and the data window following the pointer.
#include "chartwin/PaneCursorStatus.h"
#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/GridDescriptor.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/DataWindow.h"
#include "chartwin/PaneMenu.h"
#include "core/ChartUpdateFlags.h"
#include "core/DateTime.h"
#include "core/FloatText.h"
#include "core/Seam.h"
#include "market/MarketFixture.h"
#include "script/DataContainers.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// Records what the panes hand the data window.
struct TRecordedDataWindow : IDataWindow {
    bool Shown() const override { return shown; }
    void ShowInspect(int chartType) override {
        shown = true;
        shownFor = chartType;
    }
    void HideInspect() override { shown = false; }
    // Keeps only the last set of items handed over and counts each fill, so the tests can tell
    // whether a move refilled the window.
    void ShowValues(const std::vector<const TData*>& items, int decimals, int chartType) override {
        last = items;
        lastDecimals = decimals;
        lastType = chartType;
        ++fills;
    }
    // Only counted; no test here checks the count.
    void UpdateRowCount(int) override { ++fits; }
    bool shown = false;
    int shownFor = -1, lastDecimals = -1, lastType = -1, fills = 0, fits = 0;
    std::vector<const TData*> last;
};

class CursorStatus : public ::testing::Test {
protected:
    // Loads a single EUR/USD pair, then adds 40 equal bars whose volume is 10 plus the bar's
    // index, so a volume in the status text shows which bar was hovered.
    CursorStatus() {
        test::LoadPairs("<pairs>" + test::PairXml({1, 1, "EUR", "USD", "0.00001", "1.23470", "1.23450"}) +
                        "</pairs>");
        window.InitChart(1, 60, TQuoteSide::Bid, 0);
        window.resize(700, 600);
        window.show();
        TSSGraphicsView& view = *window.ChartModel()->CandleView();
        for (int i = 0; i < 40; ++i) {
            const TDateTime t = EncodeDateTime(2026, 3, 4, 0, 0) + i / 24.0;
            view.AddCandle(true, 1.2350, 1.2360, 1.2370, 1.2340, t, t, 10 + i);
        }
        // A new-rates and relayout update, followed by processing events, so the axes are laid out
        // before any pixel mapping.
        window.WMChartUpdate(chartflag::NewRates | chartflag::Relayout);
        QCoreApplication::processEvents();
    }
    // Unbinds the data window seam so a recorder on a finished test's stack is never reached by
    // later tests.
    ~CursorStatus() override { BindSeam<IDataWindow>(nullptr); }

    TGrFrame& Price() { return *window.Body()->GetPricePane(); }
    // Sends a synthetic move with no buttons pressed straight to the price pane's chart area, with
    // its global position mapped from the local one.
    void MoveTo(int x, int y) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), Price().ChartArea()->mapToGlobal(QPointF(x, y)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Price().ChartArea(), &move);
    }
    std::string Panel(const char* name) {
        return window.findChild<QLabel*>(QString::fromLatin1(name))->text().toStdString();
    }
    // The column of bar i and a row inside its body.
    int BarX(int i) {
        const TData* bar = window.ChartModel()->CandleView()->GetCandle(i);
        return Price().TimeAxis()->ValueToPixel(bar->AxisTime);
    }
    // Maps a price to a pixel row on the price pane's axis.
    int RowOf(double price) { return Price().FirstGraphicsSet()->PriceAxis().ValueToPixel(price); }

    TGraphBase_Window window;
};

} // namespace

// The expected price is the text of PixelToValueF(y) with 5 decimals, not 1.2355 itself, because
// the row is rounded. Panel 1 joins time and price with two spaces, and panel 0 begins with
// "Date=" and a time that includes seconds.
TEST_F(CursorStatus, ThePointerGivesTimePriceAndTheHoveredBar) {
    const int count = window.ChartModel()->CandleView()->CandleCount();
    const int x = BarX(count - 3), y = RowOf(1.2355);
    MoveTo(x, y);
    const TDateTime time = window.ChartModel()->CandleView()->GetCandle(count - 3)->Time;
    const std::string price = FormatFixed(Price().FirstGraphicsSet()->PriceAxis().PixelToValueF(y), 15, 5);
    EXPECT_EQ(window.StatusLine().FirstText().toStdString(), FormatDateTime("mm\"/\"dd\"/\"yy hh:mm", time));
    EXPECT_EQ(window.StatusLine().SecondText().toStdString(), price);
    EXPECT_EQ(Panel("StatusPanel1"), FormatDateTime("mm\"/\"dd\"/\"yy hh:mm", time) + "  " + price);
    const std::string values = Panel("StatusPanel0");
    EXPECT_EQ(values.rfind("Date=" + FormatDateTime("mm\"/\"dd\"/\"yy hh:mm:ss", time), 0), 0u) << values;
    EXPECT_NE(values.find("volume=" + std::to_string(10 + count - 3)), std::string::npos) << values;

    // 1.2390 lies above every bar's high of 1.2370, so no bar is hovered and panel 0 is empty,
    // while the time still follows the column.
    MoveTo(x, RowOf(1.2390)); // above the bars
    EXPECT_EQ(Panel("StatusPanel0"), "");
    EXPECT_FALSE(window.StatusLine().FirstText().isEmpty()) << "the time still follows the column";
}

// The status bar is first shown through setting 60. The menu item then hides it and clears
// DefaultSettings. The menu is rebuilt before reading the item's checked state and triggering it
// again to show the bar.
TEST_F(CursorStatus, TheStatusLineFollowsItsSetting) {
    window.Body()->Properties().Integers[60] = 1; // statusLineVisible
    window.ApplyStatusLineSetting();
    EXPECT_TRUE(window.statusBar()->isVisible());
    auto menu = BuildPaneMenu(Price(), {100, 100});
    QAction* item = PaneMenuItem(*menu, "ShowstatuslineItem");
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_FALSE(window.statusBar()->isVisible());
    EXPECT_FALSE(window.Body()->DefaultSettings);
    menu = BuildPaneMenu(Price(), {100, 100});
    EXPECT_FALSE(PaneMenuItem(*menu, "ShowstatuslineItem")->isChecked());
    PaneMenuItem(*menu, "ShowstatuslineItem")->trigger();
    EXPECT_TRUE(window.statusBar()->isVisible());
}

TEST_F(CursorStatus, TheDataWindowFollowsThePointerOnceShown) {
    auto* inspect = window.Body()->findChild<QAction*>(QStringLiteral("Inspect_TTBItemEh"));
    ASSERT_NE(inspect, nullptr);
    // The Inspect action is disabled because the seam is only bound below, after the chart was
    // created.
    EXPECT_FALSE(inspect->isEnabled()) << "no data window bound when the chart was made";

    TRecordedDataWindow data;
    BindSeam<IDataWindow>(&data);
    const int count = window.ChartModel()->CandleView()->CandleCount();
    MoveTo(BarX(count - 2), RowOf(1.2355));
    EXPECT_EQ(data.fills, 0) << "a hidden window is not filled";

    // Showing the window fills it at once with the last bar on screen, not the hovered bar at
    // count - 2, using 5 decimals and chart type 0.
    window.Body()->ToggleDataWindow();
    ASSERT_TRUE(data.shown);
    EXPECT_EQ(data.shownFor, 0);
    ASSERT_EQ(data.last.size(), 1u) << "the last bar on screen";
    EXPECT_EQ(data.last[0], window.ChartModel()->CandleView()->GetCandle(count - 1));
    EXPECT_EQ(data.lastDecimals, 5);

    // Once shown, each move refills the window with the bar under the pointer.
    MoveTo(BarX(count - 4), RowOf(1.2355));
    ASSERT_EQ(data.last.size(), 1u);
    EXPECT_EQ(data.last[0], window.ChartModel()->CandleView()->GetCandle(count - 4));

    window.Body()->ToggleDataWindow();
    EXPECT_FALSE(data.shown);
}

// With 4 decimals, open 1.23451 shows as 1.2345, close 1.235 as 1.2350, and volume 41.6 as 42.
// haClose 1.2349 is the mean of the four prices, 4.93951 / 4 = 1.2348775. haLow is the given
// haOpen of 1.1, which is below the low, and haHigh is the high of 1.2399. The close-line type
// shows only the open.
TEST(PaneItemInfo, FieldsFollowTheChartType) {

    Tcandle candle(EncodeDateTime(2026, 3, 4, 10, 5, 30));
    candle.Open = 1.23451;
    candle.High = 1.2399;
    candle.Low = 1.2301;
    candle.Close = 1.235;
    candle.Volume = 41.6;
    candle.HAOpen = 1.1;
    struct Case {
        TChartGraphType type;
        std::string expected;
    };
    const std::string date = "Date=03/04/26 10:05:30";
    for (const Case& c : {
             Case{TChartGraphType::FilledCandles,
                  date + " open=1.2345 high=1.2399 low=1.2301 close=1.2350 volume=42"},
             Case{TChartGraphType::HeikinAshi,
                  date + " haOpen=1.1000 haHigh=1.2399 haLow=1.1000 haClose=1.2349 volume=42"},
             Case{TChartGraphType::CloseLine, date + " open=1.2345"},
         })
        EXPECT_EQ(ItemInfoText(candle, int(c.type), 4), c.expected) << int(c.type);

    TRenko brick;
    brick.Time = EncodeDateTime(2026, 3, 4, 10, 5, 30);
    brick.High = 1.25;
    brick.Low = 1.24;
    brick.Index = 7;
    // Renko uses a different layout, with " = " and ";  " separators, takes high and low from the
    // brick's own text, and adds its Index.
    EXPECT_EQ(ItemInfoText(brick, int(TChartGraphType::Renko), 4),
              "Date = 03/04/26 10:05:30;  high = " + brick.HighText() + ";  low = " + brick.LowText() +
                  ";  Number = 7");
}
