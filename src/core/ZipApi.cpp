#include "core/ZipApi.h"

#include "core/SharedLibrary.h"

namespace korvane {

namespace {

// libzip's run-time name (interface 4 since libzip 1.0).
constexpr const char* ZipLibrary = "libzip.so.4";

TZipApi OpenZip() {
    return OpenSharedLibraryApi<TZipApi>(ZipLibrary, [](void* library) {
        TZipApi api{};
#define KORVANE_ZIP_RESOLVE(name) ResolveSharedLibraryFunction(library, ZipLibrary, #name, api.name);
        KORVANE_ZIP_FUNCTIONS(KORVANE_ZIP_RESOLVE)
#undef KORVANE_ZIP_RESOLVE
        return api;
    });
}

} // namespace

const TZipApi& Zip() {
    return OpenedOnce<TZipApi>(OpenZip);
}

} // namespace korvane
