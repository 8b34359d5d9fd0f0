/*
 * Checks the text forms of quote and trade sides. Only the exact upper-case letters "S" and "B"
 * parse, and case, extra letters or trailing spaces give no value. A buy opens at the ask and a
 * sell at the bid, so "B" names Ask and "S" names Bid in both enums.
 */
#include "market/QuoteSide.h"
#include "market/TradeSide.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(QuoteSide, OnlyTheTwoLettersNameASide) {
    const struct {
        const char* text;
        std::optional<TQuoteSide> side;
    } cases[] = {
        {"S", TQuoteSide::Bid}, {"B", TQuoteSide::Ask}, {"", std::nullopt},  {"s", std::nullopt},
        {"b", std::nullopt},    {"SB", std::nullopt},   {"X", std::nullopt}, {"S ", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuoteSideOfText(c.text), c.side) << '"' << c.text << '"';
    // Formatting a side and parsing it back returns the same side.
    for (TQuoteSide side : {TQuoteSide::Bid, TQuoteSide::Ask})
        EXPECT_EQ(QuoteSideOfText(QuoteSideText(side)), side);
}

TEST(TradeSide, SharesTheLettersWithTheQuoteItOpensAt) {
    const struct {
        const char* text;
        std::optional<TTradeSide> side;
    } cases[] = {
        {"B", TTradeSide::Buy}, {"S", TTradeSide::Sell}, {"", std::nullopt},
        {"b", std::nullopt},    {"X", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TradeSideOfText(c.text), c.side) << '"' << c.text << '"';
    EXPECT_EQ(TradeSideText(TTradeSide::Buy), "B");
    EXPECT_EQ(TradeSideLetter(TTradeSide::Sell), 'S');
    EXPECT_EQ(OpeningQuote(TTradeSide::Buy), TQuoteSide::Ask);
    EXPECT_EQ(OpeningQuote(TTradeSide::Sell), TQuoteSide::Bid);
    EXPECT_EQ(Opposite(TTradeSide::Buy), TTradeSide::Sell);
    EXPECT_EQ(Opposite(TTradeSide::Sell), TTradeSide::Buy);
}
