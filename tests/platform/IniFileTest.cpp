#include "platform/IniFile.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

struct IniFixture : ::testing::Test {
    std::string path = test::MakeTempDir() + "Korvane.ini";
};

} // namespace

TEST_F(IniFixture, ReadsCaseInsensitivelyAndTheFirstMatchWins) {
    test::WriteFile(path, "; comment=no\n"
                          "[COMMON]\n"
                          "  LogON = Y  \n"
                          "logon=N\n"
                          "Quoted=\"  spaced  \"\n"
                          "Single='x'\n"
                          "Half=\"x\n"
                          "Empty=\n"
                          "#Hidden=1\n"
                          "[common]\n"
                          "Later=1\n"
                          "[ NetOptions ]\n"
                          "WarningLimit=3\n");
    const TIniFile ini(path);
    struct Case {
        const char *section, *key, *expected;
    } cases[] = {
        {"common", "LOGON", "Y"},     {"COMMON", "Quoted", "  spaced  "},
        {"COMMON", "Single", "x"},    {"COMMON", "Half", "\"x"},
        {"COMMON", "Empty", ""},      {"COMMON", "#Hidden", "dflt"},
        {"COMMON", "Later", "dflt"},  {"netoptions", "warninglimit", "3"},
        {"Missing", "LogON", "dflt"}, {"COMMON", "comment", "dflt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "dflt"), c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(ini.ReadSection("Common"),
              (std::vector<std::string>{"LogON", "Quoted", "Single", "Half", "Empty"}));
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"COMMON", "NetOptions"}));
    EXPECT_TRUE(ini.ValueExists("common", "empty"));
    EXPECT_FALSE(ini.ValueExists("common", "later"));
    EXPECT_FALSE(ini.SectionExists("later"));
}

TEST_F(IniFixture, ReadIntegerTakesDecimalAndHexOnly) {
    test::WriteFile(path, "[n]\na=12\nb=-3\nc=0x1F\nd=$10\ne=abc\nf=\ng=99999999999\nh=0xFFFFFFFF\ni=12 \n"
                          "j=1.5\n");
    const TIniFile ini(path);
    struct Case {
        const char* key;
        int32_t expected;
    } cases[] = {{"a", 12}, {"b", -3}, {"c", 31}, {"d", 16}, {"e", 77},      {"f", 77},
                 {"g", 77}, {"h", -1}, {"i", 12}, {"j", 77}, {"missing", 77}};
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadInteger("n", c.key, 77), c.expected) << c.key;
    EXPECT_TRUE(ini.ReadBool("n", "a", false));
    EXPECT_TRUE(ini.ReadBool("n", "e", true)); // not a number: the default
    EXPECT_FALSE(ini.ReadBool("n", "e", false));
}

TEST_F(IniFixture, WritesKeepEveryOtherLine) {
    test::WriteFile(path, "; top comment\n"
                          "[COMMON]\n"
                          "LogON=Y ; kept as the value\n"
                          "LogLevel=ALL\n"
                          "\n"
                          "; about the next section\n"
                          "[NetOptions]\n"
                          "DataFeedLog=N\n");
    TIniFile ini(path);
    ini.WriteString("common", "LOGLEVEL", "DEBUG");
    ini.WriteString("Common", "SettingDir", "Settings");
    ini.WriteInteger("Brand", "version", 2007090600);
    EXPECT_EQ(test::ReadFile(path), "; top comment\n"
                                    "[COMMON]\n"
                                    "LogON=Y ; kept as the value\n"
                                    "LogLevel=DEBUG\n"
                                    "SettingDir=Settings\n"
                                    "\n"
                                    "; about the next section\n"
                                    "[NetOptions]\n"
                                    "DataFeedLog=N\n"
                                    "\n"
                                    "[Brand]\n"
                                    "version=2007090600\n");
    ini.DeleteKey("COMMON", "logon");
    ini.EraseSection("netoptions");
    EXPECT_EQ(test::ReadFile(path), "; top comment\n"
                                    "[COMMON]\n"
                                    "LogLevel=DEBUG\n"
                                    "SettingDir=Settings\n"
                                    "\n"
                                    "; about the next section\n"
                                    "[Brand]\n"
                                    "version=2007090600\n");
}

