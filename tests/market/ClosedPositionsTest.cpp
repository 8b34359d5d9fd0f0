/*
 * Exercises the closed-position container on top of an accounts fixture holding account 1001. A
 * closed-trades reply replaces the whole list: rows it cannot use are dropped, some with a logged
 * error, and one reply handler call and waiter notices follow. Trades closed during the session
 * are added from their open model: money already valued is copied, and pips come from the close
 * rate. Trades on unknown accounts wait unvalued until a later add or Recalculate. A lookup by id
 * must stay right through replies, drops and Clear.
 */
#include "AccountsFixture.h"
#include "market/ClosedPositionContainer.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// The defaults describe a buy of 100000 on instrument 1, opened at 1.2 and closed at 1.205, and
// each case overrides only the fields it tests.
struct ClosedData {
    std::string id, side = "B", amount = "100000", open = "1.2", close = "1.205", instrument = "1";
    std::string comm = "3.5", interest = "1.25", gross = "500", net = "497.75";
};

std::string ClosedXml(const ClosedData& t) {
    std::string xml = "<trade trade_id=\"" + t.id + "\" trade_n=\"" + t.id +
                      "\" account_id=\"1001\" instrument_id=\"" + t.instrument + "\" amount=\"" + t.amount +
                      "\" sb=\"" + t.side + "\" open_rate=\"" + t.open + "\" open_time=\"1772618400250\"";
    // An empty close leaves out the close_rate attribute altogether, so the reply carries a trade
    // with no close rate.
    if (!t.close.empty())
        xml += " close_rate=\"" + t.close + "\"";
    return xml + " close_time=\"1772622000250\" comm=\"" + t.comm + "\" intersst=\"" + t.interest +
           "\" grosspl=\"" + t.gross + "\" netpl=\"" + t.net + "\"/>";
}

// XmlParsed records whether the text parsed, so a test can also hand over malformed or foreign
// XML.
TKOCommandResultPtr ClosedListReply(const std::string& xml) {
    auto result = std::make_shared<TKOCommandResult>();
    result->Status = crsSucceeded;
    result->XmlParsed = result->Document.load_string(xml.c_str());
    return result;
}

class ClosedPositionsTest : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        // Trades must belong to a loaded account to be valued, and 1001 is the only one here.
        LoadAccounts("<accounts>" + AccountXml("1001", "10000") + "</accounts>");
        // Counts every time the container reports a handled reply to its window.
        ClosedPositionContainer().SetReplyHandler([this](TClosedPositionContainer&) { ++replies; });
    }
    void TearDown() override {
        // The container is shared across tests, so its handler and items must not leak into the
        // next one.
        ClosedPositionContainer().SetReplyHandler(nullptr);
        ClosedPositionContainer().Clear();
        AccountsTest::TearDown();
    }
    int replies = 0;
};

} // namespace

TEST_F(ClosedPositionsTest, ReplyReplacesTheListWithItsTrades) {
    LoadTrades("<trades>" + TradeXml({.id = "77", .account = "1001"}) + "</trades>");
    // A session trade is added first to show that the reply below discards it.
    ClosedPositionContainer().AddFromClosedTrade(*OpenPositionContainer().FindById("77"), "1.2050", "1");
    ASSERT_EQ(ClosedPositionContainer().Count(), 1);

    CodeLog log;
    ClosedPositionContainer().Waiters().AddWaiter(&log);
    // Trade 2 has no close rate and is dropped without a log line. Trade 3 has an unreadable open
    // rate and trade 4 an unknown instrument; both are dropped and logged. That leaves 1 and 5.
    ClosedPositionContainer().OpenFromReply(ClosedListReply(
        "<closed_trades>" + ClosedXml({.id = "1", .amount = "-100000"}) +
        ClosedXml({.id = "2", .close = ""}) + ClosedXml({.id = "3", .open = "n/a"}) +
        ClosedXml({.id = "4", .instrument = "99"}) +
        ClosedXml({.id = "5", .side = "S", .amount = "250000", .open = "1.21", .close = "1.2"}) +
        "</closed_trades>"));
    ClosedPositionContainer().Waiters().RemoveWaiter(&log);

    const TClosedPositionContainer& closed = ClosedPositionContainer();
    ASSERT_EQ(closed.Count(), 2);
    EXPECT_EQ(closed.FindById("77"), nullptr);
    const TClosedPositionModel& t = closed.Items(0);
    EXPECT_TRUE(t.FromReply);
    // The negative amount is stored as its size, 100000, which is 100 in thousands and one lot.
    EXPECT_DOUBLE_EQ(t.AmountValue, 100000);
    EXPECT_DOUBLE_EQ(t.AmountK, 100);
    // Commission text comes back with its sign flipped, and the value follows the text.
    EXPECT_EQ(t.Comm, "-3.5");
    EXPECT_DOUBLE_EQ(t.CommValue, -3.5);
    EXPECT_EQ(t.Interest, "1.25");
    EXPECT_DOUBLE_EQ(t.InterestValue, 1.25);
    EXPECT_EQ(t.GrossPLText, "500");
    EXPECT_DOUBLE_EQ(t.NetPLDefault, 497.75);
    EXPECT_EQ(t.OpenRate, Dec("1.2000"));
    EXPECT_EQ(t.CloseRate, Dec("1.2050"));
    EXPECT_EQ(t.Ccy1 + "/" + t.Ccy2, "EUR/USD");
    EXPECT_EQ(t.InstrumentId, 1);
    EXPECT_EQ(t.AccountNumber, "N1001");
    EXPECT_DOUBLE_EQ(t.Lots, 1);
    // (1.2050 - 1.2000) / 0.0001 = 50 pips on one lot.
    EXPECT_NEAR(t.PipPL, 50, 1e-9);
    EXPECT_EQ(t.ChartLabel, Dec("MO,1,1.0B,1.2000,P/L50.0,AC.N1001"));
    EXPECT_EQ(t.ChartHint, Dec("Account N1001 \r\n 1 1.0 B \r\n PL 50.0"));
    EXPECT_NEAR(closed.Items(1).PipPL, 250, 1e-9); // a sell of 2.5 lots, 100 pips down

    EXPECT_EQ(activity->lines,
              (std::vector<std::string>{"closed position container error: bad open_rate \"n/a\"",
                                        "closed position container error: unknown instrument \"99\""}));
    EXPECT_EQ(replies, 1);
    // One handled reply raised the reply handler once but sent WaiterItemChanged twice.
    EXPECT_EQ(log.codes, (std::vector<int32_t>{WaiterItemChanged, WaiterItemChanged}));
}

