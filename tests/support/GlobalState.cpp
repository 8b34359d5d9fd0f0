#include "support/GlobalState.h"

#include "core/ActivityLogSink.h"
#include "core/Color.h"
#include "core/DetailedLog.h"
#include "core/Dictionary.h"
#include "core/Dictionarys.h"
#include "core/FontSubstituting.h"
#include "core/GlobalVar.h"
#include "core/MainThread.h"
#include "core/MessageBox.h"
#include "core/ServerClock.h"
#include "platform/InternetState.h"
#include "platform/ProgramHome.h"
#include "platform/TickCount.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace korvane::test {

namespace {

std::vector<std::function<void()>>& Parts() {
    static std::vector<std::function<void()>> parts;
    return parts;
}

// Empties the program folder and seeds it again, as the first use in a process does; only a
// folder the test main made (never one kept with KORVANE_KEEP_HOME).
void ResetProgramFolder() {
    namespace fs = std::filesystem;
    const fs::path home = ProgramHome();
    const std::string made = (fs::temp_directory_path() / "korvane-test-").string();
    if (std::getenv("KORVANE_KEEP_HOME") || home.string().rfind(made, 0) != 0)
        return;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(home, ec))
        fs::remove_all(entry.path(), ec);
    SeedProgramFolder(ShippedDefaultsFolder(), ProgramHome());
}

void ResetLog() {
    StopDetailedLogger();
    SetDetailedLogging(false);
    FlushDetailedLog(); // drops what a test queued and never flushed
    SetConfiguredLogLevel(LogLevel::All);
    SetDailyLogFiles(true);
    SetLogWriteClock(nullptr);
    SetLoggerPeriod(std::chrono::seconds(10));
    SetActivityLogSink(nullptr);
}

void ResetSwitches() {
    DealerMode = false;
    ForceVersion = false;
    SettingDir = "Settings";
    ResetIniSwitches();
    ActivityLogUploadUrl = DefaultActivityLogUploadUrl;
    BrandSplashUrl.clear();
    BrandIconUrl.clear();
    BrandTitle.clear();
}

} // namespace

void AddGlobalReset(std::function<void()> reset) {
    Parts().push_back(std::move(reset));
}

void ResetGlobalState() {
    DrainMainThreadQueue();
    ResetLog();
    ResetSwitches();
    SetMessageBoxHandler(nullptr);
    SetSystemColorResolver(nullptr);
    SetApplicationIconLoader(nullptr);
    SetInternetConnectedForTests(std::nullopt);
    SetTickCountBiasForTests(0);
    ResetServerClock();
    std::setlocale(LC_ALL, "C");

    Dictionarys().SetOnLanguageChanged(nullptr);
    Dictionarys().Clear();
    Dictionary().Clear();
    Dictionary().SetDisplayMode(0);
    Dictionary().SetLanguage(0, "", "");
    LoadLogLevelNames();
    for (const auto& part : Parts())
        part();
    ResetProgramFolder();
    LoadFontSubstitutions("");
}

} // namespace korvane::test
