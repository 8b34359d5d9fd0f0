/*
 * Screen geometry helpers for the pane's mouse work: a point on a perpendicular, a box kept on the
 * area by shifting or cutting it, the pane's bottom margin, a drag held to a line's direction, and
 * a rectangle from two corners. The functions share no state.
 */
#include "chartwin/PaneMouseGeometry.h"

#include "chart/ScreenConstants.h"

#include <algorithm>
#include <cmath>

namespace korvane {

// Returns the point at distance |AB|, rounded, from Q on the perpendicular to base P1P2, on A's
// side; e.g. A=(0,0), B=(3,4) gives a distance of 5.
TFPoint PerpendicularPoint(TFPoint a, TFPoint b, TFPoint q, TFPoint p1, TFPoint p2) {
    const double d = std::round(std::hypot(b.x - a.x, b.y - a.y));
    if (p1.x == p2.x) // vertical base: along x toward A
        return {a.x < q.x ? q.x - d : q.x + d, q.y};
    if (p1.y == p2.y) // horizontal base: along y toward A
        return {q.x, a.y < q.y ? q.y - d : q.y + d};
    // Both axis-aligned bases are handled above, so k here is finite and nonzero; dx gives each
    // candidate an offset of length d from Q.
    const double k = (p1.y - p2.y) / (p1.x - p2.x);
    const double m = -1.0 / k;
    const double dx = d / std::sqrt(m * m + 1);
    const TFPoint plus{q.x + dx, q.y + m * dx};
    const TFPoint minus{q.x - dx, q.y - m * dx};
    // The angle at Q between the candidate and A below 90 degrees: a positive dot product.
    const double dot = (plus.x - q.x) * (a.x - q.x) + (plus.y - q.y) * (a.y - q.y);
    return dot > 0 ? plus : minus;
}

// Shifts the box inside width by height, keeping its size; e.g. Left -10, Right 40 becomes 0 to
// 50. A box taller than the height stays pinned to the top.
TRect ClampRateBox(TRect box, int width, int height) {
    const int w = box.Right - box.Left, h = box.Bottom - box.Top;
    if (box.Left < 0) {
        box.Left = 0;
        box.Right = w;
    } else if (box.Right > width) {
        box.Right = width;
        box.Left = width - w;
    }
    if (box.Top < 0) {
        box.Top = 0;
        box.Bottom = h;
    } else if (box.Bottom > height) {
        box.Bottom = height;
        box.Top = height - h;
    }
    if (h > height) {
        box.Top = 0;
        box.Bottom = h;
    }
    return box;
}

// Cuts edges off instead of shifting the box, at most one side per axis.
TRect ClipRateBox(TRect box, int width, int height) {
    if (box.Left < 0)
        box.Left = 0;
    else if (box.Right > width)
        box.Right = width;
    if (box.Top < 0)
        box.Top = 0;
    else if (box.Bottom > height)
        box.Bottom = height;
    return box;
}

// Low 16 bits equal to 1 give no margin; other kinds take the axis margin of the screen constants
// for width 1024 and the given height.
int PaneBottomMargin(uint32_t paneKind, int screenHeight) {
    if ((paneKind & 0xFFFF) == 1)
        return 0;
    return ScreenConstantsFor(1024, screenHeight).AxisBottomMargin;
}

// Puts the point at the pointer's distance from the fixed end along the fixed-to-dragged
// direction, on the pointer's side; e.g. fixed (0,0), dragged (10,0), pointer (3,4) gives (5,0). A
// zero-length line returns the pointer unchanged.
TPoint KeepDirection(TFPoint fixed, TFPoint dragged, TPoint pointer) {
    const double px = pointer.x - fixed.x, py = pointer.y - fixed.y;
    const double distance = std::hypot(px, py);
    double ux = dragged.x - fixed.x, uy = dragged.y - fixed.y;
    // A line along an axis moves straight along it.
    constexpr double Tiny = 1e-50;
    if (std::fabs(ux) < Tiny)
        ux = 0;
    if (std::fabs(uy) < Tiny)
        uy = 0;
    const double length = std::hypot(ux, uy);
    if (length == 0)
        return pointer;
    ux /= length;
    uy /= length;
    const double side = ux * px + uy * py >= 0 ? 1.0 : -1.0;
    return {int(std::lround(fixed.x + side * ux * distance)),
            int(std::lround(fixed.y + side * uy * distance))};
}

TRect NormalisedRect(TPoint a, TPoint b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Same rule, with the current screen's constants.
int PaneBottomMargin(uint32_t paneKind) {
    return (paneKind & 0xFFFF) == 1 ? 0 : ScrnConst().AxisBottomMargin;
}
} // namespace korvane
