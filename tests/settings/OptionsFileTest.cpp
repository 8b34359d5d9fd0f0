/*
 * Tests how TProgramOptions stores its option tree as PandrixProperties XML and loads it back. The
 * tests cover patching files whose patchNumber is old or missing, rejecting a wrong root without
 * changing anything, moving an unreadable file aside only when the Program owner loads it, the
 * strict version flag, the lists of recent files and charts, and the order in which a load calls
 * IOptionsWindows. OldFile is an old-format file that the tests copy and edit as text. In these
 * tests LoadFromFile returns -1 for a missing file, 1 when the strict check refuses an older
 * version and 0 after a load. Other failures come out as EpropException.
 */
#include "platform/ProgramHome.h"
#include "settings/OptionsWindows.h"
#include "settings/ProgramOptions.h"
#include "settings/PropException.h"
#include "support/TestHome.h"

#include "support/ErrorText.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace korvane;

namespace {

// There is no patchNumber, so loading it runs the patches. VrulesSize sits in a Rules group,
// GetMsgRefreshRate and CndlPodval sit under GeneralProps, and HrulesSize sits directly under the
// root node.
const char* OldFile = R"(<?xml version="1.0"?>
<PandrixProperties Version="2007090600">
  <PropertiesNode_ nodename="">
    <PropertiesNode_Rules nodename="Rules" propertyType="Tprop">
      <PropertiesNode_VrulesSize nodename="VrulesSize" propertyType="TintDef" value="55"/>
    </PropertiesNode_Rules>
    <PropertiesNode_GeneralProps nodename="GeneralProps" propertyType="TintDef" value="1024">
      <PropertiesNode_GetMsgRefreshRate nodename="GetMsgRefreshRate" propertyType="TintDef" value="1"/>
      <PropertiesNode_CndlPodval nodename="CndlPodval" propertyType="TintDef" value="300"/>
    </PropertiesNode_GeneralProps>
    <PropertiesNode_HrulesSize nodename="HrulesSize" propertyType="TintDef" value="44"/>
  </PropertiesNode_>
</PandrixProperties>
)";

} // namespace

// The save succeeds into a sub directory that the test never creates. The file gets patchNumber 2,
// and a bool is written as "0". Loading and then saving again must give the same text. The entry
// "b, c.dsk" keeps its comma, and the newest file comes first.
TEST(OptionsFile, SavedFileLoadsBackEqual) {
    const std::string dir = test::MakeTempDir();
    TProgramOptions changed(nullptr);
    changed.SetInt("CndlPodval", 2048);
    changed.SetColor("BackColor", clWindow);
    changed.SetBool("AutoSave", false);
    changed.OptionTree().SetFloat("fibVerticalPercent4", 62.5);
    TFontDesc font = changed.GetFont("RulesFont");
    font.Name = "Mono";
    font.Italic = true;
    changed.OptionTree().SetFont("RulesFont", font);
    changed.AddMRUFile("a.dsk");
    changed.AddMRUFile("b, c.dsk");
    ASSERT_TRUE(changed.SaveToFile(dir + "sub/properies.xml"));

    const std::string text = test::ReadFile(dir + "sub/properies.xml");
    EXPECT_NE(text.find("<PandrixProperties Version=\"2007090600\" patchNumber=\"2\">"), std::string::npos);
    EXPECT_NE(text.find("<PropertiesNode_ nodename=\"\">"), std::string::npos);
    EXPECT_NE(text.find("nodename=\"AutoSave\" propertyType=\"TboolDef\" value=\"0\""), std::string::npos);

    TProgramOptions loaded(nullptr);
    EXPECT_EQ(loaded.LoadFromFile(dir + "sub/properies.xml", false), 0);
    ASSERT_TRUE(loaded.SaveToFile(dir + "again.xml"));
    EXPECT_EQ(test::ReadFile(dir + "again.xml"), text);
    EXPECT_EQ(loaded.GetInt("CndlPodval"), 2048);
    EXPECT_EQ(loaded.GetColor("BackColor"), clWindow);
    EXPECT_DOUBLE_EQ(loaded.GetFloat("fibVerticalPercent4"), 62.5);
    EXPECT_EQ(loaded.GetFont("RulesFont"), font);
    EXPECT_EQ(loaded.MRUFilesList(), (std::vector<std::string>{"b, c.dsk", "a.dsk"}));
}

