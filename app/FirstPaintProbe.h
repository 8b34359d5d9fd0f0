#pragma once

namespace korvane {

// For the start-up benchmark and its test: when the environment names a descriptor in
// KORVANE_FIRST_PAINT_FD, the first paint of a top-level window writes "painted <count>\n" to it,
// then the path of each shared object mapped into the process by then, one a line, and ends the
// process at once. Does nothing otherwise. Call right after the application object is made.
void InstallFirstPaintProbe();

} // namespace korvane
