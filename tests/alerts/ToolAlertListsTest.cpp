/*
 * Checks the alerts of chart tools held in the fixture's Fibonacci and Tools lists. ToolAlert
 * builds the tool data on instrument 3, interval 60, ask side. An alert's Check decides which
 * enabled levels were crossed: from the last rate to the tick, or, on a closed bar, from the
 * previous close to the close. The lists pass CheckView only to alerts matching instrument,
 * interval and side, and send fired lines to the alert window, the activity log and the sounds.
 * RemoveAndNotify flags the charts bound to the removed alert's instrument and interval.
 */
#include "AlertsFixture.h"

#include "core/KOInternalMessageHolder.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// A tool's alert on GBP/USD, interval 60, ask side, watching these prices (all enabled unless
// listed in `disabled`).
TToolAlert ToolAlert(const std::string& id, uint8_t mode, std::vector<double> prices,
                     std::vector<int> disabled = {}) {
    TToolAlert tool;
    tool.Id = id;
    tool.InstrumentId = 3;
    tool.Interval = 60;
    tool.Side = TQuoteSide::Ask;
    tool.Mode = mode;
    tool.SetPriceCount(int(prices.size()));
    // A price is enabled unless its index appears in disabled.
    for (size_t i = 0; i < prices.size(); ++i)
        tool.SetPrice(int(i), prices[i], std::find(disabled.begin(), disabled.end(), int(i)) == disabled.end());
    return tool;
}

} // namespace

TEST(ToolAlertCheck, WithinTheBarOrOnTheBarsClose) {
    struct Case {
        const char* what;
        uint8_t mode;
        double last;
        bool barClosed;
        double tick, close, previousClose;
        bool fires;
        std::vector<uint8_t> fired;
    };
    // Levels 1.2010 (enabled), 1.2005 (disabled), 1.2030 (enabled).
    for (const Case& c : {
             Case{"reaches a level", 1, 1.2000, false, 1.2010, 0, 0, true, {1, 0, 0}},
             Case{"jumps two levels", 1, 1.2000, false, 1.2040, 0, 0, true, {1, 0, 1}},
             Case{"leaves a level", 1, 1.2010, false, 1.2005, 0, 0, false, {0, 0, 0}},
             Case{"no last rate", 1, 0.0, false, 1.2010, 0, 0, false, {0, 0, 0}},
             Case{"inside the bar", 2, 1.2000, false, 1.2040, 1.2040, 1.2000, false, {0, 0, 0}},
             Case{"bar closed across", 2, 1.2000, true, 1.2040, 1.2015, 1.2000, true, {1, 0, 0}},
             Case{"from the previous close", 2, 1.2000, true, 1.2040, 1.2040, 1.2010, true, {0, 0, 1}},
             Case{"mode off", 0, 1.2000, true, 1.2040, 1.2040, 1.2000, false, {0, 0, 0}},
         }) {
        TFibAlert alert;
        alert.AssignTool(ToolAlert("x", c.mode, {1.2010, 1.2005, 1.2030}, {1}));
        alert.LastRate = c.last;
        EXPECT_EQ(alert.Check(c.barClosed, c.tick, c.close, c.previousClose), c.fires) << c.what;
        EXPECT_EQ(alert.Fired, c.fired) << c.what;
        EXPECT_EQ(alert.LastRate, c.tick) << c.what << ": the tick is the last rate whatever happened";
    }
}

