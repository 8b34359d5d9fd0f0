#pragma once

namespace korvane {

class TGrFrame;
class TGrFrameSet;

// Gives a pane its roles: the chart-wide paint steps (overlays), the mouse with its drawing
// tools, the cross-hair, the series and object popups and, on a pane of a body, the body's mouse
// hooks and the input router with its rate box and menus. Once per pane, right after it is made:
// the body calls it for every pane it makes, and a pane shown alone calls it itself. The roles
// are child objects of the pane. Main thread only.
void InstallPaneRoles(TGrFrame& pane);

// Gives a body what stands above it: the time rule under its panes and the roles of every pane it
// will make. Once per body, before its first pane (the chart window does it as it makes the
// body).
void InstallBodyRoles(TGrFrameSet& body);

} // namespace korvane
