/*
 * Tests the history storage's data holders, which are keyed by instrument, interval in minutes (0
 * for ticks) and quote side, and come in bid/ask twins. Covered are live ticks, loading open
 * candles from the initial-data reply, closing a day candle on TRADING_DAY_STATUS, attaching chart
 * views through the load queue, and clearing. Holders only take ticks once ready, and candle
 * holders only once they hold a candle. An open candles reply builds the holders anew, so
 * references taken before it must be fetched again.
 */
#include "HistoryFixture.h"

#include "core/ChartUpdateFlags.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// at() throws on a wrong index instead of reading past the end.
const TCandleInStorage& Candle(const TDataHolder& h, int index) {
    return h.Candles().at(static_cast<size_t>(index));
}

} // namespace

TEST_F(HistoryTest, LiveQuotesUpdateOpenOrIgnoreFiveMinuteCandles) {
    OpenCandles(OpenCandle(1, 5, At(10, 0), At(10, 5), "1.2000", "1.2010", "1.1990", "1.2020"));
    TDataHolder& h = ReadyHolder(1, 5, TQuoteSide::Bid);
    h.Listeners().AddWaiter(&log);

    // Same second as the candle's end: still that candle.
    storage.ProcessNewTick(1, TQuoteSide::Bid, At(10, 5, 0, 400), 1.2030);
    ASSERT_EQ(h.Count(), 1);
    EXPECT_DOUBLE_EQ(Candle(h, 0).High, 1.2030);
    EXPECT_DOUBLE_EQ(Candle(h, 0).Close, 1.2030);
    EXPECT_DOUBLE_EQ(Candle(h, 0).Low, 1.1990);
    EXPECT_EQ(Candle(h, 0).TickCount, 2);

    // One second later a new 10:05 to 10:10 candle opens with every price at the tick's rate.
    storage.ProcessNewTick(1, TQuoteSide::Bid, At(10, 5, 1), 1.2040);
    ASSERT_EQ(h.Count(), 2);
    const TCandleInStorage& next = Candle(h, 1);
    EXPECT_EQ(TimeText(next.StartTime), "2026-03-04 10:05:00");
    EXPECT_EQ(TimeText(next.EndTime), "2026-03-04 10:10:00");
    EXPECT_EQ(TimeText(next.LastTickTime), "2026-03-04 10:05:01");
    for (double price : {next.Open, next.High, next.Low, next.Close})
        EXPECT_DOUBLE_EQ(price, 1.2040);
    EXPECT_EQ(next.TickCount, 1);

    // Older than the last candle: logged, nothing changes, listeners still hear it.
    storage.ProcessNewTick(1, TQuoteSide::Bid, At(10, 3), 1.1000);
    EXPECT_EQ(h.Count(), 2);
    EXPECT_DOUBLE_EQ(Candle(h, 1).Low, 1.2040);
    // One change notice per tick, including the one that changed nothing.
    EXPECT_EQ(log.codes, (std::vector<int32_t>(3, WaiterItemChanged)));
    // The detail log reports the last candle's end and the new tick's time, each with its server
    // time; the close time worked out for the tick's candle is 10:05.
    const std::string report = DetailedLogText("OutCandles");
    EXPECT_NE(report.find("TDataHolder.ProcessNewTick(1/5)-->\n\r LastCandleTime: 2026.03.04 10:10:00:0 [" +
                          std::to_string(DateTimeToServerTime(At(10, 10))) +
                          "] \n\r NewPairTime   : "
                          "2026.03.04 10:03:00:0 ["),
              std::string::npos)
        << report;
    EXPECT_NE(report.find(" CloseTimeForCandleOfNewPair:      2026.03.04 10:05:00:0  ["), std::string::npos);

    // The other side and other instruments are not this holder's quotes.
    storage.ProcessNewTick(1, TQuoteSide::Ask, At(10, 20), 1.3);
    h.ProcessNewTick(2, TQuoteSide::Bid, At(10, 20), 1.3);
    EXPECT_EQ(h.Count(), 2);
}

