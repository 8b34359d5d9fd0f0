#include "server/ProtectedText.h"

#include "core/CryptoApi.h"
#include "core/DetailedLog.h"
#include "platform/Registry.h"

#include <memory>
#include <mutex>
#include <vector>

namespace korvane {

namespace {

constexpr char Marker[] = "{KV1}";
constexpr size_t MarkerSize = sizeof(Marker) - 1;
constexpr size_t KeySize = 32;
constexpr size_t NonceSize = 12;
constexpr size_t TagSize = 16;

using Bytes = std::vector<unsigned char>;

std::string ToBase64(const Bytes& data) {
    std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
    const int n = Crypto().EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                                           static_cast<int>(data.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

bool FromBase64(const std::string& text, Bytes& out) {
    if (text.size() % 4 != 0)
        return false;
    out.assign(text.size() / 4 * 3 + 1, 0);
    const int n = Crypto().EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                           static_cast<int>(text.size()));
    if (n < 0)
        return false;
    size_t size = static_cast<size_t>(n);
    for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i)
        --size; // EVP_DecodeBlock counts the padding as zero bytes
    out.resize(size);
    return true;
}

struct CipherContext {
    EVP_CIPHER_CTX* ctx = Crypto().EVP_CIPHER_CTX_new();
    ~CipherContext() { Crypto().EVP_CIPHER_CTX_free(ctx); }
};

// The per-user key: made once at random and kept in the registry stand-in, so a copied
// "Servers.ini" alone does not give the password away.
Bytes SecretKeyForCurrentUser() {
    static std::mutex lock;
    std::lock_guard g(lock);
    const std::string keyPath = std::string("\\") + KorvaneRegistryRoot + "\\Servers";
    const char* valueName = "SecretKey";
    TRegistry reg;
    if (!reg.OpenKey(keyPath, true))
        return {};
    Bytes key;
    if (reg.GetDataType(valueName) == TRegDataType::rdString && FromBase64(reg.ReadString(valueName), key) &&
        key.size() == KeySize)
        return key;
    key.assign(KeySize, 0);
    if (Crypto().RAND_bytes(key.data(), static_cast<int>(KeySize)) != 1)
        return {};
    reg.WriteString(valueName, ToBase64(key));
    return key;
}

} // namespace

bool IsProtectedText(const std::string& stored) {
    return stored.compare(0, MarkerSize, Marker) == 0;
}

std::string ProtectText(const std::string& clear) {
    if (clear.empty())
        return {};
    const Bytes key = SecretKeyForCurrentUser();
    Bytes sealed(NonceSize + clear.size() + TagSize);
    if (key.size() != KeySize || Crypto().RAND_bytes(sealed.data(), NonceSize) != 1)
        throw std::runtime_error("Cannot protect the secret");
    CipherContext c;
    int len = 0;
    if (!c.ctx ||
        Crypto().EVP_EncryptInit_ex(c.ctx, Crypto().EVP_aes_256_gcm(), nullptr, key.data(), sealed.data()) !=
            1 ||
        Crypto().EVP_EncryptUpdate(c.ctx, sealed.data() + NonceSize, &len,
                                   reinterpret_cast<const unsigned char*>(clear.data()),
                                   static_cast<int>(clear.size())) != 1 ||
        Crypto().EVP_EncryptFinal_ex(c.ctx, sealed.data() + NonceSize + len, &len) != 1 ||
        Crypto().EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, TagSize,
                                     sealed.data() + NonceSize + clear.size()) != 1)
        throw std::runtime_error("Cannot protect the secret");
    return Marker + ToBase64(sealed);
}

std::string UnprotectText(const std::string& stored) {
    if (!IsProtectedText(stored))
        return stored;
    Bytes sealed;
    const Bytes key = SecretKeyForCurrentUser();
    if (!FromBase64(stored.substr(MarkerSize), sealed) || sealed.size() < NonceSize + TagSize ||
        key.size() != KeySize)
        return {};
    const size_t size = sealed.size() - NonceSize - TagSize;
    std::string clear(size, '\0');
    CipherContext c;
    int len = 0;
    const bool opened =
        c.ctx &&
        Crypto().EVP_DecryptInit_ex(c.ctx, Crypto().EVP_aes_256_gcm(), nullptr, key.data(), sealed.data()) ==
            1 &&
        Crypto().EVP_DecryptUpdate(c.ctx, reinterpret_cast<unsigned char*>(clear.data()), &len,
                                   sealed.data() + NonceSize, static_cast<int>(size)) == 1 &&
        Crypto().EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, TagSize,
                                     sealed.data() + NonceSize + size) == 1 &&
        Crypto().EVP_DecryptFinal_ex(c.ctx, reinterpret_cast<unsigned char*>(clear.data()) + len, &len) == 1;
    if (!opened) {
        WriteLog("A protected value could not be opened with this user's key", LogName::InternalError,
                 LogLevel::Error, Now());
        return {};
    }
    return clear;
}

} // namespace korvane
