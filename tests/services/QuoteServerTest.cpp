// The quote server end to end: the dealing-rate container's snapshot registers the topics, a
// client on the local socket converses, advises and requests, and the sources publish on the
// main thread.
#include "services/DdeService.h"
#include "services/DdeSources.h"
#include "services/DdeThread.h"

#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/InstrumentContainer.h"
#include "market/TicCandleStorage.h"
#include "platform/DdeClient.h"
#include "support/PumpMainThread.h"
#include "support/TestHome.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// One EUR/USD pair with instrument id 12. Its sell_rate of 1.2340 is what the BID item carries,
// published as "1.234".
constexpr const char* Pairs =
    "<pairs><pair instrument_id=\"12\" sort_order=\"1\" ccy1=\"EUR\" ccy2=\"USD\" point_size=\"0.0001\" "
    "buy_rate=\"1.2343\" sell_rate=\"1.2340\" datetime=\"1189092600000\" lot_size=\"100000\" ccy_contract=\"EUR\" left_intr=\"0.5\" "
    "right_intr=\"-1.2\" last_buy_rate=\"1.2333\" last_sell_rate=\"1.2330\" high_buy_rate=\"1.25\" "
    "high_sell_rate=\"1.2497\" low_buy_rate=\"1.22\" low_sell_rate=\"1.2197\"/></pairs>";

class QuoteServer : public ::testing::Test {
protected:
    // Each test gets its own socket folder, tick candle storage and running server thread. SetUp
    // fails the test unless the thread reports Serving within 5000.
    void SetUp() override {
        folder = MakeTempDir() + "dde";
        CreateTicCandleStorage();
        CreateDdeThread(folder);
        ASSERT_EQ(DdeThread()->WaitStarted(5000), TDdeThread::State::Serving);
        path = DdeThread()->SocketPath();
    }
    void TearDown() override {
        // Frees the thread and then clears the shared instrument container, so the next test
        // starts empty.
        FreeDdeThread();
        InstrumentContainer().Clear();
    }

    // The same pairs node feeds the instrument, dealing-rate and reference-rate containers in that
    // order, instruments first. Both error flags must stay clear.
    void LoadSnapshot() {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(Pairs));
        InstrumentContainer().Clear();
        InstrumentContainer().OpenFromXML(doc.child("pairs"));
        DealingRatesContainer().OpenFromPairXML(doc.child("pairs"));
        ASSERT_FALSE(DealingRatesContainer().ErrorFlag());
        CurrencyReferenceRatesContainer().OpenFromXML(doc.child("pairs"));
        ASSERT_FALSE(CurrencyReferenceRatesContainer().ErrorFlag());
    }
    // Waits until the thread registered what was queued.
    int Items() {
        // Reads the item count on the server thread and pumps until it equals the number of
        // registrations queued. If the wait ends first, the last count read is returned, so a
        // caller's check fails rather than hangs.
        int items = 0;
        PumpUntil([&] {
            DdeThread()->RunInThread([&](TDdeMgr& m) { items = m.ItemCount(); });
            return uint64_t(items) == DdeThread()->RegistrationsQueued();
        });
        return items;
    }
    // Changes the EUR/USD sell rate, which BID carries, and notifies so that the new value is
    // published.
    void ChangeBid(double bid) {
        TDealingRatesModel* model = DealingRatesContainer().FindByCurrencies("EUR", "USD");
        model->SellRate = bid;
        model->NotifyChanged();
    }

    std::string folder;
    std::string path;
};

} // namespace

TEST_F(QuoteServer, FirstSnapshotRegistersEveryTopicOnceAndLaterLoadsPostNothing) {
    TDdeClient early;
    // Connect fails before any snapshot has been loaded.
    EXPECT_FALSE(early.Connect(path, "Korvane", "EURUSD")); // before login nothing is registered

    LoadSnapshot();
    // One pair yields 102 items across 27 topics, from the plain pair name to the ASK side of the
    // M candle topic.
    EXPECT_EQ(DdeThread()->RegistrationsQueued(), 102u);
    EXPECT_EQ(Items(), 102);
    std::vector<std::string> topics;
    DdeThread()->RunInThread([&](TDdeMgr& m) { topics = m.TopicNames(); });
    ASSERT_EQ(topics.size(), 27u);
    EXPECT_EQ(topics.front(), "EURUSD");
    EXPECT_EQ(topics[1], "EURUSD\\TICK\\BID");
    EXPECT_EQ(topics.back(), "EURUSD\\M\\ASK");

    // A second snapshot, a refresh and a lower-case repeat of an existing item add nothing, so
    // both counts stay at 102.
    LoadSnapshot();                          // a later login
    DealingRatesContainer().NotifyChanged(); // a refresh (code 1)
    DdeThread()->RegisterItem("eurusd", "date");
    EXPECT_EQ(DdeThread()->RegistrationsQueued(), 102u);
    EXPECT_EQ(Items(), 102);
}

