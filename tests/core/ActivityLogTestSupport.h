#pragma once
#include "core/ActivityLogCipher.h"

#include <optional>
#include <string>
#include <vector>

namespace korvane::test {

// A freshly generated 1024-bit key pair standing in for the broker's, and the broker's side of
// the activity-log format: hex lines back to plain text.
struct TBrokerKeyPair {
    TActivityLogKey publicKey;
    std::string privateExponentHex;
};
const TBrokerKeyPair& GeneratedBrokerKey();

// Deciphers one enciphered piece (one hex line without CR LF); a line that is not one (a torn
// fragment) gives nothing, or fails the test in DecipherPiece.
std::optional<std::string> TryDecipherPiece(const std::string& hexLine, const TBrokerKeyPair& key);
std::string DecipherPiece(const std::string& hexLine, const TBrokerKeyPair& key);

// The broker's check of a deciphered line: its prefix names the checksum-key position the line
// started at and the checksum of the text behind it.
bool ChecksumPrefixMatches(const std::string& plainLine, const std::string& checksumKey);

// Splits a file's text at CR LF; fails the test on a bare LF.
std::vector<std::string> CrLfLines(const std::string& text);

} // namespace korvane::test
