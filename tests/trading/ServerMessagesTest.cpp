// Message batches applied to the market containers: quotes, trades, orders and accounts.
#include "trading/ServerMessages.h"
#include "TradingFixture.h"
#include "core/ChartUpdateFlags.h"
#include "core/KOInternalMessageHolder.h"
#include "core/MainThread.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <map>
#include <memory>
#include <string_view>

using namespace korvane;
using namespace korvane::test;

namespace {

const std::string Quote =
    "<pair act=\"U\" instrument_id=\"1\" datetime=\"1772618460000\" buy_rate=\"1.2345\" "
    "sell_rate=\"1.2343\"/>";

std::string Settings(const std::string& dayStatus, const std::string& buyShift = "0") {
    return "<settings><setting name=\"TRADING_DAY_STATUS\" type=\"0\" system_id=\"\" value=\"" + dayStatus +
           "\"/><setting name=\"TRADER_BUY_RATE_SHIFT\" type=\"0\" system_id=\"\" value=\"" + buyShift +
           "\"/></settings>";
}

std::string NewTrade(const std::string& extra = "") {
    return "<trade act=\"U\" trade_id=\"T77\" trade_n=\"77\" acct_id=\"1001\" ccy1=\"EUR\" ccy2=\"USD\" "
           "amount=\"100000\" sb=\"B\" open_rate=\"1.2\" open_time=\"1772618400250\" comm=\"5\" "
           "interest=\"0\"" +
           extra + "/>";
}

std::string Order(const std::string& act, const std::string& condType, const std::string& extra = "") {
    return "<order act=\"" + act +
           "\" order_id=\"O5\" order_n=\"55\" acct_id=\"1001\" ccy1=\"EUR\" ccy2=\"USD\" "
           "amount=\"150000\" sb=\"S\" rate=\"1.2100\" time=\"1772618400250\" cond_type=\"" +
           condType + "\" " + extra + "/>";
}

} // namespace

TEST_F(TradingTest, QuotesApplyOnlyWhileTheTradingDayAllowsIt) {
    const TCurrencyReferenceRatesModel& record = *CurrencyReferenceRatesContainer().FindByInstrumentId(1);
    TKOInternalMessage& chart = KOInternalMessageHolder().GetMessage(this, 1);
    chart.Bind(1, 0);
    TKOInternalMessage& other = KOInternalMessageHolder().GetMessage(this, 2);
    other.Bind(2, 0);
    chart.TakeFlags();
    other.TakeFlags();
    struct Case {
        std::string status;
        bool applied;
    };
    for (const Case& c : {Case{"1", false}, Case{"0", true}, Case{"2", true}}) {
        SCOPED_TRACE("TRADING_DAY_STATUS " + c.status);
        LoadSettings(Settings(c.status, "2"));
        CurrencyReferenceRatesContainer().FindByInstrumentId(1)->BuyShown.SetText("1.2052");
        ticks.clear();
        Batch(Quote);
        EXPECT_EQ(record.BuyShown.Text(), c.applied ? Dec("1.2347") : "1.2052");
        EXPECT_EQ(chart.TakeFlags() & 0x1, c.applied ? 0x1u : 0u);
        EXPECT_EQ(other.TakeFlags() & 0x1, 0u);
        if (c.applied) {
            // The buy shift of 2 points lands on the offer too; the sell side goes first.
            EXPECT_DOUBLE_EQ(DealingRatesContainer().FindOffer("EUR", "USD", "B")->Rate, 1.2347);
            EXPECT_EQ(ticks, (std::vector<std::string>{"1S1.234300", "1B1.234700"}));
            EXPECT_EQ(record.TimeText, "10:01:00");
        } else {
            EXPECT_TRUE(ticks.empty());
        }
    }
}

