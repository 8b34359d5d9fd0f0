#include "platform/FileStamp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace korvane {

FileStamp FileStamp::Of(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    return {true, st.st_ino, st.st_size, int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

namespace {

constexpr std::string_view SavingMark = ".saving-";
constexpr size_t SavingSuffixLength = 6;

bool IsUnfinishedSaveName(const std::string& name) {
    const size_t at = name.rfind(SavingMark);
    return at != std::string::npos && at > 0 && name.size() == at + SavingMark.size() + SavingSuffixLength;
}

std::string RandomSuffix() {
    static constexpr char Chars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof Chars - 2);
    std::string suffix;
    for (size_t i = 0; i < SavingSuffixLength; ++i)
        suffix += Chars[pick(random)];
    return suffix;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

bool WriteFileAtomic(const std::string& path, std::string_view data, TFileAccess access, TFileSync sync) {
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temp = path + std::string(SavingMark) + RandomSuffix();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    access == TFileAccess::OwnerOnly ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    // The lock tells the start-up tidy that this save is alive; it ends with the process.
    ::flock(fd, LOCK_EX);
    struct stat old {};
    bool ok = true;
    if (access == TFileAccess::OwnerOnly)
        ok = ::fchmod(fd, 0600) == 0;
    else if (::stat(path.c_str(), &old) == 0)
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && WriteAll(fd, data) && (sync == TFileSync::None || ::fsync(fd) == 0) &&
         ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    ::close(fd);
    return ok;
}

int RemoveUnfinishedSaves(const std::string& folder, bool subFolders) {
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code ec;
    std::vector<fs::path> candidates;
    const auto consider = [&](const fs::directory_entry& entry) {
        if (entry.is_regular_file(ec) && IsUnfinishedSaveName(entry.path().filename().string()))
            candidates.push_back(entry.path());
    };
    if (subFolders)
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            consider(*it);
    else
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            consider(*it);
    for (const fs::path& file : candidates) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(file.c_str()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

std::string MoveFileAside(const std::string& path, std::string& error) {
    std::string aside = path + ".unreadable";
    for (int i = 1; std::filesystem::exists(aside); ++i)
        aside = path + ".unreadable" + std::to_string(i);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    error = ec ? ec.message() : std::string();
    return ec ? std::string() : aside;
}

// Straight into the string when the size is known; whatever a sequential or growing file
// still has comes after.
bool ReadWholeFile(const std::string& path, std::string& data) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    data.clear();
    if (!file.isSequential() && file.size() > 0) {
        data.resize(static_cast<size_t>(file.size()));
        const qint64 got = file.read(data.data(), file.size());
        data.resize(static_cast<size_t>(std::max<qint64>(got, 0)));
    }
    const QByteArray rest = file.readAll();
    data.append(rest.constData(), static_cast<size_t>(rest.size()));
    return true;
}

} // namespace korvane
