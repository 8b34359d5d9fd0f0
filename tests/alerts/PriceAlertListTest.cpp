/*
 * Tests the price-alert list. AlertPriceCrossed decides firing from the last rate and the new
 * rate. CheckRates applies it to quotes set with Quote and sends a copy of each fired alert to the
 * window, log and sound recorders. Add, Update and Remove keep alerts by ID and flag the
 * instrument's charts, and the user-data calls load alerts from XML, skipping entries that do not
 * parse, and save them back in list order.
 */
#include "AlertsFixture.h"

#include "core/KOInternalMessageHolder.h"
#include "support/TestHome.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// Side "B" watches the ask and "S" the bid. The description cuts the price to six characters:
// std::to_string(1.9850) gives "1.985000", which becomes "1.9850".
Talert GbpUsdAlert(const std::string& id, double price, double lastRate, const std::string& side = "B") {
    Talert alert;
    alert.Id = id;
    alert.SetInstrument(3);
    alert.InstrumentName = "GBP/USD";
    alert.Ccy1 = "GBP";
    alert.Ccy2 = "USD";
    alert.Side = QuoteSideOfText(side).value();
    alert.Price = price;
    alert.LastRate = lastRate;
    alert.Description = "Cable at " + std::to_string(price).substr(0, 6);
    return alert;
}

// The entries are, in order: a comma decimal, an unknown side with a missing sound file, a price
// that does not parse, a bare element with no attributes, and a non-numeric instrument ID.
const char* const AlertsFile = R"(<root><Alerts hasAlerts="1">
  <AlertID20071123080509001 creationTime="20071123080509001" price="1,3050" instrumentID="3"
     instrumentname="GBP/USD" description="comma" ccy1="GBP" ccy2="USD" BS="B" SoundFileName=""/>
  <AlertID20071123080509002 creationTime="20071123080509002" price="1.9790" instrumentID="3"
     instrumentname="GBP/USD" description="odd side" ccy1="GBP" ccy2="USD" BS="X" SoundFileName="/no/such.wav"/>
  <AlertIDbroken creationTime="20071123080509003" price="abc" instrumentID="3" ccy1="GBP" ccy2="USD"/>
  <AlertID/>
  <AlertID20071123080509004 creationTime="20071123080509004" price="1.2" instrumentID="x" ccy1="EUR" ccy2="USD"/>
</Alerts></root>)";

} // namespace

// The alert fires when the rate lands on the price or passes it in either direction, with doubles
// compared exactly. A last rate of 0 means no rate yet.
TEST(PriceAlertCrossing, FiresOnReachingOrJumpingThePriceWithExactDoubles) {
    struct Case {
        double last, price, rate;
        bool fires;
    };
    for (const Case& c : {
             Case{1.3000, 1.3050, 1.3050, true},  // reaches the price exactly
             Case{1.3050, 1.3050, 1.3040, false}, // leaves it after having been on it
             Case{1.3000, 1.3050, 1.3100, true},  // jumps over it
             Case{1.3100, 1.3050, 1.3000, true},  // downwards too
             Case{1.3000, 1.3050, 1.3000, false}, // unchanged
             Case{0.0, 1.3050, 1.3050, false},    // no last rate yet
             Case{1.3000, 1.3050, 1.30499999999, false},   // short of it by a hair
         }) {
        double last = c.last;
        EXPECT_EQ(AlertPriceCrossed(c.price, last, c.rate), c.fires) << c.last << " -> " << c.rate;
        // last is taken by reference and always set to the new rate, whether or not the alert
        // fires.
        EXPECT_EQ(last, c.rate);
    }
}

