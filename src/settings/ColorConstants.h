#pragma once
#include <cstdint>

namespace korvane {

// A colour as stored everywhere: 0x00BBGGRR for a plain colour (0x0000FF is red), or a
// system colour of the widget toolkit, negative as a signed integer (0xFF000000 | index).
using TColor = int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clWindow = static_cast<TColor>(0xFF000005);

constexpr bool IsSystemColor(TColor c) {
    return c < 0;
}

} // namespace korvane
