#include "chart/ui/QtCanvas.h"

#include "chart/ChartPens.h"
#include "core/ui/QtText.h"
#include "core/ui/SymbolFont.h"
#include "settings/DrawingGlobals.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPolygon>
#include <QRegion>
#include <QStaticText>
#include <QVarLengthArray>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace korvane {

struct TQtCanvasTextCache {
    std::unordered_map<std::string, TSize> Extents;
    std::unordered_map<std::string, QStaticText> LaidOut;
    // Label boxes as painted, by their text and look; a null image for one whose text's ink
    // leaves its frame.
    std::unordered_map<std::string, QImage> Boxes;
};

namespace {

// The text caches of each font (by its key and the device's resolution), of the canvases of one
// thread. Emptied when they hold many texts and only the canvas asking is alive.
struct TFontTextCaches {
    std::unordered_map<std::string, std::unique_ptr<TQtCanvasTextCache>> ByFont;
    size_t Texts = 0;
    size_t BoxBytes = 0;
    // The hashes of the keys of boxes painted once and not kept.
    std::unordered_set<size_t> BoxesSeen;
    int Canvases = 0;
};
thread_local TFontTextCaches fontTexts;
constexpr size_t MaxKeptTexts = 20000;
// A few screens of label boxes: those a chart shows again on its next paint.
constexpr size_t MaxKeptBoxBytes = size_t(8) << 20;

// A box's key: its text, then its colours, size and the text's place in it.
std::string BoxKey(const std::string& text, const QRect& outer, TColor fill, TColor frame, TColor ink,
                   TPoint at) {
    const int32_t look[] = {int32_t(fill),  int32_t(frame), int32_t(ink), outer.width(),
                            outer.height(), at.x,           at.y};
    std::string key = text;
    key.push_back('\0');
    key.append(reinterpret_cast<const char*>(look), sizeof look);
    return key;
}

class TImageSurface : public TSurface {
public:
    explicit TImageSurface(QImage& image) : image_(image) {}
    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    uint32_t* ScanLine(int y) override { return reinterpret_cast<uint32_t*>(image_.scanLine(y)); }

private:
    QImage& image_;
};

Qt::PenStyle QtPenStyle(TPenStyle style) {
    switch (style) {
    case TPenStyle::Dash:
        return Qt::DashLine;
    case TPenStyle::Dot:
        return Qt::DotLine;
    case TPenStyle::DashDot:
        return Qt::DashDotLine;
    case TPenStyle::DashDotDot:
        return Qt::DashDotDotLine;
    case TPenStyle::Clear:
        return Qt::NoPen;
    case TPenStyle::Solid:
    case TPenStyle::InsideFrame:
        break;
    }
    return Qt::SolidLine;
}

QBrush QtBrush(const TBrush& brush) {
    switch (brush.Style) {
    case TBrushStyle::Clear:
        return Qt::NoBrush;
    case TBrushStyle::Solid:
        return QBrush(ChartQColor(brush.Color));
    case TBrushStyle::Pattern:
        break;
    }
    QImage tile(8, 8, QImage::Format_RGB32);
    const QRgb on = ChartQColor(brush.Color).rgb(), off = ChartQColor(brush.PatternBack).rgb();
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            tile.setPixel(column, row, (brush.Pattern[row] & (0x80 >> column)) ? on : off);
    return QBrush(tile);
}

QPolygon ToQPolygon(std::span<const TPoint> points) {
    QPolygon polygon(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        polygon.setPoint(static_cast<int>(i), points[i].x, points[i].y);
    return polygon;
}

// The figure inside the rectangle with its right and bottom edges outside it.
QRect Inner(const TRect& r) {
    return QRect(r.Left, r.Top, r.Right - r.Left - 1, r.Bottom - r.Top - 1);
}

bool IsSymbolFont(const TFontDesc& font) {
    return QString::compare(ToQ(font.Name), QLatin1String(SymbolFontName), Qt::CaseInsensitive) == 0;
}

QFont ToCanvasFont(const TFontDesc& font) {
    QFont f = IsSymbolFont(font) ? SymbolFont(font.Size) : QFont(ToQ(font.Name));
    f.setPixelSize(std::max(1, int(std::lround(font.Size * ScreenPixelsPerInch() / 72.0))));
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    f.setStrikeOut(font.StrikeOut);
    f.setStyleStrategy(QFont::NoAntialias); // exact pixels, also under not-xor
    return f;
}

// The rectangles of the pixels the line stroker paints for a one-pixel line, where they are
// known: an upright or level line (the greater end left out), and a longer line whose ends are one
// row apart, which stays level from its left end when it falls to the right, and steps up right
// after its left end when it rises. False for any other line.
bool AppendStrokedRects(TPoint a, TPoint b, QVarLengthArray<QRect, 256>& rects) {
    if (a.x == b.x || a.y == b.y) {
        const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
        rects.append(QRect(x, y, std::max(1, std::abs(b.x - a.x)), std::max(1, std::abs(b.y - a.y))));
        return true;
    }
    if (std::abs(b.y - a.y) != 1 || std::abs(b.x - a.x) < 2)
        return false;
    const TPoint left = a.x < b.x ? a : b, right = a.x < b.x ? b : a;
    if (right.y > left.y) {
        rects.append(QRect(left.x, left.y, right.x - left.x, 1));
    } else {
        rects.append(QRect(left.x, left.y, 1, 1));
        rects.append(QRect(left.x + 1, right.y, right.x - left.x - 1, 1));
    }
    return true;
}

// The rows of pixels the painter paints for an ellipse inside a rectangle of that size at the
// origin, outlined and filled in one colour, with a pen that wide: painted once on a scratch image.
const std::vector<QRect>& DiscRows(QSize size, int penWidth) {
    thread_local std::map<std::tuple<int, int, int>, std::vector<QRect>> discs;
    auto [found, made] = discs.try_emplace({size.width(), size.height(), penWidth});
    if (!made)
        return found->second;
    const int margin = penWidth + 2;
    QImage scratch(size.width() + 2 * margin + 1, size.height() + 2 * margin + 1, QImage::Format_RGB32);
    scratch.fill(Qt::white);
    {
        QPainter painter(&scratch);
        painter.setRenderHint(QPainter::Antialiasing, false);
        QPen pen(Qt::black);
        pen.setWidth(std::max(penWidth, 1));
        pen.setCapStyle(penWidth > 1 ? Qt::RoundCap : Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::black);
        painter.drawEllipse(QRect(QPoint(margin, margin), size));
    }
    for (int y = 0; y < scratch.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width();) {
            if (qRed(row[x]) == 255) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < scratch.width() && qRed(row[x]) != 255)
                ++x;
            found->second.emplace_back(from - margin, y - margin, x - from, 1);
        }
    }
    return found->second;
}

} // namespace

