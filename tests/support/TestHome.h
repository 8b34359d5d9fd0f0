#pragma once
#include <string>

namespace korvane::test {

// Points KORVANE_HOME at a new empty temporary folder (unless the caller keeps one set
// with KORVANE_KEEP_HOME) and returns it with a trailing '/'.
std::string UseFreshHome();

// A new empty temporary folder for one test, with a trailing '/'.
std::string MakeTempDir();

// Reads a whole file; empty when it does not exist.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

} // namespace korvane::test
