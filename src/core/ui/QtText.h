#pragma once
#include <QString>
#include <string>

namespace korvane {

// The one boundary between model text (UTF-8 std::string) and widget text (QString).
inline QString ToQ(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string FromQ(const QString& s) {
    return s.toUtf8().toStdString();
}

} // namespace korvane
