// The batch as a whole: which roots and elements apply, ids, document order and the refresh.
#include "TradingFixture.h"
#include "core/MainThread.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/PAMOpenPositionContainer.h"
#include "market/SummaryOpenPositionContainer.h"
#include "server/CommandResult.h"
#include "trading/ChartWindowsRefresh.h"

#include <gtest/gtest.h>

#include <functional>

using namespace korvane;
using namespace korvane::test;

namespace {

// Records which container notified, in order.
struct RefreshLog {
    struct Listener : IEventWaiter {
        RefreshLog* log;
        std::string name;
        void Notify(void*, int32_t code) override {
            log->events.push_back(name + ":" + std::to_string(code));
        }
    };
    std::vector<std::string> events;
    std::vector<std::unique_ptr<Listener>> listeners;
    void Listen(TEventWaiterList& list, const std::string& name) {
        listeners.push_back(std::make_unique<Listener>());
        listeners.back()->log = this;
        listeners.back()->name = name;
        list.AddWaiter(listeners.back().get());
    }
};

// What the trades, their summary lines and consolidated groups show.
std::vector<std::string> PositionTexts() {
    std::vector<std::string> texts;
    const TOpenPositionContainer& trades = OpenPositionContainer();
    for (int i = 0; i < trades.Count(); ++i) {
        const TOpenPositionModel& t = *trades.GetItem(i);
        texts.push_back(t.TradeId + " " + std::to_string(t.Lots) + " " + t.CloseRate + " " + t.PipPLText +
                        " " + t.GrossPLText + " " + t.NetPLText + " " + t.Interest + " " + t.ChartLabel);
    }
    for (int i = 0; i < SummaryOpenPositionContainer().Count(); ++i) {
        const TSummaryOpenPositionLine& line = SummaryOpenPositionContainer().Lines(i);
        texts.push_back(line.LotsText + " " + line.AverageOpenText + " " + line.AverageCloseText + " " +
                        line.PipsText + " " + line.NetText);
    }
    for (int i = 0; i < PAMOpenPositionContainer().Count(); ++i)
        texts.push_back(PAMOpenPositionContainer().Items(i)->Hint());
    return texts;
}

// A poll's result carrying `children` as its batch.
TKOCommandResultPtr PollResult(const std::string& children, int last) {
    auto result = std::make_shared<TKOCommandResult>();
    result->XmlParsed = result->Document.load_string(
        ("<messages last=\"" + std::to_string(last) + "\" last_brcast=\"0\">" + children + "</messages>")
            .c_str());
    return result;
}

std::string Balance(int value) {
    return "<account act=\"U\" acct_id=\"1001\" balance=\"" + std::to_string(value) + "\"/>";
}

} // namespace

class BatchDispatch : public TradingTest, public IChartWindowsRefresh {
protected:
    void SetUp() override {
        TradingTest::SetUp();
        log.Listen(DealingRatesContainer().Waiters(), "rates");
        log.Listen(CurrencyReferenceRatesContainer().Waiters(), "reference");
        log.Listen(OrderListContainer().Waiters(), "orders");
        log.Listen(OpenPositionContainer().Waiters(), "trades");
        log.Listen(AccountContainer().Waiters(), "accounts");
        BindSeam<IChartWindowsRefresh>(this);
    }
    void RefreshLastValues() override { log.events.push_back("charts"); }
    void RefreshCharts() override { log.events.push_back("windows"); }
    void TearDown() override {
        for (auto& l : log.listeners)
            for (TEventWaiterList* list :
                 {&DealingRatesContainer().Waiters(), &CurrencyReferenceRatesContainer().Waiters(),
                  &OrderListContainer().Waiters(), &OpenPositionContainer().Waiters(),
                  &AccountContainer().Waiters()})
                list->RemoveWaiter(l.get());
        BindSeam<IChartWindowsRefresh>(nullptr);
        TradingTest::TearDown();
    }
    RefreshLog log;
};

TEST_F(BatchDispatch, EmptyBatchKeepsIdsButRefreshesNothing) {
    Batch("", "last=\"1200\" last_brcast=\"33\"");
    EXPECT_EQ(ServerMsgContainer().LastId(), 1200);
    EXPECT_EQ(ServerMsgContainer().LastBroadcastId(), 33);
    EXPECT_TRUE(log.events.empty());

    // A batch without ids keeps the last ones and still applies its messages.
    Batch("<account act=\"U\" acct_id=\"1001\" balance=\"7\"/>", "");
    EXPECT_EQ(ServerMsgContainer().LastId(), 1200);
    EXPECT_EQ(AccountContainer().FindAccountById("1001")->balance, "7");
}

