/*
 * A test canvas that stores the pen, brush and font it is given but draws nothing. It reports the
 * clip rectangle fixed at construction and measures text at 7 pixels per character and 12 high,
 * whatever the font.
 */
#pragma once
#include "chart/ChartCanvas.h"

namespace korvane::test {

// A canvas that draws nothing over a fixed clip rectangle; every character 7 pixels wide and
// 12 high.
class TNullCanvas : public TCanvas {
public:
    explicit TNullCanvas(TRect clip = {}) : clip_(clip) {}
    const TPen& Pen() const override { return pen_; }
    void SetPen(const TPen& pen) override { pen_ = pen; }
    const TBrush& Brush() const override { return brush_; }
    void SetBrush(const TBrush& brush) override { brush_ = brush; }
    const TFontDesc& Font() const override { return font_; }
    void SetFont(const TFontDesc& font) override { font_ = font; }
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void Polyline(std::span<const TPoint>) override {}
    void Polygon(std::span<const TPoint>) override {}
    void Rectangle(const TRect&) override {}
    void Ellipse(const TRect&) override {}
    void FillRect(const TRect&) override {}
    void TextOut(int, int, const std::string&) override {}
    // For example, "abc" measures 21 by 12; an empty string measures 0 by 12.
    TSize TextExtent(const std::string& text) override { return {7 * int(text.size()), 12}; }
    TRect ClipRect() const override { return clip_; }
    // No drawing surface exists, so this returns null.
    TSurface* Surface() override { return nullptr; }

private:
    TPen pen_;
    TBrush brush_;
    TFontDesc font_;
    TRect clip_;
};

} // namespace korvane::test