TEST_F(TradingTest, QuoteTimeTextsFollowEverySecondBoundary) {
    LoadSettings(Settings("0"));
    const TCurrencyReferenceRatesModel& record = *CurrencyReferenceRatesContainer().FindByInstrumentId(1);
    struct Case {
        const char* ms;
        const char* clock;
    };
    // Back and forth across a second within one batch and across batches: no stale text.
    for (const Case& c : {Case{"1772618459999", "10:00:59"}, Case{"1772618460000", "10:01:00"},
                          Case{"1772618460999", "10:01:00"}, Case{"1772618459000", "10:00:59"},
                          Case{"1772704860000", "10:01:00"}}) {
        SCOPED_TRACE(c.ms);
        Batch(std::string("<pair act=\"U\" instrument_id=\"1\" datetime=\"") + c.ms +
              "\" buy_rate=\"1.2345\" sell_rate=\"1.2343\"/>");
        EXPECT_EQ(record.TimeText, c.clock);
    }
    // The next day at the same clock time carries its own date.
    EXPECT_EQ(DealingRatesContainer().FindByCurrencies("EUR", "USD")->TimeText, "20260305100100");
}

TEST_F(TradingTest, QuoteWithoutTimeOnlyMovesInterestsHighsAndLows) {
    LoadSettings(Settings("0", "2"));
    const TCurrencyReferenceRatesModel& record = *CurrencyReferenceRatesContainer().FindByInstrumentId(1);
    Batch("<pair act=\"U\" instrument_id=\"1\" buy_rate=\"1.3\" left_intr=\"2.5\" high_buy_rate=\"1.2100\" "
          "low_sell_rate=\"1.1900\"/>");
    EXPECT_EQ(record.BuyShown.Text(), Dec("1.2052"));
    EXPECT_EQ(record.LeftInterest, "2.5");
    EXPECT_EQ(record.HighBuy.Text(), Dec("1.2102"));
    EXPECT_EQ(record.DisplayHigh.Text(), Dec("1.2102"));
    EXPECT_EQ(record.DisplayLow.Text(), Dec("1.1900"));
    EXPECT_TRUE(ticks.empty());

    // A buy rate alone keeps the sell side at the record's and still feeds both sides.
    Batch("<pair act=\"U\" instrument_id=\"1\" datetime=\"1772618460000\" buy_rate=\"1.2060\"/>");
    EXPECT_EQ(record.SellShown.Text(), Dec("1.2050"));
    EXPECT_EQ(ticks, (std::vector<std::string>{"1S1.205000", "1B1.206200"}));
}

TEST_F(TradingTest, NewTradeIsAnnouncedOnceAndUpdatedAfterwards) {
    const int before = OpenPositionContainer().Count();
    Batch(NewTrade());
    ASSERT_EQ(OpenPositionContainer().Count(), before + 1);
    const TOpenPositionPtr trade = OpenPositionContainer().FindById("T77");
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ(trade->CommValue, -5);
    EXPECT_EQ(trade->OpenTime, "20260304100000250");
    const std::string notice = "New position EUR/USD Price: " + Dec("1.2000") + " id: 77 Lot: " + Dec("1.0");
    EXPECT_EQ(activity->lines, (std::vector<std::string>{notice}));
    EXPECT_EQ(fileLines, (std::vector<std::string>{"Recive\t" + notice}));
    EXPECT_EQ(sounds->Played(), (std::vector<std::string>{"positioncreated"}));

    Batch(NewTrade(" amount=\"200000\"").replace(NewTrade().find("amount=\"100000\" "), 16, ""));
    EXPECT_EQ(OpenPositionContainer().Count(), before + 1);
    EXPECT_EQ(trade->AmountValue, 200000);
    EXPECT_EQ(activity->lines.size(), 1u);
    EXPECT_EQ(sounds->Played().size(), 1u);
}

TEST_F(TradingTest, TradeOfAnUnknownPairChangesNothingAndFlagsNoWindow) {
    TKOInternalMessage& chart = KOInternalMessageHolder().GetMessage(this, 1);
    chart.TakeFlags();
    Batch("<trade act=\"U\" trade_id=\"T9\" ccy1=\"AUD\" ccy2=\"NZD\" amount=\"1000\" open_rate=\"1\"/>");
    EXPECT_EQ(OpenPositionContainer().FindById("T9"), nullptr);
    EXPECT_EQ(chart.TakeFlags(), 0u);
    // A known trade flags every window.
    Batch(NewTrade());
    EXPECT_EQ(chart.TakeFlags(), AllChartUpdateFlags);
}

