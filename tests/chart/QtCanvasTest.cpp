// The chart canvas on a QImage: pen modes, pattern brushes, figures and text.
#include "chart/ChartTestCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvane;
using korvane::test::TImageCanvas;

TEST(QtCanvas, NotXorDrawnTwiceRestoresThePicture) {
    TImageCanvas image(40, 40);
    TCanvas& canvas = image.Canvas();
    canvas.SetBrush(TBrush{0x00FF00, TBrushStyle::Solid, {}});
    canvas.FillRect({0, 0, 20, 40});
    canvas.SetPen(TPen{0x0000FF, TPenStyle::Solid, 1, TPenMode::NotXor});
    canvas.MoveTo(0, 10);
    canvas.LineTo(39, 10);
    EXPECT_EQ(image.At(30, 10), 0x0000FF) << "over white, not-xor shows the colour";
    EXPECT_EQ(image.At(5, 10), 0xFF0000) << "not (red xor green)";
    canvas.MoveTo(0, 10);
    canvas.LineTo(39, 10);
    EXPECT_EQ(image.At(30, 10), clWhite);
    EXPECT_EQ(image.At(5, 10), 0x00FF00);
}

// Lines that each set their pen and brush and give the ones before back: every figure paints
// with what was set last, the pen mode included.
TEST(QtCanvas, PensAndBrushesSetBackAndForthPaintWhatWasSetLast) {
    TImageCanvas image(40, 60);
    TCanvas& canvas = image.Canvas();
    const TPen red{clRed, TPenStyle::Solid, 1, TPenMode::Copy},
        blue{0xFF0000, TPenStyle::Solid, 1, TPenMode::Copy}, wide{clRed, TPenStyle::Solid, 3, TPenMode::Copy},
        inverting{clRed, TPenStyle::Solid, 1, TPenMode::NotXor};
    const TBrush green{0x00FF00, TBrushStyle::Solid, {}}, black{clBlack, TBrushStyle::Solid, {}};
    const TPen pens[] = {red, blue, red, wide, blue, inverting, red, blue};
    const TBrush brushes[] = {green, black, green, black, green, black, green, black};
    for (int i = 0; i < 8; ++i) {
        canvas.SetPen(pens[i]);
        canvas.SetBrush(brushes[i]);
        canvas.MoveTo(0, 5 + 6 * i);
        canvas.LineTo(20, 5 + 6 * i);
        canvas.FillRect({30, 5 + 6 * i, 35, 8 + 6 * i});
        SCOPED_TRACE(i);
        EXPECT_EQ(image.At(10, 5 + 6 * i), pens[i].Color) << "over white, not-xor shows the colour too";
        EXPECT_EQ(image.At(10, 6 + 6 * i), pens[i].Width == 3 ? pens[i].Color : clWhite);
        EXPECT_EQ(image.At(32, 6 + 6 * i), brushes[i].Color);
    }
}

TEST(QtCanvas, FiguresStayInsideTheirRectangleAndPatternsRepeat) {
    TImageCanvas image(40, 40);
    TCanvas& canvas = image.Canvas();
    canvas.SetPen(TPen{clBlack, TPenStyle::Solid, 1, TPenMode::Copy});
    canvas.SetBrush(TBrush{clRed, TBrushStyle::Pattern, {0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0}});
    canvas.Rectangle({10, 10, 30, 30});
    EXPECT_EQ(image.At(10, 10), clBlack);
    EXPECT_EQ(image.At(29, 29), clBlack) << "right and bottom edges are the last inside";
    EXPECT_EQ(image.At(30, 30), clWhite);
    EXPECT_EQ(image.At(12, 16), clRed) << "pattern rows 0, 2, 4, 6";
    EXPECT_EQ(image.At(12, 17), clWhite);

    canvas.SetBrush(TBrush{clRed, TBrushStyle::Clear, {}});
    canvas.Ellipse({0, 0, 8, 8});
    EXPECT_EQ(image.At(4, 4), clWhite) << "a clear brush leaves the inside";
}

