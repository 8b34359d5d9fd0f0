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

namespace korvane {

class TGrFrame;

// Writes the export file under a temporary name and renames it over the target; false when it
// cannot be written.
bool WritePriceExportFile(const std::string& path, const std::string& text);

// Exports the price pane's bars between the two indexes (either order): the text goes to the
// clipboard, then to the file the user picks; a file that cannot be written is reported.
void ExportPaneData(TGrFrame& pane, int first, int last);

} // namespace korvane
