// Screen constants, the colour table and pattern brushes, depots, geometry and text helpers.
#include "chart/ChartTestCanvas.h"
#include "chart/Depots.h"
#include "chart/FixedTextCanvas.h"
#include "chart/Geometry.h"
#include "chart/ScreenConstants.h"
#include "chart/TextHelpers.h"
#include "script/DataContainers.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace korvane;
using korvane::test::TImageCanvas;

namespace {
constexpr double Pi = std::numbers::pi;
}

TEST(ScreenConstants, FollowTheScreenHeightClass) {
    struct Case {
        int width, height, hit, top, bottom, paneMin, splitter, maxPriceGrid, segment, previewW, previewH;
    } cases[] = {
        {640, 480, 3, 10, 15, 30, 2, 30, 1, 540, 400},   {800, 600, 3, 10, 20, 50, 2, 30, 1, 700, 500},
        {1024, 768, 4, 10, 20, 70, 3, 40, 1, 910, 650},  {1152, 864, 5, 15, 25, 100, 3, 50, 1, 910, 720},
        {1920, 1080, 6, 20, 30, 0, 3, 50, 3, 1100, 880},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        const TScrnConst s = ScreenConstantsFor(c.width, c.height);
        EXPECT_EQ(s.HitTolerance, c.hit);
        EXPECT_EQ(s.AxisTopMargin, c.top);
        EXPECT_EQ(s.AxisBottomMargin, c.bottom);
        EXPECT_EQ(s.PaneMinHeight, c.paneMin);
        EXPECT_EQ(s.SplitterGap, c.splitter);
        EXPECT_EQ(s.MaxPriceGridSpacing, c.maxPriceGrid);
        EXPECT_EQ(s.SegmentTolerance, c.segment);
        EXPECT_EQ(s.PrintPreviewWidth, c.previewW);
        EXPECT_EQ(s.PrintPreviewHeight, c.previewH);
        EXPECT_EQ(s.MinGridSpacing, 30);
        EXPECT_EQ(s.SmallSizeB13, 6);
        EXPECT_EQ(s.SmallSizeB15, 8);
    }
}

