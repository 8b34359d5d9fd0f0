#pragma once
#include <string>

namespace korvane {

// The per-user writable program folder: $KORVANE_HOME when set, else ~/.local/share/Korvane.
// Always ends with '/'. Created on first use and seeded from the shipped defaults
// (files already there are never overwritten). Thread-safe.
const std::string& ProgramHome();

// Copies what `shipped` holds into `folder` (both ending with '/'): files already there are
// never overwritten, and a folder kept as one set ("sounds") that `folder` already has gets
// nothing. Failures leave the file out.
void SeedProgramFolder(const std::string& shipped, const std::string& folder);

// Folder of the defaults that ship with the program ($KORVANE_SHARE_DIR, the folder
// "share/korvane" beside the executable, or the source tree's copy). Ends with '/'.
std::string ShippedDefaultsFolder();

} // namespace korvane