TEST_F(ClosedPositionsTest, RepliesThatAreNotClosedTradesTellTheWindowAsThePartsSay) {
    ClosedPositionContainer().OpenFromReply(
        ClosedListReply("<closed_trades>" + ClosedXml({.id = "1"}) + "</closed_trades>"));
    ASSERT_EQ(replies, 1);

    auto broken = std::make_shared<TKOCommandResult>();
    // A failed status keeps the list, yet the window is still told.
    broken->Status = crsFailed;
    ClosedPositionContainer().OpenFromReply(broken); // kept as it was, the window still hears
    EXPECT_EQ(ClosedPositionContainer().Count(), 1);
    EXPECT_EQ(replies, 2);

    // An error element empties the list, and the window is not told.
    ClosedPositionContainer().OpenFromReply(ClosedListReply("<error code=\"1\"/>"));
    EXPECT_EQ(ClosedPositionContainer().Count(), 0);
    EXPECT_EQ(replies, 2);
}

TEST_F(ClosedPositionsTest, TradeClosedInTheSessionKeepsItsMoneyAndTakesPipsFromTheCloseRate) {
    // Bid 1.2050: the open buy was valued at 500 gross, 495 net (commission 5).
    LoadTrades("<trades>" + TradeXml({.id = "77", .account = "1001"}) + "</trades>");
    const TOpenPositionModel& open = *OpenPositionContainer().FindById("77");
    ASSERT_NEAR(open.GrossPL, 500, 1e-6);
    int changes = 0;
    ClosedPositionContainer().ChangeHandler = [&] { ++changes; };
    // The close rate 1.2040 gives 40 pips, but the gross P/L is copied from the open position's
    // 500. The second, identical add is ignored and fires no change.
    ClosedPositionContainer().AddFromClosedTrade(open, "1.2040", "1772622000250");
    ClosedPositionContainer().AddFromClosedTrade(open, "1.2040", "1772622000250");
    ClosedPositionContainer().ChangeHandler = nullptr;

    ASSERT_EQ(ClosedPositionContainer().Count(), 1);
    EXPECT_EQ(changes, 1);
    const TClosedPositionModel& t = ClosedPositionContainer().Items(0);
    EXPECT_TRUE(t.Valued);
    EXPECT_NEAR(t.PipPL, 40, 1e-9);
    EXPECT_EQ(t.GrossPL, open.GrossPL);
    // 500 gross less the commission of 5.
    EXPECT_NEAR(t.NetPL, 495, 1e-6);
    EXPECT_EQ(t.GrossPLText, open.GrossPLText);
    EXPECT_NEAR(t.CloseRateValue, 1.204, 1e-12);
    EXPECT_EQ(t.CloseTime, "1772622000250");
    EXPECT_EQ(t.ChartLabel, Dec("MO,77,1.0B,1.2000,P/L40.0,AC.N1001"));
}

