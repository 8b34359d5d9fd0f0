#pragma once
#include "core/DetailedLog.h"

#include <string>

namespace korvane {

// The program-wide switches of "Korvane.ini" that the navigator reads while it is created and
// partly writes back at exit. Plain values; ApplyNavigatorIni hands them to the subsystems
// they govern.
struct TNavigatorIniSettings {
    // Read before the rest.
    std::string DictionarysFile;
    bool SendErrorToKO = true;
    bool SendStatisticsToKO = true;
    int GatewayTimeout = 10;
    // [COMMON] and [NetOptions], in reading order.
    bool LogON = true;
    bool CantShowMinimizedNavigator = true;
    bool DisableHistoryOptimization = false;
    bool SOSF = true;
    bool InspectAutoSize = true;
    std::string SettingDir = "Settings";
    std::string DefaultForArrange = "DefaultKOArrange.xml";
    std::string DefaultForJustChart = "JustChart.xml";
    LogLevel Level = LogLevel::All;
    bool EnableStopDef = false;
    bool EnableLimitDef = false;
    int FirstLoadKf = 1;
    std::string ActivityLogUploadUrl;
    int WarningLimit = 2;
    bool ForceVersionSSL = false;
    int VersionSSLPort = 443;
    std::string LogModificator = "N";
    int MSGGoodPacketWait = 5;
    int MSGWaitForRestore = 10;
    int ChartingTimeout = 60;
    bool DisableUpdate = false;
    // Address the connection checker fetches to tell whether the Internet is reachable.
    std::string ConnectionProbeUrl;

    // Request tracing by LogModificator: a kind is traced unless its character is "0".
    bool TraceOpenCandles() const { return TracedAt(0); }
    bool TraceHistory() const { return TracedAt(1); }
    bool TracePolls() const { return TracedAt(2); }

private:
    bool TracedAt(size_t i) const { return i >= LogModificator.size() || LogModificator[i] != '0'; }
};

inline constexpr const char* NavigatorIniFileName = "Korvane.ini";
inline constexpr const char* DefaultConnectionProbeUrl = "https://www.debian.org/";

// LogLevel text to level: "ALL" ... "OFF" in any case, also the current language's level
// names; anything else Always (read again once the language is known).
LogLevel ParseLogLevel(const std::string& text);

// Every key of the file, defaults for the missing ones and for a missing file. A failure while
// reading keeps the keys not read yet at their defaults and is logged.
TNavigatorIniSettings ReadNavigatorIni(const std::string& path);

// Writes LogLevel (its English name), InspectAutoSize, EnableStopDef and EnableLimitDef to
// [COMMON] when the file exists (it is never created). False when the keys could not be stored.
bool WriteNavigatorIni(const std::string& path, const TNavigatorIniSettings& settings);

// Hands the values to the logger, the request tracing, the messaging service and the program's
// INI switches.
void ApplyNavigatorIni(const TNavigatorIniSettings& settings);

// The settings read at start-up (defaults before); main thread.
TNavigatorIniSettings& NavigatorIni();

} // namespace korvane
