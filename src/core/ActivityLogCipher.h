#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace korvane {

// Enciphers activity-log lines so that only the broker can read them: a running checksum
// prefix, then textbook RSA over 128-character pieces (no padding), one hex line per piece.
// The format is shared with the broker's reader and must not change. Not thread-safe: the
// flushing thread owns the cipher and its running key position.

struct TActivityLogKey {
    std::string modulusHex;  // 1024-bit public modulus, 256 hexadecimal digits
    std::string exponentHex; // public exponent, "010001"
    std::string checksumKey; // 923-character checksum key
};

// The deployment's defaults (the broker's public key and checksum key).
const TActivityLogKey& DefaultActivityLogKey();

class TActivityLogCipher {
public:
    // Throws std::invalid_argument when the key texts are not usable.
    explicit TActivityLogCipher(const TActivityLogKey& key);
    ~TActivityLogCipher();
    TActivityLogCipher(const TActivityLogCipher&) = delete;
    TActivityLogCipher& operator=(const TActivityLogCipher&) = delete;

    // The enciphered text of one plain line: one or more upper-case hex lines, each ended by CR LF.
    // Advances the key position.
    std::string EncipherLine(const std::string& line);

    // 1-based position in the checksum key where the next line starts.
    int32_t KeyPosition() const { return keyPosition_; }

    // "%.4X%.16X" of (key position - 1) and the line's checksum; advances the key position.
    std::string ChecksumPrefix(const std::string& line);

    // Upper-case hex of one enciphered piece (at most 128 bytes), without the line end.
    std::string EncipherPiece(const std::string& piece) const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
    std::string checksumKey_;
    int32_t keyPosition_ = 1;
};

} // namespace korvane