TEST_F(BatchDispatch, OtherRootsAndUnknownElementsChangeNothing) {
    pugi::xml_document doc;
    doc.load_string(
        "<error code=\"1\" message=\"x\"><trade act=\"U\" trade_id=\"T1\" ccy1=\"EUR\" ccy2=\"USD\" "
        "amount=\"1\" open_rate=\"1\"/></error>");
    ServerMsgContainer().AfterOpenXML(doc.document_element());
    EXPECT_EQ(OpenPositionContainer().FindById("T1"), nullptr);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(ServerMsgContainer().LastId(), 0);

    Batch("<nop/><logon/><text>hello</text><whatever act=\"U\"/>");
    EXPECT_TRUE(activity->lines.empty());
    // Still a batch with children: the refresh runs in its fixed order.
    EXPECT_EQ(log.events, (std::vector<std::string>{"rates:1", "reference:1", "orders:65535", "trades:0",
                                                    "accounts:0", "charts", "windows"}));
}

TEST_F(BatchDispatch, ElementsApplyInDocumentOrderAndABadOneIsSkipped) {
    Batch("<trade act=\"U\" trade_id=\"T1\" trade_n=\"1\" acct_id=\"1001\" ccy1=\"EUR\" ccy2=\"USD\" "
          "amount=\"100000\" "
          "sb=\"B\" open_rate=\"1.2\" open_time=\"1772618400250\"/>"
          "<offer offer_id=\"x\"/>"
          "<trade act=\"U\" trade_id=\"T2\" ccy1=\"EUR\" ccy2=\"USD\" open_time=\"soon\"/>"
          "<order act=\"U\" order_id=\"S1\" order_n=\"2\" acct_id=\"1001\" ccy1=\"EUR\" ccy2=\"USD\" "
          "amount=\"100000\" "
          "sb=\"S\" rate=\"1.1\" cond_type=\"S\" trade_id=\"T1\"/>"
          "<setting name=\"TRADING_DAY_STATUS\" type=\"0\" system_id=\"\" value=\"1\" act=\"U\"/>");
    const TOpenPositionPtr trade = OpenPositionContainer().FindById("T1");
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ(trade->StopOrder, OrderListContainer().FindById("S1")); // the order saw the trade
    EXPECT_EQ(OpenPositionContainer().FindById("T2"), nullptr);
    EXPECT_EQ(SettingsContainer().GetIntValue("TRADING_DAY_STATUS", "", 0), 1);
    EXPECT_EQ(log.events[3], "trades:65535"); // trades came
}

TEST_F(BatchDispatch, OneBatchValuesTradesAsOneBatchPerMessageDoes) {
    const std::string trade = "<trade act=\"U\" ccy2=\"USD\" amount=\"150000\" open_time=\"1772618400250\" "
                              "comm=\"5\" interest=\"0.5\" ";
    const std::vector<std::string> messages = {
        "<pair act=\"U\" instrument_id=\"1\" datetime=\"1772618400250\" buy_rate=\"1.2062\" "
        "sell_rate=\"1.2060\"/>",
        trade + "trade_id=\"T1\" trade_n=\"1\" acct_id=\"1001\" ccy1=\"EUR\" sb=\"B\" open_rate=\"1.2\"/>",
        trade + "trade_id=\"T2\" trade_n=\"2\" acct_id=\"1002\" ccy1=\"EUR\" sb=\"S\" open_rate=\"1.21\"/>",
        trade + "trade_id=\"T3\" trade_n=\"3\" acct_id=\"1001\" ccy1=\"GBP\" sb=\"B\" open_rate=\"1.49\"/>",
        "<trade act=\"U\" trade_id=\"T1\" ccy1=\"EUR\" ccy2=\"USD\" interest=\"-2.25\"/>",
        "<pair act=\"U\" instrument_id=\"3\" datetime=\"1772618401250\" buy_rate=\"1.4982\" "
        "sell_rate=\"1.4980\"/>",
        "<trade act=\"D\" trade_id=\"T2\" close_rate=\"1.2062\" close_time=\"1772618402250\"/>",
        trade + "trade_id=\"T4\" trade_n=\"4\" acct_id=\"1002\" ccy1=\"EUR\" sb=\"B\" open_rate=\"1.2\"/>",
        "<pair act=\"U\" instrument_id=\"1\" datetime=\"1772618403250\" buy_rate=\"1.2104\" "
        "sell_rate=\"1.2101\"/>",
    };
    for (const std::string& message : messages)
        Batch(message);
    const std::vector<std::string> perMessage = PositionTexts();
    const std::vector<std::string> perMessageNotices = activity->lines;
    ASSERT_EQ(perMessage.size(), 3u + 3 + 2); // T1, T3, T4; three summary lines; two groups

    OpenPositionContainer().Clear();
    ClosedPositionContainer().Clear();
    activity->lines.clear();
    std::string all;
    for (const std::string& message : messages)
        all += message;
    Batch(all);
    EXPECT_EQ(PositionTexts(), perMessage);
    EXPECT_EQ(activity->lines, perMessageNotices); // the new-trade notices show the same lots
}

