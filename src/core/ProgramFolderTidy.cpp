#include "core/ProgramFolderTidy.h"

#include "core/ActivityLog.h"
#include "core/DetailedLog.h"
#include "core/GlobalVar.h"
#include "platform/FileStamp.h"
#include "platform/PrivateFiles.h"
#include "platform/RegistryStore.h"

#include <filesystem>

namespace korvane {

void TidyProgramFolder() {
    const std::string registry = TRegistryStore::Default().FilePath();
    const std::string registryFolder = std::filesystem::path(registry).parent_path().string();
    RemoveUnfinishedSaves(ProgramFolder(), false);
    RemoveUnfinishedSaves(registryFolder, false);
    RemoveUnfinishedSaves(ServersFolder(), true);
    if (!RemoveStaleLockFile(LockFileFor(registry)))
        WriteLog("The registry store is locked by a running process", LogName::KorvaneState, LogLevel::Warn,
                 Now());
    for (const std::string& path :
         {registryFolder, ServersFile(), UsersFolder(), ActivityLogFolder(), DetailedLogFolder()})
        TightenToOwner(path);
}

} // namespace korvane
