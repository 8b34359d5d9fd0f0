#include "platform/PrivateFiles.h"

#include <QLockFile>
#include <QString>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {

namespace fs = std::filesystem;

namespace {

void TakeAwayOthers(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode) && (st.st_mode & 077) != 0)
        ::chmod(path.c_str(), st.st_mode & 0700);
}

} // namespace

bool CreatePrivateFolder(const std::string& folder) {
    std::error_code ec;
    fs::path built;
    for (const fs::path& part : fs::path(folder)) {
        built /= part;
        if (part.empty() || fs::exists(built, ec))
            continue;
        ::mkdir(built.c_str(), 0700);
    }
    ::chmod(folder.c_str(), 0700);
    return fs::is_directory(folder, ec);
}

std::FILE* OpenPrivateForAppend(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "a+b");
    if (!file)
        ::close(fd);
    return file;
}

bool EndsInsideALine(std::FILE* file) {
    struct stat st {};
    char last = '\n';
    const int fd = ::fileno(file);
    return ::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 &&
           last != '\n';
}

void TightenToOwner(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec)))
        return;
    TakeAwayOthers(path);
    if (!fs::is_directory(fs::symlink_status(path, ec)))
        return;
    for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        TakeAwayOthers(it->path());
}

std::string LockFileFor(const std::string& path) {
    return path + ".lock";
}

bool RemoveStaleLockFile(const std::string& lockFile) {
    std::error_code ec;
    if (!fs::exists(lockFile, ec))
        return true;
    // A lock whose process is gone is taken over; letting go of it removes the file.
    QLockFile lock(QString::fromStdString(lockFile));
    if (!lock.tryLock(0))
        return false;
    lock.unlock();
    return true;
}

} // namespace korvane
