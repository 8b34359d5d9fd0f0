#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// The quote server's wire form on its local socket: one line a message, fields split by TAB,
// ended by LF. A client opens one conversation per connection:
//   CONNECT <service> <topic>, ADVSTART <item> <format>, ADVSTOP <item>, REQUEST <item> <format>,
//   POKE <item> <format> <data>, EXECUTE <command>
// and the server answers each with ACK, NACK, NOTPROCESSED or DATA <text>, and sends
// ADVDATA <item> <text> whenever an advised item changes. Values are CF_TEXT: single-byte text.

inline constexpr size_t MaxDdeLine = 4096;

struct TDdeMessage {
    std::string Verb;
    std::vector<std::string> Fields;
};

// A whole line (without its LF) with a known verb and that verb's number of fields; nothing else.
std::optional<TDdeMessage> ParseDdeLine(std::string_view line);
// The line of a message, LF included; TAB, CR and LF inside a field become spaces.
std::string DdeLine(const std::string& verb, const std::vector<std::string>& fields = {});

// Splits received bytes into lines. A line longer than MaxDdeLine marks the stream broken.
class TDdeLineBuffer {
public:
    void Append(const char* data, size_t size);
    std::optional<std::string> Next();
    bool Broken() const { return broken_; }

private:
    std::string pending_;
    bool broken_ = false;
};

} // namespace korvane
