#pragma once

namespace korvane {

// Start-up: from now on the closing of any popup menu of the program (context menus, drop-down
// menus, the tray menu, submenus) tells the window manager, which stops the charts' menu lines.
// A failure there is logged and ignored. Installing twice watches once. Main thread.
void InstallPopupMenuWatch();
// Shut-down and tests: menus closing tell nobody again.
void RemovePopupMenuWatch();

} // namespace korvane