TEST(QtCanvas, TextPaintsInTheFontColourOnTheBrush) {
    TImageCanvas image(120, 40);
    TCanvas& canvas = image.Canvas();
    TFontDesc font;
    font.Name = "DejaVu Sans";
    font.Size = 10;
    font.Color = clBlue;
    canvas.SetFont(font);
    const TSize one = canvas.TextExtent("W");
    const TSize three = canvas.TextExtent("WWW");
    EXPECT_GT(one.cx, 0);
    EXPECT_EQ(three.cx, 3 * one.cx);
    EXPECT_EQ(three.cy, one.cy);

    canvas.SetBrush(TBrush{0x00FFFF, TBrushStyle::Solid, {}});
    canvas.TextOut(2, 2, "WWW");
    int blue = 0;
    for (int x = 2; x < 2 + three.cx; ++x)
        for (int y = 2; y < 2 + three.cy; ++y)
            blue += image.At(x, y) == clBlue;
    EXPECT_GT(blue, 10);
    EXPECT_EQ(image.At(2 + three.cx - 1, 2), 0x00FFFF) << "the cell behind the text";
    EXPECT_EQ(image.At(2 + three.cx + 1, 2), clWhite);
    EXPECT_EQ(canvas.Pen().Color, clBlack) << "the pen is untouched by text";
}

// The batch calls a series of bars paints with must put down the pixels the single calls do.
TEST(QtCanvas, BatchedLinesAndRectanglesPaintWhatSingleCallsPaint) {
    const std::vector<TPoint> ends = {{5, 5},   {5, 30},  {9, 30},  {9, 4},   {12, 8},  {30, 8},
                                      {30, 12}, {14, 12}, {3, 33},  {20, 38}, {20, 20}, {20, 20},
                                      {34, 2},  {26, 15}, {38, 39}, {38, 39}};
    const std::vector<TRect> rects = {
        {2, 2, 8, 12}, {15, 15, 16, 30}, {20, 3, 21, 7}, {24, 3, 26, 5}, {22, 20, 36, 25}};
    for (int width : {1, 3}) {
        for (TPenMode mode : {TPenMode::Copy, TPenMode::NotXor}) {
            SCOPED_TRACE(testing::Message() << "width " << width << " mode " << int(mode));
            const TPen pen{0x0000C0, TPenStyle::Solid, width, mode};
            TImageCanvas single(40, 40), batched(40, 40);
            single.Canvas().SetPen(pen);
            batched.Canvas().SetPen(pen);
            for (size_t i = 0; i + 1 < ends.size(); i += 2) {
                single.Canvas().MoveTo(ends[i].x, ends[i].y);
                single.Canvas().LineTo(ends[i + 1].x, ends[i + 1].y);
            }
            batched.Canvas().Lines(ends);
            EXPECT_EQ(single.Image(), batched.Image()) << "lines";

            batched.Canvas().SetBrush(TBrush{0x00FF00, TBrushStyle::Solid, {}});
            single.Canvas().TCanvas::FrameRects(rects); // a polyline a rectangle
            batched.Canvas().FrameRects(rects);
            EXPECT_EQ(single.Image(), batched.Image()) << "outlines";

            single.Canvas().SetBrush(TBrush{0x00FF00, TBrushStyle::Solid, {}});
            for (const TRect& r : rects)
                single.Canvas().FillRect(r);
            batched.Canvas().FillRects(rects);
            EXPECT_EQ(single.Image(), batched.Image()) << "fills";
        }
    }
}

// Lines the canvas puts down as rectangles must have the line stroker's pixels: level, upright and
// long ones one row apart (a label's connector), either way round, cut by the image's edges or a
// clip, next to others the stroker draws itself.
TEST(QtCanvas, LinesPutDownAsRectanglesHaveTheStrokersPixels) {
    const std::vector<TPoint> ends = {{5, 5},    {5, 30},   {30, 8}, {12, 8},  {3, 20},  {60, 21},  {60, 23},
                                      {3, 22},   {2, 26},   {4, 25}, {4, 28},  {2, 29},  {-30, 33}, {90, 32},
                                      {70, 35},  {-20, 36}, {10, 0}, {50, -1}, {50, 39}, {10, 40},  {20, 11},
                                      {300, 12}, {40, 15},  {9, 2},  {33, 33}, {33, 33}};
    for (const bool clipped : {false, true}) {
        SCOPED_TRACE(clipped ? "clipped" : "whole");
        TImageCanvas canvas(64, 40);
        QImage stroked(64, 40, QImage::Format_RGB32);
        stroked.fill(Qt::white);
        QPainter painter(&stroked);
        QPen pen(QColor(0xC0, 0, 0));
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        if (clipped) {
            painter.setClipRect(7, 3, 40, 30);
            canvas.Painter().setClipRect(7, 3, 40, 30);
        }
        canvas.Canvas().SetPen(TPen{0x0000C0, TPenStyle::Solid, 1, TPenMode::Copy});
        for (size_t i = 0; i + 1 < ends.size(); i += 2) {
            canvas.Canvas().MoveTo(ends[i].x, ends[i].y);
            canvas.Canvas().LineTo(ends[i + 1].x, ends[i + 1].y);
            painter.drawLine(ends[i].x, ends[i].y, ends[i + 1].x, ends[i + 1].y);
        }
        painter.end();
        EXPECT_EQ(canvas.Image(), stroked);
    }
}

