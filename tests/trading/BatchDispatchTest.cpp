// The batch as a whole: which roots and elements apply, ids, document order and the refresh.
#include "TradingFixture.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"

#include <gtest/gtest.h>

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

} // namespace

class BatchDispatch : public TradingTest {
protected:
    void SetUp() override {
        TradingTest::SetUp();
        log.Listen(DealingRatesContainer().Waiters(), "rates");
        log.Listen(CurrencyReferenceRatesContainer().Waiters(), "reference");
        log.Listen(OrderListContainer().Waiters(), "orders");
        log.Listen(OpenPositionContainer().Waiters(), "trades");
        log.Listen(AccountContainer().Waiters(), "accounts");
        TradingServices().RefreshLastValues = [this] { log.events.push_back("charts"); };
        TradingServices().RefreshCharts = [this] { log.events.push_back("windows"); };
    }
    void TearDown() override {
        for (auto& l : log.listeners)
            for (TEventWaiterList* list :
                 {&DealingRatesContainer().Waiters(), &CurrencyReferenceRatesContainer().Waiters(),
                  &OrderListContainer().Waiters(), &OpenPositionContainer().Waiters(),
                  &AccountContainer().Waiters()})
                list->RemoveWaiter(l.get());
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
