/*
 * Renders the chart properties dialog's market band preview into a MarketBandSampleWidth by
 * MarketBandSampleHeight image. The plot area left of PlotRight holds the background, the market
 * zone, an optional grid, 28 sample candles and the high, last and low lines, with a price scale
 * to its right. MarketBandPreview starts from DrawMarketBandSample's image, blends the band into
 * its pixel rows, then paints the shaded label with a second painter.
 */
#include "dialogs/MarketBandSample.h"

#include "chart/TextHelpers.h"
#include "chart/ui/QtCanvas.h"
#include "chartwin/PaneOverlayPass.h"
#include "settings/DrawingGlobals.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace korvane {

namespace {

constexpr int PlotRight = 290;
constexpr TColor HighLine = 0xFF0000, LowLine = 0xFF, LastLine = 0x4080FF;
constexpr TColor ShadowOnRed = 0x008000;

void Line(TCanvas& canvas, int x1, int y1, int x2, int y2) {
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

// The wicks use the canvas's current pen and the body takes the given colour, so a candle spans
// from y to y+16.
void DrawSampleCandle(TCanvas& canvas, int x, int y, TColor body) {
    Line(canvas, x, y, x, y + 3);
    Line(canvas, x, y + 13, x, y + 16);
    TBrush brush = canvas.Brush();
    brush.Color = body;
    brush.Style = TBrushStyle::Solid;
    canvas.SetBrush(brush);
    canvas.Rectangle({x - 3, y + 3, x + 4, y + 13});
}

// Only the rows where the high, last and low lines meet the scale get a coloured box; -1 marks
// none, which the caller tests as a negative value.
TColor LabelBox(int y) {
    switch (y) {
    case 20:
        return HighLine;
    case 80:
        return LowLine;
    case 60:
        return LastLine;
    default:
        return -1;
    }
}

void DrawPriceScale(TCanvas& canvas) {
    TFontDesc font;
    font.Name = "Small Fonts";
    font.Size = 7;
    canvas.SetFont(font);
    double value = 1.2815;
    // Long ticks fall at multiples of 20 and short ones between; labels appear only at 20, 40, 60
    // and 80, reading 1.2815, 1.2810, 1.2805 and 1.2800 as value drops 0.0005 per label.
    for (int y = 5; y <= 95; y += 5) {
        canvas.SetPen({clBlack, TPenStyle::Solid, 1});
        Line(canvas, y % 20 == 0 ? 285 : 288, y, PlotRight, y);
        if (y % 20 != 0)
            continue;
        char text[32];
        std::snprintf(text, sizeof text, "%.4f", value);
        value -= 0.0005;
        const int h = canvas.TextExtent(text).cy;
        const TColor box = LabelBox(y);
        TFontDesc labelFont = font;
        if (box >= 0) {
            canvas.SetBrush({box, TBrushStyle::Solid});
            // The box is centred on the tick: with h 8 at y 20 it covers rows 14..27, from x 292
            // to the image's right edge.
            canvas.FillRect({292, y - h / 2 - 2, MarketBandSampleWidth, y + h / 2 + 3});
            labelFont.Color = clWhite;
        }
        canvas.SetFont(labelFont);
        // The clear brush paints no background of its own over the box, and restoring the font
        // keeps white text from carrying over to the next label.
        canvas.SetBrush({clWhite, TBrushStyle::Clear});
        canvas.TextOut(293, y - h / 2, text);
        canvas.SetFont(font);
    }
}

int ToByte(int percent) {
    return int(std::lround(percent * 255.0 / 100.0));
}

} // namespace

QImage DrawMarketBandSample(const TMarketBandLook& look) {
    QImage image(MarketBandSampleWidth, MarketBandSampleHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TQtCanvas canvas(painter);
    canvas.SetBrush({look.Background, TBrushStyle::Solid});
    canvas.FillRect({0, 0, PlotRight, MarketBandSampleHeight});
    canvas.SetBrush({look.Market, TBrushStyle::Solid});
    canvas.FillRect({0, 20, PlotRight, 80});
    if (look.GridVisible) {
        // The style is clamped so an out-of-range style option still maps to a defined pen style.
        const auto style = static_cast<TPenStyle>(std::clamp(look.GridStyle, 0, int(TPenStyle::InsideFrame)));
        canvas.SetPen({look.Grid, style, 1, TPenMode::Copy});
        for (int x = 20; x <= 280; x += 20)
            Line(canvas, x, 0, x, MarketBandSampleHeight);
        for (int y = 20; y <= 80; y += 20)
            Line(canvas, 0, y, PlotRight, y);
    }
    canvas.SetPen({clBlack, TPenStyle::Solid, 1});
    int y = 20, step = 5;
    bool up = true;
    // Candle tops move 5 pixels per candle from 20 down to 65 and back, turning at 65 and at 20,
    // while the body colours alternate.
    for (int x = 5; x <= 275; x += 10) {
        DrawSampleCandle(canvas, x, y, up ? 0xFF0000 : 0xFF);
        up = !up;
        y += step;
        if (y == 20 || y == 65)
            step = -step;
    }
    for (auto [lineY, color] : {std::pair{20, HighLine}, std::pair{80, LowLine}, std::pair{60, LastLine}}) {
        canvas.SetPen({color, TPenStyle::Solid, 1});
        Line(canvas, 0, lineY, PlotRight, lineY);
    }
    canvas.SetPen({clBlack, TPenStyle::Solid, 1});
    Line(canvas, PlotRight, 0, PlotRight, MarketBandSampleHeight);
    DrawPriceScale(canvas);
    return image;
}

QImage MarketBandPreview(const TMarketBandLook& look) {
    QImage image = DrawMarketBandSample(look);
    const uint32_t band = ColorToPixel(look.Band);
    const int k = ToByte(look.Clarity);
    // Only rows 45..59 of the plot area are blended; the image is Format_RGB32, so each scan line
    // is a run of 32-bit pixels.
    for (int y = 45; y <= 59; ++y)
        BlendSpreadRow(reinterpret_cast<uint32_t*>(image.scanLine(y)), PlotRight, band, k);
    QPainter painter(&image);
    TQtCanvas canvas(painter);
    canvas.SetBrush({look.Background == 0xFF ? ShadowOnRed : clRed, TBrushStyle::Solid});
    TFontDesc font;
    font.Size = 5;
    canvas.SetFont(font);
    const std::string text = "Aa Bb Cc";
    const TSize size = canvas.TextExtent(text);
    // The shadow falls 5 pixels right of and below the label, as on a chart.
    if (TSurface* surface = canvas.Surface())
        DarkenRect(*surface, {20, 40, 20 + size.cx, 40 + size.cy}, ToByte(look.Shadow));
    canvas.TextOut(20, 40, text);
    return image;
}

} // namespace korvane