QColor ChartQColor(TColor color) {
    return QColor::fromRgb(ColorToPixel(color));
}

TQtCanvas::TQtCanvas(QPainter& painter) : painter_(painter) {
    ++fontTexts.Canvases;
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
    if (QPaintDevice* device = painter_.device(); device && device->devType() == QInternal::Image)
        surface_ = std::make_unique<TImageSurface>(*static_cast<QImage*>(device));
    SetPen(pen_.Value);
    SetBrush(brush_.Value);
    SetFont(font_);
}

TQtCanvas::~TQtCanvas() {
    --fontTexts.Canvases;
}

void TQtCanvas::SetPen(const TPen& pen) {
    const bool modeChanged = !pen_.Applied || pen.Mode != pen_.Value.Mode;
    // Objects set their pen for every bar: an unchanged pen costs no painter state change.
    if (!pen_.Set(pen, [](const TPen& p) {
            QPen q(ChartQColor(p.Color));
            q.setStyle(QtPenStyle(p.Style));
            q.setWidth(std::max(p.Width, 1));
            q.setCapStyle(p.Width > 1 ? Qt::RoundCap : Qt::FlatCap);
            q.setJoinStyle(Qt::MiterJoin);
            return q;
        }))
        return;
    painter_.setPen(pen_.Painter);
    if (modeChanged)
        painter_.setCompositionMode(pen.Mode == TPenMode::NotXor ? QPainter::RasterOp_NotSourceXorDestination
                                                                 : QPainter::CompositionMode_SourceOver);
}

