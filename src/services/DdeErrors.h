#pragma once
#include <cstdint>
#include <string>

namespace korvane {

// The text of a quote-server error code (0x4000..0x4011); any other code gives "".
std::string DdeErrorText(uint32_t code);

} // namespace korvane
