#pragma once
#include <string>

namespace korvane {

// Small text operations on URLs (split, base, switch to HTTPS) and two network/file helpers.
// Pure functions, callable from any thread.

struct TURIParts {
    std::string scheme, host, bookmark, port, document, path;
};

// Splits a URL: "http://srv:8080/a/b/doc.xml#top" gives scheme "http", host "srv", port "8080",
// path "/a/b/", document "doc.xml", bookmark "top". Without "://" only path and document are set.
TURIParts ParseURI(const std::string& url);

// scheme + "://" + host + ":" + port + path (the ':' is kept when the port is empty).
std::string URLBase(const std::string& url);

// Replaces the URL's scheme and its port (when the URL has them) by the given ones. Only the
// scheme prefix and the port of the authority change: a host holding the same digits stays.
void ReplaceUrlSchemeAndPort(std::string& url, const std::string& scheme, const std::string& port);

bool IsHttpsUrl(const std::string& url);

// 1-based position of the last case-insensitive occurrence of part starting at or before start
// (-1 means the end of the text); 0 when absent.
int RPos(const std::string& part, const std::string& text, int start = -1);

// Returns the text before the first delimiter (all of it when there is none); with del, that
// head and the delimiter are removed from text (text becomes empty when there is no delimiter).
std::string FetchToken(std::string& text, const std::string& delimiter, bool del);

// Every '\' becomes '/' (UTF-8 has no trail byte equal to '\', so a plain walk is enough).
void BackslashToSlash(std::string& text);

// The first IPv4 address of the local host name in dotted form, "not defined" when unknown.
std::string LocalIPAddress();

// Copies a file; false when the destination exists or the copy fails.
bool CopyFileTo(const std::string& source, const std::string& destination);

} // namespace korvane