TEST_F(IniFixture, WriteCreatesTheFileAndKeepsCrLfAndBom) {
    TIniFile fresh(path);
    fresh.WriteBool("s", "on", true);
    EXPECT_EQ(test::ReadFile(path), "[s]\non=1\n");

    test::WriteFile(path, "\xEF\xBB\xBF[s]\r\na=1\r\n");
    TIniFile ini(path);
    ini.WriteString("s", "b", "line\nbreak=x");
    EXPECT_EQ(test::ReadFile(path), "\xEF\xBB\xBF[s]\r\na=1\r\nb=line break=x\r\n");
    EXPECT_EQ(ini.ReadString("s", "a", ""), "1");
}

TEST_F(IniFixture, SeesChangesMadeByOthers) {
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("s", "k", "none"), "none");
    test::WriteFile(path, "[s]\nk=first\n");
    EXPECT_EQ(ini.ReadString("s", "k", "none"), "first");
    TIniFile(path).WriteString("s", "k", "second value");
    EXPECT_EQ(ini.ReadString("s", "k", "none"), "second value");
}

TEST_F(IniFixture, CrLfAndCrAloneEndLinesAlikeAndWritesKeepTheFilesLineEnd) {
    struct Case {
        const char* text;
        const char* afterWrite;
    } cases[] = {
        {"[s]\na=1\n[t]\nb=2", "[s]\na=1\nc=3\n[t]\nb=2\n"},
        {"[s]\r\na=1\r\n[t]\r\nb=2", "[s]\r\na=1\r\nc=3\r\n[t]\r\nb=2\r\n"},
        {"[s]\ra=1\r[t]\rb=2\r", "[s]\ra=1\rc=3\r[t]\rb=2\r"},
        {"[s]\ra=1\n[t]\r\nb=2", "[s]\ra=1\rc=3\r[t]\rb=2\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        test::WriteFile(path, c.text);
        TIniFile ini(path);
        EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"s", "t"}));
        EXPECT_EQ(ini.ReadString("s", "a", ""), "1");
        EXPECT_EQ(ini.ReadString("t", "b", ""), "2");
        ini.WriteString("s", "c", "3");
        EXPECT_EQ(test::ReadFile(path), c.afterWrite);
    }
}

TEST_F(IniFixture, NamesAndValuesWithLineBreaksFindTheirLineAgain) {
    TIniFile ini(path);
    ini.WriteString("SRV\rA", "Add\rress", "one\r\ntwo");
    ini.WriteString("SRV\rA", "Add\rress", "three\rfour");
    EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"SRV A"});
    EXPECT_EQ(ini.ReadString("SRV A", "Add ress", ""), "three four");
    EXPECT_EQ(test::ReadFile(path), "[SRV A]\nAdd ress=three four\n");
}

TEST_F(IniFixture, BatchStoresTheWholeFileOnceAtCommit) {
    test::WriteFile(path, "[s]\na=old\n");
    TIniFile ini(path);
    {
        TIniBatch batch(ini);
        ini.WriteString("s", "a", "new");
        ini.WriteInteger("t", "b", 2);
        ini.DeleteKey("s", "missing");
        EXPECT_EQ(ini.ReadString("s", "a", ""), "new"); // the batch's own reads see its writes
        EXPECT_EQ(test::ReadFile(path), "[s]\na=old\n");
        batch.Commit();
    }
    EXPECT_EQ(test::ReadFile(path), "[s]\na=new\n\n[t]\nb=2\n");

    {
        TIniBatch dropped(ini);
        ini.WriteString("s", "a", "never stored");
    }
    EXPECT_EQ(ini.ReadString("s", "a", ""), "new");
    ini.WriteString("s", "a", "single"); // a write outside a batch is stored at once again
    EXPECT_EQ(test::ReadFile(path), "[s]\na=single\n\n[t]\nb=2\n");

    TIniBatch outer(ini);
    ini.WriteString("s", "a", "outer");
    {
        TIniBatch inner(ini);
        ini.WriteString("t", "b", "3"); // the inner batch ends without Commit: nothing is stored
    }
    EXPECT_THROW(outer.Commit(), EIniFileException);
    EXPECT_EQ(ini.ReadString("s", "a", ""), "single");
}

TEST_F(IniFixture, FailedCommitRaisesAndDropsTheBatch) {
    const std::string dir = test::MakeTempDir();
    TIniFile ini(dir + "sub/blocked.ini");
    test::WriteFile(dir + "sub", "a file where the folder should be");
    TIniBatch batch(ini);
    ini.WriteString("s", "a", "1");
    EXPECT_THROW(batch.Commit(), EIniFileException);
    EXPECT_EQ(ini.ReadString("s", "a", "none"), "none");
}
