#pragma once
#include <string>

namespace korvane::demo {

// One deflated entry as a ZIP archive, the way zipped replies travel. With `descriptor` the
// local header carries zero sizes and a data descriptor follows the data; `badCrc` stores a
// wrong checksum (a fault on demand).
std::string ZipSingleEntry(const std::string& name, const std::string& data, bool descriptor,
                           bool badCrc = false);

} // namespace korvane::demo
