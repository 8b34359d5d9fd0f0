/*
 * Checks indicator orders, each waiting for one output of one indicator instance to reach or cross
 * a level before sending a market order through a route. CheckCross compares each new value with
 * the level and with LastValue. TIndicatorsOrderList holds the orders, feeds pooled output values
 * to the orders whose instance and output match, and drops an order only once its route accepts
 * it. The list also renames, relabels, removes, suspends and draws orders by indicator, instance
 * or pane, and saves and loads them as XML.
 */
#include "alerts/IndicatorOrderList.h"
#include "core/ActivityLogSink.h"
#include "market/AccountContainer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace korvane;

namespace {

// Records the creation time of each order it accepts and returns Accept, so setting Accept to
// false makes every send fail.
struct RecordedRoute : IIndicatorOrderRoute {
    std::vector<std::string> Sent; // creation times
    bool Accept = true;
    bool Send(const TIndicatorsEvent& order) override {
        if (Accept)
            Sent.push_back(order.CreationTime);
        return Accept;
    }
};

// A buy of one lot on instrument 1, waiting on output Line of one MA instance and active; its id
// becomes the creation time, the key the list finds orders by.
TIndicatorsEvent WaitingOrder(const std::string& id, double level, const std::string& account = "1001") {
    TIndicatorsEvent order;
    order.CreationTime = id;
    order.InstanceId = "20260101120000001";
    order.DefinitionId = "MA";
    order.OutputName = "Line";
    order.Level = level;
    order.InstrumentId = 1;
    order.AccountId = account;
    order.AccountN = "A-" + account;
    order.Amount = 1;
    order.Side = TTradeSide::Buy;
    order.Suspended = false;
    return order;
}

TalertEventInfo OutputValue(double value, const std::string& output = "Line",
                            const std::string& instance = "20260101120000001") {
    return {instance, "MA", output, TalertValue{false, value}, 10, false, false, 10};
}

} // namespace

// A first check fires only when the value is less than one unit of the last decimal from the
// level: with 4 decimals, 1.20309 is 0.00009 away and fires, while 1.2031 is exactly 0.0001 away
// and does not. Later checks fire when the value moves across the level or onto it, but not when
// it leaves the level or stays put; a suspended order never fires.
TEST(IndicatorOrderCheck, FirstCheckIsWithinOneLastDecimalLaterChecksNeedACrossing) {
    struct Case {
        std::vector<double> values;
        bool suspended;
        bool firesAtLast;
    };
    // Level 1.2030 with 4 decimals.
    for (const Case& c : {
             Case{{1.20309}, false, true},
             Case{{1.2031}, false, false}, // one full decimal away
             Case{{1.20291}, false, true},
             Case{{1.2029}, false, false},
             Case{{1.1, 1.2000, 1.2050}, false, true},
             Case{{1.1, 1.2050, 1.2000}, false, true},  // downwards too
             Case{{1.1, 1.2000, 1.2030}, false, true},  // onto the level
             Case{{1.1, 1.2030, 1.2050}, false, false}, // leaving it after being on it
             Case{{1.1, 1.2000, 1.2000}, false, false},
             Case{{1.20309}, true, false},
             Case{{1.1, 1.2000, 1.2050}, true, false},
         }) {
        TIndicatorsEvent order = WaitingOrder("1", 1.2030);
        order.Suspended = c.suspended;
        bool fired = false;
        for (const double v : c.values)
            fired = order.CheckCross(v);
        EXPECT_EQ(fired, c.firesAtLast) << c.values.back() << (c.suspended ? " suspended" : "");
        EXPECT_EQ(order.LastValue, c.values.back());
    }
}

// LastValue keeps following the values while suspended, so the crossing from 1.2000 to 1.2050 is
// used up; after activation, 1.2050 to 1.2060 stays on one side and only 1.2060 to 1.2010 fires.
TEST(IndicatorOrderCheck, ACrossingWhileSuspendedDoesNotFireOnceActivated) {
    TIndicatorsEvent order = WaitingOrder("1", 1.2030);
    order.Suspended = true;
    EXPECT_FALSE(order.CheckCross(1.2000));
    EXPECT_FALSE(order.CheckCross(1.2050)); // crossed while suspended
    order.Suspended = false;
    EXPECT_FALSE(order.CheckCross(1.2060));
    EXPECT_TRUE(order.CheckCross(1.2010));
}

