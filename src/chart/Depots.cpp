#include "chart/Depots.h"

#include "core/Color.h"

namespace korvane {

namespace {

constexpr TColor PatternColors[PatternColorCount] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// The colour the brush paints at pixel (column, row) of its 8×8 picture.
uint32_t PixelOf(const TBrush& brush, int column, int row) {
    switch (brush.Style) {
    case TBrushStyle::Clear:
        return clWhite;
    case TBrushStyle::Solid:
        return ColorToRGB(brush.Color);
    case TBrushStyle::Pattern:
        break;
    }
    return (brush.Pattern[row] & (0x80 >> column)) ? ColorToRGB(brush.Color) : uint32_t(clWhite);
}

} // namespace

void TPenDepot::CopyFrom(const TPenDepot& other) {
    Style = other.Style;
    Color = other.Color;
    Width = other.Width;
}

void TPenDepot::MakePen() {
    pen_ = TPen{Color, Style, Width, TPenMode::Copy};
}

void TPenDepot::SetFromPen(const TPen& pen) {
    if (!pen_)
        return;
    pen_ = pen;
    Style = pen.Style;
    Color = pen.Color;
    Width = pen.Width;
}

void TBrushDepot::CopyFrom(const TBrushDepot& other) {
    ColorIndex = other.ColorIndex;
    Pattern = other.Pattern;
    Filled = other.Filled;
}

void TBrushDepot::MakeBrush() {
    TBrush brush = MakePatternBrush(ColorIndex, Pattern);
    if (!Filled)
        brush.Style = TBrushStyle::Clear;
    brush_ = brush;
}

void TBrushDepot::SetFromBrush(const TBrush& brush) {
    if (!brush_)
        return;
    brush_ = brush;
    ColorIndex = BrushColorIndex(brush);
    Pattern = BrushPattern(brush);
    Filled = brush.Style != TBrushStyle::Clear;
}

int ColorIndexOf(TColor color) {
    for (int i = PatternColorCount - 1; i >= 0; --i)
        if (PatternColors[i] == color)
            return i;
    return 0;
}

TColor ColorOfIndex(int index) {
    return index >= 0 && index < PatternColorCount ? PatternColors[index] : clBlack;
}

TBrush MakePatternBrush(int colorIndex, const TBrushPattern& pattern) {
    return TBrush{ColorOfIndex(colorIndex), TBrushStyle::Pattern, pattern};
}

TBrushPattern BrushPattern(const TBrush& brush) {
    TBrushPattern rows{};
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            if (PixelOf(brush, column, row) != uint32_t(clWhite))
                rows[row] |= uint8_t(0x80 >> column);
    return rows;
}

int BrushColorIndex(const TBrush& brush) {
    for (int row = 7; row >= 0; --row)
        for (int column = 7; column >= 0; --column)
            if (uint32_t pixel = PixelOf(brush, column, row); pixel != uint32_t(clWhite))
                return ColorIndexOf(static_cast<TColor>(pixel));
    return 0;
}

} // namespace korvane
