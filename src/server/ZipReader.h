#pragma once
#include <cstdint>
#include <string>

namespace korvane {

// Reader of zipped server replies: one local-file entry of a ZIP archive, deflated, with its
// sizes either in the local header or in a trailing data descriptor. Pure functions, any thread.

// Inflates the single entry of `reply` into `out`. `out` stays empty when `reply` is no ZIP
// entry or cannot be inflated to its stated size (at most 512 MiB; memory grows with what the
// data really inflates to, never with the stated size alone); throws std::runtime_error
// "CRC Error in "<name>"." when the inflated text does not match the entry's CRC-32.
void UnzipSingleEntry(const std::string& reply, std::string& out);

// Standard CRC-32 (reflected 0xEDB88320); 0 for an empty text.
uint32_t ZipCrc32(const std::string& text);

} // namespace korvane
