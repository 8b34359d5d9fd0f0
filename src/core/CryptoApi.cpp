#include "core/CryptoApi.h"

#include "core/SharedLibrary.h"

#include <mutex>

namespace korvane {

namespace {

// OpenSSL 3's run-time name.
constexpr const char* CryptoLibrary = "libcrypto.so.3";

TCryptoApi Open() {
    void* library = OpenSharedLibrary(CryptoLibrary);
    TCryptoApi api{};
    try {
#define KORVANE_CRYPTO_RESOLVE(name) ResolveSharedLibraryFunction(library, CryptoLibrary, #name, api.name);
        KORVANE_CRYPTO_FUNCTIONS(KORVANE_CRYPTO_RESOLVE)
#undef KORVANE_CRYPTO_RESOLVE
    } catch (...) {
        CloseSharedLibrary(library);
        throw;
    }
    return api; // the library stays open for the life of the process
}

} // namespace

const TCryptoApi& Crypto() {
    static std::once_flag once;
    static TCryptoApi api{};
    std::call_once(once, [] { api = Open(); }); // a failure leaves the flag unset: tried again
    return api;
}

} // namespace korvane
