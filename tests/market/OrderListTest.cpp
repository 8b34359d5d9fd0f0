/*
 * Tests of the pending-order model and its container. They cover reading attributes from XML and
 * formatting them with the instrument, linking entry orders to their stop and limit and linking
 * orders to trades, lots under an account ratio, in-place reload with bad orders skipped, and the
 * broker's minimum rate distances. They also check the requests sent through the IOrderRequests
 * seam, copying, and rejection of self-links. Every test runs on OrdersTest, where requests.sent
 * shows each request the models send.
 */
#include "OrderFixture.h"
#include "core/Seam.h"
#include "support/ErrorText.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// Uses EXPECT rather than ASSERT because gtest allows ASSERT only in void functions. The model is
// built stand-alone and is never added to the container.
IOrderListModelPtr LoadedModel(const std::string& xml) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    auto order = std::make_shared<TOrderListModel>();
    order->LoadFromXML(doc.first_child());
    return order;
}

} // namespace

TEST_F(OrdersTest, LoadBindsAttributesAndFormatsWithTheInstrument) {
    // Positional fields: id "5", condType "ES", side "B", rate "1.205", amount "250000". The rate
    // is padded to the instrument's four decimals, giving "1.2050".
    const IOrderListModelPtr order = LoadedModel(OrderXml({"5", "ES", "B", "1.205", "250000"}));
    EXPECT_EQ(order->OrderNumber(), "N5");
    EXPECT_EQ(order->InstrumentId(), 1);
    EXPECT_EQ(order->RateText(), Dec("1.2050"));
    EXPECT_EQ(order->LotText(), "25"); // amount / 10000 until the link refresh
    EXPECT_EQ(order->Execution(), "0");
    EXPECT_EQ(order->Duration(), "0");
    // TimeKey keeps the milliseconds as its last three digits "250", while DisplayTime stops at
    // minutes.
    EXPECT_EQ(order->TimeKey(), "20260304100000250");
    EXPECT_EQ(order->DisplayTime(), "2026/03/04 10:00");

    // Unknown pair: the texts stay as sent and nothing is derived.
    const IOrderListModelPtr odd = LoadedModel(
        OrderXml({.id = "6", .condType = "ES", .side = "B", .rate = "1.5", .ccy1 = "AUD", .ccy2 = "NZD"}));
    EXPECT_EQ(odd->RateText(), "1.5");
    EXPECT_EQ(odd->InstrumentId(), 0);
    EXPECT_EQ(odd->LotText(), "");

    // Written by hand because OrderXml always emits a duration; loading without one throws, and
    // ErrorText captures the message.
    const std::string noDuration =
        "<order order_id=\"1\" order_n=\"1\" acct_id=\"A1\" ccy1=\"EUR\" ccy2=\"USD\" "
        "sb=\"B\" rate=\"1.2\" time=\"1\" amount=\"1\" cond_type=\"ES\" trade_id=\"0\"/>";
    EXPECT_EQ(ErrorText([&] { LoadedModel(noDuration); }), "Not find duration attribute");
    std::string badTime = OrderXml({"7", "ES", "B", "1.2"});
    // Replaces the 13 characters of the fixed time value with a clock time, which the loader
    // rejects.
    badTime.replace(badTime.find("1772618400250"), 13, "12:00");
    EXPECT_EQ(ErrorText([&] { LoadedModel(badTime); }), "Uncorrect datatime format in orders.");
}

