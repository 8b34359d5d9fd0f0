/*
 * Supplies the angle, distance, projection and intersection arithmetic shared by the chart's
 * painters and hit tests. VectorAngle underlies RotatePoint. PointOnPerpendicular gives
 * NearestPointOnSegment a second point of the perpendicular, and PointNearSegment measures the hit
 * distance to that nearest pixel. The segment tests build on Orientation's two-valued sign, and
 * SegmentIntersectsRect applies them to a rectangle's four sides. The only state is one
 * function-local constant inside PointNearSegment.
 */
#include "chart/Geometry.h"

#include "chart/ScreenConstants.h"
#include "core/Rounding.h"
#include "script/ScriptValue.h"

#include <cmath>
#include <numbers>

namespace korvane {

namespace {

constexpr double Pi = std::numbers::pi;

TFPoint ToF(TPoint p) {
    return {double(p.x), double(p.y)};
}

} // namespace

double VectorAngle(TFPoint a, TFPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    // Vertical vectors and the zero vector are settled before dy / dx could divide by zero.
    if (dx == 0)
        return dy > 0 ? Pi / 2 : 3 * Pi / 2;
    const double slope = std::atan(std::fabs(dy / dx));
    // slope is the reference angle in [0, π/2); base and fabs fold it into its quadrant. Example:
    // (1, −1) gives |−2π + π/4| = 7π/4, (−1, 1) gives |−π + π/4| = 3π/4, and (1, 0) gives 2π.
    double base;
    if (dx > 0)
        base = dy > 0 ? 0.0 : -2 * Pi;
    else
        base = dy >= 0 ? -Pi : Pi;
    return std::fabs(base + slope);
}

double NormalizeAngle(double angle) {
    // Moves by 2π once only: 5π comes back as 3π, −π/2 as 3π/2 and 0 as 2π.
    if (angle > 2 * Pi)
        return angle - 2 * Pi;
    if (angle <= 0)
        return angle + 2 * Pi;
    return angle;
}

TFPoint RotatePoint(TFPoint point, TFPoint centre, double angle) {
    if (angle == 0)
        return point;
    const double r = Distance(point, centre);
    // The point is rebuilt from its distance and reduced angle about the centre; a point on the
    // centre has r = 0 and stays there.
    const double a = VectorAngle(centre, point) - angle;
    return {centre.x + std::cos(a) * r, centre.y + std::sin(a) * r};
}

double Distance(TFPoint a, TFPoint b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

int RoundedDistance(TFPoint a, TFPoint b) {
    return int(RoundHalfEven(Distance(a, b)));
}

int IntDistance(TPoint a, TPoint b) {
    return RoundedDistance(ToF(a), ToF(b));
}

double AngleBetweenLines(TFPoint a1, TFPoint b1, TFPoint a2, TFPoint b2) {
    const double dx1 = b1.x - a1.x, dy1 = b1.y - a1.y, dx2 = b2.x - a2.x, dy2 = b2.y - a2.y;
    // Vertical lines have no slope, so either one answers 0.
    if (std::fabs(dx1) <= 1e-50 || std::fabs(dx2) <= 1e-50)
        return 0;
    const double k1 = dy1 / dx1, k2 = dy2 / dx2;
    double angle = std::atan((k1 - k2) / (k1 * k2 + 1));
    const double dot = (dx1 * dx2 + dy1 * dy2) / (std::hypot(dx1, dy1) * std::hypot(dx2, dy2));
    if (dot <= 0)
        angle += Pi;
    return angle;
}

TFPoint PointOnPerpendicular(double d, TFPoint q, TFPoint p, TFPoint a, TFPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (std::fabs(dy) < 1e-50) // horizontal AB: the perpendicular is vertical
        return {p.x, q.y > p.y ? p.y - d : p.y + d};
    if (std::fabs(dx) < 1e-50)
        return {q.x > p.x ? p.x - d : p.x + d, p.y};
    const double len = std::hypot(dx, dy);
    // Unit normal (−dy, dx) / len, flipped when it points away from Q; with Q equal to P the dot
    // is 0 and the normal is kept.
    double nx = -dy / len, ny = dx / len;
    if (nx * (q.x - p.x) + ny * (q.y - p.y) < 0) {
        nx = -nx;
        ny = -ny;
    }
    const double r = std::fabs(d);
    return {p.x + nx * r, p.y + ny * r};
}

TFPoint PointAlongLine(double d, TFPoint q, TFPoint p, TFPoint a, TFPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (std::fabs(dy) < 1e-50)
        return {q.x >= p.x ? p.x + d : p.x - d, p.y};
    if (std::fabs(dx) < 1e-50)
        return {p.x, q.y >= p.y ? p.y + d : p.y - d};
    const double len = std::hypot(dx, dy);
    double ux = dx / len, uy = dy / len;
    if (ux * (q.x - p.x) + uy * (q.y - p.y) < 0) {
        ux = -ux;
        uy = -uy;
    }
    // Unlike the perpendicular, d keeps its sign here, so a negative d steps away from Q.
    return {p.x + ux * d, p.y + uy * d};
}

TPoint NearestPointOnSegment(TPoint p, TPoint a, TPoint b) {
    // With Q = P and d = −50 the second point lies 50 pixels from P on the perpendicular: 50 rows
    // above P for a horizontal AB, 50 columns left of it for a vertical one.
    const TFPoint q = PointOnPerpendicular(-50, ToF(p), ToF(p), ToF(a), ToF(b));
    const double qx = double(RoundHalfEven(q.x)), qy = double(RoundHalfEven(q.y));
    TPoint foot;
    const bool slanted = std::fabs(std::fabs(double(b.x)) - std::fabs(double(a.x))) > ArgEpsilon;
    // The foot is where y = k1·x + c1 (AB) meets y = k2·x + c2 (the perpendicular): x = (c1 − c2)
    // / (k2 − k1).
    if (slanted && std::fabs(std::fabs(qx) - std::fabs(double(p.x))) > ArgEpsilon) {
        const double k1 = double(b.y - a.y) / double(b.x - a.x);
        const double c1 = a.y - a.x * k1;
        const double k2 = (qy - p.y) / (qx - p.x);
        const double c2 = p.y - p.x * k2;
        foot.x = int(RoundHalfEven((c1 - c2) / (k2 - k1)));
        foot.y = int(RoundHalfEven(c1 + k1 * foot.x));
    } else if (slanted) {
        // A vertical perpendicular means AB is taken as horizontal at a's row.
        foot = {p.x, a.y};
    } else {
        // AB is vertical: the foot takes a's column and P's row.
        foot = {a.x, p.y};
    }
    const bool inside = foot.x >= std::min(a.x, b.x) && foot.x <= std::max(a.x, b.x) &&
                        foot.y >= std::min(a.y, b.y) && foot.y <= std::max(a.y, b.y);
    if (!inside)
        foot = IntDistance(p, a) >= IntDistance(p, b) ? b : a;
    return foot;
}

bool PointNearSegment(TPoint p, TPoint a, TPoint b, int width) {
    const int t = width + ScrnConst().HitTolerance;
    const double dx = std::fabs(double(b.x - a.x)), dy = std::fabs(double(b.y - a.y));
    // Computed once; segments steeper than 80° from horizontal first get the band test below.
    static const double steep = std::tan(80 * Pi / 180);
    if (dx > ArgEpsilon && dy > dx * steep) {
        // A parallelogram around AB with each end offset by (−t, +t) and (+t, −t).
        const TFPoint quad[] = {{double(a.x - t), double(a.y + t)},
                                {double(a.x + t), double(a.y - t)},
                                {double(b.x + t), double(b.y - t)},
                                {double(b.x - t), double(b.y + t)}};
        if (PointInPolygon(ToF(p), quad))
            return true;
    }
    // Otherwise the rounded distance to the nearest pixel of AB decides.
    return IntDistance(p, NearestPointOnSegment(p, a, b)) <= t;
}

int Orientation(TFPoint a, TFPoint b, TFPoint c) {
    // The sign of the cross product (B − A) × (C − A); a collinear C falls to −1.
    return (c.x - a.x) * (b.y - a.y) < (b.x - a.x) * (c.y - a.y) ? 1 : -1;
}

bool SegmentsIntersect(TFPoint a, TFPoint b, TFPoint c, TFPoint d) {
    // Each product is ±1, so < 1 holds exactly when the two orientations differ.
    return Orientation(a, b, c) * Orientation(a, b, d) < 1 && Orientation(c, d, a) * Orientation(c, d, b) < 1;
}

bool SegmentIntersectsRect(TFPoint a, TFPoint b, const TRect& r) {
    const TFPoint tl{double(r.Left), double(r.Top)}, tr{double(r.Right), double(r.Top)},
        br{double(r.Right), double(r.Bottom)}, bl{double(r.Left), double(r.Bottom)};
    if (SegmentsIntersect(a, b, tl, tr) || SegmentsIntersect(a, b, tr, br) ||
        SegmentsIntersect(a, b, br, bl) || SegmentsIntersect(a, b, bl, tl))
        return true;
    auto inside = [&](TFPoint p) {
        return p.x >= r.Left && p.x <= r.Right && p.y >= r.Top && p.y <= r.Bottom;
    };
    // With no side crossed, the segment counts only when both ends lie inside.
    return inside(a) && inside(b);
}

TPoint RayEnd(TPoint p, TPoint q, const TRect& r) {
    if (p == q)
        return p;
    if (p.x == q.x)
        return {p.x, q.y <= p.y ? r.Top : r.Bottom};
    if (p.y == q.y)
        return {q.x >= p.x ? r.Right : r.Left, p.y};
    const double dx = q.x - p.x, dy = q.y - p.y;
    const int edgeY = q.y < p.y ? r.Top : r.Bottom;
    // The column where the ray meets the horizontal edge it heads for. Example: P = (0, 0), Q =
    // (10, 5), Right 100, Bottom 40: x = 80 is within the right edge and answers (80, 40); with
    // Right 50 the ray leaves through x = 50 at row 25.
    const int x = int(RoundHalfEven((edgeY - p.y) / dy * dx + p.x));
    if (dx > 0 ? x <= r.Right + 1 : x >= r.Left - 1)
        return {x, edgeY};
    const int edgeX = dx > 0 ? r.Right : r.Left;
    return {edgeX, int(RoundHalfEven((edgeX - p.x) / dx * dy + p.y))};
}

bool PointInPolygon(TFPoint p, std::span<const TFPoint> polygon) {
    bool in = false;
    if (polygon.empty())
        return false;
    // j trails i and starts at the last vertex, so every edge, the closing one included, is
    // visited once.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const TFPoint& u = polygon[i];
        const TFPoint& v = polygon[j];
        // The && skips the division whenever u.y equals v.y, because the first test then fails.
        if ((u.y > p.y) != (v.y > p.y) && p.x < (v.x - u.x) * (p.y - u.y) / (v.y - u.y) + u.x)
            in = !in;
    }
    return in;
}

std::array<TPoint, 5> HandleSquare(int x, int y) {
    return {TPoint{x - 3, y - 3}, {x + 3, y - 3}, {x + 3, y + 3}, {x - 3, y + 3}, {x - 3, y - 3}};
}

TRect HandleRect(TPoint p) {
    return {p.x - 6, p.y - 6, p.x + 6, p.y + 6};
}

TRect ShadowRect(const TRect& r) {
    return {r.Left + 5, r.Top + 5, r.Right + 5, r.Bottom + 5};
}

} // namespace korvane