TEST_F(TradingTest, ClosedTradeMovesToTheClosedListAndUnknownOnesOnlySound) {
    Batch(NewTrade());
    activity->lines.clear();
    // A partial close updates the amount and carries its close rate: the closed lots are noted,
    // the trade stays open. An update without a close rate is no close.
    Batch("<trade act=\"U\" trade_id=\"T77\" ccy1=\"EUR\" ccy2=\"USD\" amount=\"80000\"/>");
    EXPECT_TRUE(activity->lines.empty());
    Batch(
        "<trade act=\"U\" trade_id=\"T77\" ccy1=\"EUR\" ccy2=\"USD\" amount=\"20000\" close_rate=\"1.2050\" "
        "close_time=\"1772618400000\"/>");
    EXPECT_EQ(activity->lines,
              (std::vector<std::string>{"Close position EUR/USD Price: 1.2050 id: 77 Lot: " + Dec("0.6")}));
    ASSERT_NE(OpenPositionContainer().FindById("T77"), nullptr);
    EXPECT_EQ(ClosedPositionContainer().FindById("T77"), nullptr)
        << "the closed list keeps the whole trade's close";
    Batch("<trade act=\"U\" trade_id=\"T77\" ccy1=\"EUR\" ccy2=\"USD\" amount=\"100000\"/>");
    activity->lines.clear();
    Batch("<trade act=\"D\" trade_id=\"T77\" close_rate=\"1.2100\" close_time=\"1772618500000\"/>");
    EXPECT_EQ(OpenPositionContainer().FindById("T77"), nullptr);
    EXPECT_EQ(activity->lines,
              (std::vector<std::string>{"Close position EUR/USD Price: 1.2100 id: 77 Lot: " + Dec("1.0")}));
    ASSERT_NE(ClosedPositionContainer().FindById("T77"), nullptr);

    activity->lines.clear();
    Batch("<trade act=\"D\" trade_id=\"nothing\"/>");
    EXPECT_TRUE(activity->lines.empty());
    EXPECT_EQ(sounds->Played(),
              (std::vector<std::string>{"positioncreated", "positionremoved", "positionremoved"}));
}

// One batch closes a trade twice, an unknown trade, and a trade it then opens again.
TEST_F(TradingTest, ABatchOfClosesMovesEachTradeOnceInItsOrder) {
    const auto opened = [](const std::string& id) {
        return NewTrade().replace(NewTrade().find("T77"), 3, id);
    };
    const auto closedAt = [](const std::string& id, const std::string& rate) {
        return "<trade act=\"D\" trade_id=\"" + id + "\" close_rate=\"" + rate +
               "\" close_time=\"1772618500000\"/>";
    };
    Batch(opened("T1") + opened("T2") + opened("T3") + opened("T4"));
    Batch(closedAt("T4", "1.2100") + closedAt("T2", "1.2200") + closedAt("T2", "1.2300") +
          closedAt("none", "1.2") + opened("T4") + closedAt("T1", "1.2400"));

    std::vector<std::string> open, closed;
    for (int i = 0; i < OpenPositionContainer().Count(); ++i)
        open.push_back(OpenPositionContainer().GetItem(i)->TradeId);
    for (int i = 0; i < ClosedPositionContainer().Count(); ++i)
        closed.push_back(ClosedPositionContainer().Items(i).TradeId + " " +
                         ClosedPositionContainer().Items(i).CloseRate);
    EXPECT_EQ(open, (std::vector<std::string>{"T3", "T4"}));
    EXPECT_EQ(closed, (std::vector<std::string>{"T4 1.2100", "T2 1.2200", "T1 1.2400"}));
    EXPECT_EQ(ClosedPositionContainer().FindById("T2")->CloseRate, "1.2200");
}

