#pragma once
#include "core/ActivityLogCipher.h"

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

// Deciphers one enciphered piece (one hex line without CR LF).
std::string DecipherPiece(const std::string& hexLine, const TBrokerKeyPair& key);

// Splits a file's text at CR LF; fails the test on a bare LF.
std::vector<std::string> CrLfLines(const std::string& text);

} // namespace korvane::test
