#pragma once
#include "settings/ColorConstants.h"
#include "settings/FontDesc.h"

#include <array>
#include <cstdint>

namespace korvane {

// The chart drawing tables: what chart painting reads by fixed index instead of looking
// options up by name. Filled by TProgramOptions::ApplyToDrawingGlobals and copied back by
// TProgramOptions::StoreDrawingGlobals. The fonts are pointers to the options' own current
// fonts, so writing through them changes the options. Main thread only.
constexpr int ChartObjectColorCount = 116;
constexpr int ChartObjectPenWidthCount = 247;
constexpr int ChartObjectLevelCount = 98;
constexpr int ChartObjectFontCount = 42;

// Slots of ChartObjectColors that chart code reads by name.
namespace ChartColorSlot {
constexpr int OrderColor = 6;
constexpr int BackColor = 17;
constexpr int GridColor = 18;
} // namespace ChartColorSlot

extern std::array<TColor, ChartObjectColorCount> ChartObjectColors;
extern std::array<int32_t, ChartObjectPenWidthCount> ChartObjectPenWidths; // widths, styles, switches
extern std::array<double, ChartObjectLevelCount> ChartObjectLevels;        // Fibonacci levels, units
extern std::array<TFontDesc*, ChartObjectFontCount> ChartObjectFonts;

// The pixel value that a 32-bit chart bitmap (0xAARRGGBB, opaque) stores for a colour.
uint32_t ColorToPixel(TColor color);

} // namespace korvane
