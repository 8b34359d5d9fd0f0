#pragma once
#include <mutex>
#include <stdexcept>
#include <string>

namespace korvane {

// Shared libraries the program needs only for some features are opened when first used, not
// at program start, so the first window does not wait for them. Any thread.

// Opens the library by its run-time name; it stays open for the life of the process. Throws
// std::runtime_error "Cannot load <name>: <reason>" when it cannot be opened.
void* OpenSharedLibrary(const char* name);
// Closes a library opened above whose functions turned out unusable.
void CloseSharedLibrary(void* library);
// The address of `symbol` in the library; throws std::runtime_error "<name> lacks <symbol>".
void* SharedLibrarySymbol(void* library, const char* name, const char* symbol);

// Opens the library and makes its interface with resolve(library), closing the library again
// when that throws; otherwise the library stays open for the life of the process.
template <typename Api, typename Resolve> Api OpenSharedLibraryApi(const char* name, Resolve resolve) {
    void* library = OpenSharedLibrary(name);
    try {
        return resolve(library);
    } catch (...) {
        CloseSharedLibrary(library);
        throw;
    }
}

// The one interface of that type, made by open() on the first call; a failure leaves it to be
// tried again on the next call.
template <typename Api, typename Open> const Api& OpenedOnce(Open open) {
    static std::once_flag once;
    static Api api{};
    std::call_once(once, [&] { api = open(); });
    return api;
}

template <typename F>
void ResolveSharedLibraryFunction(void* library, const char* name, const char* symbol, F& function) {
    function = reinterpret_cast<F>(SharedLibrarySymbol(library, name, symbol));
}

} // namespace korvane
