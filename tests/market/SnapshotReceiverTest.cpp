/*
 * Tests TReciverManager on login snapshots delivered as command results. A good "all" document
 * fills the global containers, records the last message id, broadcast id and sysdate, and links
 * stop orders to their trades. Unusable documents mark the receiver as failed, and the offline
 * file written from a snapshot can be read back through LoadPairs. SnapshotXml builds the document
 * from the fixture's record helpers. SnapshotTest adds the open position containers, captures
 * notices through a RecordedNotices seam, and clears the global PAM containers after each test.
 */
#include "OrderFixture.h"
#include "core/GlobalVar.h"
#include "core/XMLFile.h"
#include "market/LowestInstrumentId.h"
#include "market/PAMOpenPositionContainer.h"
#include "market/PAMOrderListContainer.h"
#include "market/ReciverManager.h"
#include "support/RecordedNotices.h"

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// The status is crsSucceeded even when parsing fails; XmlParsed tells OnSnapshot whether the
// document is usable.
TKOCommandResultPtr Delivered(const std::string& xml) {
    auto result = std::make_shared<TKOCommandResult>();
    result->Status = crsSucceeded;
    result->XmlParsed = result->Document.load_string(xml.c_str());
    return result;
}

// The root attributes vary per test (sysdate, idseq, idbrc), and marketStatus fills MARKET_STATUS.
// The document holds two accounts, trade T1 on 1001, stop S1 on T1 and entry E2 in two separate
// orders parts, and ends with an element the receiver does not know.
std::string SnapshotXml(const std::string& rootAttributes, const std::string& marketStatus = "0") {
    return "<all " + rootAttributes +
           "><exch/><users><user login=\"demo\" user_id=\"77\" market_maker_id=\"1\"/></users>" +
           "<settings><setting name=\"MARKET_STATUS\" type=\"0\" value=\"" + marketStatus +
           "\"/><setting name=\"DEFAULT_CURRENCY\" type=\"0\" value=\"USD\"/></settings>" + StandardPairs() +
           "<accounts>" + AccountXml("1001", "10000") + AccountXml("2002", "5000") + "</accounts>" +
           "<trades>" + TradeXml({.id = "T1", .account = "1001"}) + "</trades>" +
           OrdersXml({{.id = "S1", .condType = "S", .side = "S", .rate = "1.19", .tradeId = "T1"}}) +
           OrdersXml({{"E2", "ES", "B", "1.25"}}) + "<other/></all>";
}

// Without idbrc the broadcast id stays 0.
const std::string Stamp = "sysdate=\"2026-03-04 10:00:00\" idseq=\"1200\"";

class SnapshotTest : public OrdersTest {
protected:
    // The notice seam is emplaced after the base setup and reset before the base teardown, so the
    // two mirror each other.
    void SetUp() override {
        OrdersTest::SetUp();
        CreateOpenPositionContainers();
        noticeSeam.emplace(notices);
    }
    void TearDown() override {
        noticeSeam.reset();
        OrdersTest::TearDown();
        PAMOpenPositionContainer().Clear();
        PAMOrderListContainer().Clear();
    }

    // One receiver per test; the repeated-snapshot test relies on it remembering the last snapshot
    // it loaded.
    TReciverManager receiver;
    std::vector<std::string> notices;
    std::optional<RecordedNotices> noticeSeam;
};

} // namespace

