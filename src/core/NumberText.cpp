#include "core/NumberText.h"

#include "core/FloatText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace korvane {

double StrToFloatAnySep(const std::string& text) {
    const size_t b = text.find_first_not_of(" \t");
    const size_t e = text.find_last_not_of(" \t");
    std::string s = b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
    for (char& c : s)
        if (c == ',')
            c = '.';
    // from_chars would also take "inf", "nan" and hexadecimal forms: only digits, one sign,
    // the mark and an exponent are numbers here.
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            throw std::invalid_argument("'" + text + "' is not a valid floating point value");
    const char* begin = s.data();
    if (s.size() > 1 && s[0] == '+' && s[1] != '-')
        ++begin;
    double value = 0;
    const auto [end, ec] = std::from_chars(begin, s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        throw std::invalid_argument("'" + text + "' is not a valid floating point value");
    return value;
}

bool TryParseFloat(std::string_view text, double& value) {
    if (text.empty() || text.front() == ' ' || text.back() == ' ' || text.front() == '\t' ||
        text.back() == '\t')
        return false;
    // The common form (a point, no leading "+") goes straight to from_chars without copies or
    // exceptions; it is read exactly as the full path would read it.
    const auto plain = [](char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E';
    };
    if (text.front() != '+' && std::all_of(text.begin(), text.end(), plain)) {
        double parsed = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed))
            return false;
        value = parsed;
        return true;
    }
    try {
        const double parsed = StrToFloatAnySep(std::string(text));
        if (!std::isfinite(parsed))
            return false;
        value = parsed;
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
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
