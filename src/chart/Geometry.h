#pragma once
#include "chart/ChartCanvas.h"

#include <array>
#include <span>

namespace korvane {

// Plane geometry of hit tests and painters. Angles are radians measured from +x toward +y.
// Pure functions; rounding is half to even as everywhere in chart geometry.

struct TFPoint {
    double x = 0, y = 0;
    bool operator==(const TFPoint&) const = default;
};

// The angle of B − A in (0, 2π]: +x answers 2π, a zero vector 3π/2.
double VectorAngle(TFPoint a, TFPoint b);
// One step into (0, 2π].
double NormalizeAngle(double angle);
// The point turned by the angle around the centre (toward −y for a positive angle).
TFPoint RotatePoint(TFPoint point, TFPoint centre, double angle);

double Distance(TFPoint a, TFPoint b);
int RoundedDistance(TFPoint a, TFPoint b);
int IntDistance(TPoint a, TPoint b);

// The angle from line 2 to line 1 by their slopes, plus π when their directions point apart;
// 0 when either line is vertical.
double AngleBetweenLines(TFPoint a1, TFPoint b1, TFPoint a2, TFPoint b2);

// The point |d| from P on the perpendicular through P to AB, on Q's side; for a horizontal or
// vertical AB it moves along the axis, away from Q's side.
TFPoint PointOnPerpendicular(double d, TFPoint q, TFPoint p, TFPoint a, TFPoint b);
// The point d from P on the parallel to AB through P, toward Q.
TFPoint PointAlongLine(double d, TFPoint q, TFPoint p, TFPoint a, TFPoint b);

// The pixel of segment AB nearest to P (an end point when the foot falls outside AB).
TPoint NearestPointOnSegment(TPoint p, TPoint a, TPoint b);
// True when P lies within the line's width plus the screen's hit tolerance of segment AB.
bool PointNearSegment(TPoint p, TPoint a, TPoint b, int width);

// +1 when C lies on one side of AB, −1 on the other side or on the line (never 0).
int Orientation(TFPoint a, TFPoint b, TFPoint c);
// Touching segments count as intersecting.
bool SegmentsIntersect(TFPoint a, TFPoint b, TFPoint c, TFPoint d);
// AB crosses a side of the rectangle, or lies inside it (edges included).
bool SegmentIntersectsRect(TFPoint a, TFPoint b, const TRect& rect);
// Where the ray from P through Q leaves the rectangle: on the horizontal edge it heads for
// unless that crossing lies more than a pixel beyond the vertical edge on its side, then on
// that vertical edge. P = Q answers P.
TPoint RayEnd(TPoint p, TPoint q, const TRect& rect);
// Even-odd rule; points on an edge may answer either way.
bool PointInPolygon(TFPoint p, std::span<const TFPoint> polygon);

// The closed 7×7 square of a selection handle at (x, y), five points.
std::array<TPoint, 5> HandleSquare(int x, int y);
TRect HandleRect(TPoint p);       // ±6 pixels around the point
TRect ShadowRect(const TRect& r); // 5 pixels right and down

} // namespace korvane
