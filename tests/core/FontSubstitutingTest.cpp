#include "core/FontSubstituting.h"
#include "platform/ProgramHome.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace korvane;

TEST(FontSubstituting, MissingFileGivesSystem) {
    std::filesystem::remove(ProgramHome() + "fontsubst.xml");
    LoadFontSubstitutions("ENU");
    EXPECT_EQ(FontSubstitutingHolder().GetFontName("KOArial"), "System");
    EXPECT_EQ(FontSubstitutingHolder().ShortName(), "ENU");
    EXPECT_EQ(FontSubstitutingHolder().Charset(), 1);
}

TEST(FontSubstituting, OnlyTheSelectedLanguagesPairsFirstOneWins) {
    test::WriteFile(ProgramHome() + "fontsubst.xml",
                    "<FontDescription>"
                    "<KOFonts><KOFont name=\"KOArial\" Description=\"dialogs\"/></KOFonts>"
                    "<FontSubstitutings Lang=\"ENU\">"
                    "<FontSubst FontName=\"KOArial\" FontSubst=\"Liberation Sans\"/>"
                    "<Other FontName=\"KOMono\" FontSubst=\"Skipped\"/>"
                    "</FontSubstitutings>"
                    "<FontSubstitutings Lang=\"CHS\">"
                    "<FontSubst FontName=\"KOArial\" FontSubst=\"Noto Sans CJK SC\"/>"
                    "</FontSubstitutings>"
                    "<FontSubstitutings Lang=\"ENU\">"
                    "<FontSubst FontName=\"KOArial\" FontSubst=\"DejaVu Sans\"/>"
                    "<FontSubst FontName=\"KOMono\" FontSubst=\"Liberation Mono\"/>"
                    "</FontSubstitutings>"
                    "</FontDescription>");
    LoadFontSubstitutions("ENU");
    EXPECT_EQ(FontSubstitutingHolder().GetFontName("KOArial"), "Liberation Sans");
    EXPECT_EQ(FontSubstitutingHolder().GetFontName("KOMono"), "Liberation Mono");
    EXPECT_EQ(FontSubstitutingHolder().GetFontName("koarial"), "System");
    LoadFontSubstitutions("CHS");
    EXPECT_EQ(FontSubstitutingHolder().GetFontName("KOArial"), "Noto Sans CJK SC");
    EXPECT_EQ(FontSubstitutingHolder().GetFontName("KOMono"), "System");
}

TEST(FontSubstituting, OtherRootLoadsNothing) {
    test::WriteFile(
        ProgramHome() + "fontsubst.xml",
        "<Fonts><FontSubstitutings Lang=\"ENU\">"
        "<FontSubst FontName=\"KOArial\" FontSubst=\"DejaVu Sans\"/></FontSubstitutings></Fonts>");
    LoadFontSubstitutions("ENU");
    EXPECT_EQ(FontSubstitutingHolder().GetFontName("KOArial"), "System");
}
