// The time axis: scale and grid choice, scrolling with its bar, fitting and copying.
#include "chart/GrScrollBar.h"
#include "chart/GridDescriptor.h"
#include "market/CandleIntervals.h"
#include "support/DayFractions.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvane;

namespace {

using korvane::test::Minute;

// An axis of 1 unit per pixel and 1 unit per scroll step, 100 pixels long, driving a bar.
struct BoundAxis {
    BoundAxis() {
        axis.BindScrollBar(&bar);
        axis.SetScrollUnit(1);
        axis.SetUnitsPerPixel(1);
        // At 1 unit per pixel, 100 pixels show a span of 100, so a range of 0 to 1000 has a scroll
        // end of 900.
        axis.SetLength(100);
    }
    TGrScrollBar bar;
    TGridDescriptor axis;
};

} // namespace

TEST(TimeAxis, GridStepDoublesUntilItIsThirtyPixelsApart) {
    TGridDescriptor axis;
    // A step of 1 at 1/8 unit per pixel is 8 pixels apart. Doubling gives 2 and then 4, at 32
    // pixels, the first at least 30, while the base step stays 1.
    axis.SetGridStep(1);
    axis.SetUnitsPerPixel(1.0 / 8);
    EXPECT_EQ(axis.GridStep(), 4);
    EXPECT_EQ(axis.PixelsPerGridStep(), 32);
    EXPECT_EQ(axis.BaseGridStep(), 1);

    // Five-minute bars four pixels wide.
    TDateTime minor = 0, major = 0, perPixel = 0;
    GetIntervalAxisSteps(5, minor, major, 4, perPixel);
    TGridDescriptor time;
    time.SetScrollUnit(minor);
    time.SetGridStep(major);
    time.SetUnitsPerPixel(perPixel);
    // Five minutes over 4 pixels is 1.25 minutes per pixel, and the 50-minute grid step is 40
    // pixels.
    EXPECT_NEAR(time.TimeScale(), 1.25 * Minute, 1e-15);
    EXPECT_NEAR(time.GridStep(), 50 * Minute, 1e-15);
    EXPECT_EQ(time.PixelsPerGridStep(), 40);
}

TEST(TimeAxis, AutoFitScalesTheRangeIntoTheLength) {
    TGridDescriptor axis;
    axis.SetAutoFit(true);
    axis.SetRange(0, 10);
    EXPECT_EQ(axis.TimeScale(), 1.0) << "length 0";
    axis.SetLength(200);
    // With auto fit, 10 units over 200 pixels gives 0.05 per pixel, so the range end lands on
    // pixel 200.
    EXPECT_EQ(axis.TimeScale(), 0.05);
    EXPECT_EQ(axis.Span(), 10);
    EXPECT_EQ(axis.ValueToPixel(10), 200);

    BoundAxis fit;
    fit.axis.SetRange(0, 1000);
    fit.bar.SetPosition(500);
    // FitAll spreads 1000 units over 100 pixels, 10 per pixel. It also returns the origin and the
    // bar to 0.
    fit.axis.FitAll();
    EXPECT_EQ(fit.axis.TimeScale(), 10);
    EXPECT_EQ(fit.axis.Origin(), 0);
    EXPECT_EQ(fit.bar.Position(), 0);
    EXPECT_TRUE(fit.axis.AutoFit());
}

TEST(TimeAxis, EmptyRangeScrollsInOneStep) {
    BoundAxis a;
    a.axis.SetRange(0, 0);
    EXPECT_EQ(a.axis.ScrollEnd(), 0) << "0 - span is negative: the maximum";
    EXPECT_EQ(a.axis.SmallChange(), 1);
    EXPECT_EQ(a.axis.LargeChange(), 10);
    EXPECT_EQ(a.bar.SmallChange(), 1);
    // Even with nothing to scroll, the bar keeps the full maximum.
    EXPECT_EQ(a.bar.Max(), AxisScrollMax);
}

TEST(TimeAxis, ANarrowRangeAlignsRightOrLeft) {
    for (bool right : {true, false}) {
        BoundAxis a;
        a.axis.RightAlign = right;
        // The 10-unit range fits in 100 pixels. Right alignment puts 160 at the right edge; left
        // alignment puts 150 at the left.
        a.axis.SetRange(150, 160); // the scroll end (160 - span) lies below the start
        EXPECT_EQ(a.axis.ValueToPixel(right ? 160 : 150), right ? 100 : 0) << right;
        EXPECT_GT(a.axis.SmallChange(), 0) << "a range that fits never scrolls backwards";
    }
}

