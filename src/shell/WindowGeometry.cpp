/*
 * Pure rectangle arithmetic for managed windows: edge snapping while dragging, neighbours
 * following a resize, and placing centred, new and pushed-aside windows. Every function works on
 * TWinRect values and integers alone, rounding half to even where a fraction appears.
 */
#include "shell/WindowGeometry.h"

#include "core/Rounding.h"

#include <algorithm>
#include <cstdlib>

namespace korvane {

// Overlap in y, widened by d, lets x snap, and overlap in x lets y snap. The tests run in turn on
// the updated value, each later window may move it again, and the work area is tested last.
// Example: x 205 beside a left edge at 200 lies in (190, 210] and becomes 200.
void SnapToEdges(int& x, int& y, int w, int h, const std::vector<TWinRect>& others,
                 const TWinRect& workArea) {
    const int d = SnapTolerance;
    for (const TWinRect& other : others) {
        const int l = other.Left, t = other.Top, r = other.Right(), b = other.Bottom();
        const bool vertical = (t - d < y && y < b + d) || (t - d < y + h && y + h < b + d);
        const bool horizontal = (l - d < x && x < r + d) || (l - d < x + w && x + w < r + d);
        if (vertical) {
            if (l - d < x && x <= l + d)
                x = l;
            if (r - d <= x + w && x + w < r + d)
                x = r - w;
            if (l - d <= x + w && x + w < l + d)
                x = l - w;
            if (r - d <= x && x < r + d)
                x = r;
        }
        if (horizontal) {
            if (t - d < y && y <= t + d)
                y = t;
            if (b - d <= y + h && y + h < b + d)
                y = b - h;
            if (t - d <= y + h && y + h < t + d)
                y = t - h;
            if (b - d <= y && y < b + d)
                y = b;
        }
    }
    // Right is tested after left and bottom after top, so those edges win when both qualify.
    const int wl = workArea.Left, wt = workArea.Top, wr = workArea.Right(), wb = workArea.Bottom();
    if (wl - d < x && x <= wl + d)
        x = wl;
    if (wr - d <= x + w && x + w < wr + d)
        x = wr - w;
    if (wt - d < y && y <= wt + d)
        y = wt;
    if (wb - d <= y + h && y + h < wb + d)
        y = wb - h;
}

// An unchanged left edge means the top or bottom moved, so neighbours matching in left and width
// follow in y. An unchanged top means a side moved, so neighbours matching in top and height
// follow in x.
void ResizeNeighbours(const TWinRect& before, const TWinRect& after, std::vector<TWinRect>& neighbours,
                      int monitorHeight, bool shiftHeld) {
    const int a = AlignmentTolerance(shiftHeld);
    const int dd = AdjacencyTolerance;
    const int ol = before.Left, ot = before.Top, orr = before.Right(), ob = before.Bottom();
    const int nb = after.Bottom(), nr = after.Right();
    auto near = [](int v, int tol) { return -tol < v && v < tol; };
    for (TWinRect& w : neighbours) {
        if (ol == after.Left) {
            const bool aligned = near(w.Left - after.Left, a) && near(w.Width - after.Width, a);
            // A window below keeps its bottom and takes the new bottom as its top. Example: old
            // bottom 500, new bottom 550, neighbour top 505 and height 200 give height 200 + 500 +
            // 5 - 550 = 155 and top 550, so its bottom is still 705.
            if (near(w.Top - ob, dd) && aligned && nb < monitorHeight) {
                w.Height = w.Height + ob + std::abs(ob - w.Top) - nb;
                w.Top = nb;
            } else if (near(ot - w.Bottom(), dd) && aligned) {
                w.Height = w.Height + std::abs(ot - w.Bottom()) + after.Top - ot;
            }
        }
        if (ot == after.Top) {
            const bool aligned = near(w.Top - after.Top, a) && near(w.Height - after.Height, a);
            if (near(w.Left - orr, dd) && aligned && nb < monitorHeight) {
                w.Width = w.Width + orr - nr;
                w.Left = nr;
            } else if (near(ol - w.Right(), dd) && aligned) {
                w.Width = w.Width + std::abs(ol - w.Right()) + after.Left - ol;
            }
        }
    }
}

TWinRect CenteredIn(const TWinRect& workArea, int width, int height) {
    const double left = (workArea.Left + workArea.Right()) / 2.0 - width / 2.0;
    const double top = (workArea.Top + workArea.Bottom()) / 2.0 - height / 2.0;
    return {static_cast<int>(RoundHalfEven(left)), static_cast<int>(RoundHalfEven(top)), width, height};
}

TWinRect WorkAreaRightOf(const TWinRect& workArea, int workAreaLeft) {
    return {workAreaLeft, workArea.Top, workArea.Right() - workAreaLeft, workArea.Height};
}

TWinRect NewWindowBounds(const TWinRect& workArea, int width, int height, int index, int step) {
    if (width <= 0 || height <= 0) {
        width = static_cast<int>(RoundHalfEven(workArea.Width * 2 / 3.0));
        height = static_cast<int>(RoundHalfEven(workArea.Height * 2 / 3.0));
    }
    width = std::min(width, workArea.Width);
    height = std::min(height, workArea.Height);
    const int roomX = workArea.Width - width;
    const int roomY = workArea.Height - height;
    int shift = std::max(index, 0) * std::max(step, 0);
    // Falls back to the corner when either axis lacks room. Example: 800 x 600 in 1200 x 900 with
    // step 30: index 5 shifts 150, but index 11 would shift 330, past 300, so it shifts 0.
    if (shift > roomX || shift > roomY)
        shift = 0;
    return {workArea.Left + shift, workArea.Top + shift, width, height};
}

TWinRect RoomRightOf(const TWinRect& bounds, int oldRight, int newRight, int layoutRight) {
    if (bounds.Left < oldRight || layoutRight <= oldRight || newRight >= layoutRight)
        return bounds;
    // Maps oldRight..layoutRight linearly onto newRight..layoutRight. Example: old 200, new 300
    // and layout 1200 give scale 0.9, so 200 to 700 becomes 300 to 750, and 700 to 1200 becomes
    // 750 to 1200.
    const double scale = static_cast<double>(layoutRight - newRight) / (layoutRight - oldRight);
    const auto map = [&](int x) { return newRight + static_cast<int>(RoundHalfEven((x - oldRight) * scale)); };
    const int left = map(bounds.Left);
    return {left, bounds.Top, map(bounds.Right()) - left, bounds.Height};
}

} // namespace korvane