void TQtCanvas::SetBrush(const TBrush& brush) {
    if (brush_.Set(brush, [](const TBrush& b) { return QtBrush(b); }))
        painter_.setBrush(brush_.Painter);
}

void TQtCanvas::SetFont(const TFontDesc& font) {
    // Thousands of trade labels set the same font one after another.
    if (fontApplied_ && font == font_)
        return;
    fontApplied_ = true;
    font_ = font;
    symbols_ = IsSymbolFont(font);
    painter_.setFont(ToCanvasFont(font));
    if (fontTexts.Texts > MaxKeptTexts && fontTexts.Canvases == 1) {
        fontTexts.ByFont.clear();
        fontTexts.Texts = 0;
        fontTexts.BoxBytes = 0;
    }
    const QPaintDevice* device = painter_.device();
    const std::string key = painter_.font().key().toStdString() + (symbols_ ? "\n1\n" : "\n0\n") +
                            std::to_string(device ? device->logicalDpiY() : 0);
    auto& cache = fontTexts.ByFont[key];
    if (!cache)
        cache = std::make_unique<TQtCanvasTextCache>();
    texts_ = cache.get();
}

void TQtCanvas::MoveTo(int x, int y) {
    position_ = QPoint(x, y);
}

void TQtCanvas::LineTo(int x, int y) {
    const TPoint ends[] = {{position_.x(), position_.y()}, {x, y}};
    Lines(ends);
}

void TQtCanvas::Polyline(std::span<const TPoint> points) {
    if (points.empty())
        return;
    painter_.drawPolyline(ToQPolygon(points));
    position_ = QPoint(points.back().x, points.back().y);
}

bool TQtCanvas::PlainPen() const {
    return pen_.Value.Width <= 1 && pen_.Value.Mode != TPenMode::NotXor &&
           (pen_.Value.Style == TPenStyle::Solid || pen_.Value.Style == TPenStyle::InsideFrame);
}

bool TQtCanvas::WholePixelShift() const {
    const QPaintDevice* device = painter_.device();
    const QTransform& t = painter_.worldTransform();
    return (!device || device->devicePixelRatio() == 1) && t.type() <= QTransform::TxTranslate &&
           t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

bool TQtCanvas::LinesAsRects() const {
    // The stroker's pixels are known in device pixels only.
    return PlainPen() && WholePixelShift();
}

void TQtCanvas::FillSolid(std::span<const QRect> rects, TColor color) {
    if (rects.empty())
        return;
    if (rects.size() <= 16) {
        // A connector, a frame or a marker: filled without setting the painter's pen and brush and back.
        const QColor c = ChartQColor(color);
        for (const QRect& r : rects)
            painter_.fillRect(r, c);
        return;
    }
    const QPen pen = painter_.pen();
    const QBrush brush = painter_.brush();
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(ChartQColor(color));
    painter_.drawRects(rects.data(), int(rects.size()));
    painter_.setPen(pen);
    painter_.setBrush(brush);
}

void TQtCanvas::Lines(std::span<const TPoint> ends) {
    const bool plain = LinesAsRects();
    // A bar's lines are upright or level, a label's connector nearly level: as rectangles they
    // fill row by row, far quicker than the line stroker, with the pixels it paints.
    QVarLengthArray<QRect, 256> straight;
    for (size_t i = 0; i + 1 < ends.size(); i += 2) {
        const TPoint a = ends[i], b = ends[i + 1];
        if (!plain || !AppendStrokedRects(a, b, straight)) {
            // Line by line: one drawLines call carries its stroker's end pixels from line to line.
            painter_.drawLine(a.x, a.y, b.x, b.y);
        }
    }
    FillSolid(straight, pen_.Value.Color);
    if (ends.size() >= 2)
        position_ = QPoint(ends[ends.size() - 1].x, ends[ends.size() - 1].y);
}

void TQtCanvas::Polygon(std::span<const TPoint> points) {
    if (!points.empty())
        painter_.drawPolygon(ToQPolygon(points));
}

void TQtCanvas::Rectangle(const TRect& rect) {
    painter_.drawRect(Inner(rect));
}

void TQtCanvas::FrameRects(std::span<const TRect> rects) {
    // Wide or patterned pens keep the corners and dashes a polyline gives them.
    if (!PlainPen()) {
        TCanvas::FrameRects(rects);
        return;
    }
    // A one-pixel outline is its four edges filled.
    QVarLengthArray<QRect, 256> edges;
    for (const TRect& r : rects) {
        const int left = r.Left, top = r.Top, right = std::max(r.Left, r.Right - 1),
                  bottom = std::max(r.Top, r.Bottom - 1);
        const int width = right - left + 1, height = bottom - top + 1;
        if (width <= 2 || height <= 2) {
            edges.append(QRect(left, top, width, height));
            continue;
        }
        edges.append(QRect(left, top, width, 1));
        edges.append(QRect(left, bottom, width, 1));
        edges.append(QRect(left, top + 1, 1, height - 2));
        edges.append(QRect(right, top + 1, 1, height - 2));
    }
    FillSolid(edges, pen_.Value.Color);
}

void TQtCanvas::FillRects(std::span<const TRect> rects) {
    if (pen_.Value.Mode == TPenMode::NotXor || brush_.Value.Style != TBrushStyle::Solid) {
        TCanvas::FillRects(rects);
        return;
    }
    QVarLengthArray<QRect, 256> q;
    for (const TRect& r : rects)
        if (r.Right > r.Left && r.Bottom > r.Top)
            q.append(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top));
    FillSolid(q, brush_.Value.Color);
}

