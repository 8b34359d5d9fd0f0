#include "platform/TextCase.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(TextCase, NamesCompareIgnoringCase) {
    struct Case {
        const char *a, *b;
        bool same;
    } cases[] = {
        {"LOCALEFILES", "LocaleFiles", true},
        {"file1", "file10", false},
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\x89", true},               // "Été" ~ "éTÉ"
        {"\xD0\xA1\xD0\xB5\xD1\x80", "\xD1\x81\xD0\x95\xD0\xA0", true}, // Cyrillic "Сер" ~ "сЕР"
        // Names read from a file in another code page are bytes without a case: different
        // bytes stay different names, their ASCII letters still ignore case.
        {"caf\xE9", "caf\xE8", false},
        {"CAF\xE9", "caf\xE9", true},
        {"\xC3\xA9", "\xE9", false},
        {"\xE2\x84\xAA", "k", true}, // the Kelvin sign folds to an ASCII letter
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameText(c.a, c.b), c.same) << c.a << " ~ " << c.b;
        EXPECT_EQ(CompareText(c.a, c.b) == 0, c.same) << c.a << " ~ " << c.b;
        EXPECT_EQ(FoldCase(c.a) == FoldCase(c.b), c.same) << c.a << " ~ " << c.b;
        EXPECT_EQ(TextCaseEqual()(c.a, c.b), c.same) << c.a << " ~ " << c.b;
        if (c.same) {
            EXPECT_EQ(TextCaseHash()(c.a), TextCaseHash()(c.b)) << c.a << " ~ " << c.b;
        }
    }
    EXPECT_LT(CompareText("alpha", "BETA"), 0);
    EXPECT_GT(CompareText("Beta", "alpha"), 0);
}

TEST(TextCase, UpperCaseKeepsBytesItCannotRead) {
    EXPECT_EQ(UpperCase("eur/usd"), "EUR/USD");
    EXPECT_EQ(UpperCase("\xC3\xA9t\xC3\xA9"), "\xC3\x89T\xC3\x89");
    EXPECT_EQ(UpperCase("caf\xE9"), "CAF\xE9");
}
