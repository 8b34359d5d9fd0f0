#include "platform/FileStamp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

#include <sys/stat.h>

namespace korvane {

FileStamp FileStamp::Of(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    return {true, st.st_ino, st.st_size, int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

bool WriteFileAtomic(const std::string& path, std::string_view data) {
    const QString qpath = QString::fromStdString(path);
    QDir().mkpath(QFileInfo(qpath).absolutePath());
    QSaveFile file(qpath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(data.data(), static_cast<qint64>(data.size())) != static_cast<qint64>(data.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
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
