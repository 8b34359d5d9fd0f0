#pragma once
#include "settings/ColorConstants.h"
#include "settings/FontDesc.h"

#include <array>
#include <cstdint>
#include <string_view>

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
constexpr int CloseUp = 0;
constexpr int CloseDown = 1;
constexpr int CandlGraphics = 2;
constexpr int OrderColor = 6;
constexpr int TrendLineColor = 10;
constexpr int OrtLineColor = 11;
constexpr int BackColor = 17;
constexpr int GridColor = 18;
constexpr int RulesForeground = 19; // the price scale
constexpr int RulesBackground = 20;
constexpr int CloseUpFill = 33;
constexpr int CloseDownFill = 34;
constexpr int PfGraphics = 84;
constexpr int PfGraphicsDown = 88;
constexpr int HorLineColor = 99;
constexpr int RenkoUpColor = 100;
constexpr int RenkoDownColor = 101;
constexpr int AlertColor = 64;
constexpr int AlertTxtBkClr = 65;
constexpr int AlertLBcolor = 77;
constexpr int IndicatorsColor = 81;
constexpr int IndicatorsTxtBkClr = 82;
constexpr int IndicatorsLBcolor = 83;
constexpr int RLColor = 45;
constexpr int CommentsTxtBkClr = 60;
constexpr int SymbolsColor = 61;
} // namespace ChartColorSlot

// Slots of ChartObjectPenWidths that chart code reads by name.
namespace ChartIntSlot {
constexpr int CandlLineWidth = 0;
constexpr int TrendLineWidth = 4;
constexpr int OrtLineWidth = 5;
constexpr int MinLVisible = 25;       // 1: the lowest price's box is shown
constexpr int MaxLVisible = 26;       // 1: the highest price's box is shown
constexpr int WhiteBackGround = 27;   // 1: printed on white
constexpr int BSwndVisible = 29;      // 1: the rate boxes are shown
constexpr int BlackOrWhitePrint = 30; // 1 or 0
constexpr int LpLabelKind = 31;       // 0: the price boxes, 1: a plain label
constexpr int LabelsAlign = 32;       // 1: indicator labels at the last bar
constexpr int TrendLinePS = 34;
constexpr int OrtLinePS = 35;
constexpr int PfLineWidth = 62;
constexpr int AlertLineWidth = 53;
constexpr int LabelShadowClarity = 57;
constexpr int IndicatorsLineWidth = 61;
constexpr int HorLineWidth = 193;
constexpr int TrendLineExtendBegin = 133; // 1 or 0
constexpr int TrendLineExtendEnd = 134;   // 1 or 0
constexpr int HorLinePS = 194;
constexpr int AlertHorLine = 234;
constexpr int AlertTrendLine = 235;
constexpr int CommentsIsTransparent = 49; // 1 or 0
constexpr int CommentsAligment = 50;
constexpr int SymbolsSize = 51;
constexpr int RLPriceField = 9;
constexpr int RLWidth = 28;
constexpr int RLPS = 40;
constexpr int StatusLineVisible = 60; // 1 or 0
constexpr int ShowTrendFrame = 129;   // 1 or 0
} // namespace ChartIntSlot

// Slots of ChartObjectFonts that chart code reads by name.
namespace ChartFontSlot {
constexpr int PositionFont = 6;
constexpr int CommentsFont = 27;
constexpr int AlertFont = 29;
constexpr int IndicatorsFont = 30;
} // namespace ChartFontSlot

extern std::array<TColor, ChartObjectColorCount> ChartObjectColors;
extern std::array<int32_t, ChartObjectPenWidthCount> ChartObjectPenWidths; // widths, styles, switches
extern std::array<double, ChartObjectLevelCount> ChartObjectLevels;        // Fibonacci levels, units
extern std::array<TFontDesc*, ChartObjectFontCount> ChartObjectFonts;

// The slot an option feeds in the colour, integer or font table; -1 when it feeds none.
int DrawingColorSlot(std::string_view option);
int DrawingIntSlot(std::string_view option);
int DrawingFontSlot(std::string_view option);

// The pixel value that a 32-bit chart bitmap (0xAARRGGBB, opaque) stores for a colour.
uint32_t ColorToPixel(TColor color);

} // namespace korvane
