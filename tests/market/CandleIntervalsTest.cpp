/*
 * Checks the candle-interval helpers and the higher-interval list against fixed tables and times.
 * One table maps each interval code to a row, a short name and an index, and the other helpers
 * take a code from it: candle open and close times, lengths, axis steps and availability flags.
 * Server timestamps are milliseconds counted from 1970, and second matching allows a small
 * tolerance. TintervalsList keeps a higher interval for each code, and SaveToXML and LoadFromXML
 * carry that map across an XML round trip.
 */
#include "market/CandleIntervals.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// Times are compared as text with milliseconds, so a failure shows a readable time instead of a
// day fraction.
std::string StampText(TDateTime t) {
    return FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", t);
}

} // namespace

TEST(CandleIntervals, CodesRowsAndNamesInTableOrder) {
    const std::vector<std::string> shortNames = {"ticks", "M1", "M3", "M5",  "M10", "M15", "M30",
                                                 "M60",   "2H", "4H", "day", "1W",  "M"};
    // Codes follow table order, not size: 24, 7 and 31 stand for day, week and month even though
    // they are smaller than 240. The index is the row minus one, so ticks (code 0) gives -1.
    const std::vector<int> codes = {0, 1, 3, 5, 10, 15, 30, 60, 120, 240, 24, 7, 31};
    for (size_t row = 0; row < codes.size(); ++row) {
        EXPECT_EQ(IntervalRow(codes[row]), static_cast<int>(row));
        EXPECT_EQ(IntervalShortName(codes[row]), shortNames[row]);
        EXPECT_EQ(IntervalIndexOfCode(codes[row]), static_cast<int>(row) - 1);
    }
    // Code 2 is not in the table, so the row is -1 and the name is empty.
    EXPECT_EQ(IntervalRow(2), -1);
    EXPECT_EQ(IntervalShortName(2), "");
    // Display names are looked up by index, which leaves out the ticks row: index 8 is row 9 (code
    // 240, "4H") and index 11 is row 12, the month.
    EXPECT_EQ(IntervalDisplayNameByIndex(0), "1 min");
    EXPECT_EQ(IntervalDisplayNameByIndex(8), "4H");
    EXPECT_EQ(IntervalDisplayNameByIndex(11), "1 month");
}

TEST(CandleIntervals, CandleStartAndEnd) {
    struct Case {
        int code;
        TDateTime t;
        const char* open;
        const char* close;
    };
    // Each open time is the time floored to its interval, and the close is the next boundary. For
    // example, code 15 at 10:44:59.999 opens at 10:30 and closes at 10:45, and code 240 at 23:10
    // opens at 20:00 and closes at midnight of the next day. Months close on the first day of the
    // next calendar month, whatever the month's length.
    const Case cases[] = {
        {15, EncodeDateTime(2026, 3, 4, 10, 44, 59, 999), "2026-03-04 10:30:00.000",
         "2026-03-04 10:45:00.000"},
        {1, EncodeDateTime(2026, 3, 4, 10, 44, 0), "2026-03-04 10:44:00.000", "2026-03-04 10:45:00.000"},
        {30, EncodeDateTime(2026, 3, 4, 23, 59, 59), "2026-03-04 23:30:00.000", "2026-03-05 00:00:00.000"},
        {120, EncodeDateTime(2026, 3, 4, 13, 5), "2026-03-04 12:00:00.000", "2026-03-04 14:00:00.000"},
        {240, EncodeDateTime(2026, 3, 4, 3, 59), "2026-03-04 00:00:00.000", "2026-03-04 04:00:00.000"},
        {240, EncodeDateTime(2026, 3, 4, 23, 10), "2026-03-04 20:00:00.000", "2026-03-05 00:00:00.000"},
        {24, EncodeDateTime(2026, 12, 31, 18, 0), "2026-12-31 00:00:00.000", "2027-01-01 00:00:00.000"},
        // 2026-03-08 is a Sunday: the week began the Monday six days earlier.
        {7, EncodeDateTime(2026, 3, 8, 12, 0), "2026-03-02 00:00:00.000", "2026-03-09 00:00:00.000"},
        {7, EncodeDateTime(2026, 3, 2, 0, 0), "2026-03-02 00:00:00.000", "2026-03-09 00:00:00.000"},
        {31, EncodeDateTime(2026, 1, 31, 22, 0), "2026-01-01 00:00:00.000", "2026-02-01 00:00:00.000"},
        {31, EncodeDateTime(2026, 2, 15), "2026-02-01 00:00:00.000", "2026-03-01 00:00:00.000"},
        {31, EncodeDateTime(2026, 12, 15), "2026-12-01 00:00:00.000", "2027-01-01 00:00:00.000"},
    };
    for (const Case& c : cases) {
        // Labels any failure with the interval code and the input time.
        SCOPED_TRACE(std::to_string(c.code) + " at " + StampText(c.t));
        EXPECT_EQ(StampText(GetOpenCandleTime(c.code, c.t)), c.open);
        EXPECT_EQ(StampText(GetCloseCandleTime(c.code, c.t)), c.close);
    }
    // Ticks have no boundary, so the close is the time plus one minute: 10:44:30 closes at
    // 10:45:30.
    const TDateTime t = EncodeDateTime(2026, 3, 4, 10, 44, 30);
    EXPECT_EQ(StampText(GetCloseCandleTime(0, t)), "2026-03-04 10:45:30.000");
}

