#pragma once
#include "server/SessionCommands.h"

#include <string>

namespace korvane {

// Where the self-update keeps its files. Written by the update procedure on the main thread
// before a worker starts; the workers only read it.
struct TUpdateInfo {
    std::string ProgramFolder; // ends with "/"
    std::string TempFolder;    // system temporary folder + "Korvane." + CURVER + "/"
    std::string BackupFolder;  // ProgramFolder + "Backup/"
    TTraderVersionCheckResult VersionResult;
    std::string SetupFile; // TempFolder + "KorvaneSetup.exe"
    std::string TempZip;   // TempFolder + "Korvane.zip"
    std::string BackupZip; // BackupFolder + "Korvane_yyyymmdd_hhnnsszzz.zip"
};

// Fills the paths from ProgramFolder and VersionResult.CurrentVersion under `tempRoot` (the
// system's temporary folder when empty) and creates TempFolder and BackupFolder, both readable
// by the user alone. The temporary folder is shared with other users: an existing
// "Korvane.<CURVER>" that is a symbolic link, no folder, or another user's is refused with
// std::runtime_error, as is a folder that cannot be made.
void PrepareUpdatePaths(TUpdateInfo& info, const std::string& tempRoot = {});

} // namespace korvane