TEST_F(AlertListsTest, AToolAlertFiresItsPricesForItsOwnChartOnly) {
    // F has levels 1.2010, 1.2020 and the disabled 1.2015. Its move from 1.2000 to 1.2030
    // therefore fires the first two only, written with four decimals.
    lists.Fibonacci.Add(ToolAlert("F", 1, {1.2010, 1.2020, 1.2015}, {2}), false);
    lists.Tools.Add(ToolAlert("D", 1, {1.2010}), false);
    for (auto* list : {static_cast<IDrawToolAlertList*>(&lists.Fibonacci), static_cast<IDrawToolAlertList*>(&lists.Tools)})
        EXPECT_EQ(list->Ids()->size(), 1u);
    // The first tick of an alert that did not start at the market only becomes its last rate.
    lists.Fibonacci.CheckView(3, 60, TQuoteSide::Ask, false, 1.2000, 1.2000, 1.1990);
    lists.Tools.CheckView(3, 60, TQuoteSide::Ask, false, 1.2000, 1.2000, 1.1990);
    EXPECT_TRUE(window.lines.empty());

    // Another interval, side or instrument checks nothing.
    lists.Fibonacci.CheckView(3, 15, TQuoteSide::Ask, false, 1.2030, 1.2030, 1.2000);
    lists.Fibonacci.CheckView(3, 60, TQuoteSide::Bid, false, 1.2030, 1.2030, 1.2000);
    lists.Fibonacci.CheckView(1, 60, TQuoteSide::Ask, false, 1.2030, 1.2030, 1.2000);
    EXPECT_TRUE(window.lines.empty());

    lists.Fibonacci.CheckView(3, 60, TQuoteSide::Ask, false, 1.2030, 1.2030, 1.2000);
    lists.Tools.CheckView(3, 60, TQuoteSide::Ask, false, 1.2010, 1.2010, 1.2000);
    ASSERT_EQ(window.lines.size(), 2u);
    EXPECT_EQ(window.lines[0].Line,
              "2007.23.11 08:05:09 GBP/USD Alert fired for fibonacci on price(s): (1.2010, 1.2020)");
    EXPECT_EQ(window.lines[1].Line, "2007.23.11 08:05:09 GBP/USD Alert fired for DrawTool on price(s): (1.2010)");
    EXPECT_TRUE(std::holds_alternative<TFibAlert>(window.lines[0].Copy));
    EXPECT_TRUE(std::holds_alternative<TDrawToolAlert>(window.lines[1].Copy));
    // Each firing also writes an activity-log entry, split into instrument, a space and the text,
    // and plays priceAlert.
    ASSERT_EQ(activityLog->lines.size(), 2u);
    EXPECT_EQ(activityLog->lines[1].second,
              (std::vector<std::string>{"GBP/USD", " ", "Alert fired for DrawTool on price(s): (1.2010)"}));
    EXPECT_EQ(sounds->Played(), (std::vector<std::string>{"priceAlert", "priceAlert"}));
}

// Added at the market, the bid alert takes the bid 1.2000 as its last rate. So the level 1.2001,
// between bid and ask, does not fire on the first bid tick.
TEST_F(AlertListsTest, AnAlertStartedAtTheMarketTakesItsSidesQuoteAndKeepsItsRateThroughUpdates) {
    Quote(3, 1.2000, 1.2002);
    TToolAlert bid = ToolAlert("S", 1, {1.2001});
    bid.Side = TQuoteSide::Bid;
    lists.Tools.Add(bid, true);
    EXPECT_EQ(lists.Tools.FindById("S")->LastRate, 1.2000);
    lists.Tools.CheckView(3, 60, TQuoteSide::Bid, false, 1.2000, 1.2000, 1.2000);
    EXPECT_TRUE(window.lines.empty()) << "a bid alert between bid and ask does not fire at once";

    // An update takes the tool's new prices but keeps the last rate. Adding the same id again
    // leaves one copy, and AddListed refuses an id already present.
    bid.SetPrice(0, 1.2003, true); // the tool moved
    lists.Tools.Update(bid);
    EXPECT_EQ(lists.Tools.FindById("S")->Prices, std::vector<double>{1.2003});
    EXPECT_EQ(lists.Tools.FindById("S")->LastRate, 1.2000);
    lists.Tools.Add(bid, true); // registered again after a drop: still one copy
    EXPECT_EQ(lists.Tools.Ids()->size(), 1u);

    TDrawToolAlert listed;
    listed.Id = "S";
    EXPECT_FALSE(lists.Tools.AddListed(listed));
}

TEST_F(AlertListsTest, RemoveAndNotifyMarksTheChartsOfTheAlertsInstrumentAndInterval) {
    // Both messages are bound to instrument 3, one on interval 60 and one on 15. Their flags are
    // taken first so that only the removals set them.
    static const int target = 0;
    TKOInternalMessage& same = KOInternalMessageHolder().GetMessage(&target, 1);
    TKOInternalMessage& other = KOInternalMessageHolder().GetMessage(&target, 2);
    same.Bind(3, 60);
    other.Bind(3, 15);
    same.TakeFlags();
    other.TakeFlags();
    lists.Fibonacci.Add(ToolAlert("F", 1, {1.2}), true);
    lists.Tools.Add(ToolAlert("D", 1, {1.2}), true);
    lists.Fibonacci.RemoveAndNotify("F");
    lists.Tools.RemoveAndNotify("D");
    lists.Tools.RemoveAndNotify("D"); // gone: nothing more
    EXPECT_EQ(same.TakeFlags(), chartflag::FibonacciAlerts | chartflag::DrawingToolAlerts);
    EXPECT_EQ(other.TakeFlags(), 0u);
    EXPECT_TRUE(lists.Fibonacci.Ids()->empty());
}
