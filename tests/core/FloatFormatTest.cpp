#include "core/FloatText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>

using namespace korvane;

TEST(FloatFormat, FixedRoundsToSignificantDigitsThenDecimals) {
    const std::string s(1, DecimalSeparator());
    struct Case {
        double value;
        int digits;
        std::string expected;
    };
    const Case cases[] = {
        {1.2, 4, "1" + s + "2000"},
        {110.245, 2, "110" + s + "25"},
        {1.23456789012345, 5, "1" + s + "23457"},
        {123456789.123456, 6, "123456789" + s + "123000"}, // 12 significant digits first
        {-0.00001, 2, "0" + s + "00"},
        {1234.5, 0, "1234"}, // binary ties go to even
        {0, 3, "0" + s + "000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFixed(c.value, 12, c.digits), c.expected) << c.value;
}

// Rates are written with integer arithmetic; each text must be the exact decimal rounding of the
// binary value, near halves included (1.00005 is stored just below the half).
TEST(FloatFormat, FixedMatchesTheExactConversionOnRatesAndNearHalves) {
    const auto exact = [](double value, int digits) {
        char buf[64];
        std::string text(buf,
                         std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, digits).ptr);
        if (const size_t point = text.find('.'); point != std::string::npos)
            text[point] = DecimalSeparator();
        if (text[0] == '-' && text.find_first_of("123456789") == std::string::npos)
            text.erase(0, 1);
        return text;
    };
    std::mt19937_64 random(35);
    std::uniform_real_distribution<double> rates(-2000, 2000);
    for (int i = 0; i < 200000; ++i) {
        const int digits = static_cast<int>(random() % 8);
        // Every third value sits on a decimal half of its digits, give or take an ulp.
        double value = rates(random);
        if (i % 3 == 0)
            value = std::nextafter((std::floor(value * std::pow(10, digits)) + 0.5) / std::pow(10, digits),
                                   i % 2 ? 1e9 : -1e9);
        ASSERT_EQ(FormatFixed(value, 12, digits), exact(value, digits)) << value << " " << digits;
    }
    for (const double value : {1.00005, 1.00015, 0.5, 1.5, 2.5, -0.5, 110.245, 1e-12, -1e-12})
        for (int digits = 0; digits <= 6; ++digits)
            EXPECT_EQ(FormatFixed(value, 12, digits), exact(value, digits)) << value << " " << digits;
}

TEST(FloatFormat, PatternsShowRequiredAndOptionalDigits) {
    const std::string s(1, DecimalSeparator());
    struct Case {
        const char* pattern;
        double value;
        std::string expected;
    };
    const Case cases[] = {
        {"0.0####", 1, "1" + s + "0"},     {"0.0####", 1.234567, "1" + s + "23457"},
        {"0.0####", -2.5, "-2" + s + "5"}, {"0.0####", 0.000001, "0" + s + "0"},
        {"#.####", 0.0001, s + "0001"},    {"#.####", 1, "1"},
        {"#.####", 0.25, s + "25"},        {"000", 7, "007"},
        {"#.00##", 3.1, "3" + s + "10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(c.pattern, c.value), c.expected) << c.pattern << " " << c.value;
}

// The value a fixed text shows, told without the text, is the number that text reads as.
TEST(FloatFormat, FixedValueIsTheNumberTheTextShows) {
    const auto read = [](std::string text) {
        for (char& c : text)
            if (c == DecimalSeparator())
                c = '.';
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    };
    std::mt19937_64 random(36);
    std::uniform_real_distribution<double> rates(-2000, 2000);
    for (int i = 0; i < 100000; ++i) {
        const int digits = static_cast<int>(random() % 8);
        double value = rates(random);
        if (i % 3 == 0) // on a decimal half, give or take an ulp
            value = std::nextafter((std::floor(value * std::pow(10, digits)) + 0.5) / std::pow(10, digits),
                                   i % 2 ? 1e9 : -1e9);
        ASSERT_EQ(FixedValue(value, 12, digits), read(FormatFixed(value, 12, digits))) << value << " " << digits;
    }
    EXPECT_EQ(FixedValue(1.23456789e13, 12, 4), 1.23456789e13); // more integer digits than the precision
}
