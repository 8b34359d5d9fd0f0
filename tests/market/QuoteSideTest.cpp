#include "market/QuoteSide.h"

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
    for (TQuoteSide side : {TQuoteSide::Bid, TQuoteSide::Ask})
        EXPECT_EQ(QuoteSideOfText(QuoteSideText(side)), side);
}
