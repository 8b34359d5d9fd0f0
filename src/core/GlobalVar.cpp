/*
 * Holds program-wide state: folder paths under ProgramHome, command-line and INI switches, brand
 * settings, and the unique id and indicator counter kept under one registry key. The unique id is
 * guarded by g_idLock and loaded lazily on first use. The icon loader is guarded by g_iconLock but
 * called outside it. InitGlobalVar fixes the start-up order: tidy the folder, load the id, reset
 * switches, set the current directory, create the history cache, scan arguments, then read brand
 * settings.
 */
#include "core/GlobalVar.h"

#include "core/DetailedLog.h"
#include "core/Dictionarys.h"
#include "core/ProgramFolderTidy.h"
#include "platform/IniFile.h"
#include "platform/ProgramHome.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace korvane {

namespace {

constexpr const char* GeneralKey = "Software\\Morvex\\Korvane\\General";
constexpr const char* DefaultPackagePassword = "zd7-Kv-pkg";

std::mutex g_idLock;
std::string g_uniqueId;
// This is set before the registry read, so a failed read is not retried by ProgramUniqueId; only
// LoadProgramUniqueId reads again.
bool g_uniqueIdLoaded = false;

std::mutex g_iconLock;
std::function<void(const std::string&)> g_iconLoader;

// The loader is copied under the lock and called after releasing it, so a loader that calls
// SetApplicationIconLoader does not deadlock on the non-recursive mutex. Nothing happens until a
// loader is set.
void LoadApplicationIcon() {
    std::function<void(const std::string&)> loader;
    {
        std::lock_guard lock(g_iconLock);
        loader = g_iconLoader;
    }
    if (loader)
        loader(ProgramFolder() + "ko.ico");
}

// The caller must hold g_idLock. When the read-only value is empty, the key is opened writable
// (created if absent) and read again before a new upper-case braced GUID is made and stored.
void LoadProgramUniqueIdLocked() {
    g_uniqueIdLoaded = true;
    g_uniqueId.clear();
    try {
        TRegistry reg;
        // Read without the store's lock file (and its disk flush) on every start but the first.
        if (reg.OpenKeyReadOnly(GeneralKey))
            g_uniqueId = reg.ReadString("ProgramUniqueID");
        if (!g_uniqueId.empty())
            return;
        // If the key cannot be opened for writing, the id stays empty while the loaded flag stays
        // true.
        if (!reg.OpenKey(GeneralKey, true))
            return;
        g_uniqueId = reg.ReadString("ProgramUniqueID");
        if (g_uniqueId.empty()) {
            g_uniqueId = QUuid::createUuid().toString(QUuid::WithBraces).toUpper().toStdString();
            reg.WriteString("ProgramUniqueID", g_uniqueId);
        }
    } catch (const std::exception& e) {
        // A value of another type or an unwritable store: the id stays as far as it got.
        LogFailure("ProgramUniqueID", e);
    }
}

} // namespace

std::string ProgramFolder() {
    return ProgramHome();
}

std::string HistoryCacheFolder() {
    const std::string folder = ProgramFolder() + "HistoryCache/";
    // mkpath also creates missing parents; the path is returned whether or not creation succeeded.
    if (!QFileInfo(QString::fromStdString(folder)).isDir())
        QDir().mkpath(QString::fromStdString(folder));
    return folder;
}

std::string StdIndicatorScriptsFolder() {
    return ProgramFolder() + "stdIndicatorScripts/";
}
std::string IndicatorScriptsFolder() {
    return ProgramFolder() + "IndicatorScripts/";
}
std::string StdTradingSystemFolder() {
    return ProgramFolder() + "stdTradingSystem/";
}
std::string TradingSystemFolder() {
    return ProgramFolder() + "TradingSystem/";
}
std::string StdIndicatorsFolder() {
    return ProgramFolder() + "stdIndicators/";
}
std::string UsersFolder() {
    return ProgramFolder() + "users/";
}
std::string ServersFolder() {
    return ProgramFolder() + "servers/";
}
std::string ServersFile() {
    return ProgramFolder() + "Servers.ini";
}

const std::vector<std::string>& GridTableNames() {
    static const std::vector<std::string> names = {"Accounts", "Spreadsheet long", "Open positions",
                                                   "Order list", "Summary by accounts"};
    return names;
}

void ScanCommandLine(const std::vector<std::string>& args) {
    // Each argument is tested against both switches. Unknown or repeated arguments change nothing,
    // and a switch is only ever set to true here.
    for (const auto& arg : args) {
        if (arg == "/dealer")
            DealerMode = true;
        if (arg == "-forcever")
            ForceVersion = true;
    }
}