// A batch of hundreds of trade messages sounds once a name, after its last message, also when it
// is applied in slices.
TEST_F(TradingTest, ABatchPlaysEachEventSoundOnceAfterItsMessages) {
    std::string children;
    for (int t = 0; t < 300; ++t)
        children += "<trade act=\"U\" trade_id=\"B" + std::to_string(t) +
                    "\" acct_id=\"1001\" ccy1=\"EUR\" ccy2=\"USD\" amount=\"100000\" sb=\"B\" "
                    "open_rate=\"1.2\" open_time=\"1772618400250\" comm=\"0\" interest=\"0\"/>";
    children += "<trade act=\"D\" trade_id=\"nothing\"/><trade act=\"D\" trade_id=\"none\"/>";
    Batch(children);
    EXPECT_EQ(OpenPositionContainer().Count(), 300);
    EXPECT_EQ(sounds->Played(), (std::vector<std::string>{"positioncreated", "positionremoved"}));

    OpenPositionContainer().Clear();
    sounds->played.clear();
    ServerMsgContainer().SetSliceLimits(50, std::chrono::milliseconds(1000));
    auto result = std::make_shared<TKOCommandResult>();
    const std::string xml = "<messages last=\"6\" last_brcast=\"2\">" + children + "</messages>";
    result->XmlParsed = static_cast<bool>(result->Document.load_string(xml.c_str()));
    ServerMsgContainer().ProcessCommandResult(result);
    EXPECT_EQ(ServerMsgContainer().PendingBatches(), 1);
    EXPECT_TRUE(sounds->Played().empty()) << "not before the batch's last message";
    while (ServerMsgContainer().PendingBatches() > 0)
        DrainMainThreadQueue();
    ServerMsgContainer().SetSliceLimits(INT32_MAX, TServerMsgContainer::DefaultSliceTime);
    EXPECT_EQ(OpenPositionContainer().Count(), 300);
    EXPECT_EQ(sounds->Played(), (std::vector<std::string>{"positioncreated", "positionremoved"}));
}

TEST_F(TradingTest, OrderOfAnUnknownPairIsDroppedAndFlagsNoWindow) {
    TKOInternalMessage& chart = KOInternalMessageHolder().GetMessage(this, 1);
    Batch(Order("U", "S"));
    const IOrderListModelPtr known = OrderListContainer().FindById("O5");
    ASSERT_NE(known, nullptr);
    activity->lines.clear();
    chart.TakeFlags();
    const std::string unknownPair = "ccy1=\"AUD\" ccy2=\"NZD\" amount=\"1000\" rate=\"1\"/>";
    Batch("<order act=\"U\" order_id=\"O9\" " + unknownPair);
    EXPECT_EQ(OrderListContainer().FindById("O9"), nullptr);
    // A known order moved to an unknown pair takes the pair but nothing after it.
    Batch("<order act=\"U\" order_id=\"O5\" " + unknownPair);
    EXPECT_EQ(known->Ccy1() + known->Ccy2() + " " + known->Amount(), "AUDNZD 150000");
    EXPECT_EQ(chart.TakeFlags(), 0u);
    EXPECT_TRUE(activity->lines.empty());
}

TEST_F(TradingTest, RequotedOrdersReachTheRequoteQueueByBothRules) {
    Batch(Order("U", "R", "status=\"2\""));
    EXPECT_EQ(requotes, (std::vector<std::string>{"O5", "O5"}));
    EXPECT_EQ(activity->lines.size(), 1u); // "Create order ..." of a new order of another kind
    requotes.clear();
    activity->lines.clear();
    Batch(Order("U", "R", "rate=\"1.2200\"").replace(Order("U", "R").find("rate=\"1.2100\" "), 14, ""));
    EXPECT_EQ(requotes, (std::vector<std::string>{"O5"}));
    EXPECT_EQ(activity->lines, (std::vector<std::string>{
                                   "R order received: EUR/USD SELL, Order ID: 55, Previous Rate: " +
                                   Dec("1.2100") + ", New Rate: " + Dec("1.2200") + ", Lot: " + Dec("1.5")}));
    // A plain status "2" is queued once.
    requotes.clear();
    Batch(Order("U", "S", "status=\"2\"")
              .replace(Order("U", "S").find("order_id=\"O5\""), 13, "order_id=\"O6\""));
    EXPECT_EQ(requotes, (std::vector<std::string>{"O6"}));
}

TEST_F(TradingTest, OrderNoticesAndSoundsFollowTheConditionType) {
    Batch(Order("U", "S"));
    const IOrderListModelPtr order = OrderListContainer().FindById("O5");
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->DisplayTime(), "2026.03.04 10:00");
    EXPECT_EQ(order->LotText(), Dec("1.5"));
    Batch("<order act=\"D\" order_id=\"O5\" rate=\"1.2150\"/>");
    EXPECT_EQ(OrderListContainer().FindById("O5"), nullptr);
    EXPECT_EQ(activity->lines,
              (std::vector<std::string>{"Create stop EUR/USD SELL id: 55 Value: " + Dec("1.2100"),
                                        "Remove stop EUR/USD SELL id: 55 rate: 1.2150"}));
    EXPECT_TRUE(fileLines.empty()); // stops and limits go to the Activity Log only

    // A margin-call removal: no removal notice, the margin-call notice, and "orderremoved".
    activity->lines.clear();
    Batch(Order("U", "M"));
    Batch(Order("D", "M", "").replace(Order("D", "M").find("amount=\"150000\""), 15, "amount=\"150000.5\""));
    EXPECT_EQ(activity->lines,
              (std::vector<std::string>{"Due to margin call your open  \"EUR/USD\" position(s) "
                                        "in amount of \"150000" +
                                        std::string(1, DecimalSeparator()) + "5\" were closed at \"1.2100"}));
    EXPECT_EQ(information, activity->lines);
    EXPECT_EQ(sounds->Played(),
              (std::vector<std::string>{"ordercreated", "orderremoved", "stopcreated", "stopremoved"}));
}

