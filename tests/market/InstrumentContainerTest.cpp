/*
 * Tests loading the instrument container from pairs XML: order by sort_order, names built from the
 * two currencies, and lookups by id, currencies and name. Also covered are the currency list
 * rebuilt from the loaded pairs, each instrument's digits, range and rate formatting, the partial
 * state after an attribute is missing, and the free rate-text helpers.
 */
#include "MarketFixture.h"
#include "market/CurrencyList.h"
#include "market/RateFormat.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

TEST(InstrumentContainer, LoadsSortsNamesAndCollectsCurrencies) {
    // The pairs come out of sort order, with a foreign <other/> element that is not counted.
    LoadPairs("<pairs>" + PairXml({3, 3, "EUR", "JPY", ".01", "130.02", "130.00"}) +
              PairXml({1, 1, "EUR", "USD", ".0001", "1.2002", "1.2000"}) + "<other/>" +
              PairXml({2, 2, "USD", "JPY", "0.01", "110.27", "110.25"}) + "</pairs>");
    const TInstrumentContainer& instruments = InstrumentContainer();
    ASSERT_EQ(instruments.Count(), 3);
    EXPECT_FALSE(instruments.ErrorFlag());
    EXPECT_EQ(instruments.Items(0).Name(), "EUR/USD");
    EXPECT_EQ(instruments.Items(1).Name(), "USD/JPY");
    // Items follow sort_order 1, 2, 3, not document order.
    EXPECT_EQ(instruments.Items(2).Name(), "EUR/JPY");
    EXPECT_EQ(instruments.Items(0).GetCcy1(), "EUR");
    EXPECT_EQ(instruments.Items(0).GetCcy2(), "USD");
    EXPECT_EQ(instruments.FindById(2)->Name(), "USD/JPY");
    EXPECT_EQ(instruments.FindByCurrencies("USD", "JPY")->InstrumentId(), 2);
    // The currency lookup is case-sensitive.
    EXPECT_EQ(instruments.FindByCurrencies("usd", "JPY"), nullptr);
    // The name lookup ignores case and surrounding spaces. An unknown name gives −1.
    EXPECT_EQ(instruments.FindIdByName("  eur/usd "), 1);
    EXPECT_EQ(instruments.FindIdByName("GBP/USD"), -1);

    const TCurrencyList& currencies = CurrencyList();
    // Currencies appear in first-seen order across the sorted instruments: EUR, USD, JPY.
    ASSERT_EQ(currencies.Count(), 3);
    EXPECT_EQ(currencies.Items(0).Code, "EUR");
    EXPECT_EQ(currencies.Items(1).Code, "USD");
    EXPECT_EQ(currencies.Items(2).Code, "JPY");
    EXPECT_EQ(currencies.FindByCode("JPY")->Digits, 0);
    EXPECT_EQ(currencies.FindByCode("USD")->Digits, 2);
    // JPY has 0 digits, so 1234.56 rounds to 1235.
    EXPECT_EQ(FormatCurrencyAmount("JPY", 1234.56), "1235");
    EXPECT_EQ(FormatCurrencyAmount("USD", 1234.567), Dec("1234.57"));
    // An unknown code formats with two decimals.
    EXPECT_EQ(FormatCurrencyAmount("XXX", 2), Dec("2.00"));

    // Clearing the container also empties the currency list.
    InstrumentContainer().Clear();
    EXPECT_EQ(CurrencyList().Count(), 0);
}

