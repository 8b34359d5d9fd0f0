#include "platform/TextCase.h"

#include <QString>
#include <QStringDecoder>

namespace korvane {

namespace {

bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The text as UTF-16 when it is valid UTF-8. Bytes that are not (a file in another code page
// read as it is) have no case here: they are kept as they are, so different bytes stay different.
bool ToQ(std::string_view s, QString& out) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    out = decoder(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
    return !decoder.hasError();
}

template <class AsciiMap> std::string MapAscii(std::string_view text, AsciiMap map) {
    std::string out(text);
    for (char& c : out)
        c = map(c);
    return out;
}

} // namespace

std::string FoldCase(std::string_view text) {
    QString q;
    if (IsAscii(text) || !ToQ(text, q))
        return MapAscii(text, AsciiLower);
    return q.toCaseFolded().toStdString();
}

bool SameText(std::string_view a, std::string_view b) {
    if (IsAscii(a) && IsAscii(b)) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (AsciiLower(a[i]) != AsciiLower(b[i]))
                return false;
        return true;
    }
    return FoldCase(a) == FoldCase(b);
}

int CompareText(std::string_view a, std::string_view b) {
    const std::string fa = FoldCase(a), fb = FoldCase(b);
    return fa < fb ? -1 : (fa == fb ? 0 : 1);
}

std::string UpperCase(std::string_view text) {
    QString q;
    if (IsAscii(text) || !ToQ(text, q))
        return MapAscii(text, AsciiUpper);
    return q.toUpper().toStdString();
}

} // namespace korvane
