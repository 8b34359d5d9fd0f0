#pragma once
#include <QMargins>
#include <QRect>

class QWidget;

namespace korvane {

// Top-level windows are placed by their outer bounds, frame and title bar included, as desktop
// files, the registry and the arranger count them: a window placed at y = 0 has its title bar at
// the top of the screen, and the bounds read back are the bounds that were placed. Under a window
// manager the frame is known only once the window is on the screen; until then the frame last
// seen on another window stands in, and the placement is redone once the real one is known.

// The inner area of a window whose frame has these outer bounds, and back.
QRect InnerOf(const QRect& outer, const QMargins& frame);
QRect OuterOf(const QRect& inner, const QMargins& frame);

// The outer bounds moved, not resized, so that the window's title bar (its top `titleHeight`
// pixels, across its width) lies inside the work area: a window wider than the area keeps its
// left edge at the area's left.
QRect TitleBarInside(const QRect& outer, const QRect& workArea, int titleHeight);

// The frame around the window's inner area, or the best guess while it is not on the screen.
QMargins FrameMarginsOf(const QWidget& window);
// The window's outer bounds.
QRect FrameBounds(const QWidget& window);
// Places the window's frame at the outer bounds, its title bar kept inside the work area of the
// screen it lands on. With `keepInnerSize` only the position counts: once the real frame is
// known the inner area keeps its size and the frame grows around it. Main thread.
void PlaceFrame(QWidget& window, const QRect& outer, bool keepInnerSize = false);
// The work area of the screen that holds the centre of the bounds' top edge, else of the
// window's own screen.
QRect WorkAreaFor(const QWidget& window, const QRect& outer);

} // namespace korvane
