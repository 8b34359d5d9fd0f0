#include "HistoryFixture.h"

#include "market/HiLowContainer.h"

using namespace korvane;
using namespace korvane::test;

namespace {

TDateTime Day(int day, int hour, int minute = 0) {
    return EncodeDateTime(2026, 3, day, hour, minute);
}

std::string Text(TDateTime t) {
    return FormatDateTime("dd hh:nn:ss.zzz", t);
}

struct HiLowTest : HistoryTest {
    THiLowContainer container{&storage};

    void TearDown() override {
        container.Clear();
        HistoryTest::TearDown();
    }

    // A loaded sell-side holder of `code` with candles starting at `first`, each `step` apart;
    // candle i closes at 1 + i / 100 with low and high half a cent around it.
    void Load(int code, TDateTime first, TDateTime step, int count) {
        std::string xml = "<Candles>";
        for (int i = 0; i < count; ++i) {
            const double close = 1 + i / 100.0;
            const auto text = [](double v) { return std::to_string(v); };
            xml += OpenCandle(1, code, first + i * step, first + (i + 1) * step, text(close), text(close),
                              text(close - 0.005), text(close + 0.005));
        }
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string((xml + "</Candles>").c_str()));
        TDataHolder& h = *storage.GetHolder(1, code, TQuoteSide::Bid);
        h.AfterOpenXML(doc.document_element(), 100000);
        h.SetReady(true);
    }
};

} // namespace

TEST_F(HiLowTest, DaysFromHourCandlesEndAtFivePm) {
    EXPECT_EQ(container.GetHolder(1, 24, TQuoteSide::Bid), nullptr); // nothing loaded
    EXPECT_EQ(container.GetLastValue(1, 24, TQuoteSide::Bid), nullptr);
    // 26 hour candles from 3rd 14:00 to 4th 16:00.
    Load(60, Day(3, 14), 1.0 / 24, 26);
    const THiLowHolder& days = *container.GetHolder(1, 24, TQuoteSide::Bid);
    ASSERT_EQ(days.Count(), 2);
    EXPECT_EQ(days.SourceInterval(), 60);
    const THiLowModel& today = days.Items(1);
    EXPECT_EQ(Text(today.EndTime), "04 16:59:59.999");
    EXPECT_EQ(Text(today.StartTime), "03 16:59:59.999"); // the earlier day's end
    EXPECT_NEAR(today.Low, 1.025, 1e-9);                 // candles ending after 17:00 of the 3rd: 3 .. 25
    EXPECT_NEAR(today.High, 1.255, 1e-9);
    EXPECT_NEAR(today.LastValue, 1.25, 1e-9);
    const THiLowModel& before = days.Items(0);
    EXPECT_EQ(Text(before.EndTime), "03 16:59:59.999");
    EXPECT_EQ(Text(before.StartTime), "03 07:00:00.000"); // its oldest candle, shifted by seven hours
    EXPECT_NEAR(before.Low, 0.995, 1e-9);
    EXPECT_NEAR(before.High, 1.025, 1e-9);

    // Every quote extends the current day, also past its end.
    container.ProcessNewTick(1, TQuoteSide::Bid, Day(5, 9), 1.4);
    container.ProcessNewTick(1, TQuoteSide::Ask, Day(5, 9), 9.9); // the other side's holders
    EXPECT_EQ(days.Count(), 2);
    EXPECT_EQ(Text(today.EndTime), "05 09:00:00.000");
    EXPECT_NEAR(today.High, 1.4, 1e-9);
    EXPECT_EQ(container.GetLastValue(1, 24, TQuoteSide::Bid), &today);

    // The trading day closes: a flat next day starts where this one ended.
    LoadSettings(R"(<settings><setting name="TRADING_DAY_STATUS" value="0"/></settings>)");
    SettingsContainer().Waiters().NotifyByName("TRADING_DAY_STATUS");
    ASSERT_EQ(days.Count(), 3);
    EXPECT_EQ(Text(days.Items(2).StartTime), "05 09:00:00.000");
    EXPECT_EQ(Text(days.Items(2).EndTime), "06 09:00:00.000");
    EXPECT_NEAR(days.Items(2).High, 1.4, 1e-9);
}

