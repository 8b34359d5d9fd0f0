#pragma once
#include <vector>

namespace korvane {

// Screen geometry of managed windows, free of any window system so that it can be checked
// without a screen. Pure functions, any thread.

struct TWinRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
    bool operator==(const TWinRect&) const = default;
};

// Distance within which a dragged edge jumps onto a neighbour's edge or the work area's.
inline constexpr int SnapTolerance = 10;

// Alt-drag snapping: moves the proposed position (x, y) of a w x h window onto the edges of the
// other open windows (in list order) and then of the work area.
void SnapToEdges(int& x, int& y, int w, int h, const std::vector<TWinRect>& others, const TWinRect& workArea);

// Ctrl-resize of neighbours. `before` holds the window's edges when the size or move began,
// `after` its bounds now; every neighbour that bordered a moved edge follows it. Shift widens
// the alignment tolerance from 2 to 20 pixels; neighbours within 50 pixels count as bordering.
void ResizeNeighbours(const TWinRect& before, const TWinRect& after, std::vector<TWinRect>& neighbours,
                      int monitorHeight, bool shiftHeld);

// Alignment tolerance left behind by a Ctrl size or move.
inline int AlignmentTolerance(bool shiftHeld) {
    return shiftHeld ? 20 : 2;
}
inline constexpr int AdjacencyTolerance = 50;

// A window of that size centred in the work area, halves rounded to the even neighbour.
TWinRect CenteredIn(const TWinRect& workArea, int width, int height);

// The maximized bounds right of the navigator: the work area with its left edge at workAreaLeft.
TWinRect WorkAreaRightOf(const TWinRect& workArea, int workAreaLeft);

// Bounds of a window that opens with no place of its own: inside the work area (the part beside
// the navigator), its top-left corner `index` cascade steps of `step` pixels right and down from the
// area's corner (back at the corner when the window would leave the area there). It keeps its
// size, or takes two thirds of the area when it has none (0 x 0), and never exceeds the area.
TWinRect NewWindowBounds(const TWinRect& workArea, int width, int height, int index, int step);

// A window's bounds once the navigator's right edge moves from oldRight to newRight: a window
// that starts right of the old edge is squeezed, with the rest of the layout, into the room
// between the new edge and layoutRight, so the windows keep their order, their gaps in scale and
// the layout its right edge. Others keep their bounds.
TWinRect RoomRightOf(const TWinRect& bounds, int oldRight, int newRight, int layoutRight);

} // namespace korvane
