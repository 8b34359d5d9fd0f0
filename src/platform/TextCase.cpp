#include "platform/TextCase.h"

#include <QString>
#include <QStringDecoder>

#include <cstdint>
#include <cstring>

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

// Names are compared and hashed eight bytes at a time; a word with a byte past ASCII sends the
// whole name through FoldCase.
constexpr uint64_t EveryByte = 0x0101010101010101ULL;
constexpr uint64_t HighBits = 0x8080808080808080ULL;

// Up to eight bytes of the text from pos as one word, zero-padded.
uint64_t Word(std::string_view text, size_t pos) {
    uint64_t word = 0;
    if (pos + 8 <= text.size()) {
        std::memcpy(&word, text.data() + pos, 8);
        return word;
    }
    for (size_t i = pos; i < text.size(); ++i)
        word |= uint64_t(static_cast<unsigned char>(text[i])) << (8 * (i - pos));
    return word;
}

// An all-ASCII word with its capital letters made small (no byte carries into the next).
uint64_t LowerAsciiWord(uint64_t word) {
    const uint64_t fromA = word + EveryByte * (0x80 - 'A');
    const uint64_t pastZ = word + EveryByte * (0x80 - 'Z' - 1);
    return word | ((fromA & ~pastZ & HighBits) >> 2);
}

uint64_t MixWord(uint64_t hash, uint64_t word) {
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDULL;
    return hash ^ (hash >> 32);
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
        return MapAscii(text, [](char c) { return AsciiLower(c); });
    return q.toCaseFolded().toStdString();
}

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return !(IsAscii(a) && IsAscii(b)) && FoldCase(a) == FoldCase(b);
    // An ASCII prefix folds to itself in small letters, whatever follows it.
    for (size_t pos = 0; pos < a.size(); pos += 8) {
        const uint64_t wa = Word(a, pos), wb = Word(b, pos);
        if ((wa | wb) & HighBits)
            return FoldCase(a) == FoldCase(b);
        if (wa != wb && LowerAsciiWord(wa) != LowerAsciiWord(wb))
            return false;
    }
    return true;
}

int CompareText(std::string_view a, std::string_view b) {
    const std::string fa = FoldCase(a), fb = FoldCase(b);
    return fa < fb ? -1 : (fa == fb ? 0 : 1);
}

std::string UpperCase(std::string_view text) {
    QString q;
    if (IsAscii(text) || !ToQ(text, q))
        return MapAscii(text, [](char c) { return AsciiUpper(c); });
    return q.toUpper().toStdString();
}

// A hash of the folded bytes: an ASCII name is folded word by word on the way.
size_t TextCaseHash::operator()(std::string_view text) const {
    uint64_t hash = text.size() * 0x9E3779B97F4A7C15ULL;
    for (size_t pos = 0; pos < text.size(); pos += 8) {
        const uint64_t word = Word(text, pos);
        if (word & HighBits) {
            const std::string folded = FoldCase(text);
            hash = folded.size() * 0x9E3779B97F4A7C15ULL;
            for (size_t at = 0; at < folded.size(); at += 8)
                hash = MixWord(hash, Word(folded, at));
            break;
        }
        hash = MixWord(hash, LowerAsciiWord(word));
    }
    return static_cast<size_t>(hash ^ (hash >> 29));
}

} // namespace korvane
