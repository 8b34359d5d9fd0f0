#pragma once
#include "market/QuoteSide.h"

#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// The side of a trade or an order. It shares its letters with the quote side but not its meaning:
// a buy opens at the ask and closes at the bid.
enum class TTradeSide : uint8_t { Buy, Sell };

constexpr TTradeSide SideOf(bool sell) {
    return sell ? TTradeSide::Sell : TTradeSide::Buy;
}
constexpr TTradeSide Opposite(TTradeSide side) {
    return SideOf(side == TTradeSide::Buy);
}
// The quote a trade of this side opens at; it closes at the other one.
constexpr TQuoteSide OpeningQuote(TTradeSide side) {
    return side == TTradeSide::Buy ? TQuoteSide::Ask : TQuoteSide::Bid;
}

// Files and the wire carry a trade's side as its opening quote's letter: "B" a buy, "S" a sell.
inline std::string TradeSideText(TTradeSide side) {
    return QuoteSideText(OpeningQuote(side));
}
constexpr char TradeSideLetter(TTradeSide side) {
    return QuoteSideLetter(OpeningQuote(side));
}
// Exactly "B" or "S"; none for any other text.
constexpr std::optional<TTradeSide> TradeSideOfText(std::string_view text) {
    const std::optional<TQuoteSide> quote = QuoteSideOfText(text);
    if (!quote)
        return std::nullopt;
    return SideOf(*quote == TQuoteSide::Bid);
}

} // namespace korvane
