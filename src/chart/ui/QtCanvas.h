#pragma once
#include "chart/ChartCanvas.h"

#include <QImage>
#include <QPainter>
#include <QStaticText>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace korvane {

// The chart canvas on a QPainter: pixel-exact (no antialiasing), not-xor through the
// painter's raster operation, pattern brushes as 8×8 textures, fonts sized by the screen
// resolution of the chart drawing globals, the symbol font's characters drawn as their glyphs.
// The painter stays the caller's; when it paints on a QImage that image is also the canvas's
// surface. Main thread.
struct TQtCanvasTextCache;

class TQtCanvas : public TCanvas {
public:
    explicit TQtCanvas(QPainter& painter);
    ~TQtCanvas() override;

    const TPen& Pen() const override { return pen_.Value; }
    void SetPen(const TPen& pen) override;
    const TBrush& Brush() const override { return brush_.Value; }
    void SetBrush(const TBrush& brush) override;
    const TFontDesc& Font() const override { return font_; }
    void SetFont(const TFontDesc& font) override;

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Polyline(std::span<const TPoint> points) override;
    void Lines(std::span<const TPoint> ends) override;
    void Polygon(std::span<const TPoint> points) override;
    void Rectangle(const TRect& rect) override;
    void Ellipse(const TRect& rect) override;
    void FillRect(const TRect& rect) override;
    void FrameRects(std::span<const TRect> rects) override;
    void FillRects(std::span<const TRect> rects) override;
    void TextOut(int x, int y, const std::string& text) override;
    TSize TextExtent(const std::string& text) override;
    void TextOutTurned(int x, int y, const std::string& text, int escapement) override;
    void TextBox(const TRect& box, TColor fill, TColor frame, TPoint textAt,
                 const std::string& text) override;
    TRect ClipRect() const override;
    TSurface* Surface() override { return surface_.get(); }

private:
    // The text as drawn: symbol glyphs in the symbol font.
    QString Shown(const std::string& text) const;
    // A solid pen one pixel wide that paints over what is there.
    bool PlainPen() const;
    // The painter moves whole pixels at most.
    bool WholePixelShift() const;
    // A plain pen on device pixels: lines whose stroked pixels are known go down as rectangles.
    bool LinesAsRects() const;
    void FillSolid(std::span<const QRect> rects, TColor color);
    // Where a box at `outer` lies on the image painted on, when all of it is painted there
    // (inside the image and the clip); none otherwise. The painter moves whole pixels.
    std::optional<QRect> PaintedOnImage(const QRect& outer) const;

    QPainter& painter_;
    // A pen or brush as objects give it and as the painter takes it, with the one before it:
    // thousands of lines each set theirs and give the one before back, neither built again.
    template <class Model, class Built> struct TBuiltState {
        Model Value{};
        Built Painter;
        bool Applied = false;
        // Makes `value` the current one (built unless it is the one before); false when it was.
        template <class Build> bool Set(const Model& value, const Build& build) {
            if (Applied && value == Value)
                return false;
            if (previousKept_ && value == previous_) {
                std::swap(Value, previous_);
                std::swap(Painter, previousPainter_);
            } else {
                if (Applied) {
                    previous_ = Value;
                    previousPainter_ = Painter;
                    previousKept_ = true;
                }
                Value = value;
                Painter = build(value);
            }
            Applied = true;
            return true;
        }

    private:
        Model previous_{};
        Built previousPainter_;
        bool previousKept_ = false;
    };
    TBuiltState<TPen, QPen> pen_;
    TBuiltState<TBrush, QBrush> brush_;
    TFontDesc font_;
    bool fontApplied_ = false;
    // The texts measured and laid out in the current font, kept for the next canvas in it:
    // labels of many lines repeat their texts, and a chart paints the same labels on every rate.
    TQtCanvasTextCache* texts_ = nullptr;
    bool symbols_ = false;
    QPoint position_;
    std::unique_ptr<TSurface> surface_;
};

// A model colour as Qt shows it.
QColor ChartQColor(TColor color);

// Text is measured on a scratch canvas outside painting.
template <class F> void WithMeasuringCanvas(F f) {
    QImage image(1, 1, QImage::Format_RGB32);
    QPainter painter(&image);
    TQtCanvas canvas(painter);
    f(canvas);
}

} // namespace korvane
