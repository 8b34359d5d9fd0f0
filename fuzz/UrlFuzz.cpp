// URLs from service definitions and settings: split, rebuilt and switched to HTTPS.
#include "core/URI.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    std::string url = fuzz::Text(data, size);
    ParseURI(url);
    URLBase(url);
    IsHttpsUrl(url);
    std::string copy = url;
    ReplaceUrlSchemeAndPort(copy, "https", "443");
    std::string rest = url;
    while (!rest.empty()) // each call removes at least the delimiter or the rest
        FetchToken(rest, "/", true);
    return 0;
}
