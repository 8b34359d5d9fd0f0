#pragma once
#include <cfloat>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

namespace korvane {

// Numbers in texts from files, the server and the user: "," and "." both count as the decimal
// mark whatever the locale (the C library locale is never consulted). Pure, any thread.

// Blanks around the number are allowed; std::invalid_argument for anything else that is not
// a decimal number (an optional exponent included).
double StrToFloatAnySep(const std::string& text);

// Whole text to integer: an optional "+" or "-" (no "-" for unsigned types), digits only, no
// blanks, in range for T. False leaves value unchanged. The one integer parser of the tree.
template <typename T>
bool TryParseInt(std::string_view text, T& value, int base = 10) {
    static_assert(std::is_integral_v<T>);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return false;
    }
    if (text.empty() || text.front() == '+')
        return false;
    T parsed{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed, base);
    if (ec != std::errc() || end != text.data() + text.size())
        return false;
    value = parsed;
    return true;
}

// Plain decimal digits (at most 18, no sign) of a text ended by a zero byte, read in line without
// measuring the text first. False, value untouched, for any other text: TryParseInt reads those.
inline bool TryParseDigits(const char* text, int64_t& value) {
    int64_t parsed = 0;
    const char* p = text;
    for (; static_cast<unsigned char>(*p - '0') < 10; ++p) {
        if (p - text == 18)
            return false;
        parsed = parsed * 10 + (*p - '0');
    }
    if (p == text || *p != '\0')
        return false;
    value = parsed;
    return true;
}

// The same for floating-point numbers written with "." or ",": a finite value, digits with one
// optional sign, mark and exponent, no blanks. False leaves value unchanged.
bool TryParseFloat(std::string_view text, double& value);

namespace detail {

inline constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// `atEnd(p)` tells where the text stops: at its length, or at its zero byte.
template <class AtEnd> bool ParsePlainDecimal(const char* p, AtEnd atEnd, double& value) {
    if constexpr (FLT_EVAL_METHOD != 0)
        return false; // wider intermediates would round twice
    const bool negative = !atEnd(p) && *p == '-';
    if (!atEnd(p) && (*p == '-' || *p == '+'))
        ++p;
    const auto isDigit = [](char c) { return static_cast<unsigned char>(c - '0') < 10; };
    uint64_t digits = 0; // wraps past 19 digits, which are refused below
    const char* const whole = p;
    for (; !atEnd(p) && isDigit(*p); ++p)
        digits = digits * 10 + static_cast<unsigned>(*p - '0');
    size_t count = static_cast<size_t>(p - whole);
    size_t decimals = 0;
    if (count == 0)
        return false;
    if (!atEnd(p)) {
        if (*p != '.' && *p != ',')
            return false;
        const char* const fraction = ++p;
        for (; !atEnd(p) && isDigit(*p); ++p)
            digits = digits * 10 + static_cast<unsigned>(*p - '0');
        decimals = static_cast<size_t>(p - fraction);
        if (!atEnd(p) || decimals == 0)
            return false;
        count += decimals;
    }
    if (count > 19 || digits > (uint64_t{1} << 53) || decimals >= std::size(ExactPowersOfTen))
        return false;
    const double magnitude = static_cast<double>(digits) / ExactPowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
}

} // namespace detail

// Plain decimals such as "1.2345", "-0,5" or "42", as rates and prices are written, read in
// line: their digits as a whole number up to 2^53 and a power of ten up to 1e22 are both exact
// doubles, so one division is the correctly rounded value TryParseFloat gives. False, value
// untouched, for any other shape (TryParseFloat reads those).
inline bool TryParsePlainDecimal(std::string_view text, double& value) {
    const char* const end = text.data() + text.size();
    return detail::ParsePlainDecimal(text.data(), [end](const char* p) { return p == end; }, value);
}
// The same for a text ended by a zero byte, read without measuring it first.
inline bool TryParsePlainDecimal(const char* text, double& value) {
    return detail::ParsePlainDecimal(text, [](const char* p) { return *p == '\0'; }, value);
}

// The text with the user's decimal separator replaced by ".".
std::string FloatTextWithPoint(const std::string& text);

// How many decimals the number shows with at most four ("#.####"): 0.0001 gives 4, 0.01 gives
// 2, 1 gives 0. Used for the digits of a pip size.
int DecimalsOf(double value);

} // namespace korvane