TEST(IndicatorOrderList, AnEventFiresEveryMatchingOrderOnceAndLeavesTheOthers) {
    RecordedRoute route;
    TIndicatorsOrderList list(route);
    list.addEvent(WaitingOrder("A", 1.2030, "1001"));
    list.addEvent(WaitingOrder("B", 1.2030, "1002"));
    TIndicatorsEvent otherOutput = WaitingOrder("C", 1.2030);
    otherOutput.OutputName = "Signal";
    list.addEvent(otherOutput);
    TIndicatorsEvent suspended = WaitingOrder("D", 1.2030);
    suspended.Suspended = true;
    list.addEvent(suspended);

    // 1.2000 is far from 1.2030, so the first check of A and B does not fire, and the value for
    // another instance reaches no order; output names match regardless of case.
    list.handleMessagePool({OutputValue(1.2000, "LINE"), OutputValue(1.2000, "Line", "other instance")});
    EXPECT_TRUE(route.Sent.empty());
    // 1.2050 crosses the level for A and B, each sent once; C waits on another output and D is
    // suspended, so both stay listed.
    list.handleMessagePool({OutputValue(1.2050, "line"), OutputValue(1.2000, "line")});
    EXPECT_EQ(route.Sent, (std::vector<std::string>{"B", "A"})); // last order first
    ASSERT_EQ(list.Count(), 2);
    EXPECT_TRUE(list.FindByCreationTime("C"));
    EXPECT_TRUE(list.FindByCreationTime("D"));
}

TEST(IndicatorOrderList, AnOrderWhoseMarketOrderWasNotSentStaysListed) {
    RecordedRoute route;
    route.Accept = false;
    TIndicatorsOrderList list(route);
    list.addEvent(WaitingOrder("A", 1.2030));
    // 1.2030 is on the level, so the first check fires, but the route refuses and the order stays
    // listed.
    list.handleMessagePool({OutputValue(1.2030)});
    EXPECT_EQ(list.Count(), 1);
    // It fires on the next crossing once the route takes it.
    route.Accept = true;
    // 1.2000 only leaves the level, which does not fire; 1.2040 then crosses it, and the accepted
    // order is removed.
    list.handleMessagePool({OutputValue(1.2000), OutputValue(1.2040)});
    EXPECT_EQ(route.Sent, std::vector<std::string>{"A"});
    EXPECT_EQ(list.Count(), 0);
}

TEST(IndicatorOrderList, TheProgramRouteLogsWhyNothingWasSent) {
    struct Lines : IActivityLogSink {
        std::vector<std::pair<MessageKind, std::string>> Got;
        void AddMessage(MessageKind kind, uint8_t, const std::vector<std::string>& texts,
                        TDateTime) override {
            Got.emplace_back(kind, texts.front());
        }
    };
    auto lines = std::make_shared<Lines>();
    SetActivityLogSink(lines);
    // A list built without a route uses the program's own. With no known instrument it logs one
    // message, of kind 6, naming the order's caption and the reason, and the order stays listed.
    TIndicatorsOrderList list;
    TIndicatorsEvent order = WaitingOrder("A", 1.2030);
    order.InstrumentId = 987654; // no such instrument
    order.UpdateCaption();
    EXPECT_EQ(list.PlaceFromDialog(order, 1.2030), TIndicatorOrderPlaced::Listed);
    SetActivityLogSink(nullptr);
    ASSERT_EQ(lines->Got.size(), 1u);
    EXPECT_EQ(lines->Got[0].first, 6);
    EXPECT_EQ(lines->Got[0].second, "Indicator order " + order.GetCaption() +
                                        ": market order not sent (no reference record for the instrument)");
}

