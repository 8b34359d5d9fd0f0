#pragma once

namespace korvane {

// For the start-up benchmark: when the environment names a descriptor in
// KORVANE_FIRST_PAINT_FD, the first paint of a top-level window writes "painted <libraries>\n"
// to it (the shared objects then mapped into the process) and ends the process at once. Does
// nothing otherwise. Call right after the application object is made; main thread.
void InstallFirstPaintProbe();

} // namespace korvane
