#include "platform/ProgramHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdlib>
#include <mutex>

namespace korvane {

namespace {

std::string WithSlash(QString path) {
    if (!path.endsWith('/'))
        path += '/';
    return path.toStdString();
}

bool SeedFile(const QString& src, const QString& target) {
    if (QFileInfo::exists(target))
        return true;
    QDir().mkpath(QFileInfo(target).absolutePath());
    return QFile::copy(src, target);
}

void SeedFrom(const QString& from, const QString& to) {
    if (from.isEmpty() || !QFileInfo(from).isDir())
        return;
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        SeedFile(src, to + QDir(from).relativeFilePath(src));
    }
}

} // namespace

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
        SeedFrom(QString::fromStdString(ShippedDefaultsFolder()), path);
        home = path.toStdString();
    });
    return home;
}

bool SeedFromShippedDefault(const std::string& relativePath) {
    const QString src = QString::fromStdString(ShippedDefaultsFolder() + relativePath);
    return QFileInfo(src).isFile() && SeedFile(src, QString::fromStdString(ProgramHome() + relativePath));
}

} // namespace korvane
