#pragma once
#include <curl/curl.h>

namespace korvane {

// The libcurl functions the HTTP code calls. libcurl and the libraries it pulls in are opened
// when the first request needs them, not at program start. Any thread.
struct TCurlApi {
    decltype(&::curl_easy_init) EasyInit;
    decltype(&::curl_easy_cleanup) EasyCleanup;
    decltype(&::curl_easy_reset) EasyReset;
    decltype(&::curl_easy_setopt) EasySetopt;
    decltype(&::curl_easy_perform) EasyPerform;
    decltype(&::curl_easy_getinfo) EasyGetinfo;
    decltype(&::curl_easy_strerror) EasyStrerror;
    decltype(&::curl_slist_append) SlistAppend;
    decltype(&::curl_slist_free_all) SlistFreeAll;
    decltype(&::curl_url) Url;
    decltype(&::curl_url_set) UrlSet;
    decltype(&::curl_url_get) UrlGet;
    decltype(&::curl_url_cleanup) UrlCleanup;
    decltype(&::curl_free) Free;
};

// Opens and initialises libcurl once; throws std::runtime_error when it cannot be opened (each
// call tries again, so a library installed later is found).
const TCurlApi& Curl();

} // namespace korvane
