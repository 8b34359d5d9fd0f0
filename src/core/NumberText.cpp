#include "core/NumberText.h"

#include "core/FloatText.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <stdexcept>

namespace korvane {

namespace {

// A number without blanks around it: "," counts as ".". from_chars would also take "inf",
// "nan" and hexadecimal forms: only digits, one sign, the mark and an exponent are numbers
// here. Rates are parsed on every quote, so short texts are copied to the stack, not the heap.
bool ParseAnySep(std::string_view text, double& value) {
    if (TryParsePlainDecimal(text, value))
        return true;
    if (text.empty())
        return false;
    char stack[64];
    std::string heap;
    char* s = stack;
    if (text.size() > sizeof stack) {
        heap.assign(text);
        s = heap.data();
    } else {
        std::copy(text.begin(), text.end(), stack);
    }
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        char& c = s[i];
        if (c == ',')
            c = '.';
        else if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    }
    const char* begin = s;
    if (n > 1 && s[0] == '+' && s[1] != '-')
        ++begin;
    double parsed = 0;
    const auto [end, ec] = std::from_chars(begin, s + n, parsed);
    if (ec != std::errc() || end != s + n)
        return false;
    value = parsed;
    return true;
}

} // namespace

double StrToFloatAnySep(const std::string& text) {
    const size_t b = text.find_first_not_of(" \t");
    const size_t e = text.find_last_not_of(" \t");
    const std::string_view trimmed =
        b == std::string::npos ? std::string_view() : std::string_view(text).substr(b, e - b + 1);
    double value = 0;
    if (!ParseAnySep(trimmed, value))
        throw std::invalid_argument("'" + text + "' is not a valid floating point value");
    return value;
}

bool TryParseFloat(std::string_view text, double& value) {
    if (TryParsePlainDecimal(text, value)) // no blanks and always finite
        return true;
    if (text.empty() || text.front() == ' ' || text.back() == ' ' || text.front() == '\t' ||
        text.back() == '\t')
        return false;
    double parsed = 0;
    if (!ParseAnySep(text, parsed) || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

std::string FloatTextWithPoint(const std::string& text) {
    std::string out = text;
    const char sep = DecimalSeparator();
    for (char& c : out)
        if (c == sep)
            c = '.';
    return out;
}

int DecimalsOf(double value) {
    const std::string text = FormatFloat("#.####", value);
    const size_t separator = text.find(DecimalSeparator());
    return separator == std::string::npos ? 0 : static_cast<int>(text.size() - separator - 1);
}

} // namespace korvane
