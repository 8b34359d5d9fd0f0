/*
 * Answers a pane's chart colors, integers and fonts from its holder's own tables, or, without a
 * holder, from the program-wide tables. An index outside the table gives a default: black, 0 or a
 * default font. While printing, colors pass through PrintedChartColor.
 */
#include "chartwin/PaneChartProperties.h"

#include "settings/DrawingGlobals.h"

#include <algorithm>
#include <array>

namespace korvane {

namespace {

// The settings that are backgrounds: white in black-and-white printing.
constexpr std::array<int, 26> BackgroundColors = {5,  7,  9,  17, 20, 24, 26, 28, 30, 32, 37, 40, 42,
                                                  44, 51, 53, 55, 57, 59, 60, 63, 65, 66, 78, 82, 94};

template <typename Table> bool InTable(const Table& table, int index) {
    // Negative indices and indices at or past the end are rejected.
    return index >= 0 && static_cast<size_t>(index) < table.size();
}

} // namespace

TColor PrintedChartColor(int index, TColor color) {
    // Black-and-white printing wins over the white-background option. The listed indices become
    // white and every other index black.
    if (ChartObjectPenWidths[ChartIntSlot::BlackOrWhitePrint] == 1)
        return std::ranges::find(BackgroundColors, index) != BackgroundColors.end() ? clWhite : clBlack;
    // Only the chart and rule backgrounds turn white; every other color is kept.
    if (ChartObjectPenWidths[ChartIntSlot::WhiteBackGround] == 1 &&
        (index == ChartColorSlot::BackColor || index == 20 /* RulesBackGround */))
        return clWhite;
    return color;
}

int TPaneChartProperties::PrintMode() const {
    return printing_ && ChartObjectPenWidths[ChartIntSlot::BlackOrWhitePrint] == 1 ? 1 : 0;
}

TColor TPaneChartProperties::GetChartColor(int index) const {
    TColor color = clBlack;
    // With a holder, an out-of-range index stays black and does not fall back to the global table.
    if (holder_ && InTable(holder_->Colors, index))
        color = holder_->Colors[static_cast<size_t>(index)];
    else if (!holder_ && InTable(ChartObjectColors, index))
        color = ChartObjectColors[static_cast<size_t>(index)];
    return printing_ ? PrintedChartColor(index, color) : color;
}

int32_t TPaneChartProperties::GetChartInt(int index) const {
    if (holder_)
        return InTable(holder_->Integers, index) ? holder_->Integers[static_cast<size_t>(index)] : 0;
    return InTable(ChartObjectPenWidths, index) ? ChartObjectPenWidths[static_cast<size_t>(index)] : 0;
}

void TPaneChartProperties::SetChartInt(int index, int32_t value) {
    // Writes only to the holder's table. Without a holder, or out of range, the call changes
    // nothing.
    if (holder_ && InTable(holder_->Integers, index))
        holder_->Integers[static_cast<size_t>(index)] = value;
}

const TFontDesc& TPaneChartProperties::GetChartFont(int index) const {
    // Static, so the returned reference stays valid after the call.
    static const TFontDesc fallback;
    if (holder_)
        return InTable(holder_->Fonts, index) ? holder_->Fonts[static_cast<size_t>(index)] : fallback;
    // Global font entries are pointers; a null entry also gives the fallback.
    if (InTable(ChartObjectFonts, index) && ChartObjectFonts[static_cast<size_t>(index)])
        return *ChartObjectFonts[static_cast<size_t>(index)];
    return fallback;
}

} // namespace korvane