TEST(CandleIntervals, LengthsAndAxisSteps) {
    // TDateTime counts days, so one minute is 1/1440.
    const double minute = 1.0 / 1440;
    // The month differs between the two helpers: 30 days as an axis interval but 31 as a candle
    // length. Code 4 is not in the table, yet GetDateTimeInterval reads it as 4 minutes, while
    // GetIntervalLength gives 0 for the unlisted code 2.
    EXPECT_DOUBLE_EQ(GetDateTimeInterval(31, "t"), 30.0);
    EXPECT_DOUBLE_EQ(GetIntervalLength(31), 31.0);
    EXPECT_DOUBLE_EQ(GetDateTimeInterval(4, "t"), 4 * minute);
    EXPECT_DOUBLE_EQ(GetDateTimeInterval(240, "t"), 4.0 / 24);
    EXPECT_DOUBLE_EQ(GetIntervalLength(0), minute);
    EXPECT_DOUBLE_EQ(GetIntervalLength(2), 0.0);
    EXPECT_DOUBLE_EQ(GetDateTimeInterval(2000, "caller"), 1.0 / 24); // logged, one hour

    struct Case {
        int code;
        double minor, major, candle;
    };
    // The minor step is the candle length, except code 240, which steps by one hour. The major
    // step is five minor steps, except code 30, which uses six (180 minutes).
    const Case cases[] = {{0, minute, 5 * minute, minute},
                          {15, 15 * minute, 75 * minute, 15 * minute},
                          {30, 30 * minute, 180 * minute, 30 * minute},
                          {240, 1.0 / 24, 5.0 / 24, 4.0 / 24},
                          {24, 1, 5, 1},
                          {31, 31, 155, 31}};
    for (const Case& c : cases) {
        // The -1 values show whether the call wrote each output.
        double minor = -1, major = -1, perPixel = -1;
        // The fourth argument, 4, divides the candle length into perPixel: code 240 gives
        // (4/24)/4.
        GetIntervalAxisSteps(c.code, minor, major, 4, perPixel);
        EXPECT_DOUBLE_EQ(minor, c.minor) << c.code;
        EXPECT_DOUBLE_EQ(major, c.major) << c.code;
        EXPECT_DOUBLE_EQ(perPixel, c.candle / 4) << c.code;
    }
    double minor = -1, major = -1, perPixel = -1;
    // An unlisted code leaves every output untouched.
    GetIntervalAxisSteps(2, minor, major, 4, perPixel);
    EXPECT_EQ(minor, -1);
    EXPECT_EQ(perPixel, -1);
}

