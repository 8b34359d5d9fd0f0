#pragma once
#include "chart/ChartCanvas.h"

#include <string>
#include <vector>

namespace korvane::test {

// A canvas that draws nothing and records what was drawn; every character is 7 pixels wide
// and 12 high, so text layouts can be checked exactly.
class TFixedTextCanvas : public TCanvas {
public:
    struct TText {
        int x, y;
        std::string text;
        int escapement; // tenths of a degree counter-clockwise; 0 for level text
        TFontDesc font;
        TBrush brush;
    };
    struct TShape {
        std::vector<TPoint> points;
        bool filled;
        TPen pen;
    };

    const TPen& Pen() const override { return pen_; }
    void SetPen(const TPen& pen) override { pen_ = pen; }
    const TBrush& Brush() const override { return brush_; }
    void SetBrush(const TBrush& brush) override { brush_ = brush; }
    const TFontDesc& Font() const override { return font_; }
    void SetFont(const TFontDesc& font) override { font_ = font; }
    void MoveTo(int x, int y) override { at_ = {x, y}; }
    void LineTo(int x, int y) override {
        Shapes.push_back({{at_, {x, y}}, false, pen_});
        at_ = {x, y};
    }
    void Polyline(std::span<const TPoint> p) override {
        Shapes.push_back({{p.begin(), p.end()}, false, pen_});
    }
    void Polygon(std::span<const TPoint> p) override { Shapes.push_back({{p.begin(), p.end()}, true, pen_}); }
    void Rectangle(const TRect&) override {}
    void Ellipse(const TRect&) override {}
    void FillRect(const TRect&) override {}
    void TextOut(int x, int y, const std::string& text) override {
        Texts.push_back({x, y, text, 0, font_, brush_});
    }
    void TextOutTurned(int x, int y, const std::string& text, int escapement) override {
        Texts.push_back({x, y, text, escapement, font_, brush_});
    }
    TSize TextExtent(const std::string& text) override { return {7 * int(text.size()), 12}; }
    TRect ClipRect() const override { return Clip; }
    TSurface* Surface() override { return nullptr; }

    TRect Clip{0, 0, 400, 300};
    std::vector<TText> Texts;
    std::vector<TShape> Shapes;

private:
    TPen pen_;
    TBrush brush_;
    TFontDesc font_;
    TPoint at_;
};

} // namespace korvane::test
