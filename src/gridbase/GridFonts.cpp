/*
 * Converts fonts between TFontDesc and QFont, and colours between TColor and QColor. It also steps
 * a font's size up or down for the grids' zoom.
 */
#include "gridbase/GridFonts.h"

#include "core/Color.h"
#include "core/ui/QtText.h"

namespace korvane {

QFont ToQFont(const TFontDesc& font) {
    QFont f(ToQ(font.Name));
    // QFont ignores point sizes below 1, so the size is clamped; a stored size of 0 gives a
    // 1-point font.
    f.setPointSize(std::max(font.Size, 1));
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    f.setStrikeOut(font.StrikeOut);
    return f;
}

TFontDesc FromQFont(const QFont& font, const TFontDesc& base) {
    TFontDesc result = base;
    result.Name = FromQ(font.family());
    // pointSize() answers -1 for a font sized in pixels, in which case the base's size is kept.
    result.Size = font.pointSize() > 0 ? font.pointSize() : base.Size;
    result.Bold = font.bold();
    result.Italic = font.italic();
    result.Underline = font.underline();
    result.StrikeOut = font.strikeOut();
    return result;
}

QColor ToQColor(TColor color) {
    const uint32_t bgr = ColorToRGB(color);
    // The low byte is taken as red and bits 16 to 23 as blue; FromQColor packs the channels in the
    // same order. For example, 0x0000FF maps to pure red.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

TColor FromQColor(const QColor& color) {
    return static_cast<TColor>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

// Steps by 2 points. Sizes up to 25 grow, so the largest result is 27; a refused step leaves the
// size as it was and answers false.
bool GrowFontSize(TFontDesc& font) {
    if (font.Size > 25)
        return false;
    font.Size += 2;
    return true;
}

bool ShrinkFontSize(TFontDesc& font) {
    // Sizes of 5 and above shrink, so the smallest result is 3.
    if (font.Size < 5)
        return false;
    font.Size -= 2;
    return true;
}

} // namespace korvane
