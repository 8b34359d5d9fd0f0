// History of a view against the simulated server: one request for both sides, the load states
// in the window's mailbox, the cache file and the shorter request it allows, failures and retries.
#include "HistoryFixture.h"

#include "core/ChartUpdateFlags.h"
#include "core/GlobalVar.h"
#include "core/Seam.h"
#include "market/HistoryCache.h"
#include "platform/FileStamp.h"
#include "server/ServerTestSupport.h"
#include "server/TradingSession.h"
#include "settings/ProgramOptions.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// The same id is used for the pair in the server scenario and for the locally loaded pairs.
constexpr int Instrument = 12;
// One hour as a TDateTime day fraction.
constexpr TDateTime Hour = 1.0 / 24;

// Adds a demo server and a logged-in trading session to the HistoryTest storage. The storage is
// bound as the charts seam, and `box` is the window mailbox whose flags report the load states.
struct HistoryRoad : HistoryTest {
    std::unique_ptr<TDemoServer> server;
    std::unique_ptr<TTradingSession> session;
    TKOInternalMessage* box = nullptr;
    // Read by the clock lambda a test installs, so time moves only when the test changes it.
    TDateTime now = 0; // the storage's clock while it is set

    // `faults` is appended to the scenario text so a test can make server endpoints fail. The
    // pairs are loaded locally as well, and the session logs in and starts its services before the
    // mailbox is bound.
    void Start(const std::string& faults = "") {
        SetInternetConnectedForTests(true);
        server = std::make_unique<TDemoServer>(TDemoServer::Options{ScenarioText(
            "<snapshot><pairs><pair instrument_id=\"12\" sort_order=\"1\" ccy1=\"EUR\" ccy2=\"USD\" "
            "point_size=\"0.0001\" buy_rate=\"1.3712\" sell_rate=\"1.3709\" lot_size=\"100000\" "
            "ccy_contract=\"EUR\" "
            "left_intr=\"0.5\" right_intr=\"-1.2\"/></pairs></snapshot>" +
            faults)});
        LoadPairs("<pairs>" + PairXml({Instrument, 1, "EUR", "USD", "0.0001", "1.3712", "1.3709"}) +
                  "</pairs>");
        session = std::make_unique<TTradingSession>();
        session->SetUserName("demo");
        session->SetPassword("demo");
        SetTradingSession(session.get());
        BindSeam<IChartsStorage>(&storage);
        ASSERT_EQ(session->GetInterfaceData(server->InterfaceUrl()), 200);
        ASSERT_EQ(session->Login(), LoginResult::Succeeded);
        session->SetServerMessageHandler([](const TKOCommandResultPtr&) {});
        session->StartServices();
        box = &KOInternalMessageHolder().GetMessage(this, 60);
        box->Bind(Instrument, 60);
        // Discards any flags raised before the test's own steps.
        box->TakeFlags();
        // Removes any leftover cache file, which could otherwise shorten the first request.
        std::filesystem::remove(HistoryCacheFileName(Instrument, 60));
    }

    // Services stop before the storage is cleared and the seam and session are unbound. Queued
    // main-thread work is drained after the session is gone. CndlPodval goes back to 1024, the
    // count the first test expects in its request.
    void TearDown() override {
        if (session)
            session->StopServices();
        storage.Clear();
        BindSeam<IChartsStorage>(nullptr);
        SetTradingSession(nullptr);
        session.reset();
        DrainMainThreadQueue();
        SetInternetConnectedForTests(std::nullopt);
        std::filesystem::remove(HistoryCacheFileName(Instrument, 60));
        if (ProgramOptions())
            ProgramOptions()->SetInt("CndlPodval", 1024);
        HistoryTest::TearDown();
    }

    void SetHistoryLength(int length) {
        // Creates the program options if none exist yet, so the setting can be written.
        if (!ProgramOptions())
            CreateProgramOptions(nullptr);
        ProgramOptions()->SetInt("CndlPodval", length);
    }

    TDataHolder& Sell() { return *storage.FindHolder(Instrument, 60, TQuoteSide::Bid); }

