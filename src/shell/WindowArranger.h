#pragma once
#include "shell/WindowGeometry.h"

#include <vector>

namespace korvane {

class IManagedWindow;

// Lays the managed windows out over the monitors: in columns, in rows, in a cascade, or snapped
// to a grid. The geometry is free of any window system so that it is checked without a screen;
// ArrangeWindows moves real windows. Main thread for ArrangeWindows, any thread for the rest.

enum class TArrangeLayout { Columns = 0, Rows = 1, Cascade = 2, Grid = 3 };
// 0 spread evenly, 1 each window stays on its monitor, 2 all on the navigator's monitor.
enum class TMonitorMode { Spread = 0, OwnMonitor = 1, NavigatorMonitor = 2 };

inline constexpr int ArrangeGridStep = 33;

// Windows per column (or row): [n] with Alt held; 8 gives [4, 4], 3 gives [3]; otherwise the
// smallest square side b with b x b >= n, as few columns of b as hold n, the surplus taken from
// the last columns one by one.
std::vector<int> ColumnCounts(int count, bool altHeld);

// The new bounds of windows laid out in one monitor's rectangle, in the windows' order.
// `cascadeStep` is how far each cascaded window moves right and down from the one before.
std::vector<TWinRect> LayoutWindows(const std::vector<TWinRect>& windows, TArrangeLayout layout,
                                    const TWinRect& area, bool altHeld, int cascadeStep);
// One window's edges snapped to the 33-pixel grid laid from the area's top left.
TWinRect SnapToGrid(const TWinRect& window, const TWinRect& area);

// Which monitor each of `count` windows goes to. `current` holds each window's own monitor.
// Spreading fewer windows than monitors sends window i to monitor i.
std::vector<int> MonitorsOfWindows(int count, TMonitorMode mode, int monitors,
                                   const std::vector<int>& current, int navigatorMonitor);

// The screens as the arranger sees them.
struct TArrangeScreens {
    std::vector<TWinRect> WorkAreas; // one per monitor
    int NavigatorMonitor = 0;
    int WorkAreaLeft = 0; // managed windows start here on the navigator's monitor
    bool AltHeld = false;
    int CascadeStep = 0;
};
// The monitor whose work area holds the rectangle's centre; the nearest one otherwise.
int MonitorOf(const TWinRect& bounds, const std::vector<TWinRect>& workAreas);

// Moves the windows; maximized ones are made normal first (except on the grid).
void ArrangeWindows(const std::vector<IManagedWindow*>& windows, TArrangeLayout layout, TMonitorMode mode,
                    const TArrangeScreens& screens);
// The program's screens now: every monitor's work area, the navigator's monitor, the Alt key and
// the window frame's caption and border heights.
TArrangeScreens CurrentArrangeScreens(int workAreaLeft);

} // namespace korvane
