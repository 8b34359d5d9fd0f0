#include "core/SharedLibrary.h"

#include <dlfcn.h>

namespace korvane {

void* OpenSharedLibrary(const char* name) {
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        throw std::runtime_error(std::string("Cannot load ") + name + ": " + (why ? why : "unknown"));
    }
    return library;
}

void CloseSharedLibrary(void* library) {
    if (library)
        dlclose(library);
}

void* SharedLibrarySymbol(void* library, const char* name, const char* symbol) {
    void* address = dlsym(library, symbol);
    if (!address)
        throw std::runtime_error(std::string(name) + " lacks " + symbol);
    return address;
}

} // namespace korvane
