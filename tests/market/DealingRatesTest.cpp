/*
 * Loads pair lists through the market fixture and checks the dealing-rates container. A load makes
 * one model per pair in sort order with a sell and a buy offer each, and moves the lowest
 * instrument id down. Trader shifts from settings move loaded rates, and conversions pick the bid
 * or the ask from the sign of the amount, going through the default currency when no pair links
 * two currencies. Offer updates move the model's rates and directions and tell its waiters, and a
 * bad pair sets an error flag until the next good load.
 */
#include "MarketFixture.h"
#include "market/LowestInstrumentId.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

TEST(DealingRates, LoadsModelsAndOffersInSortOrder) {
    // Starts the lowest id at the int maximum so the load can lower it to the smallest instrument
    // id, 11. In PairXml the first field is the instrument id and the second the sort order.
    SetLowestInstrumentId(2147483647);
    LoadPairs("<pairs>" + PairXml({12, 3, "GBP", "USD", "0.0001", "1.5002", "1.5000"}) +
              PairXml({11, 1, "EUR", "USD", ".0001", "1.2002", "1.2000", "not a time"}) +
              PairXml({14, 2, "USD", "JPY", "0.01", "110.27", "110.25"}) + "</pairs>");
    const TDealingRatesContainer& rates = DealingRatesContainer();
    ASSERT_EQ(rates.Count(), 3);
    // Two offers per pair: three pairs give six.
    ASSERT_EQ(rates.OfferCount(), 6);
    EXPECT_FALSE(rates.ErrorFlag());
    EXPECT_EQ(LowestInstrumentId(), 11);

    const TDealingRatesModel& eur = rates.Items(0);
    EXPECT_EQ(eur.Ccy1 + "/" + eur.Ccy2, "EUR/USD");
    EXPECT_EQ(rates.Items(1).Ccy2, "JPY");
    EXPECT_DOUBLE_EQ(eur.SellRate, 1.2);
    EXPECT_DOUBLE_EQ(eur.BuyRate, 1.2002);
    EXPECT_EQ(eur.SellShown.Text(), Dec("1.2000"));
    // An unreadable time leaves the fixed default time text and a quote time of 0.
    EXPECT_EQ(eur.TimeText, "20000101101010123");
    EXPECT_EQ(eur.QuoteTime, 0);
    EXPECT_EQ(rates.Items(1).TimeText, "20260304100000250");
    EXPECT_EQ(rates.FindByInstrumentId("14"), &rates.Items(1));

    // Currencies given in reverse order still find the EUR/USD offer.
    const TOfferModel* sell = rates.FindOffer("USD", "EUR", "S"); // reversed pair found too
    ASSERT_NE(sell, nullptr);
    EXPECT_EQ(sell->Side, "S");
    EXPECT_EQ(sell->PairModel, &eur);
    EXPECT_EQ(sell->InstrumentId, 11);
    EXPECT_EQ(sell->OfferId, 1);
    EXPECT_DOUBLE_EQ(sell->Rate, 1.2);
    EXPECT_EQ(rates.FindOffer("EUR", "CHF", "S"), nullptr);
}

TEST(DealingRates, TraderShiftsMoveLoadedRates) {
    // Shifts count in points, and a comma is read as the decimal separator. The buy rate 1.2002
    // plus 2 × 0.0001 is 1.2004, and the sell rate 1.2000 minus 1.5 × 0.0001 is 1.19985. For JPY
    // the point is 0.01, so 110.27 becomes 110.29.
    LoadSettings(R"(<settings><setting name="TRADER_BUY_RATE_SHIFT" value="2"/>
                    <setting name="TRADER_SELL_RATE_SHIFT" value="-1,5"/></settings>)");
    LoadPairs(StandardPairs());
    const TDealingRatesModel& eur = *DealingRatesContainer().FindByCurrencies("EUR", "USD");
    EXPECT_NEAR(eur.BuyRate, 1.2004, 1e-12);
    EXPECT_NEAR(eur.SellRate, 1.19985, 1e-12);
    EXPECT_EQ(eur.BuyShown.Text(), Dec("1.2004"));
    EXPECT_NEAR(DealingRatesContainer().FindOffer("EUR", "USD", "B")->Rate, 1.2004, 1e-12);
    const TDealingRatesModel& jpy = *DealingRatesContainer().FindByCurrencies("USD", "JPY");
    EXPECT_NEAR(jpy.BuyRate, 110.29, 1e-9);
    // Clears the shifts so later tests load unshifted rates.
    LoadSettings("<settings/>");
}