TEST_F(SnapshotTest, FillsEveryContainerAndLinksTheOrders) {
    // The fixture starts with one account; clearing it makes the count below come from the
    // snapshot alone.
    AccountContainer().Clear();
    receiver.OnSnapshot(Delivered(SnapshotXml(Stamp)));
    EXPECT_FALSE(receiver.Failed()) << receiver.FailureText();
    EXPECT_EQ(receiver.LastMessageId(), 1200);
    EXPECT_EQ(receiver.LastBroadcastId(), 0);
    EXPECT_EQ(receiver.LastSysdate(), "2026-03-04 10:00:00");
    // MARKET_STATUS "0" raises no notice, and a complete snapshot writes no activity line.
    EXPECT_TRUE(activity->lines.empty());
    EXPECT_TRUE(notices.empty());

    EXPECT_TRUE(ExchContainer().Received());
    EXPECT_EQ(UsersContainer().Items(0).user_id, "77");
    EXPECT_EQ(SettingsContainer().GetSetting("DEFAULT_CURRENCY").Value, "USD");
    EXPECT_EQ(InstrumentContainer().Count(), 3);
    EXPECT_EQ(DealingRatesContainer().Count(), 3);
    EXPECT_EQ(CurrencyReferenceRatesContainer().Count(), 3);
    EXPECT_EQ(LowestInstrumentId(), 1);
    EXPECT_EQ(AccountContainer().Count(), 2);

    // Both "orders" parts, in document order; the stop hangs on its trade.
    ASSERT_EQ(OrderListContainer().Count(), 2);
    EXPECT_EQ(OrderListContainer().GetItem(0)->OrderId(), "S1");
    EXPECT_EQ(OrderListContainer().GetItem(1)->OrderId(), "E2");
    const TOpenPositionPtr trade = OpenPositionContainer().FindById("T1");
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ(trade->StopOrder, OrderListContainer().GetItem(0));
    EXPECT_EQ(trade->StopRateText, Dec("1.1900"));
    // The order carries the account's acct_n text, not the acct_id "1001".
    EXPECT_EQ(OrderListContainer().GetItem(0)->AccountNumber(), "N1001");
    // The accounts were valued with the trade: bid 1.2000 against open 1.2000, commission 5.
    EXPECT_DOUBLE_EQ(AccountContainer().FindAccountById("1001")->LotsTotal, 1);
    // The single trade T1 forms one PAM open position group.
    EXPECT_EQ(PAMOpenPositionContainer().Count(), 1);
}

TEST_F(SnapshotTest, RepeatedSnapshotOnlyFinishesAgain) {
    receiver.OnSnapshot(Delivered(SnapshotXml(Stamp, "1")));
    OrderListContainer().Remove(OrderListContainer().FindById("E2"));
    // Same sysdate and idseq as the first delivery: the containers are neither reloaded nor
    // emptied, so the removal of E2 survives.
    receiver.OnSnapshot(Delivered(SnapshotXml(Stamp, "1")));
    EXPECT_FALSE(receiver.Failed()) << receiver.FailureText();
    EXPECT_EQ(OrderListContainer().Count(), 1); // not reloaded
    EXPECT_EQ(AccountContainer().Count(), 2);   // and not emptied either
    // Each delivery with MARKET_STATUS "1" still raises the notice, repeat or not.
    EXPECT_EQ(notices, (std::vector<std::string>{"Market closed", "Market closed"}));

    // A newer one loads again.
    receiver.OnSnapshot(
        Delivered(SnapshotXml("sysdate=\"2026-03-04 10:00:01\" idseq=\"1300\" idbrc=\"12\"")));
    EXPECT_EQ(OrderListContainer().Count(), 2);
    EXPECT_EQ(receiver.LastMessageId(), 1300);
    EXPECT_EQ(receiver.LastBroadcastId(), 12);
}

