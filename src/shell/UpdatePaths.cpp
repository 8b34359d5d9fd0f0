#include "shell/UpdatePaths.h"

#include "core/DateTime.h"
#include "platform/PrivateFiles.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {

namespace {

// Creates the folder as 0700, or accepts an existing one only when it is a real folder of ours;
// lstat so that a link planted by another user is never followed.
void MakeOwnTempFolder(const std::string& folder) {
    const std::string path = folder.substr(0, folder.size() - 1);
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("Cannot create " + path + ": " + std::strerror(errno));
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        throw std::runtime_error("Cannot read " + path + ": " + std::strerror(errno));
    if (S_ISLNK(info.st_mode) || !S_ISDIR(info.st_mode))
        throw std::runtime_error(path + " is no folder of its own");
    if (info.st_uid != geteuid())
        throw std::runtime_error(path + " belongs to another user");
    if ((info.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0)
        throw std::runtime_error("Cannot protect " + path + ": " + std::strerror(errno));
}

} // namespace

void PrepareUpdatePaths(TUpdateInfo& info, const std::string& tempRoot) {
    std::string root = tempRoot.empty() ? QDir::tempPath().toStdString() : tempRoot;
    if (root.empty() || root.back() != '/')
        root += '/';
    info.TempFolder = root + "Korvane." + std::to_string(info.VersionResult.CurrentVersion) + "/";
    info.SetupFile = info.TempFolder + "KorvaneSetup.exe";
    info.BackupFolder = info.ProgramFolder + "Backup/";
    info.BackupZip = info.BackupFolder + "Korvane_" + FormatDateTime("yyyymmdd_hhnnsszzz", Now()) + ".zip";
    info.TempZip = info.TempFolder + "Korvane.zip";
    MakeOwnTempFolder(info.TempFolder);
    if (!CreatePrivateFolder(info.BackupFolder))
        throw std::runtime_error("Cannot create " + info.BackupFolder);
}

} // namespace korvane
