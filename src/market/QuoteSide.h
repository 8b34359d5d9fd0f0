#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// The side of a quote: the bid (what a sell gets) or the ask (what a buy pays).
enum class TQuoteSide : uint8_t { Bid, Ask };

// Files and the wire carry a side as one letter: "S" the bid, "B" the ask.
constexpr char QuoteSideLetter(TQuoteSide side) {
    return side == TQuoteSide::Bid ? 'S' : 'B';
}
inline std::string QuoteSideText(TQuoteSide side) {
    return std::string(1, QuoteSideLetter(side));
}
constexpr std::optional<TQuoteSide> QuoteSideOfLetter(char letter) {
    if (letter == 'S')
        return TQuoteSide::Bid;
    if (letter == 'B')
        return TQuoteSide::Ask;
    return std::nullopt;
}
// Exactly "S" or "B"; none for any other text.
constexpr std::optional<TQuoteSide> QuoteSideOfText(std::string_view text) {
    return text.size() == 1 ? QuoteSideOfLetter(text[0]) : std::nullopt;
}

} // namespace korvane
