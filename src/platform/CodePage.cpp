#include "platform/CodePage.h"

#include <cerrno>
#include <iconv.h>
#include <map>
#include <mutex>

namespace korvane {

namespace {

std::string CodePageName(int codePage) {
    if (codePage == 65001)
        return "UTF-8";
    if (codePage == 20127)
        return "ASCII";
    if (codePage == 28591)
        return "ISO-8859-1";
    return "CP" + std::to_string(codePage);
}

} // namespace

bool IsCodePageSupported(int codePage) {
    static std::mutex lock;
    static std::map<int, bool> known;
    std::lock_guard g(lock);
    auto it = known.find(codePage);
    if (it != known.end())
        return it->second;
    bool ok = false;
    if (codePage > 0) {
        iconv_t cd = iconv_open("UTF-8", CodePageName(codePage).c_str());
        ok = cd != reinterpret_cast<iconv_t>(-1);
        if (ok)
            iconv_close(cd);
    }
    known.emplace(codePage, ok);
    return ok;
}

bool ConvertToUtf8(const std::string& bytes, const std::string& encoding, std::string& utf8) {
    iconv_t cd = iconv_open("UTF-8", encoding.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    utf8.clear();
    std::string in = bytes;
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char buf[4096];
    while (inLeft > 0) {
        char* outPtr = buf;
        size_t outLeft = sizeof buf;
        const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        utf8.append(buf, sizeof buf - outLeft);
        if (rc == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // An invalid or truncated sequence: skip one byte and go on.
            ++inPtr;
            --inLeft;
        }
    }
    iconv_close(cd);
    return true;
}

bool CodePageToUtf8(const std::string& bytes, int codePage, std::string& utf8) {
    return ConvertToUtf8(bytes, CodePageName(codePage), utf8);
}

} // namespace korvane