// VrulesSize ends at 30. That is neither the 55 in the file nor the 70 set beforehand, so a patch
// sets it after the file is read. The refresh rate of 1 in the file is raised to 3, and CndlPodval
// takes the file's 300.
TEST(OptionsFile, OldFileIsPatchedAndRefreshRateRaised) {
    const std::string dir = test::MakeTempDir();
    test::WriteFile(dir + "old.xml", OldFile);
    TProgramOptions o(nullptr);
    o.SetInt("VrulesSize", 70);
    o.SetInt("HrulesSize", 50);
    EXPECT_EQ(o.LoadFromFile(dir + "old.xml", false), 0);
    EXPECT_EQ(o.GetInt("VrulesSize"), 30);
    // The file has no HRules group: the patch creates an empty one, which loads nothing,
    // while the misplaced leaf still loads its own value.
    EXPECT_EQ(o.GetInt("HrulesSize"), 44);
    EXPECT_EQ(o.GetInt("GetMsgRefreshRate"), 3);
    EXPECT_EQ(o.GetInt("CndlPodval"), 300);
    EXPECT_EQ(o.PatchNumber(), 2);
    ASSERT_TRUE(o.SaveToFile(dir + "new.xml"));
    EXPECT_NE(test::ReadFile(dir + "new.xml").find("patchNumber=\"2\""), std::string::npos);
}

TEST(OptionsFile, PatchedFilesKeepTheirValues) {
    const std::string dir = test::MakeTempDir();
    std::string text = OldFile;
    // The 20 replaced characters are exactly Version="2007090600". The 9 below are the first
    // value="1", which belongs to GetMsgRefreshRate, because value="1024" does not match.
    text.replace(text.find("Version=\"2007090600\""), 20, "Version=\"2007090600\" patchNumber=\"1\"");
    text.replace(text.find("value=\"1\""), 9, "value=\"12\"");
    test::WriteFile(dir + "patched.xml", text);
    TProgramOptions o(nullptr);
    EXPECT_EQ(o.LoadFromFile(dir + "patched.xml", false), 0);
    // With patchNumber 1 the VrulesSize patch does not run, and the refresh rate of 12 is not
    // changed.
    EXPECT_EQ(o.GetInt("VrulesSize"), 55);
    EXPECT_EQ(o.GetInt("GetMsgRefreshRate"), 12); // bounds are for editors only
}

TEST(OptionsFile, WrongRootFailsAndChangesNothing) {
    const std::string dir = test::MakeTempDir();
    std::string text = OldFile;
    // The name is replaced wherever it appears, 17 characters each time. The load then fails with
    // "Invalid property XML format", the defaults 1024 and 30 stay, and the file is not rewritten.
    for (auto pos = text.find("PandrixProperties"); pos != std::string::npos;
         pos = text.find("PandrixProperties"))
        text.replace(pos, 17, "OtherProperties");
    test::WriteFile(dir + "other.xml", text);
    TProgramOptions o(nullptr);
    EXPECT_EQ(test::ErrorText<EpropException>([&] { o.LoadFromFile(dir + "other.xml", false); }),
              "Invalid property XML format");
    EXPECT_EQ(o.GetInt("CndlPodval"), 1024);
    EXPECT_EQ(o.GetInt("VrulesSize"), 30);
    EXPECT_EQ(test::ReadFile(dir + "other.xml"), text);
}

// A truncated file throws under the default owner and stays in place. With
// TOptionsFileOwner::Program it is renamed to its name plus ".unreadable", and the options keep
// their defaults.
TEST(OptionsFile, UnreadableOwnFileIsKeptAsideAndAChosenOneLeftAlone) {
    const std::string dir = test::MakeTempDir();
    const std::string broken = "<PandrixProperties><PropertiesNode_>";
    test::WriteFile(dir + "broken.xml", broken);
    TProgramOptions o(nullptr);
    EXPECT_THROW(o.LoadFromFile(dir + "broken.xml", false), EpropException);
    EXPECT_EQ(test::ReadFile(dir + "broken.xml"), broken);
    EXPECT_FALSE(std::filesystem::exists(dir + "broken.xml.unreadable"));

    EXPECT_THROW(o.LoadFromFile(dir + "broken.xml", false, TOptionsFileOwner::Program), EpropException);
    EXPECT_FALSE(std::filesystem::exists(dir + "broken.xml"));
    EXPECT_EQ(test::ReadFile(dir + "broken.xml.unreadable"), broken);
    EXPECT_EQ(o.GetInt("CndlPodval"), 1024);
}

// The test requires only that the error text is not "no error". Because the Program load moves the
// file aside, the next load finds no file and returns -1.
TEST(OptionsFile, OddEncodingRaisesTheLoadersErrorAndIsKeptAside) {
    const std::string dir = test::MakeTempDir();
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-32\"?><PandrixProperties/>";
    test::WriteFile(dir + "utf32.xml", text);
    TProgramOptions o(nullptr);
    EXPECT_NE(test::ErrorText<EpropException>(
                  [&] { o.LoadFromFile(dir + "utf32.xml", false, TOptionsFileOwner::Program); }),
              "no error");
    EXPECT_EQ(test::ReadFile(dir + "utf32.xml.unreadable"), text);
    // The next start does not meet it again.
    EXPECT_EQ(o.LoadFromFile(dir + "utf32.xml", false, TOptionsFileOwner::Program), -1);
}