TEST_F(TradingTest, OrderUpdateReplacesPresentFieldsAndKeepsAbsentOnes) {
    const std::string full =
        Order("U", "ES",
              "neg=\"1\" trade_id=\"T9\" cond_meet_flg=\"0\" owner=\"a\" duration=\"GTC\" "
              "if_executed_order_id=\"O1\" oco_order_id=\"O2\" execution=\"1\"");
    // The order's text fields by the attribute that carries them.
    const auto fields = [](const IOrderListModel& o) {
        return std::map<std::string, std::string>{
            {"order_n", o.OrderNumber()},
            {"acct_id", o.AccountId()},
            {"ccy1", o.Ccy1()},
            {"ccy2", o.Ccy2()},
            {"amount", o.Amount()},
            {"sb", TradeSideText(o.Side())},
            {"rate", o.RateText()},
            {"time", o.TimeKey()},
            {"neg", o.Neg()},
            {"cond_type", o.CondType()},
            {"trade_id", o.TradeId()},
            {"cond_meet_flg", o.CondMeetFlag()},
            {"owner", o.Owner()},
            {"duration", o.Duration()},
            {"if_executed_order_id", o.IfExecutedOrderId()},
            {"oco_order_id", o.OcoOrderId()},
            {"execution", o.Execution()},
        };
    };
    struct Case {
        std::string attributes;
        std::map<std::string, std::string> changed;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"order_n=\"56\"", {{"order_n", "56"}}},
        {"acct_id=\"1002\"", {{"acct_id", "1002"}}},
        {"ccy1=\"GBP\"", {{"ccy1", "GBP"}}},
        {"ccy1=\"USD\" ccy2=\"JPY\"", {{"ccy1", "USD"}, {"ccy2", "JPY"}}},
        {"amount=\"250000\"", {{"amount", "250000"}}},
        {"sb=\"B\"", {{"sb", "B"}}},
        {"sb=\"X\"", {}}, // a side that is neither "B" nor "S" is left out
        {"rate=\"1.2200\"", {{"rate", Dec("1.2200")}}},
        {"time=\"1772618401250\"", {{"time", "20260304100001250"}}},
        {"neg=\"0\"", {{"neg", "0"}}},
        {"cond_type=\"EL\"", {{"cond_type", "EL"}}},
        {"trade_id=\"T8\"", {{"trade_id", "T8"}}},
        {"cond_meet_flg=\"1\"", {{"cond_meet_flg", "1"}}},
        {"owner=\"b\"", {{"owner", "b"}}},
        {"duration=\"GTD\"", {{"duration", "GTD"}}},
        {"if_executed_order_id=\"O3\"", {{"if_executed_order_id", "O3"}}},
        {"oco_order_id=\"O4\"", {{"oco_order_id", "O4"}}},
        {"execution=\"2\"", {{"execution", "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        OrderListContainer().Clear();
        Batch(full);
        const IOrderListModelPtr order = OrderListContainer().FindById("O5");
        ASSERT_NE(order, nullptr);
        std::map<std::string, std::string> expected = fields(*order);
        EXPECT_EQ(expected["time"], "20260304100000250");
        for (const auto& [field, value] : c.changed)
            expected[field] = value;
        Batch("<order act=\"U\" order_id=\"O5\" " + c.attributes + "/>");
        EXPECT_EQ(fields(*order), expected);
    }
}

TEST_F(TradingTest, AccountStateChangesAreAnnounced) {
    Batch("<account act=\"U\" acct_id=\"1001\" balance=\"9000\" status=\"0\"/>");
    EXPECT_EQ(AccountContainer().FindAccountById("1001")->balance, "9000");
    EXPECT_TRUE(fileLines.empty()); // the same state writes nothing

    Batch("<account act=\"U\" acct_id=\"1001\" status=\"1\"/>");
    EXPECT_EQ(AccountContainer().FindAccountById("1001")->StatusCode, 1);
    EXPECT_EQ(activity->lines, (std::vector<std::string>{"Margin Call was issued on account N1001"}));
    EXPECT_EQ(information, activity->lines);
    Batch("<account act=\"U\" acct_id=\"1001\" status=\"0\"/>");
    EXPECT_EQ(activity->lines.size(), 1u); // back to 0: the activity log file only
    EXPECT_EQ(fileLines,
              (std::vector<std::string>{"Recive\tMargin Call was issued on account N1001", "Recive\tN1001"}));

    // An unknown account is added.
    Batch("<account act=\"U\" " + AccountXml("1003", "500").substr(9));
    EXPECT_NE(AccountContainer().FindAccountById("1003"), nullptr);
}

TEST(ServerMessageReading, FirstAttributeOfANameWinsAndAbsentOnesStayEmpty) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<m><order rate=\"1.1\" act=\"U\" rate=\"1.2\" order_id=\"O1\"/>"
                                "<trade trade_id=\"T1\" owner=\"a\" owner=\"b\" close_time=\"\"/>"
                                "<pair act=\"U\" buy_rate=\"1.3\" buy_rate=\"1.4\"/></m>"));
    const pugi::xml_node root = doc.first_child();
    const TOrderSrvmsg order(root.child("order"));
    EXPECT_EQ(order.Rate, "1.1");
    EXPECT_EQ(order.Act, "U");
    EXPECT_EQ(order.OrderId, "O1");
    EXPECT_EQ(order.Status, "");
    const TTraidSrvmsg trade(root.child("trade"));
    EXPECT_EQ(trade.TradeId, "T1");
    EXPECT_EQ(trade.Owner, "a");
    EXPECT_EQ(trade.CloseTime, "");
    const TPairSrvmsg pair(root.child("pair"), 0);
    EXPECT_EQ(std::string_view(pair.BuyRate), "1.3");
    EXPECT_EQ(std::string_view(pair.SellRate), "");
}

