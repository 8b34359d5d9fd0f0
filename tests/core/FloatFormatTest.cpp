#include "core/FloatText.h"

#include <gtest/gtest.h>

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