void TQtCanvas::Ellipse(const TRect& rect) {
    const QRect inner = Inner(rect);
    // A disc in one colour (a label's marker) goes down as the rows of pixels the painter gives it.
    if (brush_.Value.Style == TBrushStyle::Solid && brush_.Value.Color == pen_.Value.Color &&
        pen_.Value.Style == TPenStyle::Solid && pen_.Value.Mode == TPenMode::Copy && pen_.Value.Width <= 8 &&
        inner.width() <= 64 && inner.height() <= 64 && WholePixelShift()) {
        const std::vector<QRect>& rows = DiscRows(inner.size(), pen_.Value.Width);
        QVarLengthArray<QRect, 64> placed;
        for (const QRect& r : rows)
            placed.append(r.translated(inner.topLeft()));
        FillSolid(placed, pen_.Value.Color);
        return;
    }
    painter_.drawEllipse(inner);
}

void TQtCanvas::FillRect(const TRect& rect) {
    painter_.fillRect(QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top),
                      painter_.brush());
}

QString TQtCanvas::Shown(const std::string& text) const {
    QString q = ToQ(text);
    if (!symbols_)
        return q;
    QString glyphs;
    for (QChar c : q)
        glyphs += SymbolGlyph(c);
    return glyphs;
}

void TQtCanvas::TextOut(int x, int y, const std::string& text) {
    const QString q = Shown(text);
    const TSize size = TextExtent(text); // texts repeat in one font: measured once
    const QRect cell(x, y, size.cx, size.cy);
    if (brush_.Value.Style != TBrushStyle::Clear)
        painter_.fillRect(cell, painter_.brush());
    const QPen pen = painter_.pen();
    painter_.setPen(ChartQColor(font_.Color));
    if (fontApplied_) {
        // A text drawn again in the same font keeps its shaped glyphs.
        auto [laid, made] = texts_->LaidOut.try_emplace(text);
        if (made) {
            ++fontTexts.Texts;
            laid->second.setTextFormat(Qt::PlainText);
            laid->second.setText(q);
        }
        painter_.drawStaticText(QPoint(x, y), laid->second);
    } else {
        painter_.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, q);
    }
    painter_.setPen(pen);
}

std::optional<QRect> TQtCanvas::PaintedOnImage(const QRect& outer) const {
    const QTransform& t = painter_.worldTransform();
    if (painter_.hasClipping() && painter_.clipRegion().intersected(outer) != QRegion(outer))
        return std::nullopt;
    const QRect onImage = outer.translated(int(t.dx()), int(t.dy()));
    if (!QRect(0, 0, surface_->Width(), surface_->Height()).contains(onImage))
        return std::nullopt;
    return onImage;
}

