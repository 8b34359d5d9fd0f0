#include "core/NumberText.h"
#include "core/FloatText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <stdexcept>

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
