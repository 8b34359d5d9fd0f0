#include "platform/DdeProtocol.h"

#include <array>
#include <utility>

namespace korvane {

namespace {

constexpr std::array<std::pair<std::string_view, size_t>, 11> Verbs = {{
    {"CONNECT", 2},
    {"ADVSTART", 2},
    {"ADVSTOP", 1},
    {"REQUEST", 2},
    {"POKE", 3},
    {"EXECUTE", 1},
    {"ACK", 0},
    {"NACK", 0},
    {"NOTPROCESSED", 0},
    {"DATA", 1},
    {"ADVDATA", 2},
}};

} // namespace

std::optional<TDdeMessage> ParseDdeLine(std::string_view line) {
    if (line.size() > MaxDdeLine)
        return std::nullopt;
    std::vector<std::string> parts;
    for (size_t from = 0;;) {
        const size_t tab = line.find('\t', from);
        parts.emplace_back(line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
        if (tab == std::string_view::npos)
            break;
        from = tab + 1;
    }
    TDdeMessage message;
    message.Verb = std::move(parts.front());
    message.Fields.assign(std::make_move_iterator(parts.begin() + 1), std::make_move_iterator(parts.end()));
    const auto fits = [&message](const std::pair<std::string_view, size_t>& verb) {
        return message.Verb == verb.first && message.Fields.size() == verb.second;
    };
    for (const auto& verb : Verbs)
        if (fits(verb))
            return message;
    return std::nullopt;
}

std::string DdeLine(const std::string& verb, const std::vector<std::string>& fields) {
    std::string line = verb;
    for (const std::string& field : fields) {
        line += '\t';
        for (const char c : field)
            line += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
    }
    line += '\n';
    return line;
}

void TDdeLineBuffer::Append(const char* data, size_t size) {
    if (!broken_)
        pending_.append(data, size);
}

std::optional<std::string> TDdeLineBuffer::Next() {
    if (broken_)
        return std::nullopt;
    const size_t end = pending_.find('\n');
    if (end == std::string::npos) {
        if (pending_.size() > MaxDdeLine) {
            broken_ = true;
            pending_.clear();
        }
        return std::nullopt;
    }
    if (end > MaxDdeLine) {
        broken_ = true;
        pending_.clear();
        return std::nullopt;
    }
    std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    return line;
}

} // namespace korvane
