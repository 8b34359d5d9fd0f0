#pragma once
#include <cstdint>
#include <pugixml.hpp>
#include <string>

namespace korvane {

// Strict conversions of attribute texts used by the option and row-colour readers.

// Decimal integer (optional sign); throws std::invalid_argument
// naming the attribute when it is absent or not a 32-bit integer.
int32_t AttrToInt(pugi::xml_attribute attr, const char* name);

} // namespace korvane