TEST_F(HistoryTest, TicksWithOneTimeKeepTheLastRate) {
    // Interval 0 is the tick holder; it drops ticks until SetReady.
    TDataHolder& ticks = *storage.GetHolder(1, 0, TQuoteSide::Ask);
    storage.ProcessNewTick(1, TQuoteSide::Ask, At(10, 0), 1.2002);
    EXPECT_EQ(ticks.Count(), 0); // not loaded yet
    ticks.SetReady(true);
    storage.ProcessNewTick(1, TQuoteSide::Ask, At(10, 0), 1.2002);
    storage.ProcessNewTick(1, TQuoteSide::Ask, At(10, 0), 1.2004);
    // The two ticks at 10:00:00 collapse into one entry with the last rate 1.2004 and a count of
    // 1; 10:00:01 adds a second entry.
    storage.ProcessNewTick(1, TQuoteSide::Ask, At(10, 0, 1), 1.2005);
    ASSERT_EQ(ticks.Count(), 2);
    EXPECT_DOUBLE_EQ(ticks.Ticks()[0].Rate, 1.2004);
    EXPECT_EQ(ticks.Ticks()[0].TickCount, 1);
    EXPECT_EQ(ticks.FindByTime(At(10, 0, 1)), &ticks.Items(1));
    EXPECT_EQ(ticks.FindByTime(At(10, 0, 1, 500)), nullptr); // ticks match exactly
}

TEST_F(HistoryTest, CandleHoldersTakeQuotesOnlyOnceAllOpenCandlesArrived) {
    TDataHolder& m1 = ReadyHolder(1, 1, TQuoteSide::Bid);
    storage.ProcessNewTick(1, TQuoteSide::Bid, At(10, 0, 30), 1.2);
    // The holder is ready but holds no candle, so the tick is dropped.
    EXPECT_EQ(m1.Count(), 0); // an empty candle holder drops quotes
    OpenCandles(OpenCandle(1, 1, At(10, 0), At(10, 1), "1.2", "1.2", "1.2", "1.2"));
    // The open candles reply rebuilt the holders, so m1 is no longer used.
    TDataHolder& loaded = ReadyHolder(1, 1, TQuoteSide::Bid); // the reply made the holders anew
    storage.ProcessNewTick(1, TQuoteSide::Bid, At(10, 0, 30), 1.25);
    EXPECT_DOUBLE_EQ(loaded.Candles()[0].High, 1.25);
}

TEST_F(HistoryTest, DayCandleGrowsAndTradingDayCloseOpensAFlatOne) {
    OpenCandles(OpenCandle(1, 24, At(0, 0), At(23, 59, 59), "1.2", "1.21", "1.19", "1.22"));
    TDataHolder& day = ReadyHolder(1, 24, TQuoteSide::Bid);
    // Interval 24 is the day candle; a tick past its end still extends it, and one before its
    // start is dropped.
    storage.ProcessNewTick(1, TQuoteSide::Bid, EncodeDateTime(2026, 3, 5, 9, 0),
                           1.25); // past its end: still this day
    storage.ProcessNewTick(1, TQuoteSide::Bid, EncodeDateTime(2026, 3, 3, 9, 0),
                           1.10); // before its start: ignored
    ASSERT_EQ(day.Count(), 1);
    EXPECT_DOUBLE_EQ(day.Candles()[0].High, 1.25);
    EXPECT_DOUBLE_EQ(day.Candles()[0].Low, 1.19);

    // The holders listen to TRADING_DAY_STATUS through the settings waiters, so the test loads the
    // value and then notifies by name.
    LoadSettings(R"(<settings><setting name="TRADING_DAY_STATUS" value="1"/></settings>)");
    SettingsContainer().Waiters().NotifyByName("TRADING_DAY_STATUS");
    EXPECT_EQ(day.Count(), 1); // 1: the day goes on
    LoadSettings(R"(<settings><setting name="TRADING_DAY_STATUS" value="2"/></settings>)");
    SettingsContainer().Waiters().NotifyByName("TRADING_DAY_STATUS");
    // Status 2 closes the day at the last tick's time and opens a flat candle there at the last
    // close, with no ticks and equal start and end.
    ASSERT_EQ(day.Count(), 2);
    EXPECT_EQ(TimeText(day.Candles()[0].EndTime), "2026-03-05 09:00:00");
    const TCandleInStorage& flat = day.Candles()[1];
    EXPECT_EQ(TimeText(flat.StartTime), "2026-03-05 09:00:00");
    EXPECT_EQ(flat.EndTime, flat.StartTime);
    EXPECT_EQ(flat.TickCount, 0);
    for (double price : {flat.Open, flat.High, flat.Low, flat.Close})
        EXPECT_DOUBLE_EQ(price, 1.25);
}

