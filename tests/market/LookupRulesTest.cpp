// Which entry a lookup finds when several match, and that lookups follow every change of the
// lists (partial loads, clears, appended settings).
#include "MarketFixture.h"
#include "market/CurrencyList.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// Three EUR/USD pairs: document order A (id 7, sort 2), B (id 8, sort 1), C (id 7, sort 3, lower
// case). Sorted: B, A, C.
std::string DuplicatePairs() {
    return "<pairs>" + PairXml({7, 2, "EUR", "USD", ".0001", "1.2002", "1.2000"}) +
           PairXml({8, 1, "EUR", "USD", ".0001", "1.3002", "1.3000"}) +
           PairXml({7, 3, "eur", "usd", ".0001", "1.4002", "1.4000"}) + "</pairs>";
}

} // namespace

TEST(LookupRules, InstrumentsFindFirstIdLastCurrenciesFirstName) {
    LoadPairs(DuplicatePairs());
    const TInstrumentContainer& instruments = InstrumentContainer();
    ASSERT_EQ(instruments.Count(), 3);
    EXPECT_EQ(instruments.FindById(7), &instruments.Items(1));                    // A, the first in order
    EXPECT_EQ(instruments.FindByCurrencies("EUR", "USD"), &instruments.Items(1)); // A, the last exact
    EXPECT_EQ(instruments.FindByCurrencies("eur", "usd"), &instruments.Items(2));
    EXPECT_EQ(instruments.FindByCurrencies("EUR", "usd"), nullptr);
    EXPECT_EQ(instruments.FindIdByName(" Eur/Usd\t"), 8); // B, the first whatever the case
    EXPECT_EQ(CurrencyList().Count(), 4);                 // EUR, USD, eur, usd
    EXPECT_EQ(CurrencyList().FindByCode("usd"), &CurrencyList().Items(3));
}

TEST(LookupRules, DealingRatesFindTheLastAndLinkOffersInDocumentOrder) {
    LoadPairs(DuplicatePairs());
    const TDealingRatesContainer& rates = DealingRatesContainer();
    ASSERT_EQ(rates.Count(), 3);
    const TDealingRatesModel& a = rates.Items(1);
    const TDealingRatesModel& b = rates.Items(0);
    EXPECT_DOUBLE_EQ(a.SellRate, 1.2);
    EXPECT_EQ(rates.FindByCurrencies("EUR", "USD"), &a);
    EXPECT_EQ(rates.FindByInstrumentId("7"), &rates.Items(2));
    EXPECT_EQ(rates.FindByInstrumentId("8"), &b);

    // Offers sorted B.S, B.B, A.S, A.B, C.S, C.B: the last EUR/USD sell offer is A's, found the
    // other way round too. Offers were linked before the sort, to B, the last in the document.
    const TOfferModel* sell = rates.FindOffer("EUR", "USD", "S");
    ASSERT_NE(sell, nullptr);
    EXPECT_EQ(sell, &rates.Offers(2));
    EXPECT_EQ(rates.FindOffer("USD", "EUR", "S"), sell);
    EXPECT_EQ(rates.FindOffer("EUR", "USD", "B"), &rates.Offers(3));
    EXPECT_EQ(sell->PairModel, &b);
    EXPECT_EQ(rates.FindOffer("EUR", "USD", "X"), nullptr);
}

TEST(LookupRules, ReferenceRecordsFindTheFirstInDocumentOrder) {
    LoadPairs(DuplicatePairs());
    const TCurrencyReferenceRatesContainer& records = CurrencyReferenceRatesContainer();
    ASSERT_EQ(records.Count(), 3);
    const TCurrencyReferenceRatesModel& a = records.Items(0);
    EXPECT_EQ(a.InstrumentId, 7); // the instrument EUR/USD that wins is A
    EXPECT_EQ(records.FindByCurrencies("EUR", "USD"), &a);
    EXPECT_EQ(records.FindByInstrumentId(7), &a);
    EXPECT_EQ(records.FindByInstrumentIdText("7"), &a);
    EXPECT_EQ(records.FindByInstrumentIdText("8"), nullptr); // no record resolved to B
    EXPECT_EQ(records.FindByCurrencies("eur", "usd"), &records.Items(2));
}

