/*
 * Turns edit passwords into salted PBKDF2-HMAC-SHA256 digests kept as text, and checks typed
 * passwords against them. ProtectPassword draws a random salt, derives the hash through Derive,
 * and joins prefix, iteration count, hex salt and hex hash with '$'. CheckPassword splits that
 * record, derives again with the stored salt and count, and compares with CRYPTO_memcmp. Stored
 * text without the prefix is compared as a clear password. Failures reported by the crypto library
 * throw std::runtime_error.
 */
#include "script/EditPassword.h"

#include "core/CryptoApi.h"
#include "core/NumberText.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace korvane {

namespace {

// The leading 0x7f is a control character that IsValidTypedPassword rejects, so a typed password
// can never begin with this prefix.
const std::string kPrefix = "\x7f"
                            "pbkdf2-sha256$";
constexpr int kIterations = 20000;
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;

// Bytes below 0x20 and 0x7f count as control characters. Bytes of 0x80 and above, as in UTF-8
// text, pass because the cast makes them unsigned.
bool HasControlCharacters(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

std::string Hex(const unsigned char* data, size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

// Accepts lowercase digits only, matching what Hex writes, so "0A" or an odd length fails. out is
// cleared first and may keep a partial result when a later pair fails.
bool FromHex(const std::string& text, std::vector<unsigned char>& out) {
    if (text.size() % 2)
        return false;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    out.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    return true;
}

// Throws instead of returning a hash whenever the library returns anything but 1. The output
// length is kHashBytes, set by the vector's size.
std::vector<unsigned char> Derive(const std::string& password, const std::vector<unsigned char>& salt,
                                  int iterations) {
    std::vector<unsigned char> hash(kHashBytes);
    if (Crypto().PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                                   static_cast<int>(salt.size()), iterations, Crypto().EVP_sha256(),
                                   static_cast<int>(hash.size()), hash.data()) != 1)
        throw std::runtime_error("Password digest failed");
    return hash;
}

} // namespace

bool IsValidTypedPassword(const std::string& password) {
    return !HasControlCharacters(password);
}

bool IsProtectedPassword(const std::string& stored) {
    return stored.rfind(kPrefix, 0) == 0;
}

std::string ProtectPassword(const std::string& password) {
    std::vector<unsigned char> salt(kSaltBytes);
    if (Crypto().RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        throw std::runtime_error("No random salt for the password digest");
    const auto hash = Derive(password, salt, kIterations);
    return kPrefix + std::to_string(kIterations) + "$" + Hex(salt.data(), salt.size()) + "$" +
           Hex(hash.data(), hash.size());
}

std::string ProtectedForm(const std::string& stored) {
    // An empty password stays empty and is not digested. A text that is already a digest is
    // returned as it is, because hashing it again would give a new salt.
    if (stored.empty() || IsProtectedPassword(stored))
        return stored;
    return ProtectPassword(stored);
}

bool CheckPassword(const std::string& stored, const std::string& typed) {
    // Stored text without the prefix comes from an older file and is compared directly: first the
    // lengths, then the bytes with CRYPTO_memcmp.
    if (!IsProtectedPassword(stored))
        return stored.size() == typed.size() &&
               Crypto().CRYPTO_memcmp(stored.data(), typed.data(), stored.size()) == 0;
    if (HasControlCharacters(typed))
        return false;
    // kPrefix + iterations + "$" + salt + "$" + hash
    const std::string rest = stored.substr(kPrefix.size());
    // For a record holding "20000$<salt>$<hash>" after the prefix, a ends the count and b ends the
    // salt. A missing '$' leaves b at npos, and the check fails.
    const size_t a = rest.find('$');
    const size_t b = a == std::string::npos ? a : rest.find('$', a + 1);
    if (b == std::string::npos)
        return false;
    int iterations = 0;
    std::vector<unsigned char> salt, expected;
    // The count must lie in 1..10,000,000, which bounds the derivation that a stored record can
    // ask for. The expected hash must decode to exactly kHashBytes, the length CRYPTO_memcmp then
    // reads.
    if (!TryParseInt(std::string_view(rest).substr(0, a), iterations) || iterations <= 0 ||
        iterations > 10'000'000 || !FromHex(rest.substr(a + 1, b - a - 1), salt) ||
        !FromHex(rest.substr(b + 1), expected) || expected.size() != kHashBytes)
        return false;
    const auto hash = Derive(typed, salt, iterations);
    return Crypto().CRYPTO_memcmp(hash.data(), expected.data(), kHashBytes) == 0;
}

} // namespace korvane
