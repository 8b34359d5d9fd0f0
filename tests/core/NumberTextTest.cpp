#include "core/NumberText.h"
#include "core/FloatText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <locale>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

using namespace korvane;

namespace {

// A C++ locale with "," as the decimal mark, for a desktop set to German conventions.
struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

} // namespace

TEST(NumberText, StrToFloatAnySepTakesBothMarksWhateverTheLocale) {
    const char* const germans[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "German"};
    for (const char* name : germans)
        if (std::setlocale(LC_ALL, name))
            break;
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));

    EXPECT_EQ(StrToFloatAnySep("1,5"), 1.5);
    EXPECT_EQ(StrToFloatAnySep("1.5"), 1.5);
    EXPECT_EQ(StrToFloatAnySep(" -0,25 "), -0.25);
    EXPECT_EQ(StrToFloatAnySep("+2"), 2.0);
    EXPECT_EQ(StrToFloatAnySep("1e3"), 1000.0);
    EXPECT_EQ(StrToFloatAnySep(".5"), 0.5);
    for (const char* bad : {"", " ", "1,000.5", "abc", "1.5x", "inf", "nan", "0x10", "--1", "+-1", "1 5"})
        EXPECT_THROW(StrToFloatAnySep(bad), std::invalid_argument) << bad;

    std::locale::global(previous);
    std::setlocale(LC_ALL, "C");
}

