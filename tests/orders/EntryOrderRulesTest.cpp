#include "orders/EntryOrderRules.h"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

// EUR/USD at 1.2340/1.2345, stops 5 points from the market, limits 3.
TEntryQuote Quote() {
    return {1.2340, 1.2345, 0.0001, 5, 3, 4};
}

} // namespace

TEST(EntryOrderRules, RegimeBoundaryAndAllowedRates) {
    struct Case {
        bool sell;
        double rate;
        bool stop;
        int direction;
        double boundary;
        bool allowed;
    };
    const TEntryQuote q = Quote();
    for (const Case& c : std::vector<Case>{
             {false, 1.2346, true, 1, 1.2349, false}, // ask + 1 point: a stop, refused
             {false, 1.2349, true, 1, 1.2349, false}, // on the boundary
             {false, 1.2350, true, 1, 1.2349, true},  // ask + 5 points
             {false, 1.2344, false, -1, 1.2343, false}, // one point below ask is a limit
             {false, 1.2342, false, -1, 1.2343, true},
             {true, 1.2340, true, -1, 1.2336, false}, // a sell at the bid is a stop
             {true, 1.2335, true, -1, 1.2336, true},
             {true, 1.2342, false, 1, 1.2342, false},
             {true, 1.2343, false, 1, 1.2342, true},
         }) {
        const TEntryRegime regime = EntryRegimeOf(q, c.sell, c.rate);
        EXPECT_EQ(regime.Stop, c.stop) << c.rate;
        EXPECT_EQ(regime.Direction, c.direction) << c.rate;
        const double boundary = EntryBoundary(q, c.sell, regime.Stop);
        EXPECT_NEAR(boundary, c.boundary, 1e-9) << c.rate;
        EXPECT_EQ(EntryRateAllowed(q, regime, boundary, c.rate), c.allowed) << c.rate;
    }
}

TEST(EntryOrderRules, DefaultRatesAreAcceptedAndClassifiedAsTheirKind) {
    // A stop distance well beyond the limit's must not make the default limit refused; with no
    // distances at all the default rates still lie on their kind's side of the market.
    for (auto [stopPoints, limitPoints] : {std::pair{8, 3}, std::pair{0, 0}}) {
        TEntryQuote q = Quote();
        q.StopPoints = stopPoints;
        q.LimitPoints = limitPoints;
        for (bool sell : {false, true})
            for (bool stop : {false, true}) {
                SCOPED_TRACE(::testing::Message()
                             << "distances " << stopPoints << "/" << limitPoints << (sell ? " sell" : " buy")
                             << (stop ? " stop" : " limit"));
                const double rate = DefaultEntryRate(q, sell, stop);
                const TEntryRegime regime = EntryRegimeOf(q, sell, rate);
                EXPECT_EQ(regime.Stop, stop);
                EXPECT_TRUE(EntryRateAllowed(q, regime, EntryBoundary(q, sell, stop), rate));
                EXPECT_EQ(ClassifyEntryRate(q, sell, rate + (sell == stop ? -q.Point : q.Point)),
                          stop ? "S" : "L");
            }
    }
    TEntryQuote q = Quote();
    q.StopPoints = 8;
    EXPECT_NEAR(DefaultEntryRate(q, false, true), 1.2353, 1e-9);
    EXPECT_NEAR(DefaultEntryRate(q, true, false), 1.2343, 1e-9);
    q.StopPoints = q.LimitPoints = 0;
    EXPECT_NEAR(DefaultEntryRate(q, false, true), 1.2346, 1e-9);
    EXPECT_NEAR(DefaultEntryRate(q, true, false), 1.2341, 1e-9);
    q = Quote();
    EXPECT_EQ(ClassifyEntryRate(q, false, 1.2345), "");
    EXPECT_EQ(ClassifyEntryRate(q, true, 1.2340), "");
}

TEST(EntryOrderRules, TraderRangeIsClampedToTwoDigits) {
    struct Case {
        std::string text;
        bool ok;
        std::string corrected;
    };
    for (const Case& c : std::vector<Case>{{"0", true, "0"}, {"99", true, "99"}, {"150", false, "99"},
                                           {"-3", false, "0"}, {"x", false, "0"}}) {
        const TRangeCheck check = CheckTraderRange(c.text);
        EXPECT_EQ(check.Ok, c.ok) << c.text;
        EXPECT_EQ(check.Corrected, c.corrected) << c.text;
    }
}
