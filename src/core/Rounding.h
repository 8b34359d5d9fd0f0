#pragma once
#include <cmath>

namespace korvane {

// The system's rounding: to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline long long RoundHalfEven(double v) {
    const double whole = std::floor(v);
    const double frac = v - whole;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(whole, 2.0) != 0.0))
        return static_cast<long long>(whole) + 1;
    return static_cast<long long>(whole);
}

// The same, for pixel and other int quantities.
inline int RoundToInt(double v) {
    return static_cast<int>(RoundHalfEven(v));
}

} // namespace korvane
