#include "chart/CommentFrame.h"

#include "chart/ChartPens.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/VGridDescr.h"
#include "core/Rounding.h"

#include <cmath>
#include <numbers>

namespace korvane {

namespace {

// Outward steps of the corners 0 to 3.
constexpr TPoint CornerOut[4] = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
// Outward steps of the edge midpoints 4 to 7.
constexpr TPoint EdgeOut[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};

bool InsideFrame(TPoint p, const TRect& r) {
    return p.x >= r.Left && p.x <= r.Right && p.y >= r.Top && p.y <= r.Bottom;
}

} // namespace

TBg* Tpolygone::HitTest(TPoint p) {
    if (!TimeAxis() || !PriceAxis())
        return nullptr;
    std::vector<TFPoint> ring;
    try {
        for (const TFPoint& v : Vertices.Points())
            ring.push_back({double(TimeAxis()->ValueToPixel(v.x)), double(PriceAxis()->ValueToPixel(v.y))});
    } catch (const EscaleException&) {
        return nullptr;
    }
    return PointInPolygon({double(p.x), double(p.y)}, ring) ? this : nullptr;
}

TtextPolyGone::TtextPolyGone(const TChartObjectContext& context, double time, double price)
    : Tpolygone(context, time, price), StartX(time), StartY(price), AnchorX(time), AnchorY(price) {
    while (Vertices.Count() < 4)
        Vertices.Add(time, price);
}

void TtextPolyGone::Paint(TCanvas& canvas, const TPaintContext& context) {
    PaintOutline(canvas, context, Color, false);
}

void TtextPolyGone::PlaceByMouse(int action, double time, double price) {
    if (action == 3) {
        SetInCreation(false);
        const int left = TimeAxis()->ValueToPixel(Vertices[0].x);
        const int bottom = PriceAxis()->ValueToPixel(Vertices[0].y);
        const int width = TimeAxis()->ValueToPixel(Vertices[1].x) - left;
        const int height = PriceAxis()->ValueToPixel(Vertices[3].y) - bottom; // negative drawn upward
        AnchorX = TimeAxis()->PixelToValue(width < 0 ? left + width : left);
        AnchorY = PriceAxis()->PixelToValue(height < 0 ? bottom + height : bottom);
        Width = std::abs(width);
        Height = std::abs(height);
        NormaliseVertices();
        return;
    }
    const double x0 = std::min(StartX, time), x1 = std::max(StartX, time);
    const double y0 = std::min(StartY, price), y1 = std::max(StartY, price);
    Vertices[0] = {x0, y0};
    Vertices[1] = {x1, y0};
    Vertices[2] = {x1, y1};
    Vertices[3] = {x0, y1};
}

void TtextPolyGone::NormaliseVertices() {
    if (Width < 0 || Height < 0) {
        const TPoint a = AnchorPixel();
        if (Width < 0)
            AnchorX = TimeAxis()->PixelToValue(a.x + RoundToInt(Width));
        if (Height < 0)
            AnchorY = PriceAxis()->PixelToValue(a.y + RoundToInt(Height));
        Width = std::abs(Width);
        Height = std::abs(Height);
    }
    Vertices[0] = {0, 0};
    Vertices[1] = {Width, 0};
    Vertices[2] = {Width, Height};
    Vertices[3] = {0, Height};
}

bool TtextPolyGone::IsDegenerate() const {
    return std::abs(Vertices[0].x - Vertices[1].x) < 3 || std::abs(Vertices[0].y - Vertices[3].y) < 3;
}

TFPoint TtextPolyGone::Centre() const {
    const TFPoint v0 = Vertices[0], v2 = Vertices[2];
    return {double(RoundToInt(v0.x) + RoundToInt((v2.x - v0.x) / 2)),
            double(RoundToInt(v0.y) + RoundToInt((v2.y - v0.y) / 2))};
}

void TtextPolyGone::Rotate(double angle) {
    const TFPoint centre = Centre();
    for (int i = 0; i < 4; ++i)
        Vertices[i] = RotatePoint(Vertices[i], centre, angle);
}

void TtextPolyGone::ResizeEdge(int handle, double size) {
    // sin 2π is not quite 0: an unrotated frame would tilt by rounding noise as it is resized.
    const auto exact = [](double v) { return std::abs(v) < 1e-12 ? 0.0 : v; };
    const double a = Angle(), s = exact(std::sin(a)), c = exact(std::cos(a));
    auto move = [&](int i, int j, double dx, double dy) {
        for (int k : {i, j})
            Vertices[k] = {Vertices[k].x + dx, Vertices[k].y + dy};
    };
    double delta;
    switch (handle) {
    case 4:
        delta = size - Height;
        Height = size;
        move(0, 1, s * delta, -c * delta);
        break;
    case 5:
        delta = size - Width;
        Width = size;
        move(1, 2, c * delta, s * delta);
        break;
    case 6:
        delta = size - Height;
        Height = size;
        move(2, 3, -s * delta, c * delta);
        break;
    case 7:
        delta = size - Width;
        Width = size;
        move(0, 3, -c * delta, -s * delta);
        break;
    default:
        break;
    }
}

int TtextPolyGone::HandleCursorKind(int handle) {
    constexpr int kinds[4] = {6, 7, 4, 5};
    return handle >= 4 && handle <= 7 ? kinds[handle - 4] : 0;
}

double TtextPolyGone::DistanceToCorner(int handle, TPoint p) const {
    const TPoint h = HandlePoints().at(size_t(handle));
    return Distance({double(h.x), double(h.y)}, {double(p.x), double(p.y)});
}

double TtextPolyGone::AngleFromCentre(TPoint p) const {
    const auto h = HandlePoints();
    const TFPoint centre{double(h[0].x + RoundToInt((h[2].x - h[0].x) / 2.0)),
                         double(h[0].y + RoundToInt((h[2].y - h[0].y) / 2.0))};
    return VectorAngle(centre, {double(p.x), double(p.y)});
}

double TtextPolyGone::Angle() const {
    // A frame without width has no direction; taken as turned, its fit would grow sideways.
    if (Vertices[0] == Vertices[1])
        return 2 * std::numbers::pi;
    return VectorAngle(Vertices[0], Vertices[1]);
}

int TtextPolyGone::AngleTenths() const {
    return RoundToInt(Angle() * 1800 / std::numbers::pi);
}

TPoint TtextPolyGone::AnchorPixel() const {
    return {TimeAxis()->ValueToPixel(AnchorX), PriceAxis()->ValueToPixel(AnchorY)};
}

TPoint TtextPolyGone::Corner(int n) const {
    if (InCreation())
        return {TimeAxis()->ValueToPixel(Vertices[n].x), PriceAxis()->ValueToPixel(Vertices[n].y)};
    const TPoint a = AnchorPixel();
    return {a.x + RoundToInt(Vertices[n].x), a.y + RoundToInt(Vertices[n].y)};
}

std::array<TPoint, 5> TtextPolyGone::OutlinePoints() const {
    std::array<TPoint, 5> points;
    for (int i = 0; i < 4; ++i) {
        const TPoint c = Corner(i);
        points[size_t(i)] = {c.x + CornerOut[i].x, c.y + CornerOut[i].y};
    }
    points[4] = points[0];
    return points;
}

std::array<TPoint, 8> TtextPolyGone::HandlePoints() const {
    std::array<TPoint, 8> points;
    std::array<TPoint, 4> corners;
    for (int i = 0; i < 4; ++i) {
        corners[size_t(i)] = Corner(i);
        points[size_t(i)] = {corners[size_t(i)].x + CornerOut[i].x, corners[size_t(i)].y + CornerOut[i].y};
    }
    for (int i = 0; i < 4; ++i) {
        const TPoint a = corners[size_t(i)], b = corners[size_t((i + 1) % 4)];
        points[size_t(4 + i)] = {RoundToInt((a.x + b.x) / 2.0) + EdgeOut[i].x,
                                 RoundToInt((a.y + b.y) / 2.0) + EdgeOut[i].y};
    }
    return points;
}

void TtextPolyGone::PaintOutline(TCanvas& canvas, const TPaintContext& context, TColor color,
                                 bool fill) const {
    if (!LayerShown() || !TimeAxis() || !PriceAxis())
        return;
    TPenMode mode = context.Mode;
    if (mode == TPenMode::Erase) {
        mode = TPenMode::Copy;
        color = context.Background;
    } else if (mode == TPenMode::Copy) {
        color = Layer() ? Layer()->BlendColor(color) : color;
    } else {
        color = ~color & 0xFFFFFF; // the rubber band shows against any colour
    }
    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    canvas.SetPen({color, PenStyle, 1, mode});
    canvas.SetBrush(mode == TPenMode::NotXor
                        ? TBrush{clWhite, TBrushStyle::Clear, {}}
                        : TBrush{fill ? color : context.Background, TBrushStyle::Solid, {}});
    try {
        if (InCreation()) {
            const std::array<TPoint, 5> ring{Corner(0), Corner(1), Corner(2), Corner(3), Corner(0)};
            fill ? canvas.Polygon(ring) : canvas.Polyline(ring);
        } else {
            const std::array<TPoint, 5> ring = OutlinePoints();
            fill ? canvas.Polygon(ring) : canvas.Polyline(ring);
        }
    } catch (const EscaleException&) {
        // no scale yet: nothing to draw
    }
    canvas.SetPen(pen);
    canvas.SetBrush(brush);
}

void TtextPolyGone::PaintHandles(TCanvas& canvas, const TPaintContext&) {
    if (!LayerShown() || !TimeAxis() || !PriceAxis())
        return;
    for (TPoint p : HandlePoints())
        FrameHandle(canvas, HandleSquare(p.x, p.y));
}

int TtextPolyGone::HitTestHandle(TPoint p) {
    if (!TimeAxis() || !PriceAxis())
        return -1;
    const auto points = HandlePoints();
    for (size_t i = 0; i < points.size(); ++i)
        if (InsideFrame(p, HandleRect(points[i])))
            return int(i);
    return -1;
}

TBg* TtextPolyGone::HitTest(TPoint p) {
    if (!LayerShown() || !TimeAxis() || !PriceAxis())
        return nullptr;
    std::array<TFPoint, 5> ring;
    const auto outline = OutlinePoints();
    for (size_t i = 0; i < ring.size(); ++i)
        ring[i] = {double(outline[i].x), double(outline[i].y)};
    return PointInPolygon({double(p.x), double(p.y)}, ring) ? this : nullptr;
}

TBg* TtextPolyGone::HitTestRect(const TRect& rect, bool) {
    if (!LayerShown() || !TimeAxis() || !PriceAxis())
        return nullptr;
    const auto outline = OutlinePoints();
    std::array<TFPoint, 5> ring;
    for (size_t i = 0; i < ring.size(); ++i)
        ring[i] = {double(outline[i].x), double(outline[i].y)};
    for (size_t i = 0; i + 1 < ring.size(); ++i)
        if (SegmentIntersectsRect(ring[i], ring[i + 1], rect))
            return this;
    // The rectangle wholly inside the frame.
    return PointInPolygon({double(rect.Left), double(rect.Top)}, ring) ? this : nullptr;
}

void TtextPolyGone::MoveByPixels(TFPoint from, TFPoint to) {
    AnchorX += TimeAxis()->PixelToValue(RoundToInt(to.x)) - TimeAxis()->PixelToValue(RoundToInt(from.x));
    AnchorY += PriceAxis()->PixelToValue(RoundToInt(to.y)) - PriceAxis()->PixelToValue(RoundToInt(from.y));
}

} // namespace korvane