TEST_F(OrdersTest, SnapshotLinksEntryOrdersToTheirStopAndLimit) {
    // The log is attached only around the load, so it shows that one whole snapshot raises a
    // single WaiterItemChanged, not one per order.
    CodeLog log;
    OrderListContainer().Waiters().AddWaiter(&log);
    // S1 and L1 point at E1 only through if_executed_order_id; their trade_id stays "0".
    LoadOrders(OrdersXml({{"E1", "ES", "B", "1.205", "250000"},
                          {.id = "S1", .condType = "S", .side = "S", .rate = "1.2", .ifExecuted = "E1"},
                          {.id = "L1", .condType = "L", .side = "S", .rate = "1.21", .ifExecuted = "E1"}}));
    OrderListContainer().Waiters().RemoveWaiter(&log);
    EXPECT_EQ(log.codes, std::vector<int32_t>{WaiterItemChanged});

    const TOrderListContainer& orders = OrderListContainer();
    ASSERT_EQ(orders.Count(), 3);
    const IOrderListModelPtr entry = orders.FindById("E1");
    const IOrderListModelPtr stop = orders.FindById("S1");
    EXPECT_EQ(entry->StopOrder(), stop);
    EXPECT_EQ(entry->LimitOrder(), orders.FindById("L1"));
    EXPECT_EQ(stop->Parent(), entry);
    EXPECT_EQ(entry->StopRateText(), Dec("1.2000"));
    EXPECT_EQ(entry->LimitRateText(), Dec("1.2100"));
    EXPECT_EQ(orders.FindStopByIfExecutedId("E1"), stop);
    // S1 hangs on an entry, not a trade, so the trade-id lookup finds nothing for "E1".
    EXPECT_EQ(orders.FindStopByTradeId("E1"), nullptr);

    // After the link refresh, lots are amount divided by the 100000 lot size: 250000 / 100000 =
    // 2.5, replacing the provisional "25".
    EXPECT_DOUBLE_EQ(entry->Lots(), 2.5);
    EXPECT_EQ(entry->LotText(), Dec("2.5"));
    EXPECT_EQ(entry->AccountNumber(), "N1001");
    EXPECT_EQ(entry->ChartLabel(), Dec("ES,NE1,2.5B,1.2050,AC.N1001"));
    EXPECT_EQ(entry->ChartHint(), Dec("Account N1001 \r\n Order 0 B ES 2.5 "));
    EXPECT_EQ(stop->ChartLabel(), Dec("Stop S1,E0,1.2000,AC.N1001"));
    // The stop has the default amount of 100000, so its hint shows 1.0 lot.
    EXPECT_EQ(stop->ChartHint(), Dec("Account N1001 \r\n Stop order 0 S S 1.0 "));

    // Removing the stop clears only the entry's stop link and stop text; the limit link survives.
    OrderListContainer().Remove(stop);
    EXPECT_EQ(entry->StopOrder(), nullptr);
    EXPECT_EQ(entry->StopRateText(), "");
    EXPECT_EQ(entry->LimitRateText(), Dec("1.2100"));
}

TEST_F(OrdersTest, LotsFollowTheAccountRatioAndUnknownAccountsAreNotRefreshed) {
    // ACCOUNT_RATIO 2 applies only to account 2002, so order 1 gets 250000 / 100000 / 2 = 1.25
    // lots.
    LoadSettings(
        R"(<settings><setting name="ACCOUNT_RATIO" type="0" system_id="2002" value="2"/></settings>)");
    LoadAccounts("<accounts>" + AccountXml("1001", "0") + AccountXml("2002", "0") + "</accounts>");
    // 2002 is deselected before the orders load; the selected lookups below depend on it.
    AccountContainer().FindAccountById("2002")->SetSelected(false);
    LoadOrders(OrdersXml(
        {{.id = "1", .condType = "EL", .side = "S", .rate = "1.3", .amount = "250000", .account = "2002"},
         {.id = "2", .condType = "EL", .side = "S", .rate = "1.3", .amount = "250000", .account = "X"}}));
    EXPECT_DOUBLE_EQ(OrderListContainer().FindById("1")->Lots(), 1.25);
    const IOrderListModelPtr orphan = OrderListContainer().FindById("2");
    // An order whose account "X" is unknown keeps the provisional amount / 10000 text and gets no
    // chart label.
    EXPECT_EQ(orphan->LotText(), "25");
    EXPECT_EQ(orphan->ChartLabel(), "");

    std::vector<IOrderListModelPtr> list;
    OrderListContainer().GetOrdersOfInstrument(list, 1);
    EXPECT_EQ(list.size(), 2u);
    // The same vector is passed again, and it comes back empty, so the call replaces its contents
    // rather than appending.
    OrderListContainer().GetSelectedOrdersOfInstrument(list, 1);
    EXPECT_TRUE(list.empty()); // 2002 is not selected, X does not exist
    AccountContainer().FindAccountById("2002")->SetSelected(true);
    OrderListContainer().GetSelectedOrdersOfInstrument(list, 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->OrderId(), "1");
}