TEST_F(HistoryTest, OpenCandlesFillBothSidesWithSpreadOrAskPrices) {
    // A buy shift of 2 on instrument 1 adds 0.0002, as the 2.1 to 2.1002 ask case shows.
    LoadSettings(R"(<settings><setting name="TRADER_BUY_RATE_SHIFT" value="2"/></settings>)");
    OpenCandles(
        OpenCandle(1, 60, At(10, 0), At(11, 0), "1.2000", "1.2010", "1.1990", "1.2020", "vol=\"7\"") +
        "<Candle instr=\"1\" inter=\"15\" openbid=\"1.1\" closebid=\"1.2\" highbid=\"1.3\" lowbid=\"1.0\" "
        "openask=\"2.1\" closeask=\"2.2\" highask=\"2.3\" lowask=\"2.0\" starttime=\"" +
        TimeText(At(10, 0)) + "\" endtime=\"" + TimeText(At(10, 15)) + "\" vol=\"x\"/>" +
        OpenCandle(99, 60, At(10, 0), At(11, 0), "1", "1", "1", "1")); // no reference record

    const TDataHolder& sell = *storage.FindHolder(1, 60, TQuoteSide::Bid);
    const TDataHolder& buy = *storage.FindHolder(1, 60, TQuoteSide::Ask);
    EXPECT_EQ(sell.Twin(), &buy);
    ASSERT_EQ(buy.Count(), 1);
    // The buy side: bid prices + spread 0.0002 + the buy shift of 2 pips.
    EXPECT_NEAR(buy.Candles()[0].Open, 1.2004, 1e-9);
    EXPECT_NEAR(buy.Candles()[0].Close, 1.2014, 1e-9);
    EXPECT_NEAR(buy.Candles()[0].Low, 1.1994, 1e-9);
    EXPECT_NEAR(buy.Candles()[0].High, 1.2024, 1e-9);
    EXPECT_NEAR(sell.Candles()[0].Open, 1.2000, 1e-9);
    // vol becomes the tick count, and a loaded candle's last tick time is its end.
    EXPECT_EQ(sell.Candles()[0].TickCount, 7);
    EXPECT_EQ(TimeText(sell.Candles()[0].StartTime), "2026-03-04 10:00:00");
    EXPECT_EQ(sell.Candles()[0].LastTickTime, sell.Candles()[0].EndTime);

    const TCandleInStorage& ask = storage.FindHolder(1, 15, TQuoteSide::Ask)->Candles().at(0);
    const TCandleInStorage& bid = storage.FindHolder(1, 15, TQuoteSide::Bid)->Candles().at(0);
    EXPECT_NEAR(ask.Open, 2.1002, 1e-9); // ask prices as they are, plus the shift
    EXPECT_NEAR(ask.High, 2.3002, 1e-9);
    EXPECT_NEAR(bid.Low, 1.0, 1e-9);
    // A vol that is not an integer gives a count of 1.
    EXPECT_EQ(bid.TickCount, 1); // "vol" that is no integer

    // Instrument 99 gets holders, but its candle is not loaded.
    EXPECT_EQ(storage.FindHolder(99, 60, TQuoteSide::Bid)->Count(), 0);
    // Each interval that arrived is flagged as available.
    EXPECT_EQ(IntervalFlag(IntervalRow(60)), 1);
    EXPECT_EQ(IntervalFlag(IntervalRow(15)), 1);
}

