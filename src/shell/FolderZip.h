#pragma once
#include <functional>
#include <string>
#include <vector>

namespace korvane {

// Writes every file below `root` into a new ZIP archive `zipFile` (replacing one of that name),
// with paths relative to `root`, at the best deflate level. Left out: the folders directly
// below `root` named in `excludedFolders`, and symbolic links (never followed). `progress`
// hears whole percentages while the archive is written; `cancelled` is asked now and then and
// true stops the work. Throws std::runtime_error on failure or cancel, leaving no archive.
// Any thread; libzip writes the archive directly (no other part of the program writes ZIPs).
void ZipFolder(const std::string& root, const std::string& zipFile, const std::vector<std::string>& excludedFolders,
               const std::function<void(int percent)>& progress, const std::function<bool()>& cancelled);

} // namespace korvane