TEST_F(OrdersTest, ReloadUpdatesInPlaceAndBadOrdersAreSkipped) {
    // Item 0 is order 1; its pointer is kept to show that the reload updates it in place.
    LoadOrders(OrdersXml({{"1", "ES", "B", "1.3"}, {"2", "EL", "B", "1.1"}}));
    const IOrderListModelPtr first = OrderListContainer().GetItem(0);

    std::string missingDuration = OrderXml({"3", "ES", "B", "1.3"});
    // Erasing 13 characters removes the 12-character duration attribute and the space after it.
    missingDuration.erase(missingDuration.find("duration=\"0\""), 13);
    // Order 3 lacks a duration and is skipped with an activity line. Orders 2 and 1 arrive in
    // swapped order, yet item 0 stays the same object, now at 1.35.
    LoadOrders("<orders>" + missingDuration + OrderXml({"2", "EL", "B", "1.15"}) +
               OrderXml({"1", "ES", "B", "1.35"}) + "</orders>");
    ASSERT_EQ(OrderListContainer().Count(), 2);
    EXPECT_EQ(OrderListContainer().GetItem(0), first);
    EXPECT_EQ(first->RateText(), Dec("1.3500"));
    EXPECT_DOUBLE_EQ(first->Rate(), 1.35);
    EXPECT_EQ(activity->lines,
              std::vector<std::string>{"order container error: Not find duration attribute"});

    CodeLog log;
    OrderListContainer().Waiters().AddWaiter(&log);
    // An empty snapshot still notifies once but removes none of the existing orders.
    LoadOrders("<orders/>");
    OrderListContainer().Waiters().RemoveWaiter(&log);
    EXPECT_EQ(log.codes, std::vector<int32_t>{WaiterItemChanged});
    EXPECT_EQ(OrderListContainer().Count(), 2);
}

TEST_F(OrdersTest, OrdersOnATradeBecomeItsStopAndLimit) {
    LoadTrades("<trades>" + TradeXml({.id = "T1", .account = "1001"}) + "</trades>");
    const TOpenPositionPtr trade = OpenPositionContainer().FindById("T1");
    ASSERT_NE(trade, nullptr);
    // Orders carrying trade_id T1 become the trade's stop and limit, and the trade becomes their
    // parent.
    LoadOrders(OrdersXml({{.id = "S1", .condType = "S", .side = "S", .rate = "1.19", .tradeId = "T1"},
                          {.id = "L1", .condType = "L", .side = "S", .rate = "1.21", .tradeId = "T1"}}));
    EXPECT_EQ(trade->StopOrder, OrderListContainer().FindStopByTradeId("T1"));
    EXPECT_EQ(trade->LimitOrder, OrderListContainer().FindLimitByTradeId("T1"));
    EXPECT_EQ(trade->StopOrder->Parent(), trade);

    // The trades' own valuation finds the same orders.
    OpenPositionContainer().Recalculate();
    EXPECT_EQ(trade->StopRateText, Dec("1.1900"));
    EXPECT_EQ(trade->LimitOrder->OrderId(), "L1");

    // A stand-alone model looks its parent up by trade id each time the id is set; the unknown T9
    // gives null.
    const IOrderListModelPtr order = std::make_shared<TOrderListModel>();
    order->SetTradeId("T1");
    EXPECT_EQ(order->Parent(), trade);
    order->SetTradeId("T9");
    EXPECT_EQ(order->Parent(), nullptr);
}