TEST(DealingRates, ConversionsUseTheSideOfTheAmount) {
    LoadPairs(StandardPairs());
    const TDealingRatesContainer& rates = DealingRatesContainer();
    // A positive amount converts at the bid of 1.2000 and a negative one at the ask of 1.2002,
    // while the third argument set to 1 gives the bid for a negative amount. The reverse direction
    // inverts the opposite side.
    EXPECT_DOUBLE_EQ(rates.GetConversionRate("EUR", "USD", 0, 100), 1.2000);
    EXPECT_DOUBLE_EQ(rates.GetConversionRate("EUR", "USD", 0, -100), 1.2002);
    EXPECT_DOUBLE_EQ(rates.GetConversionRate("EUR", "USD", 1, -100), 1.2000);
    EXPECT_DOUBLE_EQ(rates.GetConversionRate("USD", "EUR", 0, 100), 1 / 1.2002);
    EXPECT_DOUBLE_EQ(rates.GetConversionRate("USD", "EUR", 0, -100), 1 / 1.2000);
    EXPECT_DOUBLE_EQ(rates.GetConversionRate("JPY", "JPY", 0, 5), 1);

    // GBP to JPY: no pair links them.
    EXPECT_EQ(rates.GetConversionRate("GBP", "JPY", 0, 100), 0);
    // The cross goes through USD: 1.5000 × 110.25 at the bids. GBP to CHF has no route, so the
    // result is 0.
    EXPECT_DOUBLE_EQ(rates.GetCrossRate("GBP", "JPY", 0, 100), 1.5000 * 110.25);
    EXPECT_EQ(rates.GetCrossRate("GBP", "CHF", 0, 100), 0);
    LoadSettings(R"(<settings><setting name="DEFAULT_CURRENCY" type="0" value="USD"/></settings>)");
    // With USD as the default currency, conversion falls back to the cross. The reverse direction
    // divides by the asks: 1 / 110.27 / 1.5002.
    EXPECT_DOUBLE_EQ(rates.GetConversionRate("GBP", "JPY", 0, 100), 1.5000 * 110.25);
    EXPECT_DOUBLE_EQ(rates.GetConversionRate("JPY", "GBP", 0, 100), 1 / 110.27 / 1.5002);
    LoadSettings("<settings/>");
}

