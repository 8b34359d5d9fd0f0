#include "core/CryptoApi.h"

#include "core/SharedLibrary.h"

namespace korvane {

namespace {

// OpenSSL 3's run-time name.
constexpr const char* CryptoLibrary = "libcrypto.so.3";

TCryptoApi OpenCrypto() {
    return OpenSharedLibraryApi<TCryptoApi>(CryptoLibrary, [](void* library) {
        TCryptoApi api{};
#define KORVANE_CRYPTO_RESOLVE(name) ResolveSharedLibraryFunction(library, CryptoLibrary, #name, api.name);
        KORVANE_CRYPTO_FUNCTIONS(KORVANE_CRYPTO_RESOLVE)
#undef KORVANE_CRYPTO_RESOLVE
        return api;
    });
}

} // namespace

const TCryptoApi& Crypto() {
    return OpenedOnce<TCryptoApi>(OpenCrypto);
}

} // namespace korvane
