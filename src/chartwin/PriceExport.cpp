/*
 * Builds the tab-separated text of a price export. The bars are sorted by time, each is written as
 * a date, an hour:minute time, four prices and a volume, and every number is formatted with the
 * format's digits and decimal mark. It also builds the error message shown when the export file
 * cannot be written.
 */
#include "chartwin/PriceExport.h"

#include "core/DateTime.h"
#include "core/FloatText.h"
#include "script/DataContainers.h"

#include <algorithm>
#include <cstdio>

namespace korvane {
namespace {

// Fixed point with the given decimals and the format's mark, independent of the C locale.
std::string Fixed(double value, int digits, char decimalPoint) {
    std::string text = FixedPointText(value, digits);
    // The text is first written with '.', and the user's mark then replaces it. For example,
    // 1.2345 with 4 digits and ',' becomes "1,2345".
    if (decimalPoint != '.')
        std::replace(text.begin(), text.end(), '.', decimalPoint);
    return text;
}

// Pads with zeros to two digits, so 7 gives "07"; larger values keep all their digits.
std::string TwoDigits(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", n);
    return buffer;
}

} // namespace

std::string PriceExportText(std::vector<const Tcandle*> bars, bool heikinAshi,
                            const TPriceExportFormat& format) {
    // The bars vector is a by-value parameter, so sorting it leaves the caller's list alone. A
    // stable sort keeps bars with equal times in the order given.
    std::stable_sort(bars.begin(), bars.end(), [](const Tcandle* a, const Tcandle* b) { return a->Time < b->Time; });
    std::string text = heikinAshi ? "Date\tTime\thaOpen\thaHigh\thaLow\thaClose\tvolume\r\n"
                                  : "Date\tTime\topen\thigh\tlow\tclose\tvolume\r\n";
    const auto number = [&](double value) { return Fixed(value, format.Digits, format.DecimalPoint); };
    for (const Tcandle* bar : bars) {
        const DateTimeParts t = DecodeDateTime(bar->Time);
        // Month and day are zero-padded, and the year is written as it is.
        text += TwoDigits(t.month) + '/' + TwoDigits(t.day) + '/' + std::to_string(t.year) + '\t';
        // Only hours and minutes are written; any seconds in the bar's time are dropped.
        text += TwoDigits(t.hour) + format.TimeSeparator + TwoDigits(t.minute) + '\t';
        if (heikinAshi)
            text += number(bar->HAOpen) + '\t' + number(bar->HAHigh()) + '\t' + number(bar->HALow()) + '\t' +
                    number(bar->HAClose());
        else
            text += number(bar->Open) + '\t' + number(bar->High) + '\t' + number(bar->Low) + '\t' +
                    number(bar->Close);
        // The volume goes through the same formatter, so it gets the price digits and decimal mark
        // too.
        text += '\t' + number(bar->Volume) + "\r\n";
    }
    return text;
}

std::string PriceExportWriteError(const std::string& fileName) {
    return "Cant't write to file: " + fileName;
}

} // namespace korvane
