// A chart window's time rule and time scroll bar on screen: labels across midnight, empty bars
// added at the bar's end, the drag zoom on the rule, the default scale, and the vertical scroll
// bar of a pane that keeps its own price scale.
#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/Layers.h"
#include "chart/LogicalLayers.h"
#include "chart/RateBox.h"
#include "chart/ui/QtCanvas.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/TimeRule.h"
#include "core/ChartUpdateFlags.h"
#include "core/DateTime.h"
#include "market/AccountContainer.h"
#include "market/MarketFixture.h"
#include "shell/WheelHook.h"
#include "support/DayFractions.h"
#include "support/PumpMainThread.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolBar>
#include <gtest/gtest.h>

#include <cmath>

using namespace korvane;

namespace {

using korvane::test::Minute;

class ChartBodyTime : public ::testing::Test {
protected:
    ChartBodyTime() {
        test::LoadPairs(test::StandardPairs());
        // A one-minute chart, matching the one-minute bars below.
        window.InitChart(1, 1, TQuoteSide::Bid, 0);
        window.resize(900, 600);
        // The window is shown and events are pumped so the rule, panes and scroll bar have real
        // sizes before bars arrive.
        window.show();
        QApplication::processEvents();
        // One-minute bars from 23:30 on 4 March to 00:29 on 5 March.
        TSSGraphicsView& view = *window.ChartModel()->CandleView();
        for (int i = 0; i < 60; ++i) {
            const TDateTime t = EncodeDateTime(2026, 3, 4, 23, 30) + i * Minute;
            // Highs climb by 0.0001 a bar, from 1.201 to 1.201 + 59 * 0.0001 = 1.2069.
            view.AddCandle(true, 1.2, 1.2005 + i * 1e-4, 1.201 + i * 1e-4, 1.199, t, t, 1);
        }
        window.WMChartUpdate(chartflag::NewRates); // the chart replaces the loading label
        QApplication::processEvents();
        // The default scale is applied only once the bars exist, and the refresh then lays them
        // out on it.
        Body().DefaultHorizontalScale();
        Body().RefreshDefault();
    }
    TGrFrameSet& Body() { return *window.Body(); }
    TTimeRule& Rule() { return *Body().TimeRule(); }
    // Found by object name; the tests dereference it without a null check.
    QScrollBar& TimeBar() { return *Body().findChild<QScrollBar*>(QStringLiteral("TimeScrollBar")); }
    TGraphBase_Window window;
};

// An object with a fixed highest price, and a time when given one.
struct THighObject : TBg {
    // An object with no time reports none from GetMinTime, so only its price can put it out of
    // view.
    THighObject(const TChartObjectContext& c, double high, std::optional<double> time = {})
        : TBg(c), high_(high), time_(time) {}
    std::optional<double> GetMaxPrice() const override { return high_; }
    std::optional<double> GetMinTime() const override { return time_; }
    double high_;
    std::optional<double> time_;
};

void Mouse(QWidget* w, QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons buttons) {
    // The event lands at the widget's vertical middle, at the given x.
    const QPointF at(x, w->height() / 2);
    QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST_F(ChartBodyTime, RuleLabelsTheBarsAndMarksMidnight) {
    EXPECT_NEAR(Body().TimeAxis().TimeScale(), Minute / 4, 1e-12) << "four pixels a one-minute bar";
    bool midnight = false, minor = false;
    for (const TTimeGridItem& item : Rule().Grid().Items()) {
        midnight = midnight || (item.Text == "Mar.05" && item.Major);
        // rfind at position 0 is a starts-with test, here for a label such as "0:10".
        minor = minor || (item.Text.rfind("0:", 0) == 0 && !item.Major); // a time after midnight
    }
    EXPECT_TRUE(midnight);
    EXPECT_TRUE(minor);
    // The shown rule keeps its picture once it has painted. Its height comes from the program's
    // options, which this fixture does not load.
    Body().SetTimeRuleHeight(20);
    // Pumps events until the rule's painted buffer exists.
    EXPECT_TRUE(test::PumpUntil([&] { return !Rule().Buffer().isNull(); }));
}

TEST_F(ChartBodyTime, ScrollBarAtItsEndAddsEmptyBarsThatPageUpTakesBack) {
    QScrollBar& bar = TimeBar();
    // The time scroll bar starts at its far end.
    ASSERT_EQ(Body().TimeScrollBar().Position(), AxisScrollMax);
    const double rangeMax = Body().TimeAxis().RangeMax();
    for (int i = 0; i < 5; ++i)
        bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Body().LocalcndlZazor, 5);
    EXPECT_NEAR(Body().TimeAxis().RangeMax() - rangeMax, 5 * Minute, 1e-9);
    EXPECT_EQ(bar.value(), AxisScrollMax);
    // A page step back takes the empty bars away again, and the position stays at the maximum.
    bar.triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(Body().LocalcndlZazor, 0);
    EXPECT_EQ(Body().TimeScrollBar().Position(), AxisScrollMax);
}

TEST_F(ChartBodyTime, DragAcrossTheRuleZoomsAndResetRestoresTheDefault) {
    TTimeRule& rule = Rule();
    const double scale = Body().TimeAxis().TimeScale();
    Mouse(&rule, QEvent::MouseButtonPress, 10, Qt::LeftButton, Qt::LeftButton);
    // Mid-drag, the rule reports a drag in progress before the release applies the zoom.
    Mouse(&rule, QEvent::MouseMove, 10 + rule.width() / 2, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(rule.Drag().Dragging());
    Mouse(&rule, QEvent::MouseMove, 10 + rule.width(), Qt::NoButton, Qt::LeftButton);
    Mouse(&rule, QEvent::MouseButtonRelease, 10 + rule.width(), Qt::LeftButton, Qt::NoButton);
    // A drag across the rule's full width halves the scale and leaves an arc scale rate of 0.5.
    EXPECT_NEAR(Body().TimeAxis().TimeScale(), scale / 2, 1e-12);
    EXPECT_NEAR(Body().TimeAxis().arcScalerate, 0.5, 1e-12);

    // The default horizontal scale restores both the scale and the rate of 1.
    Body().DefaultHorizontalScale();
    EXPECT_NEAR(Body().TimeAxis().TimeScale(), scale, 1e-12);
    EXPECT_EQ(Body().TimeAxis().arcScalerate, 1.0);
}

TEST_F(ChartBodyTime, APaneKeepingItsOwnScaleShowsItsVerticalScrollBar) {
    TGrFrame& pane = *Body().GetPricePane();
    QScrollBar* vertical = pane.findChild<QScrollBar*>(QStringLiteral("VertScrollBar"));
    ASSERT_NE(vertical, nullptr);
    ASSERT_TRUE(pane.IsAutoSize());
    EXPECT_FALSE(vertical->isVisible());
    // Leaving autosize gives the pane its own price scale and shows the vertical bar, starting at
    // position 0.
    pane.ToggleAutoSize();
    QApplication::processEvents();
    EXPECT_FALSE(pane.IsAutoSize());
    EXPECT_TRUE(vertical->isVisible());
    EXPECT_EQ(pane.VertScrollBar().Position(), 0);
    pane.ToggleAutoSize();
    EXPECT_TRUE(pane.IsAutoSize());
    EXPECT_FALSE(vertical->isVisible());

    // The wheel pages back in time.
    Body().TimeScrollBar().SetPosition(20000);
    const int before = Body().TimeScrollBar().Position(); // the axis keeps whole scroll steps
    Body().WheelScroll(120);
    // A wheel turn of 120 moves the time bar back by 15000.
    EXPECT_EQ(Body().TimeScrollBar().Position(), before - 15000);
    // The application's wheel hook posts the turn to the body.
    TChartWheelEvent turn(QPoint(0, -120), QPointF(), Qt::NoModifier, Qt::NoButton);
    QApplication::sendEvent(&Body(), &turn);
    EXPECT_EQ(Body().TimeScrollBar().Position(), before);
}

TEST_F(ChartBodyTime, AnObjectAboveTheViewShowsTheTopLabelThatBringsItIntoView) {
    TGrFrame& pane = *Body().GetPricePane();
    TGraphicsSet& set = *pane.FirstGraphicsSet();
    pane.ToggleAutoSize(); // a scale of its own, so that the click can widen it
    const TChartObjectContext context{
        nullptr,          nullptr,     &Body().TimeAxis(),
        &set.PriceAxis(), set.Layer(), set.Layer() ? set.Layer()->Set() : nullptr};
    // Its price of 1.3 lies above the highest bar, at 1.2069, which puts it out of view above.
    set.UserObjects().Add(new THighObject(context, 1.3));
    pane.FullRepaint();
    TspravLabel& label = pane.OffRangeLabels(TGrFrame::Above).Items(1);
    ASSERT_TRUE(label.Shown);
    // The price is shown with four decimals and a trailing space.
    EXPECT_EQ(label.Text, "1.3000 ");
    EXPECT_FALSE(pane.OffRangeLabels(TGrFrame::Above).Items(0).Shown) << "no trade line above";
    EXPECT_FALSE(pane.OffRangeLabels(TGrFrame::Below).Items(1).Shown);
    EXPECT_EQ(label.Rect.Left, 20);

    // A click 5 pixels left of the label misses it.
    EXPECT_FALSE(pane.OffRangePriceLabelClick(label.Rect.Left - 5, label.Rect.Top + 1));
    // A hit widens the pane's own scale to reach 1.3 and moves its vertical bar to the top end.
    ASSERT_TRUE(pane.OffRangePriceLabelClick(label.Rect.Left + 1, label.Rect.Top + 1));
    EXPECT_GE(set.PriceAxis().RangeMax(), 1.3 - 1e-9);
    EXPECT_EQ(pane.VertScrollBar().Position(), AxisScrollMax);
    pane.FullRepaint();
    EXPECT_FALSE(label.Shown) << "the object is in view now";
}

// The Sell/Buy box lies over everything else on the chart, the top edge's labels too: its title
// stays readable.
TEST_F(ChartBodyTime, TheRateBoxPaintsOverTheTopLabels) {
    TGrFrame& pane = *Body().GetPricePane();
    TGraphicsSet& set = *pane.FirstGraphicsSet();
    TchartWND* box = pane.RateBox();
    ASSERT_NE(box, nullptr);
    box->Shown = true;
    box->Title = "USD/JPY";
    pane.SetChartInt(29, 1); // the box switched on
    // Colours that tell the label from the box: every one distinct.
    for (size_t i = 0; i < Body().Properties().Colors.size(); ++i)
        Body().Properties().Colors[i] = static_cast<TColor>(0x102030 + i * 0x010305);
    pane.FullRepaint();
    // A snapshot taken before the object exists serves as the reference for the box's title area.
    const QImage without = pane.ChartBuffer().copy();
    // An object above the view brings the top edge's label.
    const TChartObjectContext context{
        nullptr,          nullptr,     &Body().TimeAxis(),
        &set.PriceAxis(), set.Layer(), set.Layer() ? set.Layer()->Set() : nullptr};
    set.UserObjects().Add(new THighObject(context, 1.3));
    pane.FullRepaint();
    const TspravLabel& label = pane.OffRangeLabels(TGrFrame::Above).Items(1);
    ASSERT_TRUE(label.Shown);
    const TRect& title = box->TitleCell;
    // TRect's Right and Bottom are taken as exclusive, so 1 is subtracted to build Qt's inclusive
    // corners before intersecting.
    const QRect under =
        QRect(QPoint(label.Rect.Left, label.Rect.Top), QPoint(label.Rect.Right - 1, label.Rect.Bottom - 1))
            .intersected(QRect(QPoint(title.Left, title.Top), QPoint(title.Right - 1, title.Bottom - 1)));
    ASSERT_FALSE(under.isEmpty()) << "the label lies under the box's title";
    EXPECT_EQ(pane.ChartBuffer().copy(under), without.copy(under)) << "the title shows as without the label";
}

TEST_F(ChartBodyTime, AnEarlierObjectShowsItsDateAfterTheTopLabels) {
    TGrFrame& pane = *Body().GetPricePane();
    TGraphicsSet& set = *pane.FirstGraphicsSet();
    pane.ToggleAutoSize();
    const TChartObjectContext context{
        nullptr,          nullptr,     &Body().TimeAxis(),
        &set.PriceAxis(), set.Layer(), set.Layer() ? set.Layer()->Set() : nullptr};
    // An object time 1.0 before the axis origin lies earlier than the view shows.
    const double earlier = Body().TimeAxis().Origin() - 1.0;
    set.UserObjects().Add(new THighObject(context, 1.3, earlier));
    pane.FullRepaint();
    const TspravLabel& top = pane.OffRangeLabels(TGrFrame::Above).Items(1);
    const TspravLabel& left = pane.OffRangeLabels(TGrFrame::Before).Items(1);
    ASSERT_TRUE(top.Shown);
    ASSERT_TRUE(left.Shown);
    EXPECT_EQ(left.Value, earlier);
    EXPECT_EQ(left.Text, FormatDateTime("dd,mm,yyyy hh:nn", earlier));
    // The date label sits 10 pixels to the right of the top label, on the same row.
    EXPECT_EQ(left.Rect.Left, top.Rect.Right + 10) << "after the top edge's labels";
    EXPECT_EQ(left.Rect.Top, top.Rect.Top);
    // Clicking the date label moves the axis origin back to the object's time or earlier.
    ASSERT_TRUE(pane.OffRangeTimeLabelClick(left.Rect.Left + 1, left.Rect.Top + 1));
    EXPECT_LE(Body().TimeAxis().Origin(), earlier);
}

namespace {
// A second pane with an empty model of its own, on the chart's time axis.
TGrFrame& AddEmptyPane(TGraphBase_Window& window) {
    TGrFrameSet& body = *window.Body();
    // The new set is built on the chart's time axis and added to the model's sets before its
    // ownership moves into the logical layer set.
    auto set =
        std::make_unique<TGraphicsSet>(&body.TimeAxis(), window.ChartModel(), body.Layers().FirstLayer());
    window.ChartModel()->GraphicsSets().Add(set.get());
    auto contents = std::make_unique<TLogicalLayerSet>();
    contents->Layers = &window.LayerContainer();
    contents->AddGraphicsSet(std::move(set));
    return *body.AddPaneWithNewId(panekind::Indicator, 0, std::move(contents));
}
} // namespace

TEST_F(ChartBodyTime, UndoZoomStepsBackAndATimeZoomIsUndoneOnEveryPane) {
    TGrFrame& price = *Body().GetPricePane();
    TGrFrame& other = AddEmptyPane(window);
    // With empty zoom stacks, undo leaves the state as it was.
    price.UndoZoom(); // empty stacks: nothing happens
    EXPECT_EQ(price.ZoomStates().Count(), 0);

    const double start = Body().TimeAxis().TimeScale();
    // Each time zoom pushes a state onto the stack of every pane, the empty one too.
    Body().ZoomInTime();
    const double once = Body().TimeAxis().TimeScale();
    Body().ZoomInTime();
    EXPECT_LT(Body().TimeAxis().TimeScale(), once);
    EXPECT_EQ(price.ZoomStates().Count(), 2);
    EXPECT_EQ(other.ZoomStates().Count(), 2);

    // The body's undo pops one state from each pane and restores the scale from after the first
    // zoom.
    Body().UndoZoom();
    EXPECT_DOUBLE_EQ(Body().TimeAxis().TimeScale(), once);
    EXPECT_EQ(price.ZoomStates().Count(), 1);
    EXPECT_EQ(other.ZoomStates().Count(), 1) << "the other pane dropped the same time zoom";
    // Undoing on the other pane reverts the shared time axis, and the price pane's stack empties
    // with it.
    other.UndoZoom();
    EXPECT_DOUBLE_EQ(Body().TimeAxis().TimeScale(), start);
    EXPECT_EQ(price.ZoomStates().Count(), 0);

    // A price zoom is the price pane's alone and comes back with its scale.
    TVGridDescr& prices = price.FirstGraphicsSet()->PriceAxis();
    const double scale = prices.TimeScale();
    // A price zoom pushes only onto the price pane's stack.
    Body().ZoomInPrice();
    EXPECT_LT(prices.TimeScale(), scale);
    EXPECT_EQ(other.ZoomStates().Count(), 0);
    price.UndoZoom();
    EXPECT_DOUBLE_EQ(prices.TimeScale(), scale);
}

TEST_F(ChartBodyTime, TheOneToOneScaleMakesAPriceStepAsTallAsABarIsWide) {
    TGrFrame& price = *Body().GetPricePane();
    EXPECT_FALSE(Body().IsScale11Active());
    Body().Properties().Integers[203] = 1;
    Body().Scale11Trigger();
    // While the price pane fits its data, the trigger leaves the scale inactive.
    EXPECT_FALSE(Body().IsScale11Active()) << "the setting waits while the price pane fits its data";
    price.ToggleAutoSize();
    ASSERT_TRUE(Body().IsScale11Active()) << "the price pane left autosize";
    EXPECT_EQ(price.ZoomStates().Count(), 0) << "switching the scale leaves nothing to undo";
    // The zoom action stays disabled while the one-to-one scale is active.
    EXPECT_FALSE(window.findChild<QAction*>(QStringLiteral("Zoom_TTBItemEh"))->isEnabled());

    const TVGridDescr& prices = price.FirstGraphicsSet()->PriceAxis();
    // One price step is 10 to the power of minus the price digits: with 4 digits, 0.0001.
    const double step = std::pow(10.0, -price.FirstGraphicsSet()->PriceDigits);
    const auto pixelsPerStep = [&] {
        return std::fabs(prices.ValueToPixelF(2 * step) - prices.ValueToPixelF(step));
    };
    const auto barWidth = [&] {
        // The pixel width of one one-minute bar, measured at time 1024. Equality with the step's
        // height is checked after a time zoom and after a price zoom.
        return Body().TimeAxis().ValueToPixelF(1024 + Minute) - Body().TimeAxis().ValueToPixelF(1024);
    };
    EXPECT_NEAR(pixelsPerStep(), barWidth(), 1e-6);
    // A time zoom takes the prices along, a price zoom the times.
    Body().ZoomInTime();
    EXPECT_NEAR(pixelsPerStep(), barWidth(), 1e-6);
    Body().ZoomOutPrice();
    EXPECT_NEAR(pixelsPerStep(), barWidth(), 1e-6);

    Body().Properties().Integers[203] = 0;
    Body().Scale11Trigger();
    // Switching the setting off returns the price pane to autosize and enables the action again.
    EXPECT_TRUE(price.IsAutoSize());
    EXPECT_FALSE(Body().IsScale11Active());
    EXPECT_TRUE(window.findChild<QAction*>(QStringLiteral("Zoom_TTBItemEh"))->isEnabled());
    EXPECT_EQ(price.ZoomStates().Count(), 0) << "switching the scale empties the stacks";
}

TEST_F(ChartBodyTime, TheToolbarBesideTheScrollBarZoomsAndUndoes) {
    auto* bar = Body().findChild<QToolBar*>(QStringLiteral("ChartToolsTBToolbar"));
    ASSERT_NE(bar, nullptr);
    // Without a layout the toolbar shows the default list in its order.
    std::vector<std::string> names;
    for (QAction* a : bar->actions())
        names.push_back(a->isSeparator() ? "-" : a->objectName().toStdString());
    EXPECT_EQ(names, ChartToolbarDefaultItems());
    const auto click = [&](const char* name) {
        QAction* a = Body().findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    };
    const double scale = Body().TimeAxis().TimeScale();
    click("ZoomIn_TTBItemEh");
    EXPECT_LT(Body().TimeAxis().TimeScale(), scale);
    click("UndoZoom_TTBItemEh");
    EXPECT_DOUBLE_EQ(Body().TimeAxis().TimeScale(), scale);

    TGrFrame& price = *Body().GetPricePane();
    const double extension = price.FirstGraphicsSet()->PriceAxis().TopExtension();
    // In autosize, a vertical zoom narrows the price axis's extensions and stays in autosize.
    click("VzoomIn_TTBItemEh");
    EXPECT_TRUE(price.IsAutoSize()) << "the extensions narrow";
    EXPECT_LT(price.FirstGraphicsSet()->PriceAxis().TopExtension(), extension);
    price.ToggleAutoSize();
    // After autosize is turned off, the default vertical scale turns it back on.
    click("DefaultVertScale_TTBItemEh");
    EXPECT_TRUE(price.IsAutoSize());
    const bool grid = Body().ShowGrid;
    click("ShowGridTBItem");
    EXPECT_NE(Body().ShowGrid, grid);
    const bool scroll = Body().TimeAxis().Autoscroll;
    click("AutoSCroll_TTBItemEh");
    EXPECT_NE(Body().TimeAxis().Autoscroll, scroll);
}

TEST(ChartAccountMenu, CaptionFollowsTheSelectorAndTheLastMarkStays) {
    struct Case {
        bool all;
        int mode;
        std::string caption;
    };
    for (const Case& c : {Case{true, 0, "All Accounts/Position"}, Case{false, 1, "Selected Accounts/Summary"},
                          Case{false, 2, "Selected Accounts/Consolidated"}, Case{true, 3, ""}})
        EXPECT_EQ(AccountDisplayCaption({c.all, c.mode}), c.caption);

    // The account container is shared by the whole program, so it is emptied before and after the
    // test.
    AccountContainer().Clear();
    pugi::xml_document doc;
    doc.load_string(
        R"(<accounts><account acct_id="A1" acct_n="D1" balance="1" owner_name="o" used_mrgn="0" )"
        R"(sum_fine="0" mrgncall_flg="N" base_currency="USD" type="1"/>)"
        R"(<account acct_id="A2" acct_n="D2" balance="1" owner_name="o" used_mrgn="0" sum_fine="0" )"
        R"(mrgncall_flg="N" base_currency="USD" type="1"/></accounts>)");
    AccountContainer().OpenFromXML(doc.child("accounts"));
    ASSERT_EQ(AccountContainer().Count(), 2);
    TAccountModel& first = AccountContainer().Items(0);
    TAccountModel& second = AccountContainer().Items(1);
    first.SetSelected(true);
    second.SetSelected(true);
    // FlipAccountMark returns true when it changes the mark. It refuses to unmark the one account
    // still marked.
    EXPECT_TRUE(FlipAccountMark(first));
    EXPECT_FALSE(first.Selected());
    EXPECT_FALSE(FlipAccountMark(second)) << "at least one account stays marked";
    EXPECT_TRUE(second.Selected());
    EXPECT_TRUE(FlipAccountMark(first));
    AccountContainer().Clear();
}

TEST_F(ChartBodyTime, TheScrollBarKeepsItsRowBesideTheToolbar) {
    QWidget& bar = *Body().findChild<QToolBar*>(QStringLiteral("ChartToolsTBToolbar"));
    const QWidget& panel = *TimeBar().parentWidget();
    for (const int width : {806, 1400}) { // the default desktop's chart, then a wide one
        window.resize(width, 394);
        QApplication::processEvents();
        EXPECT_EQ(TimeBar().height(), panel.height()) << width;
        EXPECT_GE(TimeBar().width(), 4 * panel.height()) << width;
        EXPECT_EQ(TimeBar().geometry().right(), panel.width() - 1) << width;
        // The scroll bar fills the panel's height and ends at its right edge, and the toolbar ends
        // before the bar starts.
        EXPECT_LE(bar.geometry().right(), TimeBar().x()) << width;
    }
    EXPECT_EQ(bar.width(), bar.sizeHint().width())
        << "a wide row leaves the toolbar whole, the rest is the bar's";
}