TEST_F(ClosedPositionsTest, SessionTradeNeverValuedOpenIsValuedAtItsCloseRate) {
    // Sets the default currency that BaseCurrency and the default-currency P/L are reported in.
    LoadSettings(R"(<settings><setting name="DEFAULT_CURRENCY" value="USD"/></settings>)");
    TOpenPositionModel open;
    open.TradeId = "8";
    open.AccountId = "1001";
    open.Ccy1 = "EUR";
    open.Ccy2 = "USD";
    open.Side = TTradeSide::Sell;
    open.OpenRateValue = 1.21;
    open.AmountValue = 200000;
    open.CommValue = -10;
    ClosedPositionContainer().AddFromClosedTrade(open, "1.2000", "1772622000250");
    const TClosedPositionModel& t = ClosedPositionContainer().Items(0);
    // A sell from 1.21 to 1.20 on 200000 gains 0.01 × 200000 = 2000, and the commission of -10
    // leaves 1990 net.
    EXPECT_NEAR(t.GrossPL, 2000, 1e-6); // a sell 100 pips down on 2 lots
    EXPECT_NEAR(t.NetPL, 1990, 1e-6);
    EXPECT_EQ(t.NetPLText, Dec("1990.00"));
    EXPECT_NEAR(t.GrossPLDefault, 2000, 1e-6);
    EXPECT_EQ(t.BaseCurrency, "USD");

    // An unknown account waits for a later valuation; an empty close rate is dropped then.
    open.TradeId = "9";
    open.AccountId = "5005";
    // Account 5005 is not loaded, so the trade stays unvalued. Once accounts load, Recalculate
    // finds an empty close rate and removes the trade.
    ClosedPositionContainer().AddFromClosedTrade(open, "", "");
    EXPECT_FALSE(ClosedPositionContainer().FindById("9")->Valued);
    LoadAccounts("<accounts>" + AccountXml("1001", "0") + AccountXml("5005", "0") + "</accounts>");
    ClosedPositionContainer().Recalculate();
    EXPECT_EQ(ClosedPositionContainer().FindById("9"), nullptr);
    EXPECT_EQ(ClosedPositionContainer().Count(), 1);
}

// A closing batch adds thousands of trades: each is found by id and valued alone, and the list
// keeps its order and its lookup through replies, drops and clears.
TEST_F(ClosedPositionsTest, ListKeepsItsOrderAndFindsEachIdThroughEveryChange) {
    TClosedPositionContainer& closed = ClosedPositionContainer();
    // The reply lists id 1 twice and keeps both rows.
    closed.OpenFromReply(ClosedListReply("<closed_trades>" + ClosedXml({.id = "1"}) + ClosedXml({.id = "2"}) +
                                         ClosedXml({.id = "1", .amount = "300000"}) + "</closed_trades>"));
    ASSERT_EQ(closed.Count(), 3);
    EXPECT_EQ(closed.FindById("1"), &closed.Items(2)); // the last with that id

    const auto close = [&closed](const std::string& id, const std::string& account, const std::string& rate) {
        TOpenPositionModel open;
        open.TradeId = id;
        open.AccountId = account;
        open.Ccy1 = "EUR";
        open.Ccy2 = "USD";
        open.Side = TTradeSide::Buy;
        open.OpenRateValue = 1.2;
        open.AmountValue = 100000;
        closed.AddFromClosedTrade(open, rate, "1772622000250");
    };
    // Any id already in the list is not added again, whatever the rate.
    close("1", "1001", "1.21"); // listed by the reply: ignored
    close("78", "1001", "1.21");
    close("77", "1001", "1.21");
    close("90", "5005", ""); // waits for its account, then leaves: no close rate
    close("91", "5005", "1.21");
    EXPECT_FALSE(closed.FindById("91")->Valued);
    LoadAccounts("<accounts>" + AccountXml("1001", "0") + AccountXml("5005", "0") + "</accounts>");
    // Adding 92 after the accounts load values 91 too and drops 90, while the remaining rows keep
    // their places.
    close("92", "1001", "1.21"); // values the waiting ones too
    const auto ids = [&closed] {
        std::vector<std::string> list;
        for (int i = 0; i < closed.Count(); ++i)
            list.push_back(closed.Items(i).TradeId + (closed.Items(i).Valued ? "v" : ""));
        return list;
    };
    // A "v" suffix marks valued rows; the reply rows never are.
    EXPECT_EQ(ids(), (std::vector<std::string>{"1", "2", "1", "78v", "77v", "91v", "92v"}));
    EXPECT_EQ(closed.FindById("90"), nullptr);
    EXPECT_EQ(closed.FindById("77"), &closed.Items(4));
    // Once 90 is dropped its id is free: (1.22 - 1.2) / 0.0001 = 200 pips on one lot.
    close("90", "1001", "1.22"); // its id left with it
    ASSERT_NE(closed.FindById("90"), nullptr);
    EXPECT_NEAR(closed.FindById("90")->PipPL, 200, 1e-9);

    // Clear also empties the id lookup, so old ids are not found.
    closed.Clear();
    EXPECT_EQ(closed.FindById("1"), nullptr);
    close("77", "1001", "1.21");
    EXPECT_EQ(ids(), (std::vector<std::string>{"77v"}));
    // A reply replaces the session trades too, and lookup then sees only the reply's rows.
    closed.OpenFromReply(ClosedListReply("<closed_trades>" + ClosedXml({.id = "2"}) + "</closed_trades>"));
    EXPECT_EQ(closed.FindById("77"), nullptr);
    EXPECT_EQ(closed.FindById("2"), &closed.Items(0));
}
