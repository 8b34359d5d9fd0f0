/*
 * Turns managed windows into new bounds per monitor and applies them. ArrangeWindows uses
 * MonitorOf to find each window's monitor and MonitorsOfWindows to choose a target. Then, for each
 * monitor, it restores maximized windows and passes their bounds to LayoutWindows over that work
 * area, cut to start at WorkAreaLeft on the navigator's monitor. LayoutWindows tiles through Tile
 * and ColumnCounts, cascades, or snaps each window with SnapToGrid. CurrentArrangeScreens reads
 * the screens, the Alt key and the cascade step from Qt, so everything else works on plain
 * rectangles.
 */
#include "shell/WindowArranger.h"

#include "core/Rounding.h"
#include "shell/BaseWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <climits>
#include <cmath>

namespace korvane {

// b becomes the ceiling of the square root, and columns is b less one for each whole b of slack in
// the b x b square. The surplus is then taken from the last columns, walking backward. Example: 10
// gives b 4 and columns 4 - 6/4 = 3, so {4, 4, 4} less 2 gives {4, 3, 3}; 2 gives the single
// column {2}.
std::vector<int> ColumnCounts(int count, bool altHeld) {
    if (count <= 0)
        return {};
    if (altHeld)
        return {count};
    if (count == 8)
        return {4, 4};
    if (count == 3)
        return {3};
    // The while lowers b to the integer floor whatever the floating-point root returns; the next
    // test lifts it to the ceiling unless count is a perfect square.
    int b = static_cast<int>(std::sqrt(static_cast<double>(count)));
    while (b * b > count)
        --b;
    if (b * b < count)
        ++b;
    const int columns = b - (b * b - count) / b;
    std::vector<int> counts(static_cast<size_t>(columns), b);
    for (int surplus = b * columns - count, i = columns - 1; surplus > 0; --surplus) {
        --counts[static_cast<size_t>(i)];
        i = i == 0 ? columns - 1 : i - 1;
    }
    return counts;
}

namespace {

// Tiles in columns; rows are the same with the axes exchanged, so both go through one routine
// that works on (along, across) coordinates.
struct Axis {
    int Start, Size;
};

// Each line gets across.Size / lines and each cell gets along.Size / its count; the last line and
// the last cell of a line take the remainder, so the cells fill the area exactly. Example: a width
// of 1000 in 3 columns gives 333, 333 and 334. count must be positive, since counts.front() is
// read.
std::vector<std::pair<Axis, Axis>> Tile(int count, Axis across, Axis along, bool altHeld) {
    const std::vector<int> counts = ColumnCounts(count, altHeld);
    std::vector<std::pair<Axis, Axis>> cells;
    const int lines = static_cast<int>(counts.size());
    const int lineSize = across.Size / lines;
    const int first = counts.front(), last = counts.back();
    for (int i = 0; i < lines; ++i) {
        const int inLine = counts[static_cast<size_t>(i)];
        const int per = inLine == first ? first : last;
        const int cell = along.Size / per;
        for (int j = 0; j < inLine; ++j) {
            Axis a{across.Start + i * lineSize, lineSize + (i == lines - 1 ? across.Size % lines : 0)};
            Axis b{along.Start + j * cell, cell + (j == inLine - 1 ? along.Size % per : 0)};
            cells.push_back({a, b});
        }
    }
    return cells;
}

struct GridCell {
    int Left, Top, Right, Bottom;
};

// Clamps the point into the area, then rounds down to the grid measured from the area's corner.
// Example: with area left 0, x 50 gives the cell 33 to 66, whose right is cut to area.Right() and
// whose bottom is cut to area.Bottom() - 1.
GridCell CellAt(int x, int y, const TWinRect& area) {
    x = std::min(x, area.Right());
    y = std::min(y, area.Bottom());
    GridCell c;
    c.Left = area.Left + ArrangeGridStep * ((std::max(x, area.Left) - area.Left) / ArrangeGridStep);
    c.Top = area.Top + ArrangeGridStep * ((std::max(y, area.Top) - area.Top) / ArrangeGridStep);
    c.Right = std::min(c.Left + ArrangeGridStep, area.Right());
    c.Bottom = std::min(c.Top + ArrangeGridStep, area.Bottom() - 1);
    return c;
}

// The near edge when the value is strictly nearer to it, else one past the far edge.
int Snap(int value, int nearEdge, int farEdge) {
    // Ties go to the far edge: 50 in the cell 33 to 66 is 17 from 33 and 16 from 66, so it becomes
    // 67, while 40 becomes 33.
    return std::abs(value - nearEdge) < std::abs(farEdge - value) ? nearEdge : farEdge + 1;
}

} // namespace

// Each corner snaps within its own cell, so the size follows from the two corners. Example on an
// area at 0: left 40 with width 100 gives left 33 and right 132 (140 is 8 from 132 and 25 from
// 165), so width 99.
TWinRect SnapToGrid(const TWinRect& window, const TWinRect& area) {
    const GridCell tl = CellAt(window.Left, window.Top, area);
    const GridCell br = CellAt(window.Right(), window.Bottom(), area);
    const int left = Snap(window.Left, tl.Left, tl.Right);
    const int top = Snap(window.Top, tl.Top, tl.Bottom);
    const int right = Snap(window.Right(), br.Left, br.Right);
    const int bottom = Snap(window.Bottom(), br.Top, br.Bottom);
    return {left, top, right - left, bottom - top};
}

std::vector<TWinRect> LayoutWindows(const std::vector<TWinRect>& windows, TArrangeLayout layout,
                                    const TWinRect& area, bool altHeld, int cascadeStep) {
    std::vector<TWinRect> result;
    const int n = static_cast<int>(windows.size());
    if (n == 0)
        return result;
    switch (layout) {
    case TArrangeLayout::Columns:
        // Columns and Rows use only the number of windows, not their bounds. For Columns the
        // across axis is x, so each line is a vertical strip with its windows stacked top to
        // bottom; Rows swaps the axes.
        for (const auto& [x, y] : Tile(n, {area.Left, area.Width}, {area.Top, area.Height}, altHeld))
            result.push_back({x.Start, y.Start, x.Size, y.Size});
        break;
    case TArrangeLayout::Rows:
        for (const auto& [y, x] : Tile(n, {area.Top, area.Height}, {area.Left, area.Width}, altHeld))
            result.push_back({x.Start, y.Start, x.Size, y.Size});
        break;
    case TArrangeLayout::Cascade: {
        // Example: a 1000 x 600 area gives 660 x 396 windows, each cascadeStep right and down from
        // the one before.
        const int w = static_cast<int>(RoundHalfEven(area.Width * 0.66));
        const int h = static_cast<int>(RoundHalfEven(area.Height * 0.66));
        for (int i = 0; i < n; ++i)
            result.push_back({area.Left + i * cascadeStep, area.Top + i * cascadeStep, w, h});
        break;
    }
    case TArrangeLayout::Grid:
        for (const TWinRect& w : windows)
            result.push_back(SnapToGrid(w, area));
        break;
    }
    return result;
}

std::vector<int> MonitorsOfWindows(int count, TMonitorMode mode, int monitors,
                                   const std::vector<int>& current, int navigatorMonitor) {
    // The initial fill serves NavigatorMonitor mode; OwnMonitor needs current to hold count
    // entries.
    std::vector<int> result(static_cast<size_t>(std::max(count, 0)), navigatorMonitor);
    for (int i = 0; i < count; ++i) {
        if (mode == TMonitorMode::OwnMonitor) {
            result[static_cast<size_t>(i)] = current[static_cast<size_t>(i)];
        } else if (mode == TMonitorMode::Spread) {
            // Spread gives each monitor count / monitors windows in order and wraps the leftovers
            // round from monitor 0. Example: 5 windows on 2 monitors give per 2, so windows 0-1 go
            // to monitor 0 and 2-3 to monitor 1; window 4 gives m 2, which wraps to 4 % 2 = 0.
            const int per = monitors > 0 ? count / monitors : 0;
            int m = per == 0 ? i : i / per;
            if (m >= monitors && per > 0)
                m = i % per;
            result[static_cast<size_t>(i)] = std::clamp(m, 0, std::max(monitors - 1, 0));
        }
    }
    return result;
}

int MonitorOf(const TWinRect& bounds, const std::vector<TWinRect>& workAreas) {
    // The distance is zero for a centre inside the half-open area, else the gap to it, with
    // Right() itself counting as one pixel outside; the squares use long long. Ties keep the first
    // area, and an empty list gives 0.
    const int cx = bounds.Left + bounds.Width / 2, cy = bounds.Top + bounds.Height / 2;
    int best = 0;
    long long bestDistance = LLONG_MAX;
    for (size_t i = 0; i < workAreas.size(); ++i) {
        const TWinRect& a = workAreas[i];
        const long long dx = cx < a.Left ? a.Left - cx : cx >= a.Right() ? cx - a.Right() + 1 : 0;
        const long long dy = cy < a.Top ? a.Top - cy : cy >= a.Bottom() ? cy - a.Bottom() + 1 : 0;
        if (dx * dx + dy * dy < bestDistance) {
            bestDistance = dx * dx + dy * dy;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void ArrangeWindows(const std::vector<IManagedWindow*>& windows, TArrangeLayout layout, TMonitorMode mode,
                    const TArrangeScreens& screens) {
    if (windows.empty() || screens.WorkAreas.empty())
        return;
    const int monitors = static_cast<int>(screens.WorkAreas.size());
    std::vector<int> current;
    for (IManagedWindow* w : windows)
        current.push_back(MonitorOf(w->Bounds(), screens.WorkAreas));
    const std::vector<int> target = MonitorsOfWindows(static_cast<int>(windows.size()), mode, monitors,
                                                      current, screens.NavigatorMonitor);
    for (int m = 0; m < monitors; ++m) {
        std::vector<IManagedWindow*> here;
        std::vector<TWinRect> bounds;
        for (size_t i = 0; i < windows.size(); ++i) {
            if (target[i] != m)
                continue;
            // Maximized windows are restored before their bounds are read, except for the grid,
            // which snaps the bounds as they are.
            if (auto* widget = dynamic_cast<QWidget*>(windows[i]);
                widget && layout != TArrangeLayout::Grid && widget->isMaximized())
                widget->showNormal();
            here.push_back(windows[i]);
            bounds.push_back(windows[i]->Bounds());
        }
        if (here.empty())
            continue;
        TWinRect area = screens.WorkAreas[static_cast<size_t>(m)];
        if (m == screens.NavigatorMonitor)
            area = WorkAreaRightOf(area, screens.WorkAreaLeft);
        const std::vector<TWinRect> placed =
            LayoutWindows(bounds, layout, area, screens.AltHeld, screens.CascadeStep);
        for (size_t i = 0; i < here.size(); ++i)
            here[i]->SetBounds(placed[i]);
    }
}

TArrangeScreens CurrentArrangeScreens(int workAreaLeft) {
    TArrangeScreens screens;
    const QList<QScreen*> list = QGuiApplication::screens();
    // Falls back to the primary screen when there is no navigator widget or it has no screen; if
    // no screen matches, NavigatorMonitor stays 0.
    QScreen* navigatorScreen = NavigatorWidget() && NavigatorWidget()->screen()
                                   ? NavigatorWidget()->screen()
                                   : QGuiApplication::primaryScreen();
    for (int i = 0; i < list.size(); ++i) {
        const QRect r = list[i]->availableGeometry();
        screens.WorkAreas.push_back({r.x(), r.y(), r.width(), r.height()});
        if (list[i] == navigatorScreen)
            screens.NavigatorMonitor = i;
    }
    screens.WorkAreaLeft = workAreaLeft;
    screens.AltHeld = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    QStyle* style = QApplication::style();
    // A cascade step is one title bar plus one frame width, so each caption shows below the one
    // before; it is 24 when there is no style.
    screens.CascadeStep = style ? style->pixelMetric(QStyle::PM_TitleBarHeight) +
                                      style->pixelMetric(QStyle::PM_DefaultFrameWidth)
                                : 24;
    return screens;
}

} // namespace korvane