// With the strict flag, version 2007090599 returns 1 and loads nothing, so CndlPodval stays 1024.
// Without the flag the same file loads 300. The current version loads under the flag too.
TEST(OptionsFile, MissingFileAndStrictVersion) {
    const std::string dir = test::MakeTempDir();
    TProgramOptions o(nullptr);
    EXPECT_EQ(o.LoadFromFile(dir + "none.xml", true), -1);

    std::string older = OldFile;
    older.replace(older.find("2007090600"), 10, "2007090599");
    test::WriteFile(dir + "older.xml", older);
    EXPECT_EQ(o.LoadFromFile(dir + "older.xml", true), 1);
    EXPECT_EQ(o.GetInt("CndlPodval"), 1024);
    EXPECT_EQ(o.LoadFromFile(dir + "older.xml", false), 0);
    EXPECT_EQ(o.GetInt("CndlPodval"), 300);

    test::WriteFile(dir + "current.xml", OldFile);
    o.SetInt("CndlPodval", 1024);
    EXPECT_EQ(o.LoadFromFile(dir + "current.xml", true), 0);
    EXPECT_EQ(o.GetInt("CndlPodval"), 300);
}

// Re-adding "2" moves it to the front without duplicating it. With four entries, adding "5" drops
// the oldest, "1". SetMRUFilesMaxCount trims the list, and 0 empties it. Charts are stored as
// "c1,c2,interval,side". A repeated chart leaves the count at 2, with EUR,USD at index 1.
// GetMRUChart refuses an index out of range, a non-numeric interval, or too few fields.
TEST(OptionsFile, RecentListsKeepOrderAndMaximum) {
    TProgramOptions o(nullptr);
    for (const char* f : {"1", "2", "3", "4"})
        o.AddMRUFile(f);
    o.AddMRUFile("2");
    EXPECT_EQ(o.MRUFilesList(), (std::vector<std::string>{"4", "3", "2", "1"}));
    o.AddMRUFile("5");
    EXPECT_EQ(o.MRUFilesList(), (std::vector<std::string>{"5", "4", "3", "2"}));
    o.SetMRUFilesMaxCount(2);
    EXPECT_EQ(o.MRUFilesList(), (std::vector<std::string>{"5", "4"}));
    o.SetMRUFilesMaxCount(0);
    EXPECT_TRUE(o.MRUFilesList().empty());

    o.AddMRUChart("EUR", "USD", 60, "S");
    o.AddMRUChart("USD", "JPY", 1, "B");
    o.AddMRUChart("EUR", "USD", 60, "S");
    EXPECT_EQ(o.MRUChartsCount(), 2);
    EXPECT_EQ(o.MRUChartsList().back(), "EUR,USD,60,S");
    std::string c1, c2, side;
    int interval = 0;
    ASSERT_TRUE(o.GetMRUChart(1, c1, c2, interval, side));
    EXPECT_EQ(c1 + c2 + side, "EURUSDS");
    EXPECT_EQ(interval, 60);
    EXPECT_FALSE(o.GetMRUChart(2, c1, c2, interval, side));
    EXPECT_FALSE(o.GetMRUChart(-1, c1, c2, interval, side));
    o.MRUChartsList()[0] = "USD,JPY,x,B";
    EXPECT_FALSE(o.GetMRUChart(0, c1, c2, interval, side));
    o.MRUChartsList()[0] = "USD,JPY"; // a damaged entry is refused, not read past its end
    EXPECT_FALSE(o.GetMRUChart(0, c1, c2, interval, side));
}

TEST(OptionsFile, PlacesOfTheDefaultsAndLanguageFiles) {
    EXPECT_EQ(OptionsDefaultsFile(), ProgramHome() + "defaultProperties.xml");
    EXPECT_EQ(OptionsLanguageFile(), ""); // no language selected yet
}

// A load calls ReloadChartOptions first. It then calls ApplyOptionsToWindows with kind 0 and an
// empty class, then kind 1 with "TGrFrameSet". A window's exception comes out of LoadFromFile as
// EpropException with the same message.
TEST(OptionsFile, LoadTellsTheWindowsInOrder) {
    struct TWindows : IOptionsWindows {
        std::vector<std::string> calls;
        void ReloadChartOptions() override { calls.push_back("reload"); }
        // Each call is logged as its kind followed by the class name, for example "1TGrFrameSet".
        // Once fail is set, kind 1 throws.
        void ApplyOptionsToWindows(int kind, const std::string& className) override {
            calls.push_back(std::to_string(kind) + className);
            if (kind == 1 && fail)
                throw std::runtime_error("window failed");
        }
        void NotifyDefaultsChanged(const std::string&, const std::string&) override {}
        bool fail = false;
    } windows;
    const std::string dir = test::MakeTempDir();
    test::WriteFile(dir + "old.xml", OldFile);
    TProgramOptions o(nullptr);
    o.SetWindows(&windows);
    EXPECT_EQ(o.LoadFromFile(dir + "old.xml", false), 0);
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"reload", "0", "1TGrFrameSet"}));
    windows.fail = true;
    EXPECT_EQ(test::ErrorText<EpropException>([&] { o.LoadFromFile(dir + "old.xml", false); }),
              "window failed");
}
