#pragma once
// Program-wide state that belongs to no single object: the program folder and the folders
// derived from it, the unique id, the command-line switches, the brand settings of
// "Settings.ini", the INI-driven switches, and (through the headers below) the server clock
// and the small shared helpers. The globals are written on the main thread during start-up
// (InitGlobalVar, the INI reader, the options); worker threads only read them.
#include "core/ActivityLogSink.h"
#include "core/Color.h"
#include "core/NumberText.h"
#include "core/Paths.h"
#include "core/ServerClock.h"
#include "core/TextUtils.h"

#include <functional>
#include <string>
#include <vector>

namespace korvane {

inline constexpr const char* IndicatorExtension = "zeded";
inline constexpr const char* TradingSystemExtension = "radid";
inline constexpr const char* FontSubstitutionFile = "fontsubst.xml";
inline constexpr int BuildNumber = 2007090600;
inline constexpr int DesktopProgramBuild = 20020814;
inline constexpr const char* VersionText = "1.8.6.1";
inline constexpr const char* DefaultBrandTitle = "Velmora";
// Default of the INI value [NetOptions] "ActivityLogUploadURL".
inline constexpr const char* DefaultActivityLogUploadUrl = "https://upload.example.com/korvane/activitylog";

// Folders, each ending with "/". ProgramFolder is the per-user program folder (ProgramHome()).
std::string ProgramFolder();
std::string HistoryCacheFolder(); // created when missing
std::string StdIndicatorScriptsFolder();
std::string IndicatorScriptsFolder();
std::string StdTradingSystemFolder();
std::string TradingSystemFolder();
std::string StdIndicatorsFolder();
std::string UsersFolder();
std::string ServersFolder();
std::string ServersFile(); // ProgramFolder + "Servers.ini"

// "Accounts", "Spreadsheet long", "Open positions", "Order list", "Summary by accounts".
const std::vector<std::string>& GridTableNames();

// Command-line switches.
inline bool DealerMode = false;   // "/dealer"
inline bool ForceVersion = false; // "-forcever"

// Switches of "Korvane.ini" that the application shell's INI reader sets.
inline std::string SettingDir = "Settings";
inline bool DisableHistoryOptimization = false;
inline bool DataFeedLog = false;
inline int FirstLoadKf = 1;
inline bool ForceVersionSSL = false;
inline int VersionSSLPort = 0;
inline int ChartingTimeout = 0;
inline std::string ActivityLogUploadUrl = DefaultActivityLogUploadUrl;

// Puts the switches from DisableHistoryOptimization to ChartingTimeout back to their defaults
// (start-up).
void ResetIniSwitches();

// Brand settings ("Settings.ini", section "settings").
inline std::string BrandSplashUrl;
inline std::string BrandIconUrl;
inline std::string BrandTitle;

// Start-up: seeds the random generator, tidies the program folder (TidyProgramFolder), loads
// the unique id, resets the INI switches, makes the program folder the current directory and
// creates the history cache folder, scans the command line and reads the brand settings. Main
// thread, before any window exists.
void InitGlobalVar(int argc, char** argv);

// Exact, case-sensitive: "/dealer" sets DealerMode, "-forcever" sets ForceVersion.
void ScanCommandLine(const std::vector<std::string>& args);

// Reads the brand globals when "Settings.ini" carries this build's "version", else clears the
// URLs and takes the default title; then reloads the application icon. Failures are ignored.
void LoadBrandSettings();
// Writes "version" and the three brand values, then reloads the application icon. Failures
// are ignored.
void WriteBrandSettings();
// The widget layer's loader of the application icon (given ProgramFolder + "ko.ico").
void SetApplicationIconLoader(std::function<void(const std::string& iconPath)> loader);

// The program's unique id (a braced GUID) from the registry key "General", made and stored
// on first start. Loaded on first use; any thread.
std::string ProgramUniqueId();
void LoadProgramUniqueId();

// Next indicator id: unique id + "{I" + the stored counter + 1 in 16 digits + "}"; the counter
// is stored back. Empty when the registry cannot be read or written. Any thread.
std::string NewIndicatorId();

// True when the current language's short name is "CHS", "CHT", "KOR", "ARA" or "JPN"; false
// before a language is selected. Main thread.
bool IsAsianOrArabicLanguage();

// Password of the indicator and trading-system packages: "Korvane.ini" [COMMON]
// "PackagePassword", with the built-in default when the key is missing.
std::string PackagePassword();

} // namespace korvane
