#pragma once
#include <string>

namespace korvane {

// The per-user writable program folder: $KORVANE_HOME when set, else ~/.local/share/Korvane.
// Always ends with '/'. Created on first use and seeded from the shipped defaults
// (files already there are never overwritten). Thread-safe.
const std::string& ProgramHome();

// Folder of the defaults that ship with the program ($KORVANE_SHARE_DIR, the folder
// "share/korvane" beside the executable, or the source tree's copy). Ends with '/'.
std::string ShippedDefaultsFolder();

// Copies one shipped default (a path relative to both folders) into the program folder where
// that file is missing; false when there is no such default or it could not be copied.
bool SeedFromShippedDefault(const std::string& relativePath);

} // namespace korvane
