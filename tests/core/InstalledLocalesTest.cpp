#include "core/InstalledLocales.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace korvane;

TEST(InstalledLocales, CodePagesCheckOutThroughTheConverter) {
    for (int cp : {1250, 1251, 1252, 1256, 874, 932, 936, 949, 950, 65001})
        EXPECT_TRUE(IsCodePageSupported(cp)) << cp;
    EXPECT_FALSE(IsCodePageSupported(12345));
    EXPECT_FALSE(IsCodePageSupported(0));
    std::string utf8;
    ASSERT_TRUE(CodePageToUtf8("\xC0\xE1", 1251, utf8));
    EXPECT_EQ(utf8, "\xD0\x90\xD0\xB1"); // "Аб"
}

TEST(InstalledLocales, LinksOfferEachLocaleAndEnglishOncePerLink) {
    const TInstalledLocales& locales = InstalledLocales();
    const TInstalledLocale* rus = locales.FindById(1049);
    ASSERT_NE(rus, nullptr);
    EXPECT_EQ(rus->shortName, "RUS");
    EXPECT_EQ(rus->ansiCodePage, 1251);
    EXPECT_EQ(locales.FindById(9999), nullptr);

    const auto& links = ListLinkCodePageToLocale().Links();
    ASSERT_EQ(links.size(), static_cast<size_t>(locales.Count()) * 2 + 1);
    EXPECT_EQ(links.back().localeId, 1033);
    EXPECT_EQ(links.back().codePage, 1251);

    const auto available = ListLinkCodePageToLocale().AvailableLocales(CodePages());
    const auto english = std::count_if(available.begin(), available.end(),
                                       [](const TInstalledLocale* l) { return l->localeId == 1033; });
    // (1033, code page) after every locale, ENU's own link and the final (1033, 1251).
    EXPECT_EQ(english, locales.Count() + 2);
    EXPECT_NE(std::find(available.begin(), available.end(), rus), available.end());
}