    // The cache file of `count` hour candles whose last starts `gap` hours before the open one.
    void WriteCache(int count, int gap) {
        // `last` starts `gap` hours before the open candle. For example, count 498 and gap 3 leave
        // a cached run ending three hours short of it.
        const TDateTime last = Sell().Candles().back().StartTime - gap * Hour;
        std::string text = "<Candles interval=\"60\" symbol=\"12\">\n";
        // Counting i down from count − 1 writes the candles oldest first, with the last one
        // starting at `last`.
        for (int i = count - 1; i >= 0; --i)
            text += OpenCandle(Instrument, 60, last - i * Hour, last - i * Hour + Hour, "1.3", "1.3", "1.3",
                               "1.3") +
                    "\n";
        ASSERT_TRUE(WriteFileAtomic(HistoryCacheFileName(Instrument, 60), text + "</Candles>\n"));
    }

    // Returns the counttoback value of the request-th getHistory query, or "none" if the server
    // has not received that many. Twelve is the length of "counttoback=".
    std::string CountBack(size_t request) const {
        const auto sent = server->RequestsFor("getHistory");
        if (request >= sent.size())
            return "none";
        const std::string& q = sent[request].Query;
        const auto at = q.find("counttoback=");
        return q.substr(at + 12, q.find('&', at) - at - 12);
    }
};

} // namespace

TEST_F(HistoryRoad, ViewLoadsBothSidesWithOneRequestAndWritesTheCache) {
    Start();
    Receiver early;
    // Without open candles the mailbox gets ChartingUnavailable, and the charts service reports
    // unavailable.
    storage.AttachCandleView(60, Instrument, &early); // before the open candles: charting unavailable
    EXPECT_EQ(box->TakeFlags(), chartflag::ChartingUnavailable);
    EXPECT_EQ(session->ChartsServiceState(), saUnavailable); // the storage is not active yet
    storage.DetachCandleView(60, Instrument, &early);
    storage.Clear();

    // Fills the open candles, after which the service reports available.
    storage.RequestInitialData();
    ASSERT_TRUE(storage.AllIntervals());
    EXPECT_EQ(session->ChartsServiceState(), saAvailable);
    ASSERT_EQ(Sell().Count(), 1); // the open candle

    Receiver view(TQuoteSide::Bid);
    storage.AttachCandleView(60, Instrument, &view);
    EXPECT_EQ(box->TakeFlags(), chartflag::WaitingForUpdate);
    // Holding the processing slot keeps the parse waiting after the reply arrives, so the
    // Processing state can be seen before it is released.
    storage.ProcessingSlot().Increment(); // another parse runs: the load waits after its reply
    storage.LoadNextQueued();
    EXPECT_EQ(box->TakeFlags(), chartflag::Loading);
    // With the load slot taken, this call sends nothing. The single request counted below confirms
    // it.
    storage.LoadNextQueued(); // the load slot is taken
    ASSERT_TRUE(PumpUntil([&] { return Sell().GetState() == chartflag::Processing; }));
    EXPECT_EQ(box->TakeFlags(), chartflag::Processing);
    storage.ProcessingSlot().Decrement();
    ASSERT_TRUE(PumpUntil([&] { return Sell().GetState() == chartflag::DataReady; }));
    EXPECT_EQ(box->TakeFlags(), chartflag::DataReady | AllChartUpdateFlags);

    const auto sent = server->RequestsFor("getHistory");
    ASSERT_EQ(sent.size(), 1u);
    // 1024 is the default CndlPodval count, and one request serves both sides.
    EXPECT_EQ(sent[0].Query.rfind("interval=60&symbol=12&counttoback=1024&ver=2", 0), 0u) << sent[0].Query;
    EXPECT_EQ(Sell().Count(), 1024);
    EXPECT_EQ(Sell().Twin()->Count(), 1024);
    // 0.0003 is the scenario's buy 1.3712 minus sell 1.3709.
    EXPECT_NEAR(Sell().Twin()->Candles()[0].Open - Sell().Candles()[0].Open, 0.0003, 1e-9); // the spread
    // 1024 candles plus the end marker.
    EXPECT_EQ(view.events.size(), 1025u);
    EXPECT_EQ(view.events.back(), "end");
    EXPECT_EQ(storage.Queue().Count(), 0);
    EXPECT_EQ(storage.LoadSlot().GetValue(), 0);

    std::string cache;
    ASSERT_TRUE(ReadWholeFile(HistoryCacheFileName(Instrument, 60), cache));
    EXPECT_EQ(cache.rfind("<Candles interval=\"60\" symbol=\"12\">\n<Candle ", 0), 0u);
    // 1023 candle lines plus the header and closing lines. The forming candle is left out of the
    // file.
    EXPECT_EQ(std::count(cache.begin(), cache.end(), '\n'), 1023 + 2);
    const std::string formingStart = "starttime=\"" + TimeText(Sell().Candles().back().StartTime) + "\"";
    EXPECT_EQ(cache.find(formingStart), std::string::npos);

    // A live quote lands in the forming candle.
    const TCandleInStorage forming = Sell().Candles().back();
    // A tick one minute (1/1440 of a day) into the forming candle, above its close.
    storage.ProcessNewTick(Instrument, TQuoteSide::Bid, forming.StartTime + 1.0 / 1440, forming.Close + 0.01);
    EXPECT_EQ(Sell().Count(), 1024);
    EXPECT_EQ(Sell().Candles().back().TickCount, forming.TickCount + 1);
    EXPECT_DOUBLE_EQ(Sell().Candles().back().High, forming.Close + 0.01);

    // A second view on the other side gets the content at once, with no new request.
    Receiver buyView(TQuoteSide::Ask);
    // The twin already holds data, so the view is filled at once and no request follows.
    storage.AttachCandleView(60, Instrument, &buyView);
    EXPECT_EQ(buyView.events.size(), 1025u);
    storage.LoadNextQueued();
    EXPECT_EQ(server->RequestsFor("getHistory").size(), 1u);
}

