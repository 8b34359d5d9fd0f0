/*
 * Tests of the currency reference-rates container. They check the waiter codes that clear, load
 * and explicit change notices send, and how received pair records are shifted, formatted and
 * looked up. They also check how a bad rate or a bad lot size is handled. Rates are loaded through
 * LoadPairs and LoadRates, and the sell-shift setting is reset at the end of the test that sets
 * it.
 */
#include "MarketFixture.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

TEST(ReferenceRates, ClearAndLoadNotifyTheirCodes) {
    TCurrencyReferenceRatesContainer& rates = CurrencyReferenceRatesContainer();
    CodeLog log;
    rates.Waiters().AddWaiter(&log);
    int handlerCalls = 0;
    rates.ChangeHandler = [&] { ++handlerCalls; };
    rates.Clear();
    LoadPairs(StandardPairs());
    rates.NotifyChanged();
    // Each clear sends 3: the explicit one and the one the load starts with. The load then sends
    // 2, and NotifyChanged sends 1.
    EXPECT_EQ(log.codes, (std::vector<int32_t>{3, 3, 2, 1}));
    EXPECT_EQ(handlerCalls, 2); // load and refresh, not clears
    // Checking an instrument also raises code 1 on the rates' waiters.
    InstrumentContainer().Items(0).SetChecked(true);
    EXPECT_EQ(log.codes.back(), 1);
    EXPECT_TRUE(InstrumentContainer().Items(0).Checked());
    rates.Waiters().RemoveWaiter(&log);
    rates.ChangeHandler = nullptr;
}

TEST(ReferenceRates, RecordsCarryShiftedFormattedRates) {
    // A shift of -1 moves sell rates down one point: with a 0.01 point, 110.25 becomes 110.24,
    // while buy rates stay at 110.27.
    LoadSettings(R"(<settings><setting name="TRADER_SELL_RATE_SHIFT" value="-1"/></settings>)");
    PairData jpy{2, 2, "USD", "JPY", "0.01", "110.27", "110.25"};
    // Three records: USD/JPY, XAU/XAG, and an AUD/USD pair carrying no rates or sizes, which sets
    // the error flag.
    std::string pairs = "<pairs>" + PairXml(jpy) + PairXml({9, 5, "XAU", "XAG", "0.01", "80.50", "80.40"}) +
                        "<pair instrument_id=\"8\" ccy1=\"AUD\" ccy2=\"USD\"/>" + "</pairs>";
    // The lot size with a half goes to the even neighbour.
    pairs.replace(pairs.find("lot_size=\"100000\""), 17, "lot_size=\"100000.5\"");
    // Only USD/JPY is loaded as an instrument, so the other two records find no instrument and
    // keep InstrumentId 0.
    LoadPairs("<pairs>" + PairXml(jpy) + "</pairs>");
    LoadRates(pairs);
    const TCurrencyReferenceRatesContainer& rates = CurrencyReferenceRatesContainer();
    ASSERT_EQ(rates.Count(), 3);
    EXPECT_TRUE(rates.ErrorFlag()); // the bare AUD/USD pair

    const TCurrencyReferenceRatesModel& r = *rates.FindByInstrumentIdText("2");
    EXPECT_EQ(&r, rates.FindByCurrencies("USD", "JPY"));
    EXPECT_EQ(&r, rates.FindByInstrumentId(2));
    EXPECT_EQ(r.SellShown.Text(), Dec("110.24"));
    EXPECT_EQ(r.SellRateText, Dec("110.24"));
    EXPECT_EQ(r.HighSell.Text(), Dec("110.24"));
    EXPECT_EQ(r.LowSell.Text(), Dec("110.24"));
    EXPECT_EQ(r.BuyShown.Text(), Dec("110.27"));
    EXPECT_EQ(r.HighBuy.Text(), Dec("110.27"));
    EXPECT_EQ(r.DisplayHigh.Text(), r.HighBuy.Text());
    EXPECT_EQ(r.DisplayLow.Text(), r.LowSell.Text());
    EXPECT_EQ(r.LotSize, 100000);
    EXPECT_DOUBLE_EQ(r.PointSize, 0.01);
    EXPECT_EQ(r.LeftInterest, "1.5");
    EXPECT_EQ(r.ContractCurrency, "USD");
    EXPECT_EQ(r.TimeText, "10:00:00");
    EXPECT_EQ(r.SortOrder, 2);

    const TCurrencyReferenceRatesModel& metal = *rates.FindByCurrencies("XAU", "XAG");
    EXPECT_EQ(metal.InstrumentId, 0);
    EXPECT_EQ(metal.InstrumentIdText, "0");
    // Without an instrument the High and Low columns show the received texts, unshifted and
    // unformatted, while the side texts still carry the shift.
    EXPECT_EQ(metal.DisplayHigh.Text(), "80.50");
    EXPECT_EQ(metal.DisplayLow.Text(), "80.40");
    EXPECT_EQ(metal.HighBuy.Text(), Dec("80.5"));
    // LowSell takes the shift, 80.40 − 0.01 = 80.39, while HighBuy is only renumbered to 80.5.
    EXPECT_EQ(metal.LowSell.Text(), Dec("80.39"));

    const TCurrencyReferenceRatesModel& bare = rates.Items(2);
    EXPECT_EQ(bare.Ccy1, "AUD");
    EXPECT_EQ(bare.SellShown.Text(), "0"); // filled no further than the missing attribute
    // Clears the shift so later tests see unshifted sell rates.
    LoadSettings("<settings/>");
}

TEST(ReferenceRates, BadRateIsRejectedAndBadLotSizeFailsTheLoad) {
    PairData eur{1, 1, "EUR", "USD", ".0001", "1.2002", "1.2000"};
    std::string pairs = "<pairs>" + PairXml(eur) + "</pairs>";
    // 23 characters is the length of the high_sell_rate attribute; an unreadable rate keeps its
    // text and does not set the error flag.
    pairs.replace(pairs.find("high_sell_rate=\"1.2000\""), 23, "high_sell_rate=\"n/a\"");
    LoadPairs(pairs);
    const TCurrencyReferenceRatesContainer& rates = CurrencyReferenceRatesContainer();
    EXPECT_FALSE(rates.ErrorFlag());
    EXPECT_EQ(rates.Items(0).HighSell.Text(), "n/a"); // never shown as 0
    EXPECT_EQ(rates.Items(0).SellShown.Text(), Dec("1.2000"));

    CodeLog log;
    CurrencyReferenceRatesContainer().Waiters().AddWaiter(&log);
    std::string bad = "<pairs>" + PairXml(eur) + "</pairs>";
    // An unreadable lot size clears the container (code 3), and no load code follows, so the count
    // is 0 and the flag is set.
    bad.replace(bad.find("lot_size=\"100000\""), 17, "lot_size=\"lots\"");
    LoadPairs(bad);
    EXPECT_TRUE(rates.ErrorFlag());
    EXPECT_EQ(rates.Count(), 0);
    EXPECT_EQ(log.codes, std::vector<int32_t>{3}); // cleared, never reloaded

    LoadPairs(StandardPairs()); // the next snapshot starts with a clean flag
    EXPECT_FALSE(rates.ErrorFlag());
    EXPECT_EQ(rates.Count(), 3);
    CurrencyReferenceRatesContainer().Waiters().RemoveWaiter(&log);
}