TEST(IndicatorOrderList, TheDialogsOrderIsCheckedAgainstTheLatestValueOrListed) {
    RecordedRoute route;
    TIndicatorsOrderList list(route);
    TIndicatorsEvent order = WaitingOrder("A", 1.2030);
    order.Suspended = true;
    // A value within one decimal of the level fires the order at once, even though it is marked
    // suspended, so it is never listed.
    EXPECT_EQ(list.PlaceFromDialog(order, 1.20305), TIndicatorOrderPlaced::Fired);
    EXPECT_EQ(list.Count(), 0);

    order.CreationTime = "B";
    // 1.2100 is too far to fire, so the order is listed with that value already checked and is
    // made active.
    EXPECT_EQ(list.PlaceFromDialog(order, 1.2100), TIndicatorOrderPlaced::Listed);
    order.CreationTime = "C";
    EXPECT_EQ(list.PlaceFromDialog(order, std::nullopt), TIndicatorOrderPlaced::Listed);
    EXPECT_FALSE(list.FindByCreationTime("B")->Suspended);
    // B was checked already and fires on reaching the level; C's first check is still to come.
    list.handleMessagePool({OutputValue(1.2030)});
    // C comes before B because the list is walked from the latest order back.
    EXPECT_EQ(route.Sent, (std::vector<std::string>{"A", "C", "B"}));
}

TEST(IndicatorOrderList, OrdersFollowTheirIndicatorsOutputsAndInstances) {
    RecordedRoute route;
    TIndicatorsOrderList list(route);
    list.addEvent(WaitingOrder("A", 1.2));
    TIndicatorsEvent signal = WaitingOrder("B", 1.2);
    signal.OutputName = "Signal";
    list.addEvent(signal);
    TIndicatorsEvent otherInstance = WaitingOrder("C", 1.2);
    otherInstance.InstanceId = "20260101120000002";
    otherInstance.OutputName = "Other";
    list.addEvent(otherInstance);

    std::vector<std::string> names{"LINE", "Signal", "Unused"};
    // Keeps only the names some order of MA uses, matched regardless of case, so LINE stays for
    // Line and Unused goes.
    list.ExcludeNonUsedVarNames("MA", names);
    EXPECT_EQ(names, (std::vector<std::string>{"LINE", "Signal"}));

    // SIGNAL finds B's Signal regardless of case, and the new name also enters B's caption.
    list.replaceForIndicatorVarName("MA", "SIGNAL", "Trigger");
    EXPECT_EQ(list.FindByCreationTime("B")->OutputName, "Trigger");
    EXPECT_NE(list.FindByCreationTime("B")->GetCaption().find(":Trigger "), std::string::npos);
    // Only orders of the given instance get the new label; C belongs to another instance.
    list.remakeLabelsForIndicatorInstance("20260101120000001", "MA(21)");
    EXPECT_EQ(list.FindByCreationTime("A")->IndicatorLabel, "MA(21)");
    EXPECT_EQ(list.FindByCreationTime("C")->IndicatorLabel, "");

    // Removing output line takes A; B of the same instance remains until the instance is removed,
    // after which C still keeps MA in use.
    list.removeForIndicatorVarName("MA", "line");
    EXPECT_FALSE(list.FindByCreationTime("A"));
    EXPECT_TRUE(list.isIndicatorInctanceHasEvent("20260101120000001"));
    list.RemoveForIndicatorInstance("20260101120000001");
    EXPECT_FALSE(list.isIndicatorInctanceHasEvent("20260101120000001"));
    EXPECT_TRUE(list.isIndicatorHasEvent("MA"));
    list.RemoveForIndicator("MA");
    EXPECT_EQ(list.Count(), 0);
}