TEST(TimeAxis, ScrollingEndsWithTheMaximumAtTheRightEdge) {
    BoundAxis a;
    a.axis.SetRange(0, 1000);
    EXPECT_EQ(a.axis.ScrollEnd(), 900);
    EXPECT_EQ(a.axis.SmallChange(), 36); // 32000 / 900 steps
    // The large change is ten small changes.
    EXPECT_EQ(a.axis.LargeChange(), 360);

    a.axis.ScrollToEnd();
    a.axis.ApplyScrollPosition();
    EXPECT_EQ(a.axis.ValueToPixel(1000), 100);
    EXPECT_EQ(a.bar.Position(), AxisScrollMax);

    a.axis.ScrollToPosition(3600, true); // 100 steps
    EXPECT_EQ(a.axis.Origin(), 111);
    EXPECT_EQ(a.bar.Position(), 3600);
    // A position past the bar's maximum clamps the origin to the scroll end of 900.
    a.axis.ScrollToPosition(32001, false);
    EXPECT_EQ(a.axis.Origin(), 900);
    a.axis.ScrollToPosition(10, false); // inside the first step
    EXPECT_EQ(a.axis.Origin(), 0);

    EXPECT_EQ(a.axis.PositionShowing(500), 17564);
    a.axis.ScrollToPosition(17564, true);
    EXPECT_EQ(a.axis.ValueToPixel(500), 1);
}

TEST(TimeAxis, ConversionsAndGridLines) {
    BoundAxis a;
    a.axis.SetRange(0, 1000);
    a.axis.SetGridStep(7);
    a.axis.ScrollToPosition(3600, false);
    // With origin 111 and 1 unit per pixel, pixel 5 is value 116 and value 112.25 is pixel 1.25.
    EXPECT_EQ(a.axis.PixelToValue(5), 116);
    EXPECT_EQ(a.axis.PixelToValueF(2.5), 113.5);
    EXPECT_EQ(a.axis.ValueToPixelF(112.25), 1.25);
    EXPECT_EQ(a.axis.ValueToPixel(112.5), 2) << "half to even";
    // Value 113.5 is pixel 2.5, and with halves going to the even side it also rounds to 2.
    EXPECT_EQ(a.axis.ValueToPixel(113.5), 2);
    EXPECT_EQ(a.axis.ValueToAltSteps(50), 0);
    EXPECT_EQ(a.axis.FirstGridValue(), 112) << "(trunc(111 / 7) + 1) * 7";
    // A grid line at pixel 5 makes that pixel read as the line's value, 115.75, instead of 116.
    a.axis.GridLines().push_back(TGridLinesItem{0, 0, 5, 115.75, 115.75, 0, 0, "x"});
    EXPECT_EQ(a.axis.PixelToValue(5), 115.75);
    EXPECT_THROW(a.axis.ValueToPixel(std::nan("")), EscaleException);
    EXPECT_FALSE(a.axis.RangeDiffers(0, 1000));
    // A difference of 0.5 in the maximum already counts as a different range.
    EXPECT_TRUE(a.axis.RangeDiffers(0, 1000.5));
}

TEST(TimeAxis, AssignCopiesTheViewAndCarriesTheBarPosition) {
    BoundAxis source;
    source.axis.SetRange(0, 1000);
    source.axis.arcScalerate = 2.5;
    source.bar.SetPosition(3600);
    source.axis.ApplyScrollPosition();
    TGridDescriptor saved;
    // The copy has no bar, but it keeps the origin the bar's position gave and the arcScalerate
    // field.
    source.axis.AssignTo(saved);
    EXPECT_EQ(saved.Origin(), 111);
    EXPECT_EQ(saved.arcScalerate, 2.5);

    TGrScrollBar bar;
    TGridDescriptor restored;
    restored.BindScrollBar(&bar);
    // Assigning into a bound axis moves its bar to 3600, and the small change is worked out again
    // from the copied range.
    restored.AssignFrom(saved);
    EXPECT_EQ(restored.Origin(), 111);
    EXPECT_EQ(restored.RangeMax(), 1000);
    EXPECT_EQ(bar.Position(), 3600);
    EXPECT_EQ(bar.SmallChange(), 36);
}
