#include "core/ServerClock.h"
#include "platform/TickCount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <thread>

using namespace korvane;

namespace {

// Moves the tick counter forward by ms (on top of real time) through the test bias; each test
// starts from no bias.
struct TestTicks {
    uint32_t bias = 0;
    void Set(uint32_t value) {
        bias = value;
        SetTickCountBiasForTests(bias);
    }
    void Advance(uint32_t ms) { Set(bias + ms); }
};

void ExpectNear(TDateTime actual, TDateTime expected) {
    EXPECT_LT(std::fabs(actual - expected) * MsPerDay, 2000.0)
        << FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", actual) << " vs "
        << FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", expected);
}

} // namespace

TEST(ServerClock, OneHourOfTicksAfterSyncIsOneHourOfServerTime) {
    TestTicks ticks;
    SetServerTime("2007-09-06 10:00:00");
    ExpectNear(ServerNow(), EncodeDateTime(2007, 9, 6, 10, 0, 0));
    ticks.Advance(3'600'000);
    ExpectNear(ServerNow(), EncodeDateTime(2007, 9, 6, 11, 0, 0));
    // The offset is local minus server, whatever the local clock says.
    ExpectNear(ClockOffset(), Now() - EncodeDateTime(2007, 9, 6, 10, 0, 0));
}

TEST(ServerClock, SurvivesTheWrapOfTheTickCounter) {
    // Put the counter 10 minutes before its wrap, sync, then go an hour further.
    TestTicks ticks;
    ticks.Set((0xFFFFFFFFu - 600'000u) - GetTickCount());
    ASSERT_GT(GetTickCount(), 0xFFFFFFFFu - 700'000u);
    SetServerTime("2007-09-06 10:00:00");
    ticks.Advance(3'600'000);
    ASSERT_LT(GetTickCount(), 3'600'000u); // wrapped
    ExpectNear(ServerNow(), EncodeDateTime(2007, 9, 6, 11, 0, 0));
}

TEST(ServerClock, BadTextsAreRefusedAndEmptyChangesNothing) {
    SetServerTime("2010-01-02 03:04:05");
    const TDateTime before = ServerNow();
    SetServerTime("");
    ExpectNear(ServerNow(), before);
    EXPECT_THROW(SetServerTime("2010-xx-02 03:04:05"), std::invalid_argument);
    EXPECT_THROW(SetServerTime("2010-02-30 03:04:05"), std::invalid_argument);
    EXPECT_THROW(SetServerTime("2010-01-02"), std::invalid_argument);
    ExpectNear(ServerNow(), before);
}

TEST(ServerClock, ResetFollowsTheLocalClock) {
    SetServerTime("2001-01-01 00:00:00");
    ResetServerClock();
    ExpectNear(ServerNow(), Now());
    EXPECT_EQ(ClockOffset(), 0);
}

TEST(ServerClock, ParseServerDateTimeAndStrToIntAt) {
    EXPECT_EQ(ParseServerDateTime("2007-09-06 10:11:12"), EncodeDateTime(2007, 9, 6, 10, 11, 12));
    // A bad time field reads as 0; a bad date field makes the date impossible.
    EXPECT_EQ(ParseServerDateTime("2007-09-06 xx:11:12"), EncodeDateTime(2007, 9, 6, 0, 11, 12));
    EXPECT_THROW(ParseServerDateTime("2007-xx-06 10:11:12"), std::invalid_argument);
    EXPECT_THROW(ParseServerDateTime(""), std::invalid_argument);

    EXPECT_EQ(StrToIntAt("2007-09-06", 6, 2), 9);
    EXPECT_EQ(StrToIntAt("2007-09-06", 1, 4), 2007);
    EXPECT_EQ(StrToIntAt("2007-09-06", 4, 2), 0);
    EXPECT_EQ(StrToIntAt("ab", 1, 2), 0);
    EXPECT_EQ(StrToIntAt("12", 5, 2), 0);
}

TEST(ServerClock, TimeOfDayToMsText) {
    EXPECT_EQ(TimeOfDayToMsText(EncodeDateTime(2007, 9, 6, 10, 1, 2, 3)), "36062003");
    EXPECT_EQ(TimeOfDayToMsText(EncodeDateTime(2007, 9, 6)), "0");
}