TEST_F(HiLowTest, WeekQuotesOpenTheNextWeekOrAreLoggedWhenOlder) {
    Load(60, Day(3, 14), 1.0 / 24, 26);
    const THiLowHolder& weeks = *container.GetHolder(1, 7, TQuoteSide::Bid);
    ASSERT_EQ(weeks.Count(), 1);
    EXPECT_EQ(Text(weeks.Items(0).EndTime), "08 23:59:59.999");
    container.ProcessNewTick(1, TQuoteSide::Bid, Day(4, 20), 0.5); // inside the week
    EXPECT_NEAR(weeks.Items(0).Low, 0.5, 1e-9);

    container.ProcessNewTick(1, TQuoteSide::Bid, Day(9, 10), 1.7);
    ASSERT_EQ(weeks.Count(), 2);
    const THiLowModel& next = weeks.Items(1);
    EXPECT_EQ(Text(next.StartTime), "08 23:59:59.999");
    EXPECT_EQ(Text(next.EndTime), "16 00:00:00.000");
    EXPECT_DOUBLE_EQ(next.High, 1.7);
    EXPECT_DOUBLE_EQ(next.Low, 1.7);
    EXPECT_DOUBLE_EQ(next.LastValue, 1.7);

    container.ProcessNewTick(1, TQuoteSide::Bid, Day(2, 10), 1.0);
    EXPECT_EQ(weeks.Count(), 2);
    EXPECT_NE(DetailedLogText("OutHiLOw")
                  .find("Interval: 7 GetLastValue.StartTime: 2026.08.03 23:59.59.999 "
                        "GetLastValue.EndTime: 2026.16.03 00:00.00.000 DateTime : "
                        "2026.02.03 10:00.00.000"),
              std::string::npos);
}

TEST_F(HiLowTest, PeriodsOfARangeAndTheCurrentOne) {
    Load(60, Day(3, 14), 1.0 / 24, 26);
    const THiLowHolder& days = *container.GetHolder(1, 24, TQuoteSide::Bid);
    const TDateTime latest = Day(4, 15, 30);
    const THiLowModel* current = nullptr;
    THiLowList all = container.GetPeriods(1, TQuoteSide::Bid, 24, latest, latest, Day(1, 0), &current);
    EXPECT_EQ(all, (THiLowList{&days.Items(0), &days.Items(1)}));
    EXPECT_EQ(current, &days.Items(1));
    THiLowList earlier =
        container.GetPeriods(1, TQuoteSide::Bid, 24, latest, Day(3, 12), Day(1, 0), &current);
    EXPECT_EQ(earlier, THiLowList{&days.Items(0)});
    EXPECT_EQ(current, nullptr);
    container.GetPeriods(1, TQuoteSide::Bid, 24, latest, latest - 1e-9, Day(1, 0), &current);
    EXPECT_EQ(current, nullptr); // the range must end at the latest time exactly
    EXPECT_TRUE(container.GetPeriods(2, TQuoteSide::Bid, 24, latest, latest, Day(1, 0), &current).empty());
}

TEST_F(HiLowTest, LongerLoadedHistoryRebuildsTheHolder) {
    Load(60, Day(3, 14), 1.0 / 24, 26);
    THiLowHolder* days = container.GetHolder(1, 24, TQuoteSide::Bid);
    EXPECT_EQ(container.GetHolder(1, 24, TQuoteSide::Bid), days);
    Load(240, Day(1, 0), 4.0 / 24, 12); // 48 hours beat 26
    EXPECT_EQ(container.GetHolder(1, 24, TQuoteSide::Bid), days);
    EXPECT_EQ(days->SourceInterval(), 240);
    EXPECT_EQ(Text(days->LastPeriod()->EndTime), "02 16:59:59.999");
}

TEST_F(HiLowTest, AddPeriodMergesAtEitherEnd) {
    THiLowHolder h(1, 60, TQuoteSide::Bid);
    h.AddPeriod(Day(4, 11), Day(4, 10), 1.5, 1.4, 1.6);
    h.AddPeriod(Day(4, 11), Day(4, 10), 1.5, 1.3, 1.7); // the same period: its extremes replaced
    EXPECT_DOUBLE_EQ(h.Items(0).Low, 1.3);
    h.AddPeriod(Day(4, 11), Day(4, 9), 1.5, 1.0, 2.0); // same end, earlier start: widened start only
    EXPECT_EQ(Text(h.Items(0).StartTime), "04 09:00:00.000");
    EXPECT_DOUBLE_EQ(h.Items(0).Low, 1.3);
    h.AddPeriod(Day(4, 9), Day(4, 8), 1.1, 1.0, 1.2); // earlier: in front, the next starts at its end
    EXPECT_EQ(Text(h.Items(1).StartTime), "04 09:00:00.000");
    h.AddPeriod(Day(4, 11), Day(4, 10, 30), 1.5, 1.2, 1.9); // the last one's end: widened
    EXPECT_DOUBLE_EQ(h.Items(1).Low, 1.2);
    EXPECT_DOUBLE_EQ(h.Items(1).High, 1.9);
    TCandleInStorage candle;
    candle.StartTime = Day(4, 12);
    candle.EndTime = Day(4, 13);
    candle.Close = candle.Low = candle.High = 1.8;
    h.AddItem(candle); // later: appended, starting at the last one's end
    EXPECT_TRUE(h.Received());
    ASSERT_EQ(h.Count(), 3);
    EXPECT_EQ(Text(h.Items(2).StartTime), "04 11:00:00.000");
    h.AddPeriod(Day(4, 10), Day(4, 9, 30), 1, 1, 1); // in the middle: dropped
    EXPECT_EQ(h.Count(), 3);
    h.Clear();
    EXPECT_EQ(h.Count(), 0);
    EXPECT_EQ(h.SourceInterval(), -1);
}
