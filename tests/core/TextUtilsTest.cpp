#include "core/TextUtils.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(TextUtils, SidesAndTheirTexts) {
    EXPECT_EQ(OppositeSide('S'), 'B');
    EXPECT_EQ(OppositeSide('B'), 'S');
    EXPECT_EQ(OppositeSide('x'), 'B');
    EXPECT_EQ(BuySellText("B"), "BUY");
    EXPECT_EQ(BuySellText("s"), "SELL");
    EXPECT_EQ(BuySellText("BS"), "");
    EXPECT_EQ(BuySellText(""), "");
}

TEST(TextUtils, UnescapeNewlines) {
    struct Case {
        const char *in, *out;
    } cases[] = {{"a\\nb", "a\r\nb"}, {"a\\tb", "a\\tb"}, {"end\\", "end\\"}, {"\\\\n", "\\\r\n"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(UnescapeNewlines(c.in), c.out) << c.in;
}

TEST(TextUtils, SmallTextHelpers) {
    EXPECT_EQ(RemoveLineBreaks("a\r\nb\nc\r"), "abc");
    EXPECT_EQ(RemoveSpaces(" a b  c "), "abc");
    EXPECT_EQ(Parenthesize("x"), "(x)");
    EXPECT_TRUE(IsZipText("PK\x03\x04"));
    EXPECT_FALSE(IsZipText("P"));
    EXPECT_EQ(DefaultText(1), "Candle");
    EXPECT_EQ(DefaultText(8), "Trader's Orders");
    EXPECT_EQ(DefaultText(21), "Error");
    EXPECT_EQ(DefaultText(0), "");
    EXPECT_EQ(DefaultText(22), "");
    EXPECT_EQ(PosFrom("b", "abcb", 1), 2u);
    EXPECT_EQ(PosFrom("b", "abcb", 3), 4u);
    EXPECT_EQ(PosFrom("b", "abcb", 5), 0u);
    EXPECT_EQ(PosFrom("x", "abcb", 1), 0u);
}

TEST(TextUtils, MakeUniqueName) {
    struct Case {
        const char* name;
        std::vector<std::string> taken;
        const char* expected;
    } cases[] = {
        {"Chart", {"Chart", "Chart(2)"}, "Chart(3)"},
        {"Chart(2)", {"Chart(2)"}, "Chart(3)"},
        {"Chart", {"Other"}, "Chart"},
        {"chart", {"CHART"}, "chart(2)"},
        {"Chart()", {"Chart()"}, "Chart(2)"},
        {"Chart(x)", {"Chart(x)"}, "Chart(x)(2)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeUniqueName(c.name, c.taken), c.expected) << c.name;
}

TEST(TextUtils, SortListSwapsWhenCompareIsPositive) {
    std::vector<int> v{5, 3, 9, 1, 3};
    SortList(v, [](int a, int b) { return a - b; });
    EXPECT_EQ(v, (std::vector<int>{1, 3, 3, 5, 9}));
}
