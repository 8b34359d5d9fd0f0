#include "shell/NavigatorIni.h"

#include "core/GlobalVar.h"
#include "core/NumberText.h"
#include "platform/IniFile.h"
#include "platform/TextCase.h"
#include "server/ChartCommands.h"
#include "server/MessagingService.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>

namespace korvane {

namespace {

constexpr std::array<const char*, 7> EnglishLevelNames = {"OFF",  "FATAL", "ERROR", "WARN",
                                                          "INFO", "DEBUG", "ALL"};

bool FirstLetterYes(const std::string& v) {
    return !v.empty() && (v[0] == 'Y' || v[0] == 'y');
}
bool WholeYes(const std::string& v) {
    return v == "Y" || v == "y";
}
bool UpperYes(const std::string& v) {
    return UpperCase(v) == "Y";
}
const char* YesNo(bool on) {
    return on ? "Y" : "N";
}

// Reads keys of one file whose absence gives every default.
class TIniReader {
public:
    explicit TIniReader(const std::string& path) {
        if (std::filesystem::exists(path))
            ini_.emplace(path);
    }
    std::string Text(const char* section, const char* key, const std::string& def) const {
        return ini_ ? ini_->ReadString(section, key, def) : def;
    }
    int Integer(const char* section, const char* key, int def) const {
        int value = def;
        return TryParseInt(Text(section, key, ""), value) ? value : def;
    }

private:
    std::optional<TIniFile> ini_;
};

} // namespace

LogLevel ParseLogLevel(const std::string& text) {
    const std::string upper = UpperCase(text);
    for (size_t i = 0; i < EnglishLevelNames.size(); ++i)
        if (upper == EnglishLevelNames[i] ||
            (!upper.empty() && upper == UpperCase(LogLevelName(LogLevel(i)))))
            return LogLevel(i);
    return LogLevel::Always;
}

TNavigatorIniSettings ReadNavigatorIni(const std::string& path) {
    TNavigatorIniSettings s;
    s.ActivityLogUploadUrl = DefaultActivityLogUploadUrl;
    s.ConnectionProbeUrl = DefaultConnectionProbeUrl;
    try {
        const TIniReader ini(path);
        s.DictionarysFile = ini.Text("COMMON", "DictionarysFile", "");
        s.SendErrorToKO = UpperYes(ini.Text("NetOptions", "SendErrorToKO", "Y"));
        s.SendStatisticsToKO = UpperYes(ini.Text("NetOptions", "SendStatisticsToKO", "Y"));
        s.GatewayTimeout = ini.Integer("NetOptions", "GatewayTimeout", 10);

        s.LogON = FirstLetterYes(ini.Text("COMMON", "LogON", "Y"));
        s.CantShowMinimizedNavigator = WholeYes(ini.Text("COMMON", "CantShowMinimizedNavigator", "Y"));
        s.DisableHistoryOptimization = FirstLetterYes(ini.Text("COMMON", "DisableHistoryOptimization", "N"));
        s.SOSF = FirstLetterYes(ini.Text("COMMON", "SOSF", "Y"));
        s.InspectAutoSize = UpperYes(ini.Text("COMMON", "InspectAutoSize", "Y"));
        s.SettingDir = ini.Text("COMMON", "SettingDir", "Settings");
        s.DefaultForArrange = ini.Text("COMMON", "DEFFAULTFORARRANGE", "DefaultKOArrange.xml");
        s.DefaultForJustChart = ini.Text("COMMON", "DEFFAULTFORJUSTCHART", "JustChart.xml");
        s.Level = ParseLogLevel(ini.Text("COMMON", "LogLevel", "ALL"));
        s.EnableStopDef = UpperYes(ini.Text("COMMON", "EnableStopDef", "N"));
        s.EnableLimitDef = UpperYes(ini.Text("COMMON", "EnableLimitDef", "N"));
        s.FirstLoadKf = ini.Integer("NetOptions", "FirstLoadKf", 1);
        s.ActivityLogUploadUrl = ini.Text("NetOptions", "ActivityLogUploadURL", DefaultActivityLogUploadUrl);
        s.WarningLimit = std::clamp(ini.Integer("NetOptions", "WarningLimit", 2), 1, 5);
        s.ForceVersionSSL = FirstLetterYes(ini.Text("NetOptions", "ForceVersionSSL", "N"));
        s.VersionSSLPort = ini.Integer("NetOptions", "VersionSSLPort", 443);
        s.LogModificator = ini.Text("NetOptions", "LogModificator", "N");
        s.MSGGoodPacketWait = ini.Integer("NetOptions", "MSGGoodPacketWait", 5);
        s.MSGWaitForRestore = ini.Integer("NetOptions", "MSGWaitForRestore", 10);
        s.ChartingTimeout = ini.Integer("NetOptions", "ChartingTimeout", 60);
        s.DisableUpdate = FirstLetterYes(ini.Text("COMMON", "DisableUpdate", "N"));
        s.ConnectionProbeUrl = ini.Text("NetOptions", "ConnectionProbeURL", DefaultConnectionProbeUrl);
    } catch (const std::exception& e) {
        LogFailure("Reading the navigator settings of Korvane.ini", e);
    }
    return s;
}

bool WriteNavigatorIni(const std::string& path, const TNavigatorIniSettings& settings) {
    if (!std::filesystem::exists(path))
        return true;
    try {
        TIniFile ini(path);
        TIniBatch batch(ini);
        const auto level = static_cast<size_t>(settings.Level);
        ini.WriteString("COMMON", "LogLevel",
                        level < EnglishLevelNames.size() ? EnglishLevelNames[level] : "UNKNOWN");
        ini.WriteString("COMMON", "InspectAutoSize", YesNo(settings.InspectAutoSize));
        ini.WriteString("COMMON", "EnableStopDef", YesNo(settings.EnableStopDef));
        ini.WriteString("COMMON", "EnableLimitDef", YesNo(settings.EnableLimitDef));
        batch.Commit();
        return true;
    } catch (const std::exception& e) {
        LogFailure("Writing the navigator settings of Korvane.ini", e);
        return false;
    }
}

void ApplyNavigatorIni(const TNavigatorIniSettings& s) {
    SetDetailedLogging(s.LogON);
    SetConfiguredLogLevel(s.Level);
    SettingDir = s.SettingDir;
    DisableHistoryOptimization = s.DisableHistoryOptimization;
    FirstLoadKf = s.FirstLoadKf;
    ActivityLogUploadUrl = s.ActivityLogUploadUrl;
    ForceVersionSSL = s.ForceVersionSSL;
    VersionSSLPort = s.VersionSSLPort;
    ChartingTimeout = s.ChartingTimeout;
    SetDefaultMessagingWarningLimit(s.WarningLimit);
    SetOpenCandlesTrace(s.TraceOpenCandles());
    SetHistoryTrace(s.TraceHistory());
    SetPollTraceEnabled(s.TracePolls());
}

TNavigatorIniSettings& NavigatorIni() {
    static TNavigatorIniSettings settings;
    return settings;
}

} // namespace korvane
