#include "MarketFixture.h"
#include "market/InstrumentContainer.h"
#include "market/ShownRate.h"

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