TEST(IndicatorOrderList, PanesSuspendAndActivateTheirOwnOrders) {
    RecordedRoute route;
    TIndicatorsOrderList list(route);
    const double pane = 46000.5, otherPane = 46000.25;
    for (const auto& [id, paneId, instrument] :
         {std::tuple{"A", pane, 1}, std::tuple{"B", otherPane, 1}, std::tuple{"C", pane, 2}}) {
        TIndicatorsEvent order = WaitingOrder(id, 1.2);
        order.PaneId = paneId;
        order.InstrumentId = instrument;
        order.IndicatorLabel = std::string("MA ") + id;
        list.addEvent(order);
    }
    list.SetSuspendedForFrame(1, 1, pane + 1e-10); // the same millisecond
    // Only A is both on instrument 1 and on the pane; B sits on another pane and C on another
    // instrument.
    EXPECT_TRUE(list.FindByCreationTime("A")->Suspended);
    EXPECT_FALSE(list.FindByCreationTime("B")->Suspended);
    EXPECT_FALSE(list.FindByCreationTime("C")->Suspended);
    // Names are gathered for instrument 1 on the pane, while getEventsForFrame takes every order
    // on the pane, A and C, whatever the instrument.
    EXPECT_EQ(list.IndicatorNamesForFrame(1, pane), std::vector<std::string>{"MA A"});
    EXPECT_EQ(list.getEventsForFrame(pane).size(), 2u);
    // setNewEventRate finds the order by creation time and replaces its level.
    list.setNewEventRate("A", 1.25);
    EXPECT_EQ(list.FindByCreationTime("A")->Level, 1.25);
}

TEST(IndicatorOrderFile, OrdersRoundTripInTheirAttributeOrderAndComeBackSuspended) {
    TIndicatorsEvent order = TIndicatorsEvent::Create();
    // Create stamps a 17-character creation time, which also names the order's element in the
    // file.
    EXPECT_EQ(order.CreationTime.size(), 17u);
    order.CreationTime = "20261216101500123";
    order.InstanceId = "20261216101000001";
    order.DefinitionId = "MACD";
    order.OutputName = "Signal";
    order.PaneId = 46007.5;
    order.Level = 117.5;
    order.InstrumentId = 2;
    order.AccountId = "1001";
    order.AccountN = "1001234";
    order.TraderRange = 3;
    order.Amount = 1.25;
    order.Hedge = true;
    order.Side = TTradeSide::Sell;
    order.IndicatorLabel = "MACD(12,26,9)";
    order.Decimals = 3;
    order.Suspended = false;
    order.UpdateCaption();
    // The caption runs amount with Lot, the side letter, label and output, the level with Decimals
    // digits, and AC with the account number.
    EXPECT_EQ(order.GetCaption(), "1.25 Lot S MACD(12,26,9):Signal 117.500 AC 1001234");

    RecordedRoute route;
    TIndicatorsOrderList list(route);
    list.addEvent(order);
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("UserData");
    // A stale child under Iorders shows that saving replaces what was there.
    root.append_child("Iorders").append_child("Stale");
    list.saveToXML(root);
    pugi::xml_node orders = root.child("Iorders");
    EXPECT_STREQ(orders.attribute("hasIorders").value(), "1");
    ASSERT_FALSE(orders.child("Stale"));
    const pugi::xml_node saved = orders.child("IndicatorOrder20261216101500123");
    ASSERT_TRUE(saved);
    std::vector<std::string> names;
    for (const pugi::xml_attribute a : saved.attributes())
        names.push_back(a.name());
    // Each order is written as one element named after its creation time, with its attributes in
    // this fixed order and hedge written as 1.
    EXPECT_EQ(names, (std::vector<std::string>{"FindicatorInctanceID", "FindicatorID", "FOutVarName",
                                               "FFrameUniqueID", "Fvalue", "creationTime", "InstrumentID",
                                               "accountID", "accountN", "TR", "amount", "hedge",
                                               "IndicatorLabel", "AfterP", "sb"}));
    EXPECT_STREQ(saved.attribute("hedge").value(), "1");

    // A file of an older version: no accountN, a comma as the decimal mark.
    pugi::xml_node old = orders.append_child("IndicatorOrder20261216101500124");
    for (const auto& [name, value] : {std::pair{"FindicatorInctanceID", "X"},
                                      {"FindicatorID", "MA"},
                                      {"FOutVarName", "Line"},
                                      {"FFrameUniqueID", "46007,5"},
                                      {"Fvalue", "1,2030"},
                                      {"creationTime", "20261216101500124"},
                                      {"InstrumentID", "1"},
                                      {"accountID", "1002"},
                                      {"TR", "0"},
                                      {"amount", "2"},
                                      {"hedge", "false"}})
        old.append_attribute(name) = value;
    // An element holding only a creation time does not load as an order.
    orders.append_child("IndicatorOrderBroken").append_attribute("creationTime") = "1";

    // Loading yields two orders: the broken element is dropped, and the saved order comes back
    // suspended although it was saved active.
    list.loadFromXML(root);
    ASSERT_EQ(list.Count(), 2);
    const TIndicatorsEvent back = *list.FindByCreationTime("20261216101500123");
    EXPECT_TRUE(back.Suspended);
    EXPECT_EQ(back.GetCaption(), order.GetCaption());
    EXPECT_EQ(back.PaneId, order.PaneId);
    EXPECT_TRUE(back.Hedge);
    const TIndicatorsEvent older = *list.FindByCreationTime("20261216101500124");
    // The comma is read as a decimal mark, and Decimals comes from the four digits after it.
    EXPECT_EQ(older.Level, 1.2030);
    EXPECT_EQ(older.Decimals, 4);
    // With no side, label or accountN, those parts of the caption stay blank, the account id 1002
    // is shown, and the amount 2 prints as 2.0.
    EXPECT_EQ(older.GetCaption(), "2.0 Lot  :Line 1.2030 AC 1002");
}