TEST_F(AlertListsTest, ACrossingFiresACopyIntoTheLogTheWindowAndTheSoundAndTheAlertStaysArmed) {
    ASSERT_TRUE(lists.Prices.Add(GbpUsdAlert("20071123080509001", 1.9850, 1.9802)));
    // Quote takes the bid and then the ask. The ask moves from 1.9802 to 1.9850, landing on the
    // buy alert's price.
    Quote(3, 1.9830, 1.9850);
    lists.Prices.CheckRates();
    ASSERT_EQ(window.lines.size(), 1u);
    EXPECT_EQ(window.lines[0].Line, "2007.23.11 08:05:09 GBP/USD 1.9850 Cable at 1.9850");
    EXPECT_EQ(std::get<Talert>(window.lines[0].Copy).Id, "20071123080509001");
    ASSERT_EQ(activityLog->lines.size(), 1u);
    EXPECT_EQ(activityLog->lines[0].first, 7);
    EXPECT_EQ(activityLog->lines[0].second, (std::vector<std::string>{"GBP/USD", " ", "Cable at 1.9850"}));
    EXPECT_EQ(sounds->Played(), std::vector<std::string>{"priceAlert"});

    Quote(3, 1.9820, 1.9840); // leaves the price: nothing
    lists.Prices.CheckRates();
    EXPECT_EQ(window.lines.size(), 1u);
    Quote(3, 1.9840, 1.9860); // crosses again: the alert was never disarmed
    lists.Prices.CheckRates();
    EXPECT_EQ(window.lines.size(), 2u);
    // Only a copy goes out, so the list still holds its single alert.
    EXPECT_EQ(lists.Prices.Count(), 1);
}

TEST_F(AlertListsTest, TheAlertsOwnWaveFilePlaysWhenItExists) {
    const std::string wave = MakeTempDir() + "ding.wav";
    WriteFile(wave, "RIFF");
    Talert alert = GbpUsdAlert("20071123080509001", 1.9850, 1.9802);
    alert.SoundFileName = wave;
    lists.Prices.Add(alert);
    Quote(3, 1.9830, 1.9850);
    lists.Prices.CheckRates();
    // The recorder names the custom sound by its file's stem.
    EXPECT_EQ(sounds->Played(), std::vector<std::string>{"ding"});
}

TEST_F(AlertListsTest, EachSideWatchesItsOwnQuote) {
    lists.Prices.Add(GbpUsdAlert("1", 1.9805, 1.9802, "B")); // the ask
    lists.Prices.Add(GbpUsdAlert("2", 1.9803, 1.9800, "S")); // the bid
    Quote(3, 1.9801, 1.9806);                                // ask over 1.9805, bid short of 1.9803
    lists.Prices.CheckRates();
    ASSERT_EQ(window.lines.size(), 1u);
    // Only the ask-side alert fires.
    EXPECT_EQ(std::get<Talert>(window.lines[0].Copy).Id, "1");

    // A new alert starts at its own side's quote: a bid alert between bid and ask stays quiet.
    const Talert fresh = Talert::CreateForInstrument(3, TQuoteSide::Bid);
    EXPECT_EQ(fresh.LastRate, 1.9801);
    EXPECT_EQ(fresh.InstrumentName, "GBP/USD");
    // Without a side, a new alert takes the ask.
    EXPECT_EQ(Talert::CreateForInstrument(3).LastRate, 1.9806);
    EXPECT_NE(Talert::Create().Id, Talert::Create().Id) << "a millisecond is never given twice";
}

TEST_F(AlertListsTest, ChangesMatchByIdKeepTheLastRateAndMarkTheInstrumentsCharts) {
    static const int target = 0;
    // The mailbox is bound to instrument 3 and its pending flags are cleared, so each later
    // TakeFlags shows only the last change's flags.
    TKOInternalMessage& mailbox = KOInternalMessageHolder().GetMessage(&target, 93);
    mailbox.Bind(3, 60);
    mailbox.TakeFlags();

    EXPECT_TRUE(lists.Prices.Add(GbpUsdAlert("A", 1.9850, 1.9802)));
    EXPECT_EQ(mailbox.TakeFlags(), chartflag::PriceAlerts);
    // The refused duplicate changes neither the list nor the flags.
    EXPECT_FALSE(lists.Prices.Add(GbpUsdAlert("A", 1.7, 1.7))) << "a listed id is refused";
    EXPECT_EQ(mailbox.TakeFlags(), 0u);
    EXPECT_EQ(lists.Prices.FindById("A")->Price, 1.9850);

    // Update matches by ID and takes the new price. It keeps the stored last rate, 1.9802, and
    // ignores the 0 passed in.
    Talert changed = GbpUsdAlert("A", 1.9790, 0);
    lists.Prices.Update(changed);
    EXPECT_EQ(mailbox.TakeFlags(), chartflag::PriceAlerts);
    EXPECT_EQ(lists.Prices.FindById("A")->Price, 1.9790);
    EXPECT_EQ(lists.Prices.FindById("A")->LastRate, 1.9802);

    // When no alert is on the given instruments, the result is nullopt rather than an empty
    // vector, and the same holds for an empty list.
    EXPECT_FALSE(lists.Prices.CopyAlerts(true, {1, 2}).has_value());
    EXPECT_EQ(lists.Prices.CopyAlerts(true, {3})->size(), 1u);
    ASSERT_EQ(lists.Prices.CopiesOf(3)->size(), 1u);
    EXPECT_EQ(lists.Prices.CopiesOf(3)->front()->Decimals(), 4);

    // Removing an unknown ID raises no flag.
    lists.Prices.Remove("nobody");
    EXPECT_EQ(mailbox.TakeFlags(), 0u);
    lists.Prices.Remove("A");
    EXPECT_EQ(mailbox.TakeFlags(), chartflag::PriceAlerts);
    EXPECT_FALSE(lists.Prices.CopyAlerts(false, {}).has_value());
}

