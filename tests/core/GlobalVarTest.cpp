#include "core/GlobalVar.h"
#include "platform/ProgramHome.h"
#include "platform/Registry.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QDir>

#include <filesystem>
#include <regex>

using namespace korvane;

TEST(GlobalVar, FoldersHangBelowTheProgramFolder) {
    EXPECT_EQ(ProgramFolder(), ProgramHome());
    EXPECT_EQ(HistoryCacheFolder(), ProgramHome() + "HistoryCache/");
    EXPECT_TRUE(std::filesystem::is_directory(HistoryCacheFolder()));
    EXPECT_EQ(ServersFile(), ProgramHome() + "Servers.ini");
    EXPECT_EQ(StdIndicatorScriptsFolder(), ProgramHome() + "stdIndicatorScripts/");
    EXPECT_EQ(GridTableNames().size(), 5u);
    EXPECT_EQ(GridTableNames()[1], "Spreadsheet long");
}

TEST(GlobalVar, UniqueIdIsMadeOnceAndKept) {
    const std::string id = ProgramUniqueId();
    EXPECT_TRUE(std::regex_match(id, std::regex(R"(\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\})"))) << id;
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Morvex\\Korvane\\General", false));
    EXPECT_EQ(reg.ReadString("ProgramUniqueID"), id);
    LoadProgramUniqueId();
    EXPECT_EQ(ProgramUniqueId(), id);
}

TEST(GlobalVar, NewIndicatorIdCountsInTheRegistry) {
    const std::string id = ProgramUniqueId();
    EXPECT_EQ(NewIndicatorId(), id + "{I0000000000000002}");
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Morvex\\Korvane\\General", false));
    EXPECT_EQ(reg.ReadInteger("LastIndikatorID"), 2);
    EXPECT_EQ(NewIndicatorId(), id + "{I0000000000000003}");

    reg.WriteString("LastIndikatorID", "garbage"); // unreadable counts as 1
    EXPECT_EQ(NewIndicatorId(), id + "{I0000000000000002}");
    reg.WriteInteger("LastIndikatorID", INT32_MAX);
    EXPECT_EQ(NewIndicatorId(), "");
}

TEST(GlobalVar, InitScansTheCommandLineAndSetsTheFolder) {
    const char* argv[] = {"korvane", "/dealer", "-FORCEVER", "x"};
    InitGlobalVar(4, const_cast<char**>(argv));
    EXPECT_TRUE(DealerMode);
    EXPECT_FALSE(ForceVersion); // exact, case-sensitive
    EXPECT_EQ(QDir::currentPath().toStdString() + "/", ProgramFolder());
    ScanCommandLine({"-forcever"});
    EXPECT_TRUE(ForceVersion);
    EXPECT_EQ(FirstLoadKf, 1);
}

TEST(GlobalVar, BrandSettingsNeedThisBuildsVersion) {
    std::vector<std::string> icons;
    SetApplicationIconLoader([&](const std::string& path) { icons.push_back(path); });

    test::WriteFile(ProgramFolder() + "Settings.ini",
                    "[settings]\nversion=2007010100\nBRAND_TITLE=Old\nBRAND_ICON_URL=http://old\n");
    LoadBrandSettings();
    EXPECT_EQ(BrandTitle, "Velmora");
    EXPECT_EQ(BrandIconUrl, "");

    test::WriteFile(ProgramFolder() + "Settings.ini", "[SETTINGS]\nVersion=2007090600\nBRAND_TITLE=Acme FX\n"
                                                      "BRAND_SPLASH_SCREEN_URL=https://s\n");
    LoadBrandSettings();
    EXPECT_EQ(BrandTitle, "Acme FX");
    EXPECT_EQ(BrandSplashUrl, "https://s");
    EXPECT_EQ(BrandIconUrl, "");

    BrandIconUrl = "https://icon";
    WriteBrandSettings();
    const std::string text = test::ReadFile(ProgramFolder() + "Settings.ini");
    EXPECT_NE(text.find("Version=2007090600"), std::string::npos) << text;
    EXPECT_NE(text.find("BRAND_ICON_URL=https://icon"), std::string::npos) << text;
    EXPECT_EQ(icons.size(), 3u);
    EXPECT_EQ(icons.back(), ProgramFolder() + "ko.ico");
    SetApplicationIconLoader(nullptr);
}

TEST(GlobalVar, PackagePasswordIsASettingWithABuiltInDefault) {
    const std::string builtIn = PackagePassword();
    EXPECT_FALSE(builtIn.empty());
    test::WriteFile(ProgramFolder() + "Korvane.ini", "[COMMON]\nPackagePassword=other\n");
    EXPECT_EQ(PackagePassword(), "other");
}

TEST(GlobalVar, NoLanguageIsNotAsianOrArabic) {
    EXPECT_FALSE(IsAsianOrArabicLanguage());
}
