#include "core/ZipApi.h"

#include "core/SharedLibrary.h"

#include <mutex>

namespace korvane {

namespace {

// libzip's run-time name (interface 4 since libzip 1.0).
constexpr const char* ZipLibrary = "libzip.so.4";

TZipApi Open() {
    void* library = OpenSharedLibrary(ZipLibrary);
    TZipApi api{};
    try {
#define KORVANE_ZIP_RESOLVE(name) ResolveSharedLibraryFunction(library, ZipLibrary, #name, api.name);
        KORVANE_ZIP_FUNCTIONS(KORVANE_ZIP_RESOLVE)
#undef KORVANE_ZIP_RESOLVE
    } catch (...) {
        CloseSharedLibrary(library);
        throw;
    }
    return api; // the library stays open for the life of the process
}

} // namespace

const TZipApi& Zip() {
    static std::once_flag once;
    static TZipApi api{};
    std::call_once(once, [] { api = Open(); }); // a failure leaves the flag unset: tried again
    return api;
}

} // namespace korvane
