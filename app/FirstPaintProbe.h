#pragma once

namespace korvane {

// For the start-up benchmark, its test and the test command's start check: when the environment
// names a descriptor in KORVANE_FIRST_PAINT_FD, the first paint of a top-level window writes
// "painted <count>\n" to it, then the path of each shared object mapped into the process by then,
// one a line, and ends the process at once. KORVANE_FIRST_PAINT_WINDOW, when set, names the object
// name of the window to wait for (the login form: "LoginForm"); other windows' paints pass.
// Does nothing otherwise. Call right after the application object is made.
void InstallFirstPaintProbe();

} // namespace korvane