TEST_F(AlertListsTest, TheUserFileLoadsWhatReadsSkipsWhatDoesNotAndSavesInOrder) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(AlertsFile));
    // Loading replaces this alert instead of adding to it.
    lists.Prices.Add(GbpUsdAlert("old", 1.9, 1.9));
    lists.Prices.LoadFromUserData(doc.child("root"));

    const std::vector<Talert> loaded = *lists.Prices.CopyAlerts(false, {});
    ASSERT_EQ(loaded.size(), 3u) << "the old list is cleared, the bad price and instrument skipped";
    // The comma price "1,3050" reads as 1.305.
    EXPECT_EQ(loaded[0].Price, 1.305);
    EXPECT_EQ(loaded[0].Digits, 4);
    EXPECT_EQ(loaded[1].Side, std::nullopt) << "an unknown side is left empty";
    // The bare "AlertID" element loads with an empty ID and instrument 0.
    EXPECT_EQ(loaded[2].Id, "");
    EXPECT_EQ(loaded[2].InstrumentId, 0);

    // A loaded alert only records its first rate; the bid-watching one then fires on the bid.
    Quote(3, 1.9780, 1.9800);
    lists.Prices.CheckRates();
    EXPECT_TRUE(window.lines.empty());
    // The bid goes from 1.9780 to 1.9795, passing 1.9790, and the comma alert at 1.305 is nowhere
    // near either quote.
    Quote(3, 1.9795, 1.9797);
    lists.Prices.CheckRates();
    ASSERT_EQ(window.lines.size(), 1u);
    EXPECT_EQ(std::get<Talert>(window.lines[0].Copy).Description, "odd side");
    EXPECT_EQ(sounds->Played(), std::vector<std::string>{"priceAlert"}) << "its wave file does not exist";

    pugi::xml_document saved;
    pugi::xml_node root = saved.append_child("root");
    // A stale child is planted to show that saving replaces the node's old children.
    root.append_child("Alerts").append_child("stale");
    lists.Prices.SaveToUserData(root);
    const pugi::xml_node alerts = root.child("Alerts");
    EXPECT_STREQ(alerts.attribute("hasAlerts").value(), "1");
    std::vector<std::string> names;
    for (const pugi::xml_node child : alerts.children())
        names.push_back(child.name());
    // Each element is named "AlertID" plus the alert's ID, so the empty ID gives a bare "AlertID".
    EXPECT_EQ(names, (std::vector<std::string>{"AlertID20071123080509001", "AlertID20071123080509002", "AlertID"}));
    std::vector<std::string> attributes;
    for (const pugi::xml_attribute a : alerts.first_child().attributes())
        attributes.push_back(std::string(a.name()) + "=" + a.value());
    // The price is written back with a dot and no trailing zero.
    EXPECT_EQ(attributes, (std::vector<std::string>{"creationTime=20071123080509001", "price=1.305",
                                                    "instrumentID=3", "instrumentname=GBP/USD", "description=comma",
                                                    "ccy1=GBP", "ccy2=USD", "BS=B", "SoundFileName="}));

    // Without "hasAlerts" nothing loads.
    alerts.parent().child("Alerts").remove_attribute("hasAlerts");
    // Even without the flag, loading clears the three alerts that were held.
    lists.Prices.LoadFromUserData(root);
    EXPECT_EQ(lists.Prices.Count(), 0);
}
