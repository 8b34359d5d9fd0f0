#include "server/RequestText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

using namespace korvane;

TEST(RequestText, SameInEveryLocale) {
    // A locale with "," as decimal mark and "." as date separator must change nothing.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    EXPECT_EQ(FloatToRequestText(1.5), "1.5");
    EXPECT_EQ(FloatToRequestText(1.2345), "1.2345");
    EXPECT_EQ(FloatToRequestText(-0.0001), "-0.0001");
    EXPECT_EQ(FloatToRequestText(100000), "100000");
    EXPECT_EQ(DateToRequestText(EncodeDateTime(2007, 9, 6, 15, 30)), "9/6/2007");
    EXPECT_EQ(DateToRequestText(EncodeDateTime(2007, 12, 31)), "12/31/2007");
    std::setlocale(LC_ALL, saved.c_str());
    if (!german)
        GTEST_LOG_(INFO) << "de_DE.UTF-8 not installed; checked in the default locale only";
}