// The lines of a pane: with every account its orders on the chart's instrument; with the selected
// accounts its orders on a selected account, whatever the instrument.
TEST(IndicatorOrderList, APaneDrawsItsOrdersOfTheInstrumentOrOfTheSelectedAccounts) {
    // Loads two accounts into the global account container with only 1001 selected; the container
    // is cleared at the end so later tests start empty.
    pugi::xml_document accounts;
    ASSERT_TRUE(accounts.load_string(
        R"(<accounts><account acct_id="1001" acct_n="A" balance="1" owner_name="O" owner_id="1" trader_name="t" used_mrgn="0" base_currency="USD" status="0" type="0"/>)"
        R"(<account acct_id="1002" acct_n="B" balance="1" owner_name="O" owner_id="1" trader_name="t" used_mrgn="0" base_currency="USD" status="0" type="0"/></accounts>)"));
    AccountContainer().OpenFromXML(accounts.first_child());
    AccountContainer().FindAccountById("1001")->SetSelected(true);
    AccountContainer().FindAccountById("1002")->SetSelected(false);
    RecordedRoute route;
    TIndicatorsOrderList list(route);
    const double pane = 46000.5;
    for (const auto& [id, paneId, instrument, account] :
         {std::tuple{"A", pane, 1, "1001"}, std::tuple{"B", pane, 1, "1002"}, std::tuple{"C", pane, 2, "1001"},
          std::tuple{"D", 46000.25, 1, "1001"}}) {
        TIndicatorsEvent order = WaitingOrder(id, 1.5, account);
        order.PaneId = paneId;
        order.InstrumentId = instrument;
        list.addEvent(order);
    }
    // Lists the ids of the pane's lines for instrument 1, checking that each line carries the
    // order's level and the caption the list holds.
    const auto ids = [&](bool all) {
        std::vector<std::string> shown;
        for (const auto& line : list.PaneOrders(1, pane, all)) {
            shown.push_back(line.Order->Id());
            EXPECT_EQ(line.Level, 1.5);
            EXPECT_EQ(line.Order->Caption(), list.FindByCreationTime(line.Order->Id())->GetCaption());
        }
        return shown;
    };
    // With every account, A and B are the pane's orders on instrument 1; with the selected
    // accounts, A and C belong to 1001. D sits on another pane and never shows.
    EXPECT_EQ(ids(true), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(ids(false), (std::vector<std::string>{"A", "C"}));
    // A removed order no longer draws.
    list.RemoveOrder("A");
    EXPECT_EQ(ids(true), std::vector<std::string>{"B"});
    AccountContainer().Clear();
}
