/*
 * Formats request numbers with std::to_chars, which ignores the locale, and dates with
 * FormatDateTime's fixed pattern.
 */
#include "server/RequestText.h"

#include <charconv>

namespace korvane {

std::string FloatToRequestText(double value) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    return std::string(buf, res.ptr);
}

std::string DateToRequestText(TDateTime date) {
    return FormatDateTime("m/d/yyyy", date);
}

} // namespace korvane