TEST(DealingRates, QuoteUpdatesMoveRateDirectionAndTell) {
    LoadPairs(StandardPairs());
    TDealingRatesContainer& rates = DealingRatesContainer();
    TDealingRatesModel& eur = *rates.FindByCurrencies("EUR", "USD");
    CodeLog log;
    eur.Waiters().AddWaiter(&log);
    TOfferModel& sell = *rates.FindOffer("EUR", "USD", "S");
    TOfferModel& buy = *rates.FindOffer("EUR", "USD", "B");

    // The bid rising from 1.2000 sets the sell direction to 1 and stores the quote's time text and
    // time value, while the buy side stays at 0.
    sell.ApplyRate("1.2005", "20260304100001", 46085.5);
    EXPECT_DOUBLE_EQ(eur.SellRate, 1.2005);
    EXPECT_EQ(eur.SellDirection, 1);
    EXPECT_EQ(eur.SellShown.Text(), Dec("1.2005"));
    EXPECT_EQ(eur.TimeText, "20260304100001");
    EXPECT_EQ(eur.QuoteTime, 46085.5);
    EXPECT_EQ(eur.BuyDirection, 0);

    // The new rate is stored, but a move this small keeps the previous direction.
    sell.ApplyRate("1.200500005", "20260304100002", 46085.6); // below the move threshold
    EXPECT_DOUBLE_EQ(eur.SellRate, 1.200500005);
    EXPECT_EQ(eur.SellDirection, 1);
    // A comma decimal is accepted, and the ask falling from 1.2002 gives -1.
    buy.ApplyRate("1,2001", "20260304100003", 46085.7);
    EXPECT_EQ(eur.BuyDirection, -1);
    EXPECT_DOUBLE_EQ(eur.BuyRate, 1.2001);
    // Each accepted update tells the model's waiters with code 0xFFFF, and the model is the
    // sender.
    EXPECT_EQ(log.codes, (std::vector<int32_t>{0xFFFF, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(log.senders[0], &eur);

    buy.ApplyRate("garbage", "20260304100004", 46085.8); // rejected: nothing moves, nobody told
    EXPECT_DOUBLE_EQ(eur.BuyRate, 1.2001);
    EXPECT_DOUBLE_EQ(buy.Rate, 1.2001);
    EXPECT_EQ(eur.TimeText, "20260304100003");
    EXPECT_EQ(log.codes.size(), 3u);
    eur.Waiters().RemoveWaiter(&log);
}

TEST(DealingRates, BadPairsSetTheErrorFlagUntilTheNextSnapshot) {
    CodeLog log;
    DealingRatesContainer().Waiters().AddWaiter(&log);
    int handlerCalls = 0;
    DealingRatesContainer().ChangeHandler = [&] { ++handlerCalls; };

    // A pair without "point_size" fails its offers and its model; with no instrument id bound
    // the rest of the list is not read and nobody is told.
    LoadPairs(StandardPairs());
    // The middle pair lacks point_size, so only EUR/USD is kept, with its two offers. Waiters
    // still receive code 2 once.
    LoadRates("<pairs>" + PairXml({1, 1, "EUR", "USD", ".0001", "1.2002", "1.2000"}) +
              "<pair sort_order=\"4\" ccy1=\"AUD\" ccy2=\"USD\" buy_rate=\"0.7\" sell_rate=\"0.6\" "
              "datetime=\"1\" instrument_id=\"4\"/>" +
              PairXml({3, 3, "GBP", "USD", "0.0001", "1.5002", "1.5000"}) + "</pairs>");
    TDealingRatesContainer& rates = DealingRatesContainer();
    EXPECT_TRUE(rates.ErrorFlag());
    EXPECT_EQ(rates.Count(), 1);
    EXPECT_EQ(rates.OfferCount(), 2);
    EXPECT_EQ(log.codes, std::vector<int32_t>{2});

    // A rate that does not parse is no reason to fail the login, and is never a 0 quote.
    std::string pairs = "<pairs>" + PairXml({1, 1, "EUR", "USD", ".0001", "1.2002", "1.2000"}) + "</pairs>";
    // 18 is the length of the text being replaced, sell_rate="1.2000".
    pairs.replace(pairs.find("sell_rate=\"1.2000\""), 18, "sell_rate=\"-\"");
    LoadPairs(pairs);
    // A new load clears the error flag, and the unreadable bid is shown as empty text.
    EXPECT_FALSE(rates.ErrorFlag());
    EXPECT_EQ(rates.Items(0).SellShown.Text(), "");
    EXPECT_EQ(rates.GetConversionRate("USD", "EUR", 0, -1), 0); // no bid: not convertible

    rates.NotifyChanged();
    // Each load sent code 2 and NotifyChanged sent code 1, and the change handler ran once for
    // each of those three notices.
    EXPECT_EQ(log.codes, (std::vector<int32_t>{2, 2, 1}));
    EXPECT_EQ(handlerCalls, 3);
    rates.Waiters().RemoveWaiter(&log);
    rates.ChangeHandler = nullptr;
}
