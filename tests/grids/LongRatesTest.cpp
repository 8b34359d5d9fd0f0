/*
 * Tests pip values in USD and the text helpers of the long rates. The pip value test loads four
 * pairs and reads the pip value text of three, reaching USD through a dollar pair: USD/JPY divides
 * by its mid near 125 and EUR/GBP multiplies by the GBP/USD mid near 1.5, turning the 10.00 of
 * EUR/USD into 8.00 and 15.00. Both containers are cleared at the end.
 */
#include "market/MarketFixture.h"

#include "grids/LongRates.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

TEST(LongRates, PipValueInUsdThroughTheDollarPair) {
    LoadRates("<pairs>" + PairXml({1, 1, "EUR", "USD", "0.0001", "1.2002", "1.2000"}) +
              PairXml({2, 2, "USD", "JPY", "0.01", "125.02", "124.98"}) +
              PairXml({3, 3, "EUR", "GBP", "0.0001", "0.8002", "0.8000"}) +
              PairXml({4, 4, "GBP", "USD", "0.0001", "1.5002", "1.4998"}) + "</pairs>");
    const TCurrencyReferenceRatesContainer& records = CurrencyReferenceRatesContainer();
    struct Case {
        const char* ccy1;
        const char* ccy2;
        const char* text;
    };
    for (const Case& c :
         {Case{"EUR", "USD", "10.00"}, Case{"USD", "JPY", "8.00"}, Case{"EUR", "GBP", "15.00"}}) {
        const TCurrencyReferenceRatesModel* r = records.FindByCurrencies(c.ccy1, c.ccy2);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(PipValueText(PipValue(*r, records)), Dec(c.text)) << c.ccy1 << "/" << c.ccy2;
    }
    CurrencyReferenceRatesContainer().Clear();
    DealingRatesContainer().Clear();
}

TEST(LongRates, InterestAndTimeTexts) {
    EXPECT_EQ(InterestText("-1.2"), Dec("-1.20"));
    // Text that is not a number is returned unchanged.
    EXPECT_EQ(InterestText("x"), "x");
    // Two-digit fields give 1 × 3600 + 2 × 60 + 3 = 3723; a one-digit hour gives 0.
    EXPECT_EQ(TimeOfDaySeconds("01:02:03"), 3723);
    EXPECT_EQ(TimeOfDaySeconds("1:02:03"), 0);
}