TEST_F(HistoryTest, OpenCandlesStitchOpensToThePreviousClose) {
    // Arrival order: middle, later, earlier, then one between the first two.
    OpenCandles(OpenCandle(1, 60, At(10, 0), At(11, 0), "1.5", "1.6", "1.4", "1.7") +
                OpenCandle(1, 60, At(12, 0), At(13, 0), "1.9", "2.0", "1.8", "2.1") +
                OpenCandle(1, 60, At(8, 0), At(9, 0), "1.1", "1.2", "1.0", "1.3") +
                OpenCandle(1, 60, At(9, 0), At(10, 0), "1.3", "1.4", "1.2", "1.5") +
                OpenCandle(1, 60, At(12, 0), At(13, 0), "3.0", "3.1", "2.9", "3.2")); // replaces 12:00
    const TDataHolder& h = *storage.FindHolder(1, 60, TQuoteSide::Bid);
    // The two 12:00 candles are one, so four remain, ordered by time whatever the arrival order.
    ASSERT_EQ(h.Count(), 4);
    std::vector<std::string> ends;
    for (const auto& c : h.Candles())
        ends.push_back(FormatDateTime("hh:nn", c.EndTime));
    EXPECT_EQ(ends, (std::vector<std::string>{"09:00", "10:00", "11:00", "13:00"}));
    EXPECT_DOUBLE_EQ(h.Candles()[1].Open, 1.2); // the close of 09:00
    EXPECT_DOUBLE_EQ(h.Candles()[2].Open, 1.4); // the close of 10:00
    EXPECT_DOUBLE_EQ(h.Candles()[3].Open, 3.0); // replaced as sent
    // 13:00:00.700 lies within the last candle's end second, so that candle is found.
    EXPECT_EQ(h.FindByTime(At(13, 0, 0, 700)), &h.Items(3));
}

TEST_F(HistoryTest, BadOpenCandleRepliesSetTheErrorFlag) {
    struct Case {
        const char* name;
        TKOCommandResultPtr reply;
        bool allFlags; // every interval shown as available
    };
    auto failed = std::make_shared<TKOCommandResult>();
    failed->Status = crsFailed;
    const Case cases[] = {
        {"no document", failed, true},
        {"other root", Reply("<error/>"), false},
        {"bad price",
         Reply("<Candles>" + OpenCandle(1, 60, At(10, 0), At(11, 0), "1.x", "1", "1", "1") + "</Candles>"),
         false},
    };
    for (const Case& c : cases) {
        // Flags are reset before each case so every case shows its own effect.
        ResetIntervalFlags(0);
        storage.OnInitialData(c.reply);
        EXPECT_TRUE(storage.OpenCandlesError()) << c.name;
        EXPECT_FALSE(storage.AllIntervals()) << c.name;
        // A failed command without a document sets every flag, while a parsed but bad reply sets
        // none.
        EXPECT_EQ(IntervalFlag(IntervalRow(240)), c.allFlags ? 1 : 0) << c.name;
    }
    // A good reply clears the flag again.
    OpenCandles("");
    EXPECT_FALSE(storage.OpenCandlesError());
    // Even with no candles, a good reply creates holders, here for instrument 3 at interval 31.
    EXPECT_EQ(storage.FindHolder(3, 31, TQuoteSide::Ask)->Count(), 0); // every instrument got its holders
}

