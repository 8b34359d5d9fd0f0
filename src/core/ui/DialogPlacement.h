#pragma once

class QWidget;

namespace korvane {

// Centres a window (its frame) on the work area of the screen that shows its owner (its parent's window), or
// of its own screen without one; its size stays. Halves go to the even neighbour. Main thread.
void CentreOnWorkArea(QWidget& window);

// Centres a dialog (its frame) on its owner window when the owner is large enough to hold it, as
// a chart or a list window is; a dialog larger than its owner (the navigator's column) or without
// one is centred on the work area instead. The title bar stays inside the work area. Main thread.
void CentreOnOwner(QWidget& dialog);

} // namespace korvane
