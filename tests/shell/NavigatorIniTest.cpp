// The navigator's keys of "Korvane.ini": how each text becomes a value, and what is written back.
#include "shell/NavigatorIni.h"
#include "core/DetailedLog.h"
#include "core/GlobalVar.h"
#include "platform/IniFile.h"
#include "server/MessagingService.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace korvane;
using namespace korvane::test;

namespace {

TNavigatorIniSettings ReadWith(const std::string& section, const std::string& key, const std::string& value) {
    const std::string path = ProgramFolder() + "Korvane.ini";
    TIniFile(path).WriteString(section, key, value);
    return ReadNavigatorIni(path);
}

} // namespace

TEST(NavigatorIni, MissingFileGivesEveryDefaultAndIsNeverCreated) {
    const std::string path = ProgramFolder() + "Missing.ini";
    TNavigatorIniSettings s = ReadNavigatorIni(path);
    EXPECT_TRUE(s.LogON);
    EXPECT_EQ(s.Level, LogLevel::All);
    EXPECT_EQ(s.WarningLimit, 2);
    EXPECT_EQ(s.VersionSSLPort, 443);
    EXPECT_EQ(s.ChartingTimeout, 60);
    EXPECT_FALSE(s.DisableUpdate);
    EXPECT_EQ(s.ConnectionProbeUrl, DefaultConnectionProbeUrl);
    s.Level = LogLevel::Error;
    EXPECT_TRUE(WriteNavigatorIni(path, s));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(NavigatorIni, LogLevelNames) {
    const struct {
        const char* text;
        LogLevel level;
    } cases[] = {{"ALL", LogLevel::All},   {"debug", LogLevel::Debug},    {"Info", LogLevel::Info},
                 {"WARN", LogLevel::Warn}, {"error", LogLevel::Error},    {"FATAL", LogLevel::Fatal},
                 {"off", LogLevel::Off},   {"verbose", LogLevel::Always}, {"", LogLevel::Always}};
    for (const auto& c : cases)
        EXPECT_EQ(ReadWith("COMMON", "LogLevel", c.text).Level, c.level) << c.text;
}

TEST(NavigatorIni, NumbersAreClampedOrFallBack) {
    EXPECT_EQ(ReadWith("NetOptions", "WarningLimit", "0").WarningLimit, 1);
    EXPECT_EQ(ReadWith("NetOptions", "WarningLimit", "9").WarningLimit, 5);
    EXPECT_EQ(ReadWith("NetOptions", "WarningLimit", "two").WarningLimit, 2);
    EXPECT_EQ(ReadWith("NetOptions", "FirstLoadKf", "x").FirstLoadKf, 1);
    EXPECT_EQ(ReadWith("NetOptions", "ChartingTimeout", "0x10").ChartingTimeout, 60);
}

TEST(NavigatorIni, YesRulesDifferByKey) {
    EXPECT_FALSE(ReadWith("COMMON", "CantShowMinimizedNavigator", "yes").CantShowMinimizedNavigator);
    EXPECT_TRUE(ReadWith("COMMON", "LogON", "yes").LogON);
    EXPECT_FALSE(ReadWith("COMMON", "LogON", "").LogON);
    EXPECT_TRUE(ReadWith("COMMON", "DisableUpdate", "y").DisableUpdate);
    EXPECT_TRUE(ReadWith("COMMON", "DisableUpdate", "Yes please").DisableUpdate);
    EXPECT_FALSE(ReadWith("COMMON", "DisableUpdate", "no").DisableUpdate);
    EXPECT_TRUE(ReadWith("COMMON", "EnableStopDef", "y").EnableStopDef);
    EXPECT_FALSE(ReadWith("COMMON", "EnableStopDef", "yes").EnableStopDef);
}

TEST(NavigatorIni, LogModificatorTracesEachKindUnlessZero) {
    const struct {
        const char* text;
        bool candles, history, polls;
    } cases[] = {{"N", true, true, true},
                 {"000", false, false, false},
                 {"10", true, false, true},
                 {"0", false, true, true}};
    for (const auto& c : cases) {
        const TNavigatorIniSettings s = ReadWith("NetOptions", "LogModificator", c.text);
        EXPECT_EQ(s.TraceOpenCandles(), c.candles) << c.text;
        EXPECT_EQ(s.TraceHistory(), c.history) << c.text;
        EXPECT_EQ(s.TracePolls(), c.polls) << c.text;
    }
}

TEST(NavigatorIni, AppliedValuesReachTheLoggerAndTheMessagingService) {
    TIniFile ini(ProgramFolder() + "Korvane.ini");
    ini.WriteString("COMMON", "LogON", "N");
    ini.WriteString("COMMON", "LogLevel", "WARN");
    ini.WriteString("NetOptions", "WarningLimit", "4");
    ini.WriteString("NetOptions", "LogModificator", "110");
    ApplyNavigatorIni(ReadNavigatorIni(ini.FileName()));
    EXPECT_FALSE(DetailedLogging());
    EXPECT_EQ(ConfiguredLogLevel(), LogLevel::Warn);
    EXPECT_EQ(DefaultMessagingWarningLimit(), 4);
    EXPECT_FALSE(PollTraceEnabled());
}

TEST(NavigatorIni, WrittenKeysReadBackTheSame) {
    const std::string path = ProgramFolder() + "Korvane.ini";
    TIniFile(path).WriteString("COMMON", "Other", "kept");
    TNavigatorIniSettings s = ReadNavigatorIni(path);
    s.Level = LogLevel::Debug;
    s.InspectAutoSize = false;
    s.EnableLimitDef = true;
    ASSERT_TRUE(WriteNavigatorIni(path, s));
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("COMMON", "LogLevel", ""), "DEBUG");
    EXPECT_EQ(ini.ReadString("COMMON", "InspectAutoSize", ""), "N");
    EXPECT_EQ(ini.ReadString("COMMON", "EnableStopDef", ""), "N");
    EXPECT_EQ(ini.ReadString("COMMON", "EnableLimitDef", ""), "Y");
    EXPECT_EQ(ini.ReadString("COMMON", "Other", ""), "kept");
    const TNavigatorIniSettings back = ReadNavigatorIni(path);
    EXPECT_EQ(back.Level, LogLevel::Debug);
    EXPECT_FALSE(back.InspectAutoSize);
    EXPECT_TRUE(back.EnableLimitDef);
}