TEST_F(HistoryTest, EveryInstrumentIdGetsItsHolders) {
    // 2 is not an interval the storage knows.
    EXPECT_EQ(storage.GetHolder(1, 2, TQuoteSide::Bid), nullptr); // no such interval
    for (int id : {1, 26, 100000}) {
        TDataHolder* s = storage.GetHolder(id, 60, TQuoteSide::Bid);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->InstrumentId(), id);
        EXPECT_EQ(s->Side(), TQuoteSide::Bid);
        EXPECT_EQ(s->Twin(), storage.FindHolder(id, 60, TQuoteSide::Ask));
        EXPECT_EQ(s->Twin()->Twin(), s);
        EXPECT_EQ(storage.GetHolder(id, 60, TQuoteSide::Bid), s);
        // 60 minutes is 1/24 of a day; any id, even 100000, gets a mutually linked twin pair, and
        // a second GetHolder returns the same one.
        EXPECT_DOUBLE_EQ(s->IntervalLength(), 1.0 / 24);
    }
}

TEST_F(HistoryTest, AttachedViewsWaitAndReadyHoldersDeliverAtOnce) {
    TKOInternalMessage& box = KOInternalMessageHolder().GetMessage(this, 1);
    // The message box is bound to instrument 1, interval 60; taking the flags once clears them
    // before the attach.
    box.Bind(1, 60);
    box.TakeFlags();
    Receiver view;
    // Interval comes first here, unlike FindHolder; attaching the same view twice counts once.
    storage.AttachCandleView(60, 1, &view);
    storage.AttachCandleView(60, 1, &view);
    TDataHolder& h = *storage.FindHolder(1, 60, TQuoteSide::Bid);
    EXPECT_EQ(h.ViewCount(), 1);
    EXPECT_EQ(storage.Queue().Count(), 1);
    EXPECT_EQ(storage.Queue().First(), &h);
    // The queued holder and its twin both wait for data, and the box is told the same.
    EXPECT_EQ(h.GetState(), chartflag::WaitingForUpdate);
    EXPECT_EQ(h.Twin()->GetState(), chartflag::WaitingForUpdate);
    EXPECT_EQ(box.TakeFlags(), chartflag::WaitingForUpdate);
    EXPECT_TRUE(view.events.empty());

    // A holder that is loading frees the load slot when its last view leaves.
    h.SetState(chartflag::Loading);
    // Simulates a load in progress that holds the load slot.
    storage.LoadSlot().Increment();
    storage.DetachCandleView(60, 1, &view);
    EXPECT_EQ(h.ViewCount(), 0);
    EXPECT_EQ(storage.LoadSlot().GetValue(), 0);

    OpenCandles(OpenCandle(1, 60, At(9, 0), At(10, 0), "1", "1", "1", "1") +
                OpenCandle(1, 60, At(10, 0), At(11, 0), "1", "1", "1", "1"));
    storage.GetHolder(1, 60, TQuoteSide::Bid)->SetState(chartflag::DataReady);
    storage.AttachCandleView(60, 1, &view);
    // A ready holder delivers its candles to the view at once, by end time, then ends; nothing is
    // queued.
    EXPECT_EQ(view.events, (std::vector<std::string>{"10:00:00", "11:00:00", "end"}));
    EXPECT_EQ(storage.Queue().Count(), 0);
}

TEST_F(HistoryTest, ClearTellsListenersAndForgetsEverything) {
    OpenCandles(OpenCandle(1, 60, At(10, 0), At(11, 0), "1", "1", "1", "1"));
    TDataHolder& h = *storage.FindHolder(1, 60, TQuoteSide::Bid);
    Receiver view;
    storage.AttachCandleView(60, 1, &view);
    h.Listeners().AddWaiter(&log);
    // The count is taken before Clear to show the holders' TRADING_DAY_STATUS registrations going
    // away.
    const int registrations = SettingsContainer().Waiters().Count();
    storage.Clear();
    // Emptied, then released: a listener keeping the holder drops it.
    EXPECT_EQ(log.codes, (std::vector<int32_t>{WaiterItemChanged, WaiterReleased}));
    EXPECT_EQ(storage.FindHolder(1, 60, TQuoteSide::Bid), nullptr);
    EXPECT_EQ(storage.Queue().Count(), 0);
    EXPECT_FALSE(storage.AllIntervals());
    EXPECT_LT(SettingsContainer().Waiters().Count(), registrations); // holders unregistered
}
