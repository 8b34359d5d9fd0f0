#pragma once
#include <cstdint>
#include <functional>

namespace korvane {

// Colour values are 0x00BBGGRR, or a system colour of the widget toolkit (negative as a signed
// integer: 0xFF000000 | index). Model code resolves system colours through a resolver the
// widget layer installs; until then the classic desktop defaults are used. Any thread.

// The 0x00BBGGRR value of a colour, system colours resolved.
uint32_t ColorToRGB(int32_t color);

// Installs the resolver of system colour indexes (null restores the defaults). Start-up only.
void SetSystemColorResolver(std::function<uint32_t(int index)> resolver);

// Black when the mean of red, green and blue is 128 or more, else white (0xFFFFFF).
int32_t ContrastTextColor(int32_t color);

} // namespace korvane
