#include "orders/StopLimitRules.h"
#include "market/SettingsContainer.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace korvane;

namespace {

void SetServerSetting(const char* name, const char* value) {
    pugi::xml_document doc;
    auto s = doc.append_child("settings").append_child("setting");
    s.append_attribute("name") = name;
    s.append_attribute("value") = value;
    s.append_attribute("type") = "0";
    s.append_attribute("system_id") = "0";
    SettingsContainer().OpenFromXML(doc.first_child());
}

} // namespace

TEST(StopLimitRules, SideFollowsKindAndSide) {
    EXPECT_EQ(StopLimitSide(true, true), TRateSide::Below);   // stop on a buy
    EXPECT_EQ(StopLimitSide(true, false), TRateSide::Above);  // stop on a sell
    EXPECT_EQ(StopLimitSide(false, true), TRateSide::Above);  // limit on a buy
    EXPECT_EQ(StopLimitSide(false, false), TRateSide::Below); // limit on a sell
    EXPECT_STREQ(RateSideLabel(TRateSide::Below), "<");
}

TEST(StopLimitRules, StopOfBuyEntryOrderLiesBelowSpreadAndDistance) {
    SetServerSetting("STOP_RATE_FROM_MARKET", "10");
    const double point = PointOfDigits(4, 0.0001);
    const double distance = MarketDistancePoints(true) * point;
    const auto b =
        MakeBoundary(StopLimitSide(true, true), EntryOrderBase(1.2000, 0.0003, true), distance, point, 4);
    EXPECT_DOUBLE_EQ(b.Boundary, 1.1987);
    EXPECT_DOUBLE_EQ(b.DefaultValue, 1.1986);
    EXPECT_FALSE(IsRateBeyondBoundary(1.1987, b, nullptr));  // on the boundary
    EXPECT_FALSE(IsRateBeyondBoundary(1.19874, b, nullptr)); // rounds onto it
    EXPECT_TRUE(IsRateBeyondBoundary(1.1986, b, nullptr));
    EXPECT_FALSE(IsRateBeyondBoundary(1.1990, b, nullptr));
    EXPECT_FALSE(IsRateBeyondBoundary(-0.5, b, nullptr));
    EXPECT_EQ(MarketDistancePoints(false), 0); // unset limit distance
}

TEST(StopLimitRules, PositionStopUsesTheClosingRate) {
    SetServerSetting("STOP_RATE_FROM_MARKET", "5");
    const double base = PositionCloseRate(1.2000, 1.2003, true);
    const auto b =
        MakeBoundary(StopLimitSide(true, true), base, MarketDistancePoints(true) * 0.0001, 0.0001, 4);
    EXPECT_DOUBLE_EQ(b.Boundary, 1.1995);
    EXPECT_DOUBLE_EQ(b.DefaultValue, 1.1994);
    EXPECT_FALSE(IsRateBeyondBoundary(1.1995, b, nullptr));
    // A sell position's limit lies below the buy rate.
    const auto l =
        MakeBoundary(StopLimitSide(false, false), PositionCloseRate(1.2000, 1.2003, false), 0, 0.0001, 4);
    EXPECT_EQ(l.Side, TRateSide::Below);
    EXPECT_DOUBLE_EQ(l.Boundary, 1.2003);
}

TEST(StopLimitRules, PointOnlyForOneToFiveDigits) {
    EXPECT_DOUBLE_EQ(PointOfDigits(2, 0.0001), 0.01);
    EXPECT_DOUBLE_EQ(PointOfDigits(5, 0.0001), 0.00001);
    EXPECT_DOUBLE_EQ(PointOfDigits(0, 0.001), 0.001);
    EXPECT_DOUBLE_EQ(PointOfDigits(7, 0.001), 0.001);
}

TEST(StopLimitRules, StopPLIsAlwaysALoss) {
    EXPECT_EQ(NormaliseStopPLText(""), "-");
    EXPECT_EQ(NormaliseStopPLText("5"), "-5");
    EXPECT_EQ(NormaliseStopPLText("-3-"), "-3");
    EXPECT_EQ(NormaliseStopPLText("--12.5"), "-12.5");
}

TEST(StopLimitRules, TraderRangeStaysWithinZeroTo99) {
    struct Case {
        const char* text;
        const char* kept;
        bool refused;
    };
    for (const Case& c : {Case{"150", "99", true}, Case{"-3", "0", true}, Case{"abc", "0", true},
                          Case{"0", "0", false}, Case{"99", "99", false}, Case{"42", "42", false}}) {
        bool refused = false;
        EXPECT_EQ(ClampTraderRange(c.text, refused), c.kept) << c.text;
        EXPECT_EQ(refused, c.refused) << c.text;
    }
}