void ResetIniSwitches() {
    DisableHistoryOptimization = false;
    DataFeedLog = false;
    FirstLoadKf = 1;
    ForceVersionSSL = false;
    VersionSSLPort = 0;
    ChartingTimeout = 0;
}

void InitGlobalVar(int argc, char** argv) {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    TidyProgramFolder(); // before the registry store is read
    DealerMode = false;
    LoadProgramUniqueId();

    ResetIniSwitches();
    SetActivityLogSink(nullptr);

    // Relative paths used later resolve against the program folder from here on.
    QDir::setCurrent(QString::fromStdString(ProgramFolder()));
    HistoryCacheFolder();

    std::vector<std::string> args;
    // The loop starts at 1 to skip the program's own path.
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    ScanCommandLine(args);

    LoadBrandSettings();
}

void LoadBrandSettings() {
    try {
        const TIniFile ini(ProgramFolder() + "Settings.ini");
        // The stored version must equal BuildNumber as decimal text, "2007090600". Settings
        // written by any other build are ignored and the defaults are taken instead.
        if (ini.ReadString("settings", "version", "") == std::to_string(BuildNumber)) {
            BrandSplashUrl = ini.ReadString("settings", "BRAND_SPLASH_SCREEN_URL", "");
            BrandIconUrl = ini.ReadString("settings", "BRAND_ICON_URL", "");
            BrandTitle = ini.ReadString("settings", "BRAND_TITLE", "");
        } else {
            BrandSplashUrl.clear();
            BrandIconUrl.clear();
            BrandTitle = DefaultBrandTitle;
        }
        // The icon is reloaded on both branches, so a default title still gets the icon.
        LoadApplicationIcon();
    } catch (const std::exception& e) {
        LogFailure("ReadBrandSettings", e);
    }
}

void WriteBrandSettings() {
    try {
        TIniFile ini(ProgramFolder() + "Settings.ini");
        ini.WriteString("settings", "version", std::to_string(BuildNumber));
        ini.WriteString("settings", "BRAND_SPLASH_SCREEN_URL", BrandSplashUrl);
        ini.WriteString("settings", "BRAND_ICON_URL", BrandIconUrl);
        ini.WriteString("settings", "BRAND_TITLE", BrandTitle);
        LoadApplicationIcon();
    } catch (const std::exception& e) {
        LogFailure("WriteBrandSettings", e);
    }
}

void SetApplicationIconLoader(std::function<void(const std::string& iconPath)> loader) {
    std::lock_guard lock(g_iconLock);
    g_iconLoader = std::move(loader);
}

void LoadProgramUniqueId() {
    std::lock_guard lock(g_idLock);
    LoadProgramUniqueIdLocked();
}

std::string ProgramUniqueId() {
    std::lock_guard lock(g_idLock);
    if (!g_uniqueIdLoaded)
        LoadProgramUniqueIdLocked();
    return g_uniqueId;
}

std::string NewIndicatorId() {
    // The id is fetched before taking g_idLock, because ProgramUniqueId locks the same
    // non-recursive mutex.
    const std::string uniqueId = ProgramUniqueId();
    std::lock_guard lock(g_idLock); // one counter step at a time within the program
    try {
        TRegistry reg;
        if (!reg.OpenKey(GeneralKey, true))
            return {};
        int64_t last = 1;
        // A missing counter value throws ERegistryException and counts as 1, so the first id
        // carries 2.
        try {
            last = reg.ReadInteger("LastIndikatorID");
        } catch (const ERegistryException&) {
            last = 1;
        }
        const int64_t next = last + 1;
        // Past the 32-bit range nothing is written and the result is empty, since the value is
        // stored as int32.
        if (next > INT32_MAX)
            return {};
        reg.WriteInteger("LastIndikatorID", static_cast<int32_t>(next));
        char digits[32];
        // This zero-pads to 16 digits: next 2 gives "0000000000000002", making the id the GUID
        // followed by "{I0000000000000002}".
        std::snprintf(digits, sizeof digits, "%.16lld", static_cast<long long>(next));
        return uniqueId + "{I" + digits + "}";
    } catch (const std::exception&) {
        return {};
    }
}

bool IsAsianOrArabicLanguage() {
    const TDictionaryItem* current = Dictionarys().Current();
    if (!current)
        return false;
    // The short name must match one of these five codes exactly, case included.
    for (const char* name : {"CHS", "CHT", "KOR", "ARA", "JPN"})
        if (current->shortName == name)
            return true;
    return false;
}

// The INI file is read on every call; nothing is cached.
std::string PackagePassword() {
    return TIniFile(ProgramFolder() + "Korvane.ini")
        .ReadString("COMMON", "PackagePassword", DefaultPackagePassword);
}

} // namespace korvane
