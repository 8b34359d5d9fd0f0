#include "shell/SetupSignature.h"

#include "core/CryptoApi.h"
#include "core/DateTime.h"
#include "core/DetailedLog.h"
#include "shell/UpdateBuildSettings.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace korvane {

namespace {

std::mutex g_keyLock;
std::optional<std::string> g_testKey;

struct Freers {
    void operator()(BIO* p) const { Crypto().BIO_free(p); }
    void operator()(EVP_PKEY* p) const { Crypto().EVP_PKEY_free(p); }
    void operator()(EVP_MD_CTX* p) const { Crypto().EVP_MD_CTX_free(p); }
};

} // namespace

bool VerifyDetachedSignature(const std::string& file, const std::string& signatureFile,
                             const std::string& publicKeyPem) {
    if (publicKeyPem.empty())
        return false;
    std::unique_ptr<BIO, Freers> bio(Crypto().BIO_new_mem_buf(publicKeyPem.data(), int(publicKeyPem.size())));
    std::unique_ptr<EVP_PKEY, Freers> key(
        bio ? Crypto().PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key || Crypto().EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) {
        WriteLog("The setup's public key is no RSA key", "Update", LogLevel::Error, Now());
        return false;
    }
    std::ifstream sigIn(signatureFile, std::ios::binary);
    const std::vector<unsigned char> signature((std::istreambuf_iterator<char>(sigIn)), {});
    std::ifstream in(file, std::ios::binary);
    std::unique_ptr<EVP_MD_CTX, Freers> ctx(Crypto().EVP_MD_CTX_new());
    EVP_PKEY_CTX* keyCtx = nullptr;
    if (!sigIn || signature.empty() || !in || !ctx ||
        Crypto().EVP_DigestVerifyInit(ctx.get(), &keyCtx, Crypto().EVP_sha256(), nullptr, key.get()) != 1 ||
        Crypto().EVP_PKEY_CTX_set_rsa_padding(keyCtx, RSA_PKCS1_PADDING) != 1)
        return false;
    std::vector<char> buffer(64 * 1024);
    while (in) {
        in.read(buffer.data(), std::streamsize(buffer.size()));
        if (in.gcount() > 0 &&
            Crypto().EVP_DigestVerifyUpdate(ctx.get(), buffer.data(), size_t(in.gcount())) != 1)
            return false;
    }
    if (in.bad())
        return false;
    return Crypto().EVP_DigestVerifyFinal(ctx.get(), signature.data(), signature.size()) == 1;
}

std::string SetupPublicKey() {
    std::lock_guard lock(g_keyLock);
    return g_testKey ? *g_testKey : std::string(SetupPublisherKeyPem);
}

void SetSetupPublicKeyForTests(std::optional<std::string> pem) {
    std::lock_guard lock(g_keyLock);
    g_testKey = std::move(pem);
}

} // namespace korvane