TEST(NumberText, DecimalsOfCountsUpToFourDecimals) {
    struct Case {
        double value;
        int expected;
    } cases[] = {{0.0001, 4}, {0.01, 2},   {1, 0},      {0.00001, 0}, {0.00005, 4},
                 {0.5, 1},    {123.25, 2}, {-0.001, 3}, {0.12345, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(DecimalsOf(c.value), c.expected) << c.value;
}

TEST(NumberText, FloatTextWithPointUsesThePoint) {
    const std::string sep(1, DecimalSeparator());
    EXPECT_EQ(FloatTextWithPoint("1" + sep + "25"), "1.25");
    EXPECT_EQ(FloatTextWithPoint("17"), "17");
}

TEST(NumberText, TryParseIntTakesWholeTextsInRangeOnly) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    const Case cases[] = {{"42", true, 42},
                          {"+7", true, 7},
                          {"-13", true, -13},
                          {"", false, 0},
                          {"+", false, 0},
                          {"++1", false, 0},
                          {"+-1", false, 0},
                          {" 1", false, 0},
                          {"1 ", false, 0},
                          {"12a", false, 0},
                          {"1.5", false, 0},
                          {"2147483648", false, 0},
                          {"-2147483648", true, INT32_MIN}};
    for (const Case& c : cases) {
        int value = 99;
        EXPECT_EQ(TryParseInt(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 99) << c.text;
    }
    unsigned u = 5;
    EXPECT_FALSE(TryParseInt("-1", u));
    EXPECT_EQ(u, 5u);
    int hex = 0;
    EXPECT_TRUE(TryParseInt("ff", hex, 16));
    EXPECT_EQ(hex, 255);
}

// The quick reader of plain digits takes a part of what TryParseInt takes, with the same value.
TEST(NumberText, TryParseDigitsTakesPlainDigitsAsTryParseIntDoes) {
    for (const char* text : {"0", "7", "0042", "1772618400250", "999999999999999999", "1000000000000000000",
                             "", "+7", "-7", "12a", "1 ", " 1", "1.5"}) {
        int64_t quick = -5;
        int64_t general = -5;
        const bool read = TryParseDigits(text, quick);
        const bool plain = *text != '\0' && std::string(text).find_first_not_of("0123456789") == std::string::npos;
        EXPECT_EQ(read, plain && std::string(text).size() <= 18) << text;
        if (read) {
            EXPECT_TRUE(TryParseInt(text, general)) << text;
            EXPECT_EQ(quick, general) << text;
        } else {
            EXPECT_EQ(quick, -5) << text;
        }
    }
}

TEST(NumberText, TryParseFloatTakesBothMarksAndRejectsBlanksAndInfinity) {
    double v = 0;
    EXPECT_TRUE(TryParseFloat("1,25", v));
    EXPECT_EQ(v, 1.25);
    EXPECT_TRUE(TryParseFloat("-2.5e1", v));
    EXPECT_EQ(v, -25);
    v = 3;
    for (const char* bad : {"", " 1", "1 ", "inf", "nan", "1e999", "1.2.3x", "abc"})
        EXPECT_FALSE(TryParseFloat(bad, v)) << bad;
    EXPECT_EQ(v, 3);
}

namespace {

// The correctly rounded value of a decimal text, "," read as ".", or nothing when from_chars
// does not take the whole text.
std::optional<double> CorrectlyRounded(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    const char* begin = text.data();
    if (text.size() > 1 && text[0] == '+' && text[1] != '-')
        ++begin;
    double value = 0;
    const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

void ExpectSameAsCorrectlyRounded(const std::string& text) {
    const std::optional<double> expected = CorrectlyRounded(text);
    double value = 7;
    ASSERT_EQ(TryParseFloat(text, value), expected.has_value()) << text;
    if (expected) {
        EXPECT_EQ(std::bit_cast<uint64_t>(value), std::bit_cast<uint64_t>(*expected)) << text;
    }
    // The in-line reader of plain decimals, over a measured text and over a zero-ended one: it
    // may leave a number to TryParseFloat, never give another value.
    double measured = 7;
    double ended = 7;
    const bool byLength = TryParsePlainDecimal(std::string_view(text), measured);
    EXPECT_EQ(TryParsePlainDecimal(text.c_str(), ended), byLength) << text;
    if (byLength) {
        ASSERT_TRUE(expected.has_value()) << text;
        EXPECT_EQ(std::bit_cast<uint64_t>(measured), std::bit_cast<uint64_t>(*expected)) << text;
        EXPECT_EQ(std::bit_cast<uint64_t>(ended), std::bit_cast<uint64_t>(*expected)) << text;
    } else {
        EXPECT_EQ(measured, 7) << text;
        EXPECT_EQ(ended, 7) << text;
    }
}

} // namespace

// Plain decimals take a quicker road than other numbers: both must give the same bits.
TEST(NumberText, TryParseFloatGivesTheCorrectlyRoundedBitsOfEveryPlainDecimal) {
    const char* const edges[] = {"0",
                                 "-0",
                                 "+0",
                                 "-0.0",
                                 "0,0",
                                 "1",
                                 "+1",
                                 "-1",
                                 ".5",
                                 "-.5",
                                 "5.",
                                 "5,",
                                 ",",
                                 ".",
                                 "-",
                                 "+",
                                 "1.5.",
                                 "1,,5",
                                 "+-1",
                                 "-+1",
                                 "--1",
                                 "1-",
                                 "1.-5",
                                 "00001.50000",
                                 "1.2345",
                                 "1,23456",
                                 "0.1",
                                 "0.3",
                                 "2.675",
                                 "1.00000000000000011102230246251565404236316680908203125",
                                 "9007199254740992",
                                 "9007199254740993",
                                 "-9007199254740993",
                                 "9007199254740991.5",
                                 "900719925474099.3",
                                 "1844674407370955161",
                                 "18446744073709551615",
                                 "18446744073709551616",
                                 "9999999999999999999",
                                 "99999999999999999999",
                                 "0.0000000000000000000001",
                                 "0.00000000000000000000001",
                                 "1.0000000000000000000001",
                                 "123456789.0123456789",
                                 "4503599627370496.5",
                                 "4503599627370497.5",
                                 "0.000000000000000000000000000000000000000000001",
                                 "12345678901234567890123456789.5"};
    for (const char* text : edges)
        ExpectSameAsCorrectlyRounded(text);

    std::mt19937_64 random(20261214);
    const auto digits = [&](size_t count) {
        std::string out;
        for (size_t i = 0; i < count; ++i)
            out += static_cast<char>('0' + random() % 10);
        return out;
    };
    for (int i = 0; i < 200000; ++i) {
        std::string text = std::array<const char*, 4>{"", "", "-", "+"}[random() % 4];
        text += digits(random() % 12 == 0 ? random() % 25 : 1 + random() % 5);
        if (random() % 8 != 0)
            text += std::string(1, random() % 2 ? '.' : ',') +
                    digits(random() % 4 == 0 ? random() % 26 : 4 + random() % 2);
        ExpectSameAsCorrectlyRounded(text);
    }
}
