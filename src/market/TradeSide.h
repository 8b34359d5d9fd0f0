#pragma once
#include "market/QuoteSide.h"

#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// The side of a trade or an order. It shares its letters with the quote side but not its meaning:
// a buy opens at the ask and closes at the bid.
enum class TTradeSide : uint8_t { Buy, Sell };

// Files and the wire carry a side as one letter: "B" a buy, "S" a sell.
constexpr char TradeSideLetter(TTradeSide side) {
    return side == TTradeSide::Buy ? 'B' : 'S';
}
inline std::string TradeSideText(TTradeSide side) {
    return std::string(1, TradeSideLetter(side));
}
// Exactly "B" or "S"; none for any other text.
constexpr std::optional<TTradeSide> TradeSideOfText(std::string_view text) {
    if (text == "B")
        return TTradeSide::Buy;
    if (text == "S")
        return TTradeSide::Sell;
    return std::nullopt;
}
constexpr TTradeSide SideOf(bool sell) {
    return sell ? TTradeSide::Sell : TTradeSide::Buy;
}
constexpr TTradeSide Opposite(TTradeSide side) {
    return side == TTradeSide::Buy ? TTradeSide::Sell : TTradeSide::Buy;
}
// The quote a trade of this side opens at; it closes at the other one.
constexpr TQuoteSide OpeningQuote(TTradeSide side) {
    return side == TTradeSide::Buy ? TQuoteSide::Ask : TQuoteSide::Bid;
}

} // namespace korvane
