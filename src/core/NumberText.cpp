#include "core/NumberText.h"

#include "core/FloatText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <stdexcept>

namespace korvane {

namespace {

constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Plain decimals such as "1.2345", "-0,5" or "42", as rates are written. Their digits as a whole
// number up to 2^53 and a power of ten up to 1e22 are both exact doubles, so one division is
// the correctly rounded value from_chars gives. False, value untouched, for any other shape.
bool ParsePlainDecimal(std::string_view text, double& value) {
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+'))
        ++p;
    const auto isDigit = [](char c) { return static_cast<unsigned char>(c - '0') < 10; };
    uint64_t digits = 0; // wraps past 19 digits, which are refused below
    const char* const whole = p;
    for (; p != end && isDigit(*p); ++p)
        digits = digits * 10 + static_cast<unsigned>(*p - '0');
    size_t count = static_cast<size_t>(p - whole);
    size_t decimals = 0;
    if (count == 0)
        return false;
    if (p != end) {
        if (*p != '.' && *p != ',')
            return false;
        const char* const fraction = ++p;
        for (; p != end && isDigit(*p); ++p)
            digits = digits * 10 + static_cast<unsigned>(*p - '0');
        decimals = static_cast<size_t>(p - fraction);
        if (p != end || decimals == 0)
            return false;
        count += decimals;
    }
    if (count > 19 || digits > (uint64_t{1} << 53) || decimals >= std::size(ExactPowersOfTen))
        return false;
    const double magnitude = static_cast<double>(digits) / ExactPowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
}

// A number without blanks around it: "," counts as ".". from_chars would also take "inf",
// "nan" and hexadecimal forms: only digits, one sign, the mark and an exponent are numbers
// here. Rates are parsed on every quote, so short texts are copied to the stack, not the heap.
bool ParseAnySep(std::string_view text, double& value) {
    if (ParsePlainDecimal(text, value))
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
