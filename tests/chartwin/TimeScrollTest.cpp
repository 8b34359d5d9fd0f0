// The time scroll bar's extra bars, the mouse wheel, the drag zoom on the time rule and the
// default time scale.
#include "chartwin/TimeScroll.h"
#include "chart/GridDescriptor.h"
#include "support/DayFractions.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

using korvane::test::Minute;

// A time scroll bar at its end with the chart body's scroller on its scroll event.
class TimeScrollBar : public ::testing::Test {
protected:
    TimeScrollBar() {
        bar.SetSmallChange(1000);
        bar.SetLargeChange(15000);
        bar.SetParams(AxisScrollMax, 0, AxisScrollMax);
        // Each scroll event goes to the scroller with the bar's current position and the requested
        // one, which it may change. Refreshes counts the calls that returned true.
        bar.OnScroll = [this](TScrollCode code, int& requested) {
            refreshes += scroller.Scroll(bar, code, bar.Position(), requested) ? 1 : 0;
        };
        bar.OnChange = [this] { ++changes; };
    }
    TGrScrollBar bar;
    int extraBars = 0;
    bool tracking = false;
    // Members are built in declaration order, so extraBars and tracking already exist when the
    // scroller is built from them.
    TTimeScroller scroller{extraBars, tracking};
    int refreshes = 0, changes = 0;
};

} // namespace

TEST_F(TimeScrollBar, LineDownsAtTheEndAddExtraBarsThatPageUpAndTrackingTakeBack) {
    for (int i = 0; i < 5; ++i)
        bar.Scroll(TScrollCode::LineDown);
    EXPECT_EQ(scroller.ExtraBars(), 5);
    EXPECT_EQ(refreshes, 5);
    EXPECT_TRUE(scroller.Tracking());

    bar.Scroll(TScrollCode::PageUp);
    EXPECT_EQ(scroller.ExtraBars(), 0);
    EXPECT_EQ(bar.Position(), AxisScrollMax) << "the bar stays at its end";
    bar.Scroll(TScrollCode::EndScroll);
    EXPECT_FALSE(scroller.Tracking());

    bar.Scroll(TScrollCode::LineUp);
    EXPECT_EQ(bar.Position(), AxisScrollMax - 1000) << "without extra bars it scrolls";
    bar.Scroll(TScrollCode::LineDown);
    EXPECT_EQ(scroller.ExtraBars(), 0) << "only a press at the end adds a bar";

    struct Case {
        int extra, track, left;
    };
    // The thumb takes back one extra bar per full small change of 1000. A 3500 drag takes 3, so 5
    // becomes 2 and 2 stops at 0. A 900 drag takes none, so 4 stays 4.
    for (const Case c : {Case{5, 3500, 2}, Case{2, 3500, 0}, Case{4, 900, 4}}) {
        scroller.SetExtraBars(c.extra);
        bar.SetPosition(AxisScrollMax);
        bar.Scroll(TScrollCode::ThumbTrack, AxisScrollMax - c.track);
        EXPECT_EQ(scroller.ExtraBars(), c.left) << c.extra << " " << c.track;
    }
}

TEST_F(TimeScrollBar, WheelPagesBackAndForth) {
    bar.SetPosition(20000);
    changes = 0;
    // A zero delta moves nothing. One notch of 120 pages back by the large change, so 20000
    // becomes 5000. The next notch is held at 0.
    scroller.Wheel(bar, 0);
    EXPECT_EQ(bar.Position(), 20000);
    scroller.Wheel(bar, 120);
    EXPECT_EQ(bar.Position(), 5000);
    EXPECT_EQ(changes, 1);
    scroller.Wheel(bar, 120);
    EXPECT_EQ(bar.Position(), 0);
    // Forward turns page toward AxisScrollMax. The turn that lands on the end adds no bar; only a
    // turn made while already there adds one.
    scroller.Wheel(bar, -240);
    scroller.Wheel(bar, -120);
    scroller.Wheel(bar, -120);
    EXPECT_EQ(bar.Position(), AxisScrollMax);
    EXPECT_EQ(scroller.ExtraBars(), 0) << "the turn that reached the end";
    scroller.Wheel(bar, -120);
    EXPECT_EQ(scroller.ExtraBars(), 1) << "a turn forward at the end adds an empty bar";
    scroller.Wheel(bar, 120);
    EXPECT_EQ(scroller.ExtraBars(), 0);
    EXPECT_EQ(bar.Position(), AxisScrollMax);
}

TEST(TimeRuleDrag, RightZoomsInLeftZoomsOut) {
    TTimeRuleDrag drag;
    drag.Press(100, true);
    drag.Move(250);
    drag.Move(300);
    EXPECT_EQ(drag.EndX(), 300);
    // Release takes the current scale and the rule's width and returns the new scale. With 0.6 and
    // a 200-pixel rule, a 200-pixel drag right gives 0.3, and a 100-pixel drag left gives 0.9
    // below.
    EXPECT_DOUBLE_EQ(drag.Release(0.6, 200), 0.3) << "a drag right by the rule's width halves it";
    EXPECT_FALSE(drag.Dragging());

    drag.Press(300, true);
    drag.Move(200);
    EXPECT_DOUBLE_EQ(drag.Release(0.6, 200), 0.9);

    drag.Press(300, true);
    EXPECT_DOUBLE_EQ(drag.Release(0.6, 200), 0.6) << "no length";
    drag.Press(300, false);
    drag.Move(100);
    EXPECT_FALSE(drag.Dragging()) << "only the left button alone drags";
    EXPECT_DOUBLE_EQ(drag.Release(0.6, 200), 0.6);
}

TEST(TimeScale, DefaultScaleByIntervalAndChartTypeResetsTheZoomRatio) {
    // With 5-minute candles, 1.25 minutes per pixel puts a bar every 4 pixels. Renko at 5/12
    // minute puts one every 12 pixels. An interval with no rule, 45, gives 0.
    EXPECT_NEAR(DefaultTimePerPixel(5, TChartGraphType::FilledCandles), 1.25 * Minute, 1e-15);
    EXPECT_NEAR(DefaultTimePerPixel(5, TChartGraphType::Renko), 5.0 / 12 * Minute, 1e-15);
    EXPECT_NEAR(DefaultTimePerPixel(60, TChartGraphType::PointAndFigure), 5 * Minute, 1e-15);
    EXPECT_EQ(DefaultTimePerPixel(45, TChartGraphType::Bars), 0);

    TGridDescriptor axis;
    axis.SetLength(300);
    axis.SetUnitsPerPixel(2 * Minute);
    // The axis goes from 2 minutes per pixel to 1 minute, and arcScalerate becomes 0.5. Applying
    // the default scale then sets it back to 1.0. The call returns false where no default exists.
    ApplyTimeScale(axis, Minute);
    EXPECT_NEAR(axis.TimeScale(), Minute, 1e-15);
    EXPECT_DOUBLE_EQ(axis.arcScalerate, 0.5);
    EXPECT_TRUE(ApplyDefaultHorizontalScale(axis, 5, TChartGraphType::FilledCandles));
    EXPECT_NEAR(axis.TimeScale(), 1.25 * Minute, 1e-15);
    EXPECT_EQ(axis.arcScalerate, 1.0);
    EXPECT_FALSE(ApplyDefaultHorizontalScale(axis, 45, TChartGraphType::FilledCandles));
}