// Names are matched first where the last message of the kind had them: messages whose order
// changes, names that only start or end like a known one (also where that one stood), and an
// attribute without a name (as a program may make one) are all read by name.
TEST(ServerMessageReading, AttributesAreReadByNameWhateverTheirOrder) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<m>
        <pair act="U" instrument_id="1" buy_rate="1.1" sell_rate="1.0"/>
        <pair act="U" instrument_id="1" buy_rate="1.1" sell_rate="1.0"/>
        <pair act="U" instrument_id="6" buy_rates="y" sell_rat="x"/>
        <pair sell_rate="2.0" buy_rate="2.1" act="D" instrument_id="2"/>
        <pair buy_rat="x" buy_rates="y" act="U" sell_rate="3.0"/>
        <pair act="U" act="D" instrument_id="4" datetime="5"/>
        </m>)"));
    pugi::xml_node root = doc.first_child();
    root.last_child().insert_attribute_after("", root.last_child().attribute("act")).set_value("z");
    struct Expected {
        const char *act, *id, *buy, *sell, *datetime;
    };
    const Expected expected[] = {
        {"U", "1", "1.1", "1.0", ""}, {"U", "1", "1.1", "1.0", ""}, {"U", "6", "", "", ""},
        {"D", "2", "2.1", "2.0", ""}, {"U", "", "", "3.0", ""},     {"U", "4", "", "", "5"},
    };
    size_t i = 0;
    for (const pugi::xml_node node : root.children()) {
        const TPairSrvmsg pair(node, 0);
        const Expected& e = expected[i++];
        EXPECT_EQ(std::string_view(pair.Act), e.act) << i;
        EXPECT_EQ(std::string_view(pair.InstrumentId), e.id) << i;
        EXPECT_EQ(std::string_view(pair.BuyRate), e.buy) << i;
        EXPECT_EQ(std::string_view(pair.SellRate), e.sell) << i;
        EXPECT_EQ(std::string_view(pair.DateTime), e.datetime) << i;
    }
}