TEST(LookupRules, LookupsFollowPartialLoadsAndClears) {
    // The instruments read before a bad one stay and are found; a clear forgets them all.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(("<pairs>" + PairXml({2, 2, "USD", "JPY", "0.01", "110.27", "110.25"}) +
                                 "<pair instrument_id=\"5\" sort_order=\"1\" ccy1=\"EUR\"/></pairs>")
                                    .c_str()));
    InstrumentContainer().Clear();
    EXPECT_THROW(InstrumentContainer().OpenFromXML(doc.first_child()), std::exception);
    ASSERT_NE(InstrumentContainer().FindById(2), nullptr);
    EXPECT_EQ(InstrumentContainer().FindById(2), InstrumentContainer().FindByCurrencies("USD", "JPY"));
    InstrumentContainer().Clear();
    EXPECT_EQ(InstrumentContainer().FindById(2), nullptr);
    EXPECT_EQ(InstrumentContainer().FindIdByName("USD/JPY"), -1);

    // A dealing load stopped by a bad instrument id keeps and finds the pairs before it.
    LoadRates("<pairs>" + PairXml({1, 1, "EUR", "USD", ".0001", "1.2002", "1.2000"}) +
              "<pair sort_order=\"4\" ccy1=\"AUD\" ccy2=\"USD\" buy_rate=\"0.7\" sell_rate=\"0.6\" "
              "datetime=\"1\" point_size=\"0.0001\" instrument_id=\"x\"/></pairs>");
    const TDealingRatesContainer& rates = DealingRatesContainer();
    EXPECT_TRUE(rates.ErrorFlag());
    EXPECT_EQ(rates.FindByCurrencies("EUR", "USD"), &rates.Items(0));
    EXPECT_EQ(rates.FindOffer("EUR", "USD", "B"), &rates.Offers(1));
    DealingRatesContainer().Clear();
    EXPECT_EQ(rates.FindByCurrencies("EUR", "USD"), nullptr);
    EXPECT_EQ(rates.FindOffer("EUR", "USD", "B"), nullptr);

    CurrencyReferenceRatesContainer().Clear();
    EXPECT_EQ(CurrencyReferenceRatesContainer().FindByInstrumentIdText("0"), nullptr);
    LoadPairs(StandardPairs());
}

TEST(LookupRules, SettingsFindTheLastAppended) {
    TSettingsContainer settings;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<settings>
        <setting name="LIMIT" type="1" system_id="A" value="1"/>
        <setting name="LIMIT" type="1" system_id="A" value="2"/>
        <setting name="LIMIT" type="0" system_id="B" value="3"/>
    </settings>)"));
    settings.OpenFromXML(doc.first_child());
    EXPECT_EQ(settings.FindScoped("LIMIT", "A", "1"), &settings.Items(1));
    EXPECT_EQ(settings.FindByNameAndType("LIMIT", "1"), &settings.Items(1));
    EXPECT_EQ(&settings.GetSetting("LIMIT"), &settings.Items(2));

    // A setting made by a lookup is found by the next one; a message's new setting wins after.
    TSetting& made = settings.GetSetting("NEW");
    EXPECT_EQ(&settings.GetSetting("NEW"), &made);
    EXPECT_EQ(settings.Count(), 4);
    ASSERT_TRUE(doc.load_string(R"(<setting act="U" name="NEW" type="1" system_id="C" value="7"/>)"));
    settings.ApplySettingMessage(doc.first_child());
    EXPECT_EQ(settings.Count(), 5);
    EXPECT_EQ(settings.GetSetting("NEW").Value, "7");
    EXPECT_EQ(settings.GetIntValue("NEW", "C", 0), 7);

    settings.Clear();
    EXPECT_EQ(settings.FindScoped("LIMIT", "A", "1"), nullptr);
    EXPECT_EQ(settings.GetSetting("LIMIT").Value, "");
}