TEST(CandleIntervals, ServerTimesAndSeconds) {
    EXPECT_EQ(StampText(ServerTimeToDateTime(0)), "1970-01-01 00:00:00.000");
    // 86,400,000 ms is exactly one day after the epoch.
    EXPECT_EQ(StampText(ServerTimeToDateTime(86'400'000)), "1970-01-02 00:00:00.000");
    EXPECT_EQ(DateTimeToServerTime(EncodeDateTime(2026, 3, 4, 10, 0, 0, 250)), 1772618400250);
    const TDateTime second = EncodeDateTime(2026, 3, 4, 10, 0, 1);
    // SecondIndex treats half a microsecond before a second as the same second, but not two
    // microseconds before it.
    EXPECT_EQ(SecondIndex(second - 0.5e-6 / 86400), SecondIndex(second));
    EXPECT_NE(SecondIndex(second - 2e-6 / 86400), SecondIndex(second));
    EXPECT_TRUE(SameSecond(second, second + 0.9 / 86400));
    // SameDateTimeExact has no tolerance, so even 1e-9 of a day makes the times differ.
    EXPECT_FALSE(SameDateTimeExact(second, second + 1e-9));
}

TEST(CandleIntervals, FlagsKeepTicksAvailable) {
    // IntervalFlag reads by table row while SetIntervalFlag takes a code, so setting code 15
    // raises row 5. Resetting with 0 clears every row except ticks, and resetting with 1 sets them
    // all.
    ResetIntervalFlags(0);
    EXPECT_EQ(IntervalFlag(0), 1);
    EXPECT_EQ(IntervalFlag(5), 0);
    SetIntervalFlag(15);
    EXPECT_EQ(IntervalFlag(5), 1);
    ResetIntervalFlags(1);
    EXPECT_EQ(IntervalFlag(12), 1);
}

TEST(IntervalsList, HigherIntervals) {
    TintervalsList list;
    // The list holds 14 entries while the code table has 13 rows; FillHigherIntervals also yields
    // a "None" entry whose code is -1.
    EXPECT_EQ(list.Count(), 14);
    // A requested interval coarser than the code is kept. A finer one moves day up to week and
    // gives -1 for week, and a request of -1 gives -1.
    EXPECT_EQ(list.HigherOf(60, 24), 24);
    EXPECT_EQ(list.HigherOf(24, 60), 7);
    EXPECT_EQ(list.HigherOf(7, 60), -1);
    EXPECT_EQ(list.HigherOf(60, -1), -1);
    // Defaults are day to week and hour to day, and a code not in the list also answers day.
    EXPECT_EQ(list.GetHigher(24), 7);
    EXPECT_EQ(list.GetHigher(60), 24);
    EXPECT_EQ(list.GetHigher(999), 24);
    list.SetHigher(60, 240);
    EXPECT_EQ(list.GetHigher(60), 240);

    std::vector<std::pair<std::string, const Tinterval*>> names;
    // Lists "None" first, then only the intervals coarser than the code; an unknown code yields
    // just "None".
    list.FillHigherIntervals(names, 240);
    std::vector<std::string> got;
    for (const auto& n : names)
        got.push_back(n.first);
    EXPECT_EQ(got, (std::vector<std::string>{"None", "day", "1W", "M"}));
    list.FillHigherIntervals(names, 999);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].second->code, -1);
}

TEST(IntervalsList, SavesAndLoadsHigherIntervals) {
    TintervalsList saved;
    saved.SetHigher(15, 240);
    pugi::xml_document doc;
    pugi::xml_node window = doc.append_child("Window");
    // Marks the window with hasIntervals and writes one child per interval, named by its short
    // name, holding the code and its higher interval.
    saved.SaveToXML(window);
    EXPECT_EQ(window.attribute("hasIntervals").as_int(), 1);
    pugi::xml_node m15 = window.child("Intervals").child("IM15");
    EXPECT_EQ(m15.attribute("intervalID").as_int(), 15);
    EXPECT_EQ(m15.attribute("higestInterval").as_int(), 240);

    // An entry with an unknown code is skipped while the known entries still load, and codes with
    // no entry keep their defaults.
    window.child("Intervals").append_child("IBad").append_attribute("intervalID") = 77;
    TintervalsList loaded;
    loaded.LoadFromXML(window);
    EXPECT_EQ(loaded.GetHigher(15), 240);
    EXPECT_EQ(loaded.GetHigher(60), 24);

    // Without the hasIntervals mark, loading reads nothing and every default stays.
    window.remove_attribute("hasIntervals");
    TintervalsList untouched;
    untouched.LoadFromXML(window);
    EXPECT_EQ(untouched.GetHigher(15), 24);
}
