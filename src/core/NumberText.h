#pragma once
#include <charconv>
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

// The same for floating-point numbers written with "." or ",": a finite value, digits with one
// optional sign, mark and exponent, no blanks. False leaves value unchanged.
bool TryParseFloat(std::string_view text, double& value);

// The text with the user's decimal separator replaced by ".".
std::string FloatTextWithPoint(const std::string& text);

// How many decimals the number shows with at most four ("#.####"): 0.0001 gives 4, 0.01 gives
// 2, 1 gives 0. Used for the digits of a pip size.
int DecimalsOf(double value);

} // namespace korvane
