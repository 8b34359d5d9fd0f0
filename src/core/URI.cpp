#include "core/URI.h"

#include "platform/TextCase.h"

#include <algorithm>
#include <arpa/inet.h>
#include <filesystem>
#include <netdb.h>
#include <unistd.h>

namespace korvane {

void BackslashToSlash(std::string& text) {
    std::replace(text.begin(), text.end(), '\\', '/');
}

int RPos(const std::string& part, const std::string& text, int start) {
    if (part.empty() || part.size() > text.size())
        return 0;
    const int last = static_cast<int>(text.size() - part.size()) + 1;
    int pos = (start < 0 || start > last) ? last : start;
    for (; pos >= 1; --pos) {
        if (SameText(std::string_view(text).substr(static_cast<size_t>(pos - 1), part.size()), part))
            return pos;
    }
    return 0;
}

std::string FetchToken(std::string& text, const std::string& delimiter, bool del) {
    const size_t at = delimiter.empty() ? std::string::npos : text.find(delimiter);
    if (at == std::string::npos) {
        std::string head = text;
        if (del)
            text.clear();
        return head;
    }
    std::string head = text.substr(0, at);
    if (del)
        text.erase(0, at + delimiter.size());
    return head;
}

TURIParts ParseURI(const std::string& url) {
    TURIParts r;
    std::string rest = url;
    BackslashToSlash(rest);
    const size_t sep = rest.find("://");
    if (sep != std::string::npos) {
        r.scheme = rest.substr(0, sep);
        rest.erase(0, sep + 3);
        std::string authority = FetchToken(rest, "/", true);
        const size_t colon = authority.find(':');
        r.host = authority.substr(0, colon);
        if (colon != std::string::npos)
            r.port = authority.substr(colon + 1);
    }
    const int slash = RPos("/", rest);
    r.path = rest.substr(0, static_cast<size_t>(slash));
    r.document = rest.substr(static_cast<size_t>(slash));
    if (r.path.empty() || r.path.front() != '/')
        r.path.insert(0, "/");
    const size_t hash = r.document.find('#');
    if (hash != std::string::npos) {
        r.bookmark = r.document.substr(hash + 1);
        r.document.erase(hash);
    }
    return r;
}

std::string URLBase(const std::string& url) {
    const TURIParts p = ParseURI(url);
    return p.scheme + "://" + p.host + ":" + p.port + p.path;
}

void ReplaceUrlSchemeAndPort(std::string& url, const std::string& scheme, const std::string& port) {
    std::string plain = url;
    BackslashToSlash(plain); // same length, so positions carry over to url
    const size_t sep = plain.find("://");
    if (sep == std::string::npos)
        return;
    const size_t authStart = sep + 3;
    const size_t authEnd = std::min(plain.find('/', authStart), plain.size());
    const size_t colon = plain.find(':', authStart);
    // The port first: it lies after the scheme, so the scheme's position stays valid.
    if (colon < authEnd && colon + 1 < authEnd)
        url.replace(colon + 1, authEnd - colon - 1, port);
    if (sep > 0)
        url.replace(0, sep, scheme);
}

bool IsHttpsUrl(const std::string& url) {
    return SameText(std::string_view(url).substr(0, 8), "HTTPS://");
}

std::string LocalIPAddress() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return "not defined";
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
        return "not defined";
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    const bool ok = inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr;
    freeaddrinfo(found);
    return ok ? std::string(text) : std::string("not defined");
}

bool CopyFileTo(const std::string& source, const std::string& destination) {
    std::error_code ec;
    return std::filesystem::copy_file(source, destination, std::filesystem::copy_options::none, ec) && !ec;
}

} // namespace korvane
