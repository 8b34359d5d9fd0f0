#pragma once
#include <string>

namespace korvane {

// Numbers in texts from files, the server and the user: "," and "." both count as the decimal
// mark whatever the locale (the C library locale is never consulted). Pure, any thread.

// Blanks around the number are allowed; std::invalid_argument for anything else that is not
// a decimal number (an optional exponent included).
double StrToFloatAnySep(const std::string& text);

// The text with the user's decimal separator replaced by ".".
std::string FloatTextWithPoint(const std::string& text);

// How many decimals the number shows with at most four ("#.####"): 0.0001 gives 4, 0.01 gives
// 2, 1 gives 0. Used for the digits of a pip size.
int DecimalsOf(double value);

} // namespace korvane
