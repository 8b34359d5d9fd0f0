/*
 * Keeps the drawn start-up logo as a raw file: a fixed header with eight magic bytes, a 64-bit key
 * and the size, followed by the image's bytes exactly as held in memory. LookKey hashes everything
 * that can change the drawing, so a read is accepted only when the file's length, magic,
 * dimensions and key all match the canvas that LogoCanvas makes for the same look. The pixels are
 * then read straight into that canvas.
 */
#include "shell/KeptLogo.h"

#include "core/DetailedLog.h"
#include "core/GlobalVar.h"
#include "platform/FileStamp.h"

#include <QDataStream>
#include <QFile>
#include <QGuiApplication>
#include <QHashFunctions>

#include <cstring>

namespace korvane {

namespace {

// Compared byte for byte on read; a file whose first eight bytes differ is refused.
constexpr char Magic[8] = {'K', 'V', 'L', 'O', 'G', 'O', '1', '\n'};

// Copied to and from the file as raw memory, so the file's header layout is this struct's layout
// in memory.
struct THeader {
    char Magic[8];
    quint64 Key;
    qint32 Width;
    qint32 Height;
};

quint64 LookKey(const TLogoLook& look) {
    QByteArray material;
    {
        QDataStream out(&material, QIODevice::WriteOnly);
        // Qt's version and the platform name are hashed in too, so a file kept under another Qt or
        // platform is refused.
        out << QByteArray(qVersion()) << QGuiApplication::platformName() << look.Size << look.PixelRatio
            << look.DpiX << look.DpiY << look.Background << look.Title << look.TitleFont << look.TitleColour
            << look.Version << look.VersionFont << look.VersionColour << look.VersionTop;
        const QImage& picture = look.Picture;
        out << picture.size() << int(picture.format()) << picture.devicePixelRatio();
    }
    // The picture's rows without their padding, which may hold anything.
    const QImage& picture = look.Picture;
    // Bytes per row rounded up to whole bytes: width 101 at depth 32 gives (3232 + 7) / 8 = 404;
    // width 3 at depth 1 gives 1.
    const qsizetype rowBytes = (qsizetype(picture.width()) * picture.depth() + 7) / 8;
    for (int y = 0; y < picture.height(); ++y)
        material.append(reinterpret_cast<const char*>(picture.constScanLine(y)), rowBytes);
    // A fixed seed: the key must be the same in every process.
    return qHashBits(material.constData(), size_t(material.size()), 0);
}

} // namespace

std::string KeptLogoPath() {
    return ProgramFolder() + "LogoImage.cache";
}

QImage ReadKeptLogo(const std::string& path, const TLogoLook& look) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    THeader header{};
    QImage image = LogoCanvas(look);
    // The length check comes before any read, so a file cut short or with extra bytes is refused
    // at once: a canvas of 3200 bytes needs a file of exactly sizeof header plus 3200.
    if (image.isNull() || file.size() != qint64(sizeof header) + image.sizeInBytes() ||
        file.read(reinterpret_cast<char*>(&header), sizeof header) != qint64(sizeof header) ||
        std::memcmp(header.Magic, Magic, sizeof Magic) != 0 || header.Width != image.width() ||
        header.Height != image.height() || header.Key != LookKey(look))
        return {};
    if (file.read(reinterpret_cast<char*>(image.bits()), image.sizeInBytes()) != image.sizeInBytes())
        return {};
    return image;
}

QImage DrawAndKeepLogo(const TLogoLook& look, const std::string& path, const QImage& kept) {
    const QImage drawn = DrawLogo(look);
    // Nothing is written when drawing failed, when the drawing equals the image read at this
    // start, or when its format is not RGB32, so a matching kept file is not rewritten at every
    // start.
    if (drawn.isNull() || drawn == kept || drawn.format() != QImage::Format_RGB32)
        return drawn;
    THeader header{};
    std::memcpy(header.Magic, Magic, sizeof Magic);
    header.Key = LookKey(look);
    header.Width = drawn.width();
    header.Height = drawn.height();
    std::string data(reinterpret_cast<const char*>(&header), sizeof header);
    data.append(reinterpret_cast<const char*>(drawn.constBits()), size_t(drawn.sizeInBytes()));
    // A cache: a file cut short by a crash is refused when read, so the save need not wait for the disk.
    if (!WriteFileAtomic(path, data, TFileAccess::Shared, TFileSync::None))
        LogLevelMessage("Keeping the drawn logo in " + path + " failed", LogName::ClientInternalError,
                        LogLevel::Warn);
    return drawn;
}

} // namespace korvane