TEST(ColorTable, IndexesAndPatternBrushesRoundTrip) {
    EXPECT_EQ(ColorIndexOf(0x808080), 8); // the grey of 7 and 8: the last wins
    EXPECT_EQ(ColorIndexOf(0x123456), 0);
    EXPECT_EQ(ColorOfIndex(12), 0x0000FF);

    const TBrushPattern solid{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const TBrush red = MakePatternBrush(12, solid);
    EXPECT_EQ(red.Color, 0x0000FF);
    EXPECT_EQ(BrushPattern(red), solid);
    EXPECT_EQ(BrushColorIndex(red), 12);

    const TBrushPattern diagonal{0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
    EXPECT_EQ(BrushPattern(MakePatternBrush(2, diagonal)), diagonal);
    // White paints nothing a pattern can show; a clear brush leaves the picture white.
    EXPECT_EQ(BrushPattern(MakePatternBrush(15, solid)), TBrushPattern{});
    EXPECT_EQ(BrushPattern(TBrush{clRed, TBrushStyle::Clear, solid}), TBrushPattern{});
    EXPECT_EQ(BrushColorIndex(TBrush{0x00FF00, TBrushStyle::Solid, {}}), 10);
}

TEST(Depots, MakeCopyAndFollowAssignedPensAndBrushes) {
    TPenDepot pen;
    pen.SetFromPen(TPen{clRed, TPenStyle::Dot, 3, TPenMode::Copy});
    EXPECT_EQ(pen.Color, clBlack) << "without a pen the description stays";
    pen.Color = 0x00FF00;
    pen.Width = 2;
    pen.MakePen();
    ASSERT_TRUE(pen.Pen());
    EXPECT_EQ(*pen.Pen(), (TPen{0x00FF00, TPenStyle::Solid, 2, TPenMode::Copy}));
    pen.SetFromPen(TPen{clRed, TPenStyle::Dot, 3, TPenMode::NotXor});
    EXPECT_EQ(pen.Color, clRed);
    EXPECT_EQ(pen.Style, TPenStyle::Dot);
    EXPECT_EQ(pen.Width, 3);
    TPenDepot copy;
    copy.CopyFrom(pen);
    EXPECT_EQ(copy.Color, clRed);
    EXPECT_FALSE(copy.Pen());

    TBrushDepot brush;
    brush.ColorIndex = 9;
    brush.Pattern = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    brush.MakeBrush();
    EXPECT_EQ(brush.Brush()->Style, TBrushStyle::Clear) << "not filled";
    brush.Filled = true;
    brush.MakeBrush();
    EXPECT_EQ(brush.Brush()->Color, 0xFF0000);
    brush.SetFromBrush(MakePatternBrush(4, {0x0F, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(brush.ColorIndex, 4);
    EXPECT_EQ(brush.Pattern[0], 0x0F);
    EXPECT_TRUE(brush.Filled);
}

TEST(Geometry, VectorAnglesCoverTheCircleWithoutZero) {
    struct Case {
        TFPoint b;
        double angle;
    } cases[] = {
        {{1, 0}, 2 * Pi},      {{0, 0}, 3 * Pi / 2},   {{0, 1}, Pi / 2},
        {{0, -1}, 3 * Pi / 2}, {{1, 1}, Pi / 4},       {{-1, 1}, 3 * Pi / 4},
        {{-1, 0}, Pi},         {{-1, -1}, 5 * Pi / 4}, {{1, -1}, 7 * Pi / 4},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(VectorAngle({0, 0}, c.b), c.angle, 1e-12) << c.b.x << "," << c.b.y;
    EXPECT_NEAR(NormalizeAngle(0), 2 * Pi, 1e-12);
    EXPECT_NEAR(NormalizeAngle(2 * Pi + 1), 1, 1e-12);
    const TFPoint turned = RotatePoint({10, 0}, {0, 0}, Pi / 2);
    EXPECT_NEAR(turned.x, 0, 1e-9);
    EXPECT_NEAR(turned.y, -10, 1e-9);
    EXPECT_EQ(RotatePoint({3, 4}, {1, 1}, 0), (TFPoint{3, 4}));
    EXPECT_NEAR(AngleBetweenLines({0, 0}, {1, 1}, {0, 0}, {1, 0}), Pi / 4, 1e-12);
    EXPECT_NEAR(AngleBetweenLines({0, 0}, {-1, 0}, {0, 0}, {1, 0}), Pi, 1e-12) << "opposite directions";
    EXPECT_EQ(AngleBetweenLines({0, 0}, {0, 5}, {0, 0}, {1, 0}), 0) << "a vertical line";
}

TEST(Geometry, NearestPointAndSegmentHits) {
    struct Case {
        TPoint p, a, b, foot;
    } cases[] = {
        {{5, 5}, {0, 0}, {10, 0}, {5, 0}},   // above a horizontal segment
        {{-7, 3}, {0, 0}, {10, 0}, {0, 0}},  // beyond its start: the nearer end
        {{4, 20}, {2, 0}, {2, 10}, {2, 10}}, // a vertical segment, past its end
        {{3, 6}, {2, 0}, {2, 10}, {2, 6}},      {{0, 10}, {0, 0}, {10, 10}, {5, 5}}, // a diagonal
        {{20, 20}, {0, 0}, {10, 10}, {10, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearestPointOnSegment(c.p, c.a, c.b), c.foot) << c.p.x << "," << c.p.y;

    SetScrnConst(ScreenConstantsFor(1024, 768)); // hit tolerance 4
    EXPECT_TRUE(PointNearSegment({5, 5}, {0, 0}, {10, 0}, 1));
    EXPECT_FALSE(PointNearSegment({5, 6}, {0, 0}, {10, 0}, 1));
    EXPECT_TRUE(PointNearSegment({14, 3}, {0, 0}, {10, 0}, 1)) << "round(5) past the end";
    EXPECT_TRUE(PointNearSegment({104, 500}, {100, 0}, {101, 1000}, 0)) << "steep";
    EXPECT_FALSE(PointNearSegment({110, 500}, {100, 0}, {101, 1000}, 0));
}

TEST(Geometry, OrientationAndIntersections) {
    EXPECT_EQ(Orientation({0, 0}, {1, 1}, {2, 2}), -1) << "collinear";
    EXPECT_EQ(-Orientation({0, 0}, {1, 0}, {0, 1}), Orientation({0, 0}, {1, 0}, {0, -1}));
    EXPECT_TRUE(SegmentsIntersect({0, 0}, {10, 10}, {0, 10}, {10, 0}));
    EXPECT_TRUE(SegmentsIntersect({0, 0}, {5, 0}, {5, 0}, {5, 5})) << "touching";
    EXPECT_FALSE(SegmentsIntersect({0, 0}, {5, 0}, {0, 2}, {5, 2}));
    const TRect box{10, 10, 20, 20};
    EXPECT_TRUE(SegmentIntersectsRect({0, 15}, {30, 15}, box));
    EXPECT_TRUE(SegmentIntersectsRect({12, 12}, {18, 18}, box)) << "wholly inside";
    EXPECT_FALSE(SegmentIntersectsRect({0, 0}, {5, 30}, box));
    EXPECT_EQ(HandleSquare(10, 20)[2], (TPoint{13, 23}));
    EXPECT_EQ(HandleRect({10, 20}), (TRect{4, 14, 16, 26}));
    EXPECT_EQ(ShadowRect({1, 2, 3, 4}), (TRect{6, 7, 8, 9}));
}

TEST(TextHelpers, LineBreaksMeasuringAndWrapping) {
    EXPECT_EQ(NormaliseLineBreaks("a\nb\r\nc"), "a\r\nb\r\nc");

    korvane::test::TFixedTextCanvas canvas;
    TFontDesc before;
    before.Name = "Before";
    canvas.SetFont(before);
    TFontDesc bold;
    bold.Bold = true;
    EXPECT_EQ(MeasureText(canvas, bold, "abc\r\nabcdef\n\nx"), (TSize{42, 36}));
    EXPECT_EQ(canvas.Font().Name, "Before");

    struct Case {
        std::string text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"buy above the line", 70, {"buy above ", "the line"}}, // the blank stays
        {"one two three", 45, {"one ", "two ", "three"}},
        {"abcdefghij", 35, {"abcde", "fghij"}}, // no blank: cut before the overflow
        {"abc", 3, {"a", "b", "c"}},            // each too-wide character alone
        {"one\r\ntwo", 700, {"one", "two"}},
        {"a\nb", 700, {"a\nb"}},         // a lone line feed stays in the line
        {"a\n\nb\r\n", 700, {"a", "b"}}, // the last break leaves no empty line
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        WrapText(c.text, canvas, c.width, lines);
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST(TextHelpers, ShadowDarkensOnlyARectangleInsideTheSurface) {
    TImageCanvas image(40, 40);
    TSurface* surface = image.Canvas().Surface();
    ASSERT_NE(surface, nullptr);
    image.Image().setPixel(8, 8, qRgb(100, 0, 200)); // a pixel unlike its neighbours
    Shadow(*surface, {0, 0, 10, 10});
    EXPECT_EQ(image.At(5, 5), 0xB2B2B2); // 255 * 178 / 255
    EXPECT_EQ(image.At(8, 8), 0x8B0045) << "100, 0, 200 darkened";
    EXPECT_EQ(image.At(9, 8), 0xB2B2B2);
    EXPECT_EQ(image.At(15, 15), 0xB2B2B2) << "edges included";
    EXPECT_EQ(image.At(4, 4), 0xFFFFFF);
    EXPECT_EQ(image.At(16, 16), 0xFFFFFF);
    Shadow(*surface, {20, 20, 35, 35}); // the shifted rectangle leaves the surface
    EXPECT_EQ(image.At(30, 30), 0xFFFFFF);
}

// Every byte value is scaled down as factor / 255, whole pixels at a time or one by one.
TEST(TextHelpers, ShadingScalesEveryByteValueDown) {
    for (const int factor : {0, 1, 128, 178, 254, 255}) {
        TImageCanvas image(262, 1);
        for (int x = 0; x < 262; ++x)
            image.Image().setPixel(x, 0, qRgb(x % 256, 255 - x % 256, (x * 7) % 256));
        DarkenRect(*image.Canvas().Surface(), {-5, -5, 256, -5}, factor); // 262 pixels: a tail too
        for (int x = 0; x < 262; ++x) {
            const QRgb p = image.Image().pixel(x, 0);
            ASSERT_EQ(qRed(p), x % 256 * factor / 255) << factor << " at " << x;
            ASSERT_EQ(qGreen(p), (255 - x % 256) * factor / 255) << factor << " at " << x;
            ASSERT_EQ(qBlue(p), (x * 7) % 256 * factor / 255) << factor << " at " << x;
        }
    }
}

TEST(TextHelpers, CandleAtAnswersOnlyCandles) {
    TDataList list;
    list.Add(std::make_unique<Tcandle>());
    list.Add(std::make_unique<TCloseOpenData>());
    EXPECT_NE(CandleAt(list, 0), nullptr);
    EXPECT_EQ(CandleAt(list, 1), nullptr);
    EXPECT_EQ(CandleAt(list, 2), nullptr);
    EXPECT_EQ(CandleAt(list, -1), nullptr);
}

// A label's shadow leaves the part its own box paints over next: what shows is what shading all
// of it showed.
TEST(TextHelpers, ALabelShadowLeavesWhatItsBoxCovers) {
    const TRect label{6, 4, 30, 16};
    const TRect covers[] = {{5, 3, 31, 17}, {5, 3, 20, 17}, {0, 0, 40, 40}, {50, 50, 60, 60}, {}};
    for (const TRect& covered : covers) {
        SCOPED_TRACE(testing::Message()
                     << covered.Left << "," << covered.Top << "," << covered.Right << "," << covered.Bottom);
        TImageCanvas whole(40, 30), strips(40, 30);
        for (TImageCanvas* image : {&whole, &strips})
            for (int x = 0; x < 40; ++x)
                image->Image().setPixel(x, 10, qRgb(6 * x, 90, 250 - 5 * x)); // a row unlike the rest
        PaintLabelShadow(*whole.Canvas().Surface(), label, nullptr);
        PaintLabelShadow(*strips.Canvas().Surface(), label, nullptr, covered);
        for (TImageCanvas* image : {&whole, &strips}) {
            image->Canvas().SetBrush(TBrush{0x00C000, TBrushStyle::Solid, {}});
            image->Canvas().FillRect(covered);
        }
        EXPECT_EQ(whole.Image(), strips.Image());
    }
}
