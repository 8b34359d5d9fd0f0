#include "core/ProgramFolderTidy.h"

#include "core/ActivityLog.h"
#include "core/DetailedLog.h"
#include "core/GlobalVar.h"
#include "core/MessageBox.h"
#include "core/XMLFile.h"
#include "platform/FileStamp.h"
#include "platform/SettingsFileLimit.h"
#include "platform/PrivateFiles.h"
#include "platform/ProgramHome.h"
#include "platform/RegistryStore.h"
#include "platform/TextCase.h"

#include <filesystem>
#include <vector>

namespace korvane {

namespace {

// The settings and list files of the program folder's top level, read before anything could
// tell a damaged one from a good one.
void SetAsideOversizedFiles() {
    std::vector<std::string> oversized;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(ProgramFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string extension = FoldCase(it->path().extension().string());
        if ((extension == ".ini" || extension == ".xml") &&
            FileStamp::Of(it->path().string()).size > MaxSettingsFileBytes)
            oversized.push_back(it->path().filename().string());
    }
    for (const std::string& name : oversized)
        RestoreDamagedProgramFile(name, OversizedFileReason);
}

} // namespace

void TidyProgramFolder() {
    const std::string registry = TRegistryStore::Default().FilePath();
    const std::string registryFolder = std::filesystem::path(registry).parent_path().string();
    // Every folder the program saves into lies below the program folder.
    RemoveUnfinishedSaves(ProgramFolder(), true);
    if (!RemoveStaleLockFile(LockFileFor(registry)))
        WriteLog("The registry store is locked by a running process", LogName::KorvaneState, LogLevel::Warn,
                 Now());
    for (const std::string& path :
         {registryFolder, ServersFile(), UsersFolder(), ActivityLogFolder(), DetailedLogFolder()})
        TightenToOwner(path);
    SetAsideOversizedFiles();
    if (const std::string aside = TRegistryStore::Default().TakeSetAsideFile(); !aside.empty()) {
        WriteLog("Unreadable " + registry + " moved to " + aside, LogName::ClientInternalError,
                 LogLevel::Always, Now());
        ShowMessageBox("The stored settings \"" + registry + "\" could not be read. They were kept as \"" +
                           aside + "\"; the last server, login and other stored choices start afresh.",
                       "Warning", TMsgDlgType::mtWarning);
    }
}

bool RestoreDamagedProgramFile(const std::string& relativePath, const std::string& reason) {
    const std::string path = ProgramFolder() + relativePath;
    std::string aside;
    if (std::filesystem::exists(path) && (aside = MoveUnreadableFileAside(path, reason)).empty())
        return false;
    const bool seeded = SeedFromShippedDefault(relativePath);
    ShowMessageBox("\"" + path + "\" could not be read (" + reason + ")" +
                       (aside.empty() ? "" : "; it was kept as \"" + aside + "\"") +
                       (seeded ? " and replaced by the default one." : "."),
                   "Warning", TMsgDlgType::mtWarning);
    return seeded;
}

} // namespace korvane
