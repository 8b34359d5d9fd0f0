#include "server/CurlApi.h"

#include <mutex>
#include <stdexcept>
#include <string>

#include <dlfcn.h>

namespace korvane {

namespace {

// libcurl's run-time name; its interface number has stayed 4 since 2006.
constexpr const char* CurlLibrary = "libcurl.so.4";

template <typename F>
void Resolve(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    if (!function)
        throw std::runtime_error(std::string("libcurl lacks ") + name);
}

TCurlApi Open() {
    void* library = dlopen(CurlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        throw std::runtime_error(std::string("Cannot load ") + CurlLibrary + ": " + (why ? why : "unknown"));
    }
    TCurlApi api{};
    try {
        Resolve(library, "curl_easy_init", api.easy_init);
        Resolve(library, "curl_easy_cleanup", api.easy_cleanup);
        Resolve(library, "curl_easy_reset", api.easy_reset);
        Resolve(library, "curl_easy_setopt", api.easy_setopt);
        Resolve(library, "curl_easy_perform", api.easy_perform);
        Resolve(library, "curl_easy_getinfo", api.easy_getinfo);
        Resolve(library, "curl_easy_strerror", api.easy_strerror);
        Resolve(library, "curl_slist_append", api.slist_append);
        Resolve(library, "curl_slist_free_all", api.slist_free_all);
        Resolve(library, "curl_url", api.url);
        Resolve(library, "curl_url_set", api.url_set);
        Resolve(library, "curl_url_get", api.url_get);
        Resolve(library, "curl_url_cleanup", api.url_cleanup);
        Resolve(library, "curl_free", api.free);
        decltype(&::curl_global_init) globalInit = nullptr;
        Resolve(library, "curl_global_init", globalInit);
        if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("Cannot initialise libcurl");
    } catch (...) {
        dlclose(library);
        throw;
    }
    return api; // the library stays open for the life of the process
}

} // namespace

const TCurlApi& Curl() {
    static std::once_flag once;
    static TCurlApi api{};
    std::call_once(once, [] { api = Open(); }); // a failure leaves the flag unset: tried again
    return api;
}

} // namespace korvane
