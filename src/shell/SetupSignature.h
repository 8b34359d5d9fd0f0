#pragma once
#include <optional>
#include <string>

namespace korvane {

// True when `signatureFile` holds an RSA-SHA256 signature (PKCS #1 v1.5) of the whole of
// `file` made with the private key of `publicKeyPem` (a PEM public key). False for anything
// else: no key, an unreadable file, a bad signature. Any thread.
bool VerifyDetachedSignature(const std::string& file, const std::string& signatureFile,
                             const std::string& publicKeyPem);

// The key the setup's signature is checked against: the build's publisher key unless a test
// set another. Empty: no setup verifies.
std::string SetupPublicKey();
void SetSetupPublicKeyForTests(std::optional<std::string> pem);

} // namespace korvane
