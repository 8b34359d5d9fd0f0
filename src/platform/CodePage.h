#pragma once
#include <string>

namespace korvane {

// Windows code pages at the file boundary: texts inside the program are UTF-8, files written
// in another code page are converted when read. Backed by iconv; any thread.

// True when text in the code page (e.g. 1251, 936; 65001 is UTF-8) can be converted.
bool IsCodePageSupported(int codePage);

// Converts bytes in the named encoding ("windows-1251", "CP1251", "UTF-8", …) to UTF-8.
// Bytes that cannot be converted are skipped; false when the encoding is unknown.
bool ConvertToUtf8(const std::string& bytes, const std::string& encoding, std::string& utf8);

// The same for a code page number.
bool CodePageToUtf8(const std::string& bytes, int codePage, std::string& utf8);

} // namespace korvane
