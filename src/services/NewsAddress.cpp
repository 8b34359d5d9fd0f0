/*
 * Reads the trading server's news reply and builds the news page address from it and a topic
 * query. The character tests choose which characters PercentEscape escapes in a path segment or a
 * query value, and IsHostAndPort keeps only a plain host with an optional port.
 */
#include "services/NewsAddress.h"

#include "core/TextUtils.h"
#include "platform/PercentEscape.h"

#include <pugixml.hpp>

#include <cctype>
#include <string_view>

namespace korvane {

namespace {

// The URI characters that never need escaping.
bool Unreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
// A path segment keeps its sub-delimiters, ":" and "@".
bool NotInSegment(unsigned char c) {
    return !Unreserved(c) && std::string_view("!$&'()*+,;=:@").find(char(c)) == std::string_view::npos;
}
// A query value keeps the "+" joins and what needs no escape there, but not "&", "=" or "#".
bool NotInQueryValue(unsigned char c) {
    return !Unreserved(c) && std::string_view("+/:@!$'()*,;").find(char(c)) == std::string_view::npos;
}

// Splits at the last colon, so "news.host:8080" gives host "news.host" and port "8080". A host
// with any character other than letters, digits, "-" or "." fails, which also rejects bracketed
// addresses.
bool IsHostAndPort(const std::string& server) {
    if (server.empty())
        return false;
    const auto colon = server.rfind(':');
    const std::string host = colon == std::string::npos ? server : server.substr(0, colon);
    if (host.empty())
        return false;
    for (unsigned char c : host)
        if (!std::isalnum(c) && c != '-' && c != '.')
            return false;
    if (colon != std::string::npos) {
        const std::string port = server.substr(colon + 1);
        // Up to five digits, checked before stoi so it cannot overflow; "70000" then fails the
        // range test, and an empty port such as "host:" fails too.
        if (port.empty() || port.size() > 5)
            return false;
        for (unsigned char c : port)
            if (!std::isdigit(c))
                return false;
        if (std::stoi(port) > 65535)
            return false;
    }
    return true;
}

} // namespace

std::optional<TNewsReply> ReadNewsReply(const pugi::xml_node& root) {
    if (!root || std::string(root.name()) != "news")
        return std::nullopt;
    TNewsReply r;
    // Missing attributes read as empty strings.
    r.Server = root.attribute("server").as_string();
    r.SessionId = TrimWhiteSpace(root.attribute("session_id").as_string());
    r.Function = root.attribute("function").as_string();
    r.Req = root.attribute("req").as_string();
    r.Max = root.attribute("max").as_string();
    r.Format = root.attribute("format").as_string();
    r.Encoding = root.attribute("encoding").as_string();
    return r;
}

std::string BuildTopicsQuery(const std::vector<std::string>& topics, const std::string& defaultQuery) {
    if (topics.empty())
        return defaultQuery.empty() ? "LEN" : defaultQuery;
    // Only the first MaxNewsTopics codes count: {"G","BNK","FRX","STX"} gives
    // "LEN+G+BNK+FRX+OR+OR+AND", one "+OR" fewer than the codes used.
    const size_t m = std::min<size_t>(MaxNewsTopics, topics.size());
    std::string q = "LEN";
    for (size_t i = 0; i < m; ++i)
        q += "+" + topics[i];
    for (size_t i = 1; i < m; ++i)
        q += "+OR";
    return q + "+AND";
}

std::string BuildNewsUrl(const TNewsReply& reply, const std::string& query) {
    // An empty address tells the caller the server value was not usable.
    if (!IsHostAndPort(reply.Server))
        return {};
    return "http://" + reply.Server + "/" + PercentEscape(reply.SessionId, NotInSegment) + "/CTIB/" +
           PercentEscape(reply.Function, NotInSegment) + "?REQ=" + PercentEscape(query, NotInQueryValue) +
           "&MAX=" + PercentEscape(reply.Max, NotInQueryValue) + "&FORMAT=" + PercentEscape(reply.Format, NotInQueryValue) +
           "&ENCODING=" + PercentEscape(reply.Encoding, NotInQueryValue);
}

const std::vector<TNewsTopic>& NewsTopicCatalogue() {
    static const std::vector<TNewsTopic> topics = {
        {"TOP/G", "Latest World General & Political News"},
        {"G", "World General News"},
        {"BNK", "Banking"},
        {"FIN", "Financial & Business Services"},
        {"RES", "Corporate Results"},
        {"STX", "Stock Markets"},
        {"FRX", "Forex Markets"},
        {"MMT", "Money Markets"},
        {"DBT", "Debt Markets"},
    };
    return topics;
}

int ParseNewsTextSize(const std::string& text) {
    // Only one digit below NewsTextSizes is read; "5", "02" or "" give the default.
    if (text.size() == 1 && text[0] >= '0' && text[0] < '0' + NewsTextSizes)
        return text[0] - '0';
    return DefaultNewsTextSize;
}

} // namespace korvane