// A label box painted again is blitted from its pixels kept at an earlier paint: wherever it goes
// it must put down what painting its fill, text and frame one by one does, over any background,
// cut by the image's edges or a clip, and with a text too wide for its box (whose ink would be
// lost from the kept pixels) painted each time.
TEST(QtCanvas, KeptTextBoxesPaintWhatPaintingTheirPartsPaints) {
    struct Place {
        const char* name;
        int x, y;
        bool clipped;
    };
    const Place places[] = {{"inside", 6, 5, false},         {"off the left", -9, 20, false},
                            {"off the right", 60, 8, false}, {"off the bottom", 10, 33, false},
                            {"clipped", 12, 14, true},       {"inside again", 4, 24, false}};
    struct Box {
        std::string text;
        int width; // of the box, beyond its text's
    };
    const Box boxes[] = {{"MO,9001,0.1B,1.2000,P/L3.7", 5}, {"WWW", -12}};
    TFontDesc font;
    font.Name = "DejaVu Sans";
    font.Size = 8;
    font.Color = 0x102030;
    for (const Box& b : boxes) {
        for (int round = 0; round < 3; ++round) { // painted, then kept, then from what was kept
            for (const Place& p : places) {
                SCOPED_TRACE(testing::Message() << b.text << ", round " << round << ", " << p.name);
                TImageCanvas kept(90, 40), parts(90, 40);
                for (TImageCanvas* image : {&kept, &parts}) {
                    image->Image().fill(QColor(40 * round, 200 - 30 * round, 90)); // opaque over anything
                    if (p.clipped)
                        image->Painter().setClipRect(20, 0, 30, 40);
                    image->Canvas().SetFont(font);
                }
                const TSize size = kept.Canvas().TextExtent(b.text);
                const TRect box{p.x, p.y, p.x + size.cx + b.width, p.y + size.cy + 1};
                kept.Canvas().TextBox(box, 0xE0F0FF, 0x0000C0, {p.x + 2, p.y}, b.text);
                parts.Canvas().TCanvas::TextBox(box, 0xE0F0FF, 0x0000C0, {p.x + 2, p.y}, b.text);
                EXPECT_EQ(kept.Image(), parts.Image());
                EXPECT_EQ(kept.Canvas().Pen(), parts.Canvas().Pen());
                EXPECT_EQ(kept.Canvas().Brush(), parts.Canvas().Brush());
            }
        }
    }
}

// A disc in one colour (a label's marker) goes down as rows of pixels: they must be the painter's
// own, for every size and pen width, whole or cut by the image's edges or a clip.
TEST(QtCanvas, DiscsPutDownAsRowsHaveThePaintersPixels) {
    for (const bool clipped : {false, true}) {
        for (int width : {0, 1, 2, 3, 5}) {
            SCOPED_TRACE(testing::Message() << (clipped ? "clipped" : "whole") << ", pen " << width);
            TImageCanvas canvas(64, 40);
            QImage painted(64, 40, QImage::Format_RGB32);
            painted.fill(Qt::white);
            QPainter painter(&painted);
            QPen pen(QColor(0xC0, 0x20, 0));
            pen.setWidth(std::max(width, 1));
            pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap);
            pen.setJoinStyle(Qt::MiterJoin);
            painter.setPen(pen);
            painter.setBrush(QColor(0xC0, 0x20, 0));
            if (clipped) {
                painter.setClipRect(7, 3, 40, 30);
                canvas.Painter().setClipRect(7, 3, 40, 30);
            }
            canvas.Canvas().SetPen(TPen{0x0020C0, TPenStyle::Solid, width, TPenMode::Copy});
            canvas.Canvas().SetBrush(TBrush{0x0020C0, TBrushStyle::Solid, {}});
            int x = -6;
            for (int size = 1; size <= 13; ++size) {
                for (const int y : {-4, 10, 34}) {
                    canvas.Canvas().Ellipse({x, y, x + size + 1, y + size + 1});
                    painter.drawEllipse(QRect(x, y, size, size));
                }
                x += size + 2;
            }
            painter.end();
            EXPECT_EQ(canvas.Image(), painted);
        }
    }
}
