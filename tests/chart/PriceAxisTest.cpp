// The price axis: steps from the range size, extensions, data ranges and scrolling from the top.
#include "chart/GrScrollBar.h"
#include "chart/ScreenConstants.h"
#include "chart/VGridDescr.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// A price axis without extensions, so that the range is the data range.
struct PriceAxis {
    PriceAxis() {
        SetScrnConst(ScreenConstantsFor(1024, 768)); // top margin 10, price grid 30..40 px
        axis.BindScrollBar(&bar);
        axis.SetTopExtension(0);
        axis.SetBottomExtension(0);
    }
    TGrScrollBar bar{TScrollBarKind::Vertical};
    TVGridDescr axis;
};

} // namespace

TEST(PriceAxis, StepsFollowTheSizeOfTheRange) {
    PriceAxis p;
    p.axis.SetRange(1.0, 1.0123);
    EXPECT_DOUBLE_EQ(p.axis.BaseGridStep(), 1e-4);
    EXPECT_DOUBLE_EQ(p.axis.ScrollUnit(), 1e-5);

    // Auto-fit over 369 pixels: 3 px per 0.0001, doubled to 48 px, then divided by 1.2 to 40.
    p.axis.SetAutoFit(true);
    p.axis.SetLength(369);
    p.axis.ApplyScrollPosition(); // a resize alone keeps the origin
    EXPECT_NEAR(p.axis.TimeScale(), 0.0123 / 369, 1e-15);
    EXPECT_NEAR(p.axis.GridStep(), 0.0016 / 1.2, 1e-12);
    EXPECT_EQ(p.axis.PixelsPerGridStep(), 40);
    EXPECT_EQ(p.axis.ValueToPixel(1.0123), 10) << "the maximum at the top margin";
    EXPECT_EQ(p.axis.ValueToPixel(1.0), 379);
}

TEST(PriceAxis, PositionZeroShowsTheMaximumAtTheTopMargin) {
    PriceAxis p;
    p.axis.SetUnitsPerPixel(1e-4);
    p.axis.SetLength(100);
    p.axis.SetRange(1.0, 1.1);
    EXPECT_TRUE(p.axis.RangeExceedsView());
    EXPECT_EQ(p.axis.SmallChange(), 36);
    EXPECT_EQ(p.bar.SmallChange(), 36);
    EXPECT_EQ(p.axis.ValueToPixel(1.1), 10);
    EXPECT_NEAR(p.axis.PixelToValue(110), 1.09, 1e-12) << "the origin at the bottom of the plot";
    EXPECT_EQ(p.axis.ValueToSteps(0.0025), 25);

    p.bar.SetPosition(3600); // 100 scroll units of 0.0001 down
    p.axis.ApplyScrollPosition();
    EXPECT_NEAR(p.axis.Origin(), 1.08, 1e-12);
    // A resize in the upper half keeps the origin and moves the bar to match it.
    p.axis.SetLength(50);
    EXPECT_NEAR(p.axis.Origin(), 1.08, 1e-12);
    EXPECT_EQ(p.bar.Position(), p.axis.PositionForOrigin());
}

TEST(PriceAxis, AFlatRangeAndANegativeHeight) {
    PriceAxis p;
    p.axis.SetLength(-5);
    EXPECT_EQ(p.axis.Length(), 0);
    p.axis.SetRange(1.0, 1.0123);
    p.axis.SetAutoFit(true);
    p.axis.SetLength(100);
    p.axis.SetRange(1.2, 1.2);
    EXPECT_DOUBLE_EQ(p.axis.BaseGridStep(), 1e-4) << "steps unchanged";
    EXPECT_EQ(p.axis.TimeScale(), 1.0);
    EXPECT_EQ(p.axis.ScrollEnd(), 1.2) << "1.2 - 100 is negative";
    EXPECT_EQ(p.axis.SmallChange(), AxisScrollMax);
    p.axis.SetTopExtension(0.5);
    EXPECT_EQ(p.axis.TopFraction(), 0);
}

TEST(PriceAxis, DataRangesWidenByTheExtensionFractions) {
    TVGridDescr axis;
    axis.SetRange(1.0, 2.0);
    EXPECT_EQ(axis.RangeMin(), 0.0) << "fractions start at 1";
    EXPECT_EQ(axis.RangeMax(), 3.0);

    axis.SetDataRange(false, 5, 6);
    EXPECT_EQ(axis.DataMax(), 2.0) << "ignored without data";
    axis.HasData = true;
    axis.SetTopExtension(0.5);
    EXPECT_EQ(axis.TopFraction(), 0.5);
    axis.SetDataRange(true, 5, 6);
    EXPECT_EQ(axis.DataMin(), 1.0) << "frozen: the stored data range stays";
    EXPECT_EQ(axis.RangeMax(), 2.5) << "with the current fraction";
    axis.RangeOverride = true;
    axis.SetDataRange(true, 5, 6);
    EXPECT_EQ(axis.DataMin(), 5.0);
    axis.RangeOverride = false;
    axis.SetDataRange(false, 4, 8);
    EXPECT_EQ(axis.RangeMax(), 10.0);
    EXPECT_EQ(axis.RangeMin(), 0.0);

    axis.arcScalerate = 3;
    axis.FitAll();
    EXPECT_EQ(axis.arcScalerate, 1.0);
    EXPECT_EQ(axis.TopFraction(), 0);
    EXPECT_EQ(axis.BottomFraction(), 0);
    axis.SetRange(4, 8);
    EXPECT_EQ(axis.RangeMin(), 4.0);
    EXPECT_EQ(axis.RangeMax(), 8.0);
    EXPECT_FALSE(axis.RangeDiffers(4, 8));
    EXPECT_TRUE(axis.RangeDiffers(4, 9));
}

TEST(PriceAxis, ZoomLimitAndAltSteps) {
    TVGridDescr axis;
    axis.SetTopExtension(0);
    axis.SetBottomExtension(0);
    axis.SetRange(1.0, 2.0);
    EXPECT_TRUE(axis.IsScaleSane(1.0 / 10240));
    EXPECT_FALSE(axis.IsScaleSane(1.0 / 10241));
    EXPECT_FALSE(axis.IsScaleSane(0));
    axis.SetAltStep(0.2);
    EXPECT_EQ(axis.ValueToAltSteps(1.0), 5);
    axis.SetAltStep(0);
    EXPECT_THROW(axis.ValueToAltSteps(1.0), EscaleException);
}
