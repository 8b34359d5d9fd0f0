#pragma once
#include <string>

namespace korvane {

// The system's general float-to-text conversion: the shortest text of up to 15 significant
// digits, fixed notation unless the value needs more than 15 integer digits or is below
// 0.00001 ("1.5E-7", "1E20"), with the system decimal separator. Any thread.
std::string FloatToStr(double value);

// Fixed notation with `digits` decimals after rounding to `precision` significant digits; a
// value with more integer digits than `precision` falls back to FloatToStr. System separator.
std::string FormatFixed(double value, int precision, int digits);
// The same, and the value the text shows (the double nearest to it) in `shown`.
std::string FormatFixed(double value, int precision, int digits, double& shown);
// That value alone, without making the text where integer arithmetic can tell it.
double FixedValue(double value, int precision, int digits);

// Fixed notation with `digits` decimals (0..20) and "." as the mark, whatever the locale.
std::string FixedPointText(double value, int digits);

// Number patterns of the form "0.0####", "#.####", "000": '0' is a digit always shown, '#' one
// shown only when it is not a trailing (or leading) zero. System separator. Any thread.
std::string FormatFloat(const std::string& pattern, double value);

// The decimal separator of the user's locale, read once.
char DecimalSeparator();

} // namespace korvane
