/*
 * Loads libcurl at run time and resolves each function the HTTP code uses into a TCurlApi table.
 * It then runs libcurl's global initialisation before handing the table out, and OpenedOnce keeps
 * the table that opens successfully.
 */
#include "server/CurlApi.h"

#include "core/SharedLibrary.h"

#include <stdexcept>
#include <string>

namespace korvane {

namespace {

// libcurl's run-time name; its interface number has stayed 4 since 2006.
constexpr const char* CurlLibrary = "libcurl.so.4";

template <typename F> void Resolve(void* library, const char* name, F& function) {
    ResolveSharedLibraryFunction(library, CurlLibrary, name, function);
}

TCurlApi Open() {
    return OpenSharedLibraryApi<TCurlApi>(CurlLibrary, [](void* library) {
        TCurlApi api{};
        Resolve(library, "curl_easy_init", api.EasyInit);
        Resolve(library, "curl_easy_cleanup", api.EasyCleanup);
        Resolve(library, "curl_easy_reset", api.EasyReset);
        Resolve(library, "curl_easy_setopt", api.EasySetopt);
        Resolve(library, "curl_easy_perform", api.EasyPerform);
        Resolve(library, "curl_easy_getinfo", api.EasyGetinfo);
        Resolve(library, "curl_easy_strerror", api.EasyStrerror);
        Resolve(library, "curl_slist_append", api.SlistAppend);
        Resolve(library, "curl_slist_free_all", api.SlistFreeAll);
        Resolve(library, "curl_url", api.Url);
        Resolve(library, "curl_url_set", api.UrlSet);
        Resolve(library, "curl_url_get", api.UrlGet);
        Resolve(library, "curl_url_cleanup", api.UrlCleanup);
        Resolve(library, "curl_free", api.Free);
        // Global init is needed only while opening, so it is resolved into a local rather than
        // into the table.
        decltype(&::curl_global_init) globalInit = nullptr;
        Resolve(library, "curl_global_init", globalInit);
        // A failed init throws instead of returning a table, so Curl() throws as well.
        if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("Cannot initialise libcurl");
        return api;
    });
}

} // namespace

const TCurlApi& Curl() {
    return OpenedOnce<TCurlApi>(Open);
}

} // namespace korvane