TEST_F(OrdersTest, RateChecksKeepTheBrokersDistance) {
    // Ask 1.2000, bid 1.1998, pip 0.0001; stops 5 pips and limits 3 pips from the market.
    LoadPairs("<pairs>" + PairXml({1, 1, "EUR", "USD", "0.0001", "1.2000", "1.1998"}) + "</pairs>");
    LoadSettings(R"(<settings><setting name="STOP_RATE_FROM_MARKET" value="5"/>
                    <setting name="LIMIT_RATE_FROM_MARKET" value="3"/></settings>)");
    LoadTrades("<trades>" + TradeXml({.id = "TB", .account = "1001", .side = "B"}) +
               TradeXml({.id = "TS", .account = "1001", .side = "S"}) + "</trades>");
    // EB (buy at 1.2050) and ED (sell at 1.1950) are the entries that the linked cases below
    // measure from.
    LoadOrders(OrdersXml({{"EB", "ES", "B", "1.2050"}, {"ED", "ES", "S", "1.1950"}}));

    // Each case loads a fresh stand-alone model and asks whether rate would pass. The pairs around
    // the limit: entry stop buy needs 1.2000 + 0.0005 = 1.2005 or more; entry stop sell needs
    // 1.1993 or less; entry limit buy needs 1.1997 or less; entry limit sell needs 1.2001 or more.
    // The stop on buy trade TB falls between 1.1990 and 1.1992. The stop on entry EB falls between
    // 1.2042 and 1.2044, below 1.2050 less the 5 pips. A missing trade or an unknown condType "C"
    // is never allowed.
    struct Case {
        OrderAttrs order;
        double rate;
        bool allowed;
    } cases[] = {
        {{"1", "ES", "B", "1.2010"}, 1.2007, true},
        {{"1", "ES", "B", "1.2010"}, 1.2003, false},
        {{"1", "ES", "S", "1.1990"}, 1.1991, true},
        {{"1", "ES", "S", "1.1990"}, 1.1995, false},
        {{"1", "EL", "B", "1.1990"}, 1.1996, true},
        {{"1", "EL", "B", "1.1990"}, 1.1998, false},
        {{"1", "EL", "S", "1.2010"}, 1.2002, true},
        {{"1", "EL", "S", "1.2010"}, 1.2000, false},
        // On a trade: a buy's stop also keeps the spread below the bid.
        {{.id = "1", .condType = "S", .side = "S", .rate = "1.19", .tradeId = "TB"}, 1.1990, true},
        {{.id = "1", .condType = "S", .side = "S", .rate = "1.19", .tradeId = "TB"}, 1.1992, false},
        {{.id = "1", .condType = "S", .side = "B", .rate = "1.21", .tradeId = "TS"}, 1.2006, true},
        {{.id = "1", .condType = "S", .side = "B", .rate = "1.21", .tradeId = "TS"}, 1.2004, false},
        {{.id = "1", .condType = "L", .side = "S", .rate = "1.21", .tradeId = "TB"}, 1.2002, true},
        {{.id = "1", .condType = "L", .side = "S", .rate = "1.21", .tradeId = "TB"}, 1.2000, false},
        {{.id = "1", .condType = "L", .side = "B", .rate = "1.19", .tradeId = "TS"}, 1.1996, true},
        {{.id = "1", .condType = "L", .side = "B", .rate = "1.19", .tradeId = "TS"}, 1.1998, false},
        // On an entry order: measured from the entry's rate.
        {{.id = "1", .condType = "S", .side = "S", .rate = "1.2", .ifExecuted = "EB"}, 1.2042, true},
        {{.id = "1", .condType = "S", .side = "S", .rate = "1.2", .ifExecuted = "EB"}, 1.2044, false},
        {{.id = "1", .condType = "L", .side = "B", .rate = "1.2", .ifExecuted = "ED"}, 1.1948, true},
        {{.id = "1", .condType = "L", .side = "B", .rate = "1.2", .ifExecuted = "ED"}, 1.1950, false},
        {{.id = "1", .condType = "S", .side = "S", .rate = "1.2", .tradeId = "none"}, 1.0, false},
        {{"1", "C", "B", "1.2"}, 1.3, false},
    };
    for (const Case& c : cases) {
        const IOrderListModelPtr order = LoadedModel(OrderXml(c.order));
        EXPECT_EQ(order->IsRateAllowed(c.rate), c.allowed)
            << c.order.condType << " " << c.order.side << " trade " << c.order.tradeId << " entry "
            << c.order.ifExecuted << " at " << c.rate;
    }

    // An entry order also keeps its own stop at a distance.
    LoadOrders(OrdersXml({{"E2", "ES", "B", "1.2010"},
                          {.id = "S2", .condType = "S", .side = "S", .rate = "1.2000", .ifExecuted = "E2"}}));
    // Moving E2 to 1.2006 still clears the market distance (1.2005), but it brings S2 at 1.2000
    // too close, so the check fails because of the stop.
    EXPECT_TRUE(OrderListContainer().FindById("E2")->IsRateAllowed(1.2010));
    EXPECT_FALSE(OrderListContainer().FindById("E2")->IsRateAllowed(1.2006));

    OrderListContainer().Clear(); // nothing to compare with: no quote
    // With no pairs loaded there is no quote to measure from, so any rate is refused.
    LoadRates("<pairs/>");
    EXPECT_FALSE(LoadedModel(OrderXml({"1", "ES", "B", "1.2"}))->IsRateAllowed(1.3));
}

