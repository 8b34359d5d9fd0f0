#pragma once
#include <string>
#include <vector>

namespace korvane {

class Tcandle;

// How the exported numbers and times look: the instrument's digits (4 when it is unknown) and
// the user's decimal and time separators.
struct TPriceExportFormat {
    int Digits = 4;
    char DecimalPoint = '.';
    char TimeSeparator = ':';
};

// The text of a "Copy prices" export: a header line, then one line per bar in time order, tab
// separated, every line ending in CR LF. The date is always "mm/dd/yyyy" with "/"; a Heikin-Ashi
// chart exports the bars' Heikin-Ashi prices under their own headers. Pure.
std::string PriceExportText(std::vector<const Tcandle*> bars, bool heikinAshi,
                            const TPriceExportFormat& format);

// The message shown when the export file cannot be written.
std::string PriceExportWriteError(const std::string& fileName);

} // namespace korvane