TEST(InstrumentContainer, DigitsRangeAndFormatting) {
    struct Case {
        std::string pointSize, buy, sell;
        int digits, integerDigits;
        double upper, lower;
        std::string formatted; // 1.23456789 with the instrument's digits
    };
    // Examples: point size 0.0001 with buy 1.2002 and sell 1.2 gives upper 2.2 and lower 0.2002.
    // Point size 0.01 with rates near 110 gives 210 and 10.02. "0.00010" is not recognised and
    // gives 0 digits. A bad buy rate gives 4 integer digits and a 0–0 range.
    const Case cases[] = {
        {".0001", "1.2002", "1.2", 4, 1, 2.2, 0.2002, "1.2346"},
        {"0.0001", "1.2002", "1.2000", 4, 1, 2.2, 0.2002, "1.2346"},
        {"0.01", "110.02", "110", 2, 3, 210, 10.02, "1.23"},
        {".00001", "1.2", "1.2", 5, 1, 1.3, 1.1, "1.23457"},
        {"0.00010", "1.2", "1.2", 0, 1, 2.2, 0.2, "1"}, // not a recognised form
        {"0.0001", "x", "1.2", 4, 4, 0, 0, "1.2346"},   // bad rate: no range
        {"0.1", "1500", "1499.9", 1, 4, 2499.9, 500, "1.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointSize + " " + c.sell);
        LoadPairs("<pairs>" + PairXml({7, 1, "AAA", "BBB", c.pointSize, c.buy, c.sell}) + "</pairs>");
        const TInstrumentModel& m = InstrumentContainer().Items(0);
        EXPECT_EQ(m.Digits(), c.digits);
        EXPECT_EQ(m.IntegerDigits(), c.integerDigits);
        EXPECT_NEAR(m.UpperBound(), c.upper, 1e-9);
        EXPECT_NEAR(m.LowerBound(), c.lower, 1e-9);
        EXPECT_EQ(m.FormatRate(1.23456789), Dec(c.formatted));
        // A zero rate is out of range in every case.
        EXPECT_FALSE(m.IsRateInRange(0));
    }
    LoadPairs(StandardPairs());
    const TInstrumentModel& eur = *InstrumentContainer().FindById(1);
    EXPECT_TRUE(eur.IsRateInRange(1.5));
    EXPECT_FALSE(eur.IsRateInRange(2.3));
    // 0.00002 comes out as one whole pip, 0.0001.
    EXPECT_NEAR(eur.RoundToPips(0.00002), 0.0001, 1e-12);
    EXPECT_NEAR(eur.RoundToPips(1.23456), 1.2346, 1e-12);
    // An unknown id gives 0 from RoundToPipsById and leaves FormatRateById's output unchanged.
    EXPECT_EQ(RoundToPipsById(99, 1.5), 0);
    std::string out = "kept";
    FormatRateById(99, 1.5, out);
    EXPECT_EQ(out, "kept");
    FormatRateById(2, 110.256, out);
    EXPECT_EQ(out, Dec("110.26"));
    EXPECT_EQ(FormatRateByCurrencies("EUR", "USD", 1.2), Dec("1.2000"));
    // A comma is read as the decimal separator, and 1.20015 is formatted to four digits.
    EXPECT_EQ(FormatRateTextByCurrencies("1,20015", "EUR", "USD"), Dec("1.2002"));
}

TEST(InstrumentContainer, MissingAttributeFailsTheLoad) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(("<pairs>" + PairXml({2, 2, "USD", "JPY", "0.01", "110.27", "110.25"}) +
                                 "<pair instrument_id=\"5\" sort_order=\"1\" ccy1=\"EUR\"/></pairs>")
                                    .c_str()));
    InstrumentContainer().Clear();
    try {
        // The second pair lacks ccy2, so OpenFromXML throws that message.
        InstrumentContainer().OpenFromXML(doc.first_child());
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Not find ccy2 attribute");
    }
    EXPECT_TRUE(InstrumentContainer().ErrorFlag());
    // The pair read before the failure stays loaded, and the error flag stays set until a good
    // load.
    EXPECT_EQ(InstrumentContainer().Count(), 1); // kept, but the currency list is not rebuilt
    EXPECT_EQ(CurrencyList().Count(), 0);

    InstrumentContainer().Clear();
    LoadPairs(StandardPairs());
    EXPECT_FALSE(InstrumentContainer().ErrorFlag());
}

TEST(RateFormat, AmountsAndRateTexts) {
    // A comma is accepted in rate text.
    EXPECT_TRUE(IsValidRateText("1,5"));
    EXPECT_FALSE(IsValidRateText("1.5x"));
    EXPECT_FALSE(IsValidRateText(""));
    // Text that is not a number reads as 0.
    EXPECT_EQ(RateTextToFloat("abc"), 0);
    EXPECT_EQ(FormatAmountText(100000), Dec("100000.0"));
    EXPECT_EQ(FormatAmountShort(1.234567), Dec("1.23457"));
    EXPECT_EQ(FormatWholeAmount(12345.6), "12346.0");
    EXPECT_EQ(PipSizeOfDigits(3), 0.001);
    // Three digits give a pip size of 0.001, and 7 digits give 0.
    EXPECT_EQ(PipSizeOfDigits(7), 0);
}