TEST_F(QuoteServer, ClientsConverseOnRegisteredTopicsOnly) {
    LoadSnapshot();
    Items();
    TDdeClient client;
    // Unknown topics and other service names are refused, while service and topic match without
    // regard to case.
    EXPECT_FALSE(client.Connect(path, "Korvane", "GBPJPY"));
    EXPECT_FALSE(client.Connect(path, "Other", "EURUSD"));
    ASSERT_TRUE(client.Connect(path, "korvane", "eurusd"));

    // An item never advised returns an empty value, and an item the topic lacks returns none.
    // Poke, execute and advise in CF_UNICODETEXT are all refused.
    EXPECT_EQ(client.Request("ASK"), std::optional<std::string>("")); // never advised
    EXPECT_EQ(client.Request("VALUE"), std::nullopt);
    EXPECT_FALSE(client.Poke("BID", "1.5"));
    EXPECT_FALSE(client.Execute("[quit]"));
    EXPECT_FALSE(client.AdviseStart("BID", "CF_UNICODETEXT"));

    // The first advise adds one source on the main thread. Its first notice carries the current
    // bid, 1.2340 sent as "1.234", and each later change is sent as set.
    ASSERT_TRUE(client.AdviseStart("BID"));
    PumpUntil([&] { return DdeSources()->Count() == 1; });
    EXPECT_EQ(client.WaitAdvise(5000), std::make_pair(std::string("BID"), std::string("1.234")));
    ChangeBid(1.25);
    EXPECT_EQ(client.WaitAdvise(5000), std::make_pair(std::string("BID"), std::string("1.25")));
    EXPECT_EQ(client.Request("bid"), std::optional<std::string>("1.25"));

    // Candle topics have their own items: CLOSE can be advised, VALUE cannot.
    TDdeClient candles;
    ASSERT_TRUE(candles.Connect(path, "Korvane", "EURUSD\\M1\\BID"));
    EXPECT_FALSE(candles.AdviseStart("VALUE"));
    EXPECT_TRUE(candles.AdviseStart("CLOSE"));
}

// A second conversation advising the same item shares the existing source. One change reaches each
// conversation once, and the source count stays 1.
TEST_F(QuoteServer, AFurtherAdviseJoinsTheLoopWithoutASecondSource) {
    LoadSnapshot();
    Items();
    TDdeClient first, second;
    ASSERT_TRUE(first.Connect(path, "Korvane", "EURUSD"));
    ASSERT_TRUE(second.Connect(path, "Korvane", "EURUSD"));
    ASSERT_TRUE(first.AdviseStart("BID"));
    PumpUntil([&] { return DdeSources()->Count() == 1; });
    ASSERT_TRUE(first.WaitAdvise(5000).has_value());
    ASSERT_TRUE(second.AdviseStart("BID"));
    ChangeBid(1.2402);
    EXPECT_EQ(first.WaitAdvise(5000), std::make_pair(std::string("BID"), std::string("1.2402")));
    EXPECT_EQ(second.WaitAdvise(5000), std::make_pair(std::string("BID"), std::string("1.2402")));
    EXPECT_EQ(first.WaitAdvise(200), std::nullopt); // once, not once per advise
    EXPECT_EQ(DdeSources()->Count(), 1);

    // Stopping one conversation's loop leaves the other's.
    EXPECT_TRUE(first.AdviseStop("BID"));
    // After one AdviseStop, the other conversation still gets changes and the stopped one gets
    // nothing.
    ChangeBid(1.2403);
    EXPECT_EQ(second.WaitAdvise(5000), std::make_pair(std::string("BID"), std::string("1.2403")));
    EXPECT_EQ(first.WaitAdvise(200), std::nullopt);
}

// The lower-case topic eurusd\m5\bid resolves to the holder for instrument 12, period 5, bid side.
// Only that holder gains a listener; the ask holder of the same period has none.
TEST_F(QuoteServer, LowerCaseCandleTopicIsServedFromTheRegisteredHolder) {
    LoadSnapshot();
    Items();
    TDdeClient client;
    ASSERT_TRUE(client.Connect(path, "Korvane", "eurusd\\m5\\bid"));
    ASSERT_TRUE(client.AdviseStart("close"));
    ASSERT_TRUE(PumpUntil([&] { return DdeSources()->Count() == 1; }));
    TDataHolder* holder = TicCandleStorage()->FindHolder(12, 5, TQuoteSide::Bid);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->Listeners().Count(), 1);
    EXPECT_EQ(TicCandleStorage()->FindHolder(12, 5, TQuoteSide::Ask)->Listeners().Count(), 0);
}

TEST_F(QuoteServer, ASecondServerOfTheSameNameStandsAside) {
    // A second thread on the same folder reports NotServing and leaves the socket to the first.
    TDdeThread second(folder, {});
    second.start();
    EXPECT_EQ(second.WaitStarted(5000), TDdeThread::State::NotServing);
    TDdeClient client;
    LoadSnapshot();
    Items();
    EXPECT_TRUE(client.Connect(path, "Korvane", "EURUSD")); // the first still serves
}

// The queue holds at most MaxWaitingValues entries. Publishing one more drops the oldest, value
// "0", so the front is "1" and the newest is last.
TEST(QuoteServerQueue, TheOldestWaitingValueGoesWhenTheQueueIsFull) {
    TDdeThread thread(MakeTempDir() + "dde", {}); // never started: nothing drains the queue
    for (size_t i = 0; i < TDdeThread::MaxWaitingValues; ++i)
        thread.PublishValue("EURUSD", "BID", std::to_string(i));
    thread.PublishValue("EURUSD", "ASK", "new");
    const auto waiting = thread.WaitingValues();
    ASSERT_EQ(waiting.size(), TDdeThread::MaxWaitingValues);
    EXPECT_EQ(waiting.front().Value, "1");
    EXPECT_EQ(waiting.back().Item, "ASK");
    EXPECT_EQ(waiting.back().Value, "new");
}

// Registrations are deduplicated on topic and item without regard to case. The lower-case repeat
// adds nothing and OPEN on the same topic is new, which gives two.
TEST(QuoteServerQueue, NamesRegisterOnceWhateverTheirCase) {
    TDdeThread thread(MakeTempDir() + "dde", {});
    thread.RegisterItem("EURUSD\\M5\\BID", "CLOSE");
    thread.RegisterItem("eurusd\\m5\\bid", "close");
    thread.RegisterItem("EURUSD\\M5\\BID", "OPEN");
    EXPECT_EQ(thread.RegistrationsQueued(), 2u);
}
