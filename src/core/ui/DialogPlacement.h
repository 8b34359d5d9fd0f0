#pragma once

class QWidget;

namespace korvane {

// Centres a window (its frame) on the work area of the screen that shows its owner (its parent's window), or
// of its own screen without one; its size stays. Halves go to the even neighbour. Main thread.
void CentreOnWorkArea(QWidget& window);

} // namespace korvane
