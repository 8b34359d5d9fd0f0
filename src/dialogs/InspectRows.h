#pragma once
#include "settings/ColorConstants.h"

#include <optional>
#include <string>
#include <vector>

namespace korvane {

class TData;

// One row of the data window: a label, a value and the colour of its text (none: the list's
// own text colour).
struct TInspectRow {
    std::string Label;
    std::string Value;
    std::optional<TColor> Color;
    bool operator==(const TInspectRow&) const = default;
};

struct TInspectFormat {
    int Decimals = 4;                // the chart's price decimals
    int ChartType = 0;               // Heikin-Ashi (7) adds its four values to a candle
    std::optional<int> OutputDigits; // "InspectWinDigitsAfterPoint"; the chart's decimals without it
    bool Colored = true;             // indicator rows in their line colour ("ColoredInspect")
    std::string DateTimeFormat = "mm\"/\"dd\"/\"yy hh:mm";
};

// The kinds of the items in order, one letter each: "A" point-and-figure column, "B" Renko
// brick, "C" candle, "D" indicator row (nothing for other items). The list is rebuilt when it
// changes and updated in place otherwise.
std::string InspectSignature(const std::vector<const TData*>& items);
// The rows for the items under a chart's pointer: the first item's date (or the column's X or
// 0 mark), then each item's values; indicator rows list the instance's outputs not hidden from
// the data window.
std::vector<TInspectRow> BuildInspectRows(const std::vector<const TData*>& items,
                                          const TInspectFormat& format);
// The rows the window sizes for: 1 + 5 a candle (9 on Heikin-Ashi), the outputs of an indicator
// row, the boxes of a column, 3 a brick; at most 20.
int InspectRowCount(const std::vector<const TData*>& items, int chartType);

} // namespace korvane
