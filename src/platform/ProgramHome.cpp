#include "platform/ProgramHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace korvane {

namespace {

std::string WithSlash(QString path) {
    if (!path.endsWith('/'))
        path += '/';
    return path.toStdString();
}

// Folders that are one set: a user who has one keeps it as it is, with none of ours mixed in.
const QStringList WholeFolders = {QStringLiteral("sounds")};

} // namespace

void SeedProgramFolder(const std::string& shipped, const std::string& folder) {
    const QString from = QString::fromStdString(shipped);
    const QString to = QString::fromStdString(folder);
    if (from.isEmpty() || !QFileInfo(from).isDir())
        return;
    QStringList kept;
    for (const QString& whole : WholeFolders)
        if (QFileInfo(to + whole).isDir())
            kept.push_back(whole + '/');
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString relative = QDir(from).relativeFilePath(src);
        const QString target = to + relative;
        if (QFileInfo::exists(target) ||
            std::any_of(kept.begin(), kept.end(), [&](const QString& k) { return relative.startsWith(k); }))
            continue;
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(src, target);
    }
}

std::string ShippedDefaultsFolder() {
    if (const char* env = std::getenv("KORVANE_SHARE_DIR"); env && *env)
        return WithSlash(QString::fromLocal8Bit(env));
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + "/share/korvane";
        if (QFileInfo(beside).isDir())
            return WithSlash(beside);
    }
    return WithSlash(QStringLiteral(KORVANE_SOURCE_SHARE));
}

const std::string& ProgramHome() {
    static std::once_flag once;
    static std::string home;
    std::call_once(once, [] {
        QString path;
        if (const char* env = std::getenv("KORVANE_HOME"); env && *env)
            path = QString::fromLocal8Bit(env);
        else
            path = QDir::homePath() + "/.local/share/Korvane";
        QDir().mkpath(path);
        path = QDir(path).absolutePath() + '/';
        SeedProgramFolder(ShippedDefaultsFolder(), path.toStdString());
        home = path.toStdString();
    });
    return home;
}

} // namespace korvane
