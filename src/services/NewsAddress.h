#pragma once
#include <optional>
#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

namespace korvane {

// What the trading server says about the news service: where it is and how pages are asked.
struct TNewsReply {
    std::string Server, SessionId, Function, Req, Max, Format, Encoding;
};

// The reply's values when its root is "news" (the session id trimmed); nothing otherwise.
std::optional<TNewsReply> ReadNewsReply(const pugi::xml_node& root);

// The postfix topic query: the first three codes joined by "+OR" and ended by "+AND" after "LEN";
// without topics the server's default query, else "LEN".
std::string BuildTopicsQuery(const std::vector<std::string>& topics, const std::string& defaultQuery);

// The page address of the news service for a query; empty when the server is not host[:port].
// Values are percent-escaped only where they hold characters their place does not allow.
std::string BuildNewsUrl(const TNewsReply& reply, const std::string& query);

struct TNewsTopic {
    const char* Code;
    const char* Name;
};
// The topics a trader can choose from, in the order they are offered.
const std::vector<TNewsTopic>& NewsTopicCatalogue();
inline constexpr int MaxNewsTopics = 3;

// The five text sizes, smallest first.
inline constexpr int NewsTextSizes = 5;
inline constexpr int DefaultNewsTextSize = 2;
// A stored size: "0" to "4", anything else the default.
int ParseNewsTextSize(const std::string& text);

} // namespace korvane
