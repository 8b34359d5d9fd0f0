#pragma once
#include <string>

namespace korvane {

// Keeps a secret (the proxy password) out of clear text in files. The text is sealed with
// AES-256-GCM under a random per-user key that lives in the registry stand-in, not beside the file,
// and written as "{KV1}" + base64(nonce | cipher text | tag). Any thread.

// Sealed form of a secret; an empty secret stays empty.
std::string ProtectText(const std::string& clear);

// Opens a sealed value. A value without the marker is an older clear one and comes back as is;
// a sealed value that does not open (another user's key, a damaged file) gives empty.
std::string UnprotectText(const std::string& stored);

bool IsProtectedText(const std::string& stored);

} // namespace korvane
