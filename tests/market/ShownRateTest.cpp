#include "market/ShownRate.h"
#include "MarketFixture.h"
#include "market/InstrumentContainer.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

// A set rate shows with its digits and reads back as the number it shows; a received text that is
// not a number stays as it stands and counts as no value.
TEST(ShownRate, ShowsTheDigitsAndKeepsTextsThatAreNoNumber) {
    struct Case {
        double rate;
        int digits;
        std::string text;
        double value;
    };
    const Case cases[] = {
        {1.23456, 4, Dec("1.2346"), 1.2346},
        {110.245, 2, Dec("110.25"), 110.25}, // the binary value lies above the half
        {1.19985, -1, Dec("1.19985"), 1.19985},
        {-0.00001, 3, Dec("0.000"), 0},
    };
    TShownRate shown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        shown.Set(c.rate, c.digits);
        EXPECT_EQ(shown.Text(), c.text);
        EXPECT_DOUBLE_EQ(shown.Value(), c.value);
        EXPECT_TRUE(shown.HasValue());
        EXPECT_FALSE(shown.Empty());
    }

    shown.SetText("n/a");
    EXPECT_EQ(shown.Text(), "n/a");
    EXPECT_EQ(shown.Value(), 0);
    EXPECT_FALSE(shown.HasValue());
    shown.SetText(" 1,5 ");
    EXPECT_EQ(shown.Text(), " 1,5 ");
    EXPECT_EQ(shown.Value(), 1.5);
    shown.Clear();
    EXPECT_TRUE(shown.Empty());

    // With an instrument its digits; without one the general text.
    LoadPairs(StandardPairs());
    shown.Set(110.2749, InstrumentContainer().FindByCurrencies("USD", "JPY"));
    EXPECT_EQ(shown.Text(), Dec("110.27"));
    shown.Set(110.2749, nullptr);
    EXPECT_EQ(shown.Text(), Dec("110.2749"));
}

// Two rates set as numbers have equal keys when they show the same by number and digits; a kept
// text's key equals none, so whoever looks for what moved counts it as moved.
TEST(ShownRate, KeysAreEqualForTheSameNumberAndDigitsOnly) {
    const auto number = [](double rate, int digits) {
        TShownRate shown;
        shown.Set(rate, digits);
        return shown;
    };
    struct Case {
        const char* name;
        TShownRate a, b;
        bool equal;
    };
    const Case cases[] = {
        {"same number and digits", number(1.2001, 4), number(1.2001, 4), true},
        {"other digits", number(1.2001, 4), number(1.2001, 5), false},
        {"other number", number(1.2001, 4), number(1.2002, 4), false},
        {"a text as the number shows it", TShownRate(Dec("1.2000")), number(1.2, 4), false},
        {"the same text", TShownRate("n/a"), TShownRate("n/a"), false},
        {"no rate and a rate", TShownRate(), number(0, 4), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.Key().ShowsAsIn(c.b.Key()), c.equal);
        EXPECT_EQ(c.b.Key().ShowsAsIn(c.a.Key()), c.equal);
    }
}