TEST_F(OrdersTest, RateChangesAndDeletionGoToTheServer) {
    LoadOrders(OrdersXml({{"E1", "ES", "B", "1.3"},
                          {"E2", "EL", "B", "1.1"},
                          {.id = "S2", .condType = "S", .side = "S", .rate = "1.05", .ifExecuted = "E2"},
                          {.id = "S9", .condType = "S", .side = "S", .rate = "1.05", .tradeId = "T9"}}));
    const TOrderListContainer& orders = OrderListContainer();
    // With the first flag false, the second flag picks stop or limit. E1 has neither, so these
    // create them on account 1001 with range 3. With the first flag true, E1's own rate is
    // changed.
    orders.FindById("E1")->ChangeRate(false, true, 3, 1.25);
    orders.FindById("E1")->ChangeRate(false, false, 3, 1.35);
    orders.FindById("E1")->ChangeRate(true, true, 3, 1.31);
    // E2 already has stop S2, so the request changes S2's rate instead of creating a stop.
    orders.FindById("E2")->ChangeRate(false, true, 3, 1.04);
    // S9 is itself a stop on a trade, so its own rate is changed.
    orders.FindById("S9")->ChangeRate(false, true, 3, 1.06);
    EXPECT_EQ(orders.FindById("E1")->Delete(), 7);
    EXPECT_EQ(requests.sent, (std::vector<std::string>{
                                 Dec("stop 1001 E1 3 1.25"), Dec("limit 1001 E1 3 1.35"), Dec("rate E1 1.31"),
                                 Dec("rate S2 1.04"), Dec("rate S9 1.06"), "delete E1"}));

    BindSeam<IOrderRequests>(nullptr);
    // With no seam bound, Delete sends nothing and returns 0.
    EXPECT_EQ(orders.FindById("E1")->Delete(), 0);
}

TEST_F(OrdersTest, CopyLeavesOutNumbersTimesAndLinks) {
    LoadOrders(OrdersXml({{"E1", "ES", "B", "1.3"},
                          {.id = "S1", .condType = "S", .side = "S", .rate = "1.2", .ifExecuted = "E1"}}));
    // CopyFrom keeps the id, the rate texts and the chart label. It leaves out the stop link, the
    // order and account numbers and the lots, which come only from container links.
    TOrderListModel copy;
    copy.CopyFrom(*OrderListContainer().FindById("E1"));
    EXPECT_EQ(copy.OrderId(), "E1");
    EXPECT_EQ(copy.RateText(), Dec("1.3000"));
    EXPECT_EQ(copy.StopRateText(), Dec("1.2000"));
    EXPECT_EQ(copy.ChartLabel(), OrderListContainer().FindById("E1")->ChartLabel());
    EXPECT_EQ(copy.StopOrder(), nullptr);
    EXPECT_EQ(copy.OrderNumber(), "");
    EXPECT_EQ(copy.AccountNumber(), "");
    EXPECT_EQ(copy.Lots(), 0);
}

TEST_F(OrdersTest, OnlyEntryOrdersCarryIfExecutedLinks) {
    // A stop naming itself as its entry, and two stops naming each other, link nothing.
    LoadOrders(OrdersXml({{.id = "S1", .condType = "S", .side = "S", .rate = "1.2", .ifExecuted = "S1"},
                          {.id = "S2", .condType = "S", .side = "S", .rate = "1.2", .ifExecuted = "L3"},
                          {.id = "L3", .condType = "L", .side = "S", .rate = "1.3", .ifExecuted = "S2"}}));
    // A weak pointer watches S1 so the test can see whether anything still owns it.
    std::weak_ptr<IOrderListModel> self = OrderListContainer().FindById("S1");
    EXPECT_EQ(self.lock()->StopOrder(), nullptr);
    EXPECT_EQ(OrderListContainer().FindById("S2")->LimitOrder(), nullptr);
    EXPECT_EQ(OrderListContainer().FindById("L3")->StopOrder(), nullptr);
    OrderListContainer().Clear();
    OrderListContainer().RefreshLinks(); // the allocation view lets go as well
    // Expiry shows that neither S1's own link nor any other order or view kept it alive.
    EXPECT_TRUE(self.expired());
}