TEST_F(HistoryRoad, CacheShortensTheRequestOnlyWhenItCoversTheHistory) {
    Start();
    // Sets the history length to 500 for every case.
    SetHistoryLength(500);
    struct Case {
        const char* name;
        int cached; // -1: a file that is no XML
        int gap;
        const char* countBack;
        int candles; // after the load
    };
    const Case cases[] = {
        {"tail only", 498, 3, "5", 500},
        {"gap too large", 400, 50, "500", 500},
        {"corrupt file", -1, 0, "500", 500},
    };
    // The server keeps every request across cases, so the index moves on by one per case.
    size_t request = 0;
    for (const Case& c : cases) {
        storage.RequestInitialData();
        ASSERT_TRUE(storage.AllIntervals());
        if (c.cached < 0) {
            ASSERT_TRUE(WriteFileAtomic(HistoryCacheFileName(Instrument, 60), "<Candles><Candle"));
        } else {
            WriteCache(c.cached, c.gap);
        }
        Receiver view;
        storage.AttachCandleView(60, Instrument, &view);
        storage.LoadNextQueued();
        ASSERT_TRUE(PumpUntil([&] { return Sell().GetState() == chartflag::DataReady; })) << c.name;
        // The tail case asks for only 5 candles back. A gap that is too large, or a file that is
        // not XML, asks for the full 500.
        EXPECT_EQ(CountBack(request++), c.countBack) << c.name;
        EXPECT_EQ(Sell().Count(), c.candles) << c.name;
        storage.Clear();
    }
}

TEST_F(HistoryRoad, ServerFailureIsRetriedAfterTheDelay) {
    // The first getHistory call returns HTTP 500 once, and later calls succeed.
    Start(R"(<fault endpoint="getHistory" kind="http" status="500" times="1"/>)");
    now = Now();
    // The storage reads the fixture's `now`, so the retry delay passes without waiting.
    storage.SetClock([this] { return now; });
    storage.RequestInitialData();
    Receiver view;
    storage.AttachCandleView(60, Instrument, &view);
    box->TakeFlags();
    storage.LoadNextQueued();
    ASSERT_TRUE(PumpUntil([&] { return Sell().GetState() == chartflag::ErrorLoadingData; }));
    EXPECT_NE(box->TakeFlags() & chartflag::ErrorLoadingData, 0u);
    // After the failure the holder stays at the head of the queue and the load slot is released.
    EXPECT_EQ(storage.Queue().First(), &Sell()); // still queued
    EXPECT_EQ(storage.LoadSlot().GetValue(), 0);

    // The test expects a 60-second delay while the charts service reports unavailable, and 3
    // seconds otherwise.
    const TDateTime delay = (session->ChartsServiceState() == saUnavailable ? 60 : 3) / 86400.0;
    // One second short of the delay.
    now += delay - 1 / 86400.0;
    storage.LoadNextQueued(); // too early: no request
    EXPECT_EQ(server->RequestsFor("getHistory").size(), 1u);
    // Now one second past the delay, so the retry is sent.
    now += 2 / 86400.0;
    storage.LoadNextQueued();
    ASSERT_TRUE(PumpUntil([&] { return Sell().GetState() == chartflag::DataReady; }));
    EXPECT_EQ(server->RequestsFor("getHistory").size(), 2u);
    EXPECT_EQ(view.events.back(), "end");
}
