#pragma once
#include <curl/curl.h>

namespace korvane {

// The libcurl functions the HTTP code calls. libcurl and the libraries it pulls in are opened
// when the first request needs them, not at program start. Any thread.
struct TCurlApi {
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_reset) easy_reset;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_perform) easy_perform;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_url) url;
    decltype(&::curl_url_set) url_set;
    decltype(&::curl_url_get) url_get;
    decltype(&::curl_url_cleanup) url_cleanup;
    decltype(&::curl_free) free;
};

// Opens and initialises libcurl once; throws std::runtime_error when it cannot be opened (each
// call tries again, so a library installed later is found).
const TCurlApi& Curl();

} // namespace korvane