// A batch values again only what its marked changes reach: each step, carrying one kind of
// change alone and following the steps before, must leave what valuing every trade leaves.
TEST_F(BatchDispatch, EachKindOfChangeAloneValuesWhatAFullValuationDoes) {
    const auto quote = [](int id, const char* bid, const char* ask) {
        return "<pair act=\"U\" instrument_id=\"" + std::to_string(id) +
               "\" datetime=\"1772618400250\" buy_rate=\"" + ask + "\" sell_rate=\"" + bid + "\"/>";
    };
    const std::string trade = "<trade act=\"U\" ccy2=\"USD\" amount=\"100000\" open_time=\"1772618400250\" "
                              "comm=\"5\" interest=\"0\" sb=\"B\" ";
    const auto reloadReferences = [] {
        std::string pairs = StandardPairs();
        for (size_t at; (at = pairs.find("lot_size=\"100000\"")) != std::string::npos;)
            pairs.replace(at, 17, "lot_size=\"10000\"");
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(pairs.c_str()));
        CurrencyReferenceRatesContainer().OpenFromXML(doc.first_child());
    };
    struct Step {
        const char* name;
        std::string batch;
        std::function<void()> before = [] {};
    };
    const Step steps[] = {
        {"a pair moves while there are no trades", quote(1, "1.2060", "1.2062")},
        {"trades open",
         trade + "trade_id=\"T1\" trade_n=\"1\" acct_id=\"1001\" ccy1=\"EUR\" open_rate=\"1.2\"/>" + trade +
             "trade_id=\"T2\" trade_n=\"2\" acct_id=\"1002\" ccy1=\"GBP\" open_rate=\"1.49\"/>"},
        {"the pair moves back", quote(1, "1.2050", "1.2052")},
        {"a quote moves and comes back in one batch",
         quote(3, "1.5010", "1.5012") + quote(3, "1.5000", "1.5002")},
        {"an account's number alone", "<account act=\"U\" acct_id=\"1001\" acct_n=\"M1001\"/>"},
        {"reference records reloaded, then a pair without trades moves", quote(2, "110.30", "110.32"),
         reloadReferences},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.before();
        Batch(step.batch);
        const std::vector<std::string> valued = PositionTexts();
        OpenPositionContainer().Recalculate();
        EXPECT_EQ(valued, PositionTexts());
    }
    EXPECT_EQ(OpenPositionContainer().FindById("T1")->AccountNumber, "M1001");
}

TEST_F(BatchDispatch, PollBatchesApplyInSlicesInArrivalOrder) {
    ServerMsgContainer().SetSliceLimits(2, std::chrono::hours(1));
    const TAccountModel& account = *AccountContainer().FindAccountById("1001");
    ServerMsgContainer().ProcessCommandResult(PollResult(
        Balance(1) + Balance(2) + "<!-- skipped -->" + Balance(3) + Balance(4) + Balance(5) +
            "<trade act=\"U\" trade_id=\"T1\" trade_n=\"1\" acct_id=\"1001\" ccy1=\"EUR\" "
            "ccy2=\"USD\" amount=\"100000\" sb=\"B\" open_rate=\"1.2\" open_time=\"1772618400250\"/>",
        10));
    EXPECT_EQ(account.balance, "2");
    EXPECT_TRUE(log.events.empty()); // the refresh waits for the batch's end
    // A batch arriving meanwhile waits behind the first.
    ServerMsgContainer().ProcessCommandResult(PollResult(Balance(6), 11));
    EXPECT_EQ(account.balance, "2");
    EXPECT_EQ(ServerMsgContainer().PendingBatches(), 2);

    DrainMainThreadQueue();
    EXPECT_EQ(account.balance, "4");
    EXPECT_EQ(ServerMsgContainer().LastId(), 10);
    // The last messages (a new trade among them), then the refresh: the trades valued, the summary
    // and the consolidated positions each in a turn of their own, then the rest; then the second
    // batch, which changes no trade: no valuation step.
    int turns = 0;
    while (ServerMsgContainer().PendingBatches() > 0 && turns < 20) {
        DrainMainThreadQueue();
        ++turns;
        if (ServerMsgContainer().PendingBatches() == 2) {
            EXPECT_TRUE(log.events.empty()) << "turn " << turns;
        }
    }
    EXPECT_GE(turns, 4);
    EXPECT_EQ(account.balance, "6");
    EXPECT_EQ(ServerMsgContainer().LastId(), 11);
    EXPECT_EQ(ServerMsgContainer().PendingBatches(), 0);
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "windows"), 2); // one refresh per batch

    // A reset (the next login) drops what is left.
    ServerMsgContainer().ProcessCommandResult(PollResult(Balance(7) + Balance(8) + Balance(9), 12));
    ServerMsgContainer().Reset("", -1, 0);
    DrainMainThreadQueue();
    EXPECT_EQ(account.balance, "8");
    ServerMsgContainer().SetSliceLimits(INT32_MAX, TServerMsgContainer::DefaultSliceTime);
}