void TQtCanvas::TextBox(const TRect& box, TColor fill, TColor frame, TPoint textAt, const std::string& text) {
    const QRect outer(box.Left - 1, box.Top - 1, box.Right - box.Left + 2, box.Bottom - box.Top + 2);
    // A box painted opaquely is the same pixels wherever it goes: a chart paints the same labels
    // on every rate, and a blit of their pixels is far quicker than their text.
    if (!surface_ || !fontApplied_ || !WholePixelShift() || outer.width() <= 2 || outer.height() <= 2 ||
        pen_.Value.Mode == TPenMode::NotXor || painter_.opacity() != 1.0) {
        TCanvas::TextBox(box, fill, frame, textAt, text);
        return;
    }
    const TPoint inBox{textAt.x - outer.x(), textAt.y - outer.y()};
    const std::string key = BoxKey(text, outer, fill, frame, font_.Color, inBox);
    auto kept = texts_->Boxes.find(key);
    if (kept == texts_->Boxes.end()) {
        // Kept from its second paint: while prices move, most label texts show once.
        if (fontTexts.BoxesSeen.size() > MaxKeptTexts)
            fontTexts.BoxesSeen.clear();
        if (fontTexts.BoxesSeen.insert(std::hash<std::string>{}(key)).second) {
            TCanvas::TextBox(box, fill, frame, textAt, text);
            return;
        }
        if (fontTexts.BoxBytes > MaxKeptBoxBytes) {
            for (auto& [font, cache] : fontTexts.ByFont)
                cache->Boxes.clear();
            fontTexts.BoxBytes = 0;
        }
        // Ink outside the frame would be lost from the kept pixels: such a box is painted each time.
        const QFontMetrics metrics(painter_.font());
        const QRect ink = metrics.boundingRect(Shown(text)).translated(textAt.x, textAt.y + metrics.ascent());
        QImage pixels;
        bool paintedHere = false;
        if (outer.contains(ink.adjusted(-1, -1, 1, 1))) {
            const QImage& image = *static_cast<const QImage*>(painter_.device());
            if (const std::optional<QRect> painted = PaintedOnImage(outer)) {
                TCanvas::TextBox(box, fill, frame, textAt, text);
                pixels = image.copy(*painted);
                paintedHere = true;
            } else {
                // Partly outside the image or the clip: painted whole on its own.
                pixels = QImage(outer.size(), image.format());
                QPainter alone(&pixels);
                TQtCanvas canvas(alone);
                canvas.SetFont(font_);
                canvas.TCanvas::TextBox({1, 1, outer.width() - 1, outer.height() - 1}, fill, frame,
                                        {inBox.x, inBox.y}, text);
            }
        }
        fontTexts.BoxBytes += size_t(pixels.sizeInBytes()) + key.size();
        kept = texts_->Boxes.emplace(key, std::move(pixels)).first;
        if (paintedHere)
            return;
    }
    if (kept->second.isNull()) {
        TCanvas::TextBox(box, fill, frame, textAt, text);
        return;
    }
    SetPen(TPen{frame, TPenStyle::Solid, 1, TPenMode::Copy});
    SetBrush(TBrush{fill, TBrushStyle::Clear, {}});
    painter_.drawImage(outer.topLeft(), kept->second);
}

void TQtCanvas::TextOutTurned(int x, int y, const std::string& text, int escapement) {
    const QString q = Shown(text);
    const QFontMetrics metrics(painter_.font());
    painter_.save();
    painter_.translate(x, y);
    painter_.rotate(-escapement / 10.0); // Qt turns clockwise on the screen
    painter_.setPen(ChartQColor(font_.Color));
    painter_.drawText(QRect(0, 0, metrics.horizontalAdvance(q), metrics.height()),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, q);
    painter_.restore();
}

TRect TQtCanvas::ClipRect() const {
    QRect r = painter_.hasClipping() ? painter_.clipBoundingRect().toAlignedRect() : QRect();
    if (r.isNull() && painter_.device())
        r = QRect(0, 0, painter_.device()->width(), painter_.device()->height());
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

TSize TQtCanvas::TextExtent(const std::string& text) {
    if (const auto known = texts_->Extents.find(text); known != texts_->Extents.end())
        return known->second;
    const QFontMetrics metrics(painter_.font());
    const TSize size{metrics.horizontalAdvance(Shown(text)), metrics.height()};
    texts_->Extents.emplace(text, size);
    ++fontTexts.Texts;
    return size;
}

} // namespace korvane
