#include "core/FloatText.h"

#include "core/NumberText.h"
#include <QLocale>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>

namespace korvane {

char DecimalSeparator() {
    static const char sep = [] {
        const QString point = QLocale::system().decimalPoint();
        return point.size() == 1 && point[0].unicode() < 0x80 ? static_cast<char>(point[0].unicode()) : '.';
    }();
    return sep;
}

std::string FloatToStr(double value) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    if (value == 0)
        return "0";
    // d.dddddddddddddde±x: 15 significant digits and the decimal exponent.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", value);
    std::string text = buf;
    const bool negative = text[0] == '-';
    if (negative)
        text.erase(0, 1);
    const size_t ePos = text.find('e');
    int exponent = 0;
    TryParseInt(std::string_view(text).substr(ePos + 1), exponent);
    std::string digits = text.substr(0, 1) + text.substr(2, ePos - 2);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    const char sep = DecimalSeparator();
    if (exponent >= 15 || exponent < -5) {
        out += digits[0];
        if (digits.size() > 1)
            out += sep + digits.substr(1);
        out += "E" + std::to_string(exponent);
    } else if (exponent < 0) {
        out += "0";
        out += sep;
        out += std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        const size_t intDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits + std::string(intDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, intDigits);
            out += sep;
            out += digits.substr(intDigits);
        }
    }
    return out;
}

namespace {

// Drops the sign of a text that shows no non-zero digit ("-0.00" reads "0.00").
std::string WithoutNegativeZero(std::string text) {
    if (!text.empty() && text[0] == '-' && text.find_first_of("123456789") == std::string::npos)
        text.erase(0, 1);
    return text;
}

double PowerOfTen(int n) {
    static constexpr double Powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    return n >= 0 && n < static_cast<int>(std::size(Powers)) ? Powers[n] : std::pow(10.0, n);
}

// The value scaled to its decimals and rounded, written with integer arithmetic to the end of
// `buf`; the text's start, or null when the scaled value lies so near a half that the product's
// own rounding could decide it: the exact conversion decides then.
// The value scaled to its decimals and rounded; false when the scaled value lies so near a half
// that the product's own rounding could decide it.
bool ScaledWhole(double value, int digits, double& whole) {
    if (digits > 9)
        return false;
    const double scaled = value * PowerOfTen(digits);
    if (!(std::fabs(scaled) < 1e15))
        return false;
    // Halves away from zero: a value near a half is refused below, so this is the nearest whole
    // number, found without a library call.
    whole = static_cast<double>(static_cast<int64_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5));
    return 0.5 - std::fabs(scaled - whole) > std::max(std::fabs(scaled), 1.0) * 4 * DBL_EPSILON;
}

// Whether the integer path may write the value: finite, few enough integer digits.
bool FitsScaled(double value, int precision, int digits) {
    return std::isfinite(value) && std::fabs(value) < PowerOfTen(precision) &&
           std::fabs(value) < PowerOfTen(precision - digits);
}

char* FormatScaled(double value, int digits, char (&buf)[32], double& shown) {
    double whole = 0;
    if (!ScaledWhole(value, digits, whole))
        return nullptr;
    // Both exact below 2^53: the quotient is the double nearest to the text.
    shown = whole == 0 ? 0 : whole / PowerOfTen(digits);
    auto n = static_cast<uint64_t>(std::fabs(whole));
    char* const end = buf + sizeof buf;
    char* p = end;
    for (int i = 0; i < digits; ++i, n /= 10)
        *--p = static_cast<char>('0' + n % 10);
    if (digits > 0)
        *--p = DecimalSeparator();
    do {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    if (whole < 0) // a value that rounds to zero shows no sign
        *--p = '-';
    return p;
}

// The fixed text; shown is the value it shows when the integer path wrote it, else NaN.
std::string FixedText(double value, int precision, int digits, double& shown) {
    shown = std::numeric_limits<double>::quiet_NaN();
    if (!std::isfinite(value) || std::fabs(value) >= PowerOfTen(precision))
        return FloatToStr(value);
    digits = std::clamp(digits, 0, 18);
    if (std::fabs(value) < PowerOfTen(precision - digits)) {
        char scaled[32];
        if (char* start = FormatScaled(value, digits, scaled, shown))
            return std::string(start, scaled + sizeof scaled);
    }
    double rounded = value;
    char buf[64];
    // Rounding to the significant digits changes nothing a fixed text with fewer digits shows.
    if (std::fabs(value) >= PowerOfTen(precision - digits)) {
        const auto sci = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                       std::max(precision - 1, 0));
        std::from_chars(buf, sci.ptr, rounded);
    }
    const auto end = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, digits).ptr;
    std::string text(buf, end);
    const size_t point = text.find('.');
    if (point != std::string::npos)
        text[point] = DecimalSeparator();
    return WithoutNegativeZero(std::move(text));
}

} // namespace

std::string FormatFixed(double value, int precision, int digits) {
    double shown = 0;
    return FixedText(value, precision, digits, shown);
}

std::string FormatFixed(double value, int precision, int digits, double& shown) {
    std::string text = FixedText(value, precision, digits, shown);
    if (std::isnan(shown) && !TryParseFloat(text, shown))
        shown = value;
    return text;
}

double FixedValue(double value, int precision, int digits) {
    digits = std::clamp(digits, 0, 18);
    double whole = 0;
    if (FitsScaled(value, precision, digits) && ScaledWhole(value, digits, whole))
        return whole == 0 ? 0 : whole / PowerOfTen(digits);
    double shown = 0;
    FormatFixed(value, precision, digits, shown);
    return shown;
}

std::string FormatFloat(const std::string& pattern, double value) {
    if (!std::isfinite(value))
        return FloatToStr(value);
    const size_t point = pattern.find('.');
    const std::string intPart = pattern.substr(0, point);
    const std::string decPart = point == std::string::npos ? std::string() : pattern.substr(point + 1);
    const auto minInt = static_cast<size_t>(std::count(intPart.begin(), intPart.end(), '0'));
    const auto minDec = static_cast<size_t>(std::count(decPart.begin(), decPart.end(), '0'));
    const auto maxDec = minDec + static_cast<size_t>(std::count(decPart.begin(), decPart.end(), '#'));

    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(maxDec), std::fabs(value));
    std::string digits = buf;
    const size_t dot = digits.find('.');
    std::string whole = digits.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : digits.substr(dot + 1);
    while (frac.size() > minDec && frac.back() == '0')
        frac.pop_back();
    if (whole == "0" && minInt == 0)
        whole.clear();
    if (whole.size() < minInt)
        whole.insert(0, minInt - whole.size(), '0');

    std::string out = value < 0 ? "-" : "";
    out += whole;
    if (!frac.empty())
        out += DecimalSeparator() + frac;
    return WithoutNegativeZero(out);
}

std::string FixedPointText(double value, int digits) {
    char buffer[512];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                   std::clamp(digits, 0, 20)).ptr;
    return std::string(buffer, end);
}

} // namespace korvane
