#pragma once

namespace korvane {

// The terminal's list windows (Activity Log, quotes spreadsheet, open positions, …), built by the
// grids above the shell. The start-up creates them once, as its last object-creation step, and
// registers each with the window manager under its class name; the shut-down frees them after the
// desktop was saved and before the navigator goes. The composition step binds them, read through
// Seam<IListWindows>(); unbound at start-up, the start-up fails. Main thread.
class IListWindows {
public:
    virtual ~IListWindows() = default;
    virtual void CreateListWindows() = 0;
    virtual void FreeListWindows() = 0;
};

} // namespace korvane