TEST_F(SnapshotTest, UnusableSnapshotsFailTheLogin) {
    struct Case {
        std::string xml;
        bool parsed;
        std::string activity;
        // Worked cases: unparsed or non-"all" documents leave the account at 1; a missing sysdate
        // is reported before loading, so 1 remains; a non-integer idbrc is reported after the
        // accounts loaded, giving 2; a non-integer idseq leaves 0, emptied but not refilled.
        int accounts; // after the delivery; the fixture starts with one
    } cases[] = {
        {"<all", false, "", 1},
        {"<error code=\"1\" message=\"x\"/>", true, "", 1},
        {SnapshotXml("idseq=\"1\""), true, "message error : sysdate expected", 1},
        {SnapshotXml(Stamp + " idbrc=\"many\""), true, "last_brcast not found", 2},
        {SnapshotXml("sysdate=\"2026-03-04 10:00:00\" idseq=\"x\""), true, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml.substr(0, 60));
        // One account is reloaded before every case, so the count shows whether that case emptied
        // or filled the container.
        LoadAccounts("<accounts>" + AccountXml("1001", "10000") + "</accounts>");
        activity->lines.clear();
        // A new receiver per case, so no case sees an earlier one's ids as already loaded.
        TReciverManager fresh;
        auto result = Delivered(c.xml);
        EXPECT_EQ(result->XmlParsed, c.parsed);
        fresh.OnSnapshot(result);
        EXPECT_TRUE(fresh.Failed());
        EXPECT_FALSE(fresh.FailureText().empty());
        EXPECT_EQ(activity->lines,
                  c.activity.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.activity});
        EXPECT_EQ(AccountContainer().Count(), c.accounts);
    }

    // A bad account fails the login but the rest still loads.
    std::string badAccount = SnapshotXml(Stamp);
    // 14 is the length of the acct_n attribute text being removed, which leaves the second account
    // without its number.
    badAccount.replace(badAccount.find("acct_n=\"N2002\""), 14, "");
    receiver.OnSnapshot(Delivered(badAccount));
    EXPECT_TRUE(receiver.Failed());
    // The bad account fails the login, but the orders after it are still loaded.
    EXPECT_EQ(OrderListContainer().Count(), 2);
}

TEST_F(SnapshotTest, OfflineFileCarriesEveryRecordAttributeAndReadsBack) {
    receiver.OnSnapshot(Delivered(SnapshotXml(Stamp)));
    // The file goes to ProgramFolder as Offline.xml, and its mode is checked to be readable and
    // writable by the owner only.
    ASSERT_TRUE(receiver.SaveOfflineSnapshot());
    pugi::xml_document doc;
    ASSERT_TRUE(LoadXMLFile(ProgramFolder() + "Offline.xml", doc));
    struct stat st {};
    ASSERT_EQ(::stat((ProgramFolder() + "Offline.xml").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u); // the trader's accounts and trades
    const pugi::xml_node pair = doc.child("all").child("pairs").child("pair");
    std::vector<std::string> names;
    for (const pugi::xml_attribute& a : pair.attributes())
        names.push_back(a.name());
    // Every attribute of the pair record is written, in this order.
    EXPECT_EQ(names,
              (std::vector<std::string>{"instrument_id", "ccy1",           "ccy2",         "sort_order",
                                        "buy_rate",      "sell_rate",      "high_rate",    "low_rate",
                                        "last_buy_rate", "last_sell_rate", "lot_size",     "ccy_contract",
                                        "point_size",    "left_intr",      "right_intr",   "datetime",
                                        "high_buy_rate", "high_sell_rate", "low_buy_rate", "low_sell_rate"}));
    EXPECT_EQ(std::string(pair.attribute("datetime").value()), "1772618400250");

    InstrumentContainer().Clear();
    CurrencyReferenceRatesContainer().Clear();
    // LoadPairs reloads instruments, reference rates and dealing rates from the document element
    // of the saved file.
    receiver.LoadPairs(doc.document_element());
    EXPECT_EQ(InstrumentContainer().Count(), 3);
    EXPECT_FALSE(CurrencyReferenceRatesContainer().ErrorFlag());
    ASSERT_EQ(CurrencyReferenceRatesContainer().Count(), 3);
    EXPECT_EQ(CurrencyReferenceRatesContainer().FindByCurrencies("USD", "JPY")->SellShown.Text(), Dec("110.25"));
    EXPECT_DOUBLE_EQ(DealingRatesContainer().FindByCurrencies("EUR", "USD")->BuyRate, 1.2002);

    // A null node empties the instruments without throwing.
    receiver.LoadPairs(pugi::xml_node()); // a broken file: everything emptied, nothing thrown
    EXPECT_EQ(InstrumentContainer().Count(), 0);
}
