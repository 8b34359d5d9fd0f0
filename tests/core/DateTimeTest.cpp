#include "core/DateTime.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(DateTime, EncodesDaysSince18991230) {
    EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 30), 0.0);
    EXPECT_DOUBLE_EQ(EncodeDateTime(1900, 1, 1), 2.0);
    EXPECT_DOUBLE_EQ(EncodeDateTime(2007, 9, 6, 12), 39331.5);
    EXPECT_THROW(EncodeDateTime(2007, 2, 30), std::invalid_argument);
    EXPECT_THROW(EncodeDateTime(2007, 1, 1, 24), std::invalid_argument);
}

TEST(DateTime, FormatsAndRoundTripsThroughUnixMs) {
    const TDateTime t = EncodeDateTime(2007, 9, 6, 10, 5, 9, 7);
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz ", t), "2007-09-06 10:05:09.007 ");
    EXPECT_EQ(FormatDateTime("yyyymmdd", t), "20070906");
    EXPECT_EQ(FormatDateTime("d.m.yy \"at\" h", t), "6.9.07 at 10");
    EXPECT_EQ(FormatDateTime("mmm.dd", t), "Sep.06");
    EXPECT_EQ(FormatDateTime("d mmmm yyyy", t), "6 September 2007");
    EXPECT_EQ(FormatDateTime("mm\"/\"dd hh:mm:ss", t), "09/06 10:05:09") << "m after an hour: minutes";
    EXPECT_EQ(DateTimeToUnixMs(t), 1189073109007);
    EXPECT_EQ(FormatDateTime("hh:nn:ss.zzz", UnixMsToDateTime(1189073109007)), "10:05:09.007");
    EXPECT_EQ(DecodeDateTime(t).dayOfWeek, 5); // a Thursday
}
