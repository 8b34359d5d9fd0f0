// A trading system's event against the simulated server: one market order, its amount from the
// lots, lot size and account ratio.
#include "alerts/TradingSystemsSet.h"
#include "core/ActivityLogSink.h"
#include "market/AccountContainer.h"
#include "market/InstrumentContainer.h"
#include "trading/DemoSessionFixture.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// A running instance on EUR/USD that sells 0.3 lots on the first account.
class TSellingInstance final : public ITradingInstance {
public:
    // Adds one output, Sell, with trading on and action side S. AddOutput returns a base
    // reference, which is cast to the descriptor type the list stores.
    TSellingInstance(int32_t instrumentId, int64_t accountId)
        : instrumentId_(instrumentId), accountId_(accountId) {
        auto& out = static_cast<TTradingSystemPointDescriptor&>(outputs_.AddOutput("Sell"));
        out.VarName = "Sell";
        out.tradingEnabled = true;
        out.Action.BS = "S";
    }
    const std::string& InstanceId() const override { return id_; }
    int32_t InstrumentId() const override { return instrumentId_; }
    int32_t IntervalCode() const override { return 60; }
    const std::string& Side() const override { return side_; }
    std::string Caption() const override { return "S1"; }
    bool IsTrading() const override { return true; }
    void StopTrading() override {}
    uint8_t GetRealTimeEventKind() const override { return 1; }
    TTradingSystemPointDescriptorList& TradingOutputs() override { return outputs_; }
    void IncrementEventCount(const std::string&, int) override {}
    TDateTime LastEventBarTime() const override { return 0; }
    void SetLastEventBarTime(TDateTime) override {}
    int64_t ActiveAccountId() const override { return accountId_; }
    int64_t EditedAccountId() const override { return accountId_; }
    // With Ratio 1.0 the first test expects amount=30000 in the query, which is 0.3 lots × 1.0 × a
    // lot size of 100000.
    double TradingAmount() const override { return 0.3; }

private:
    std::string id_ = "20260101120000009";
    // Side() is B while the output's action is S, and the test finds sb=S in the query, so the
    // order side follows the output's action.
    std::string side_ = "B";
    int32_t instrumentId_;
    int64_t accountId_;
    TTradingSystemPointDescriptorList outputs_;
};

// Keeps each message's kind with only its first text, so a test can compare exact log lines; an
// empty text list is stored as an empty string.
struct TKindLines : IActivityLogSink {
    std::vector<std::pair<MessageKind, std::string>> Lines;
    void AddMessage(MessageKind kind, uint8_t, const std::vector<std::string>& texts, TDateTime) override {
        Lines.emplace_back(kind, texts.empty() ? std::string() : texts.front());
    }
};

class TradingSystemOrderTest : public DemoSessionTest {
protected:
    void AddSellingInstance() {
        const TInstrumentModel* eurUsd = InstrumentContainer().FindByCurrencies("EUR", "USD");
        ASSERT_NE(eurUsd, nullptr);
        ASSERT_GT(AccountContainer().Count(), 0);
        // The id stays a string for matching against the query and is parsed with stoll for the
        // instance's account id.
        account = AccountContainer().Items(0).acct_id;
        set.AddInstance(std::make_unique<TSellingInstance>(eurUsd->InstrumentId(), std::stoll(account)));
    }
    void ClosedBarEvent(int barNumber) {
        // One event for this instance's Sell output on the given bar number. Calling it twice with
        // the same number stands for the same closed bar arriving twice.
        set.ProcessEvents(
            {{"20260101120000009", "DEF", "Sell", TalertValue{false, 1}, 10, true, false, barNumber}});
    }

    TTradingSystemsSet set;
    std::string account;
};

} // namespace

TEST_F(TradingSystemOrderTest, OneEventSendsExactlyOneMarketOrder) {
    LogIn();
    AddSellingInstance();
    // Ratio 1.0 leaves the amount as lots times lot size.
    AccountContainer().FindAccountById(account)->Ratio = 1.0;
    ClosedBarEvent(7);
    ClosedBarEvent(7); // the same bar again
    // Waits for the first order, then keeps pumping for 300 more with a condition that never
    // holds, so a second order sent late is still caught by the size check.
    ASSERT_TRUE(PumpUntil([&] { return !server->RequestsFor("doPlaceEntryOrder").empty(); }));
    PumpUntil([] { return false; }, 300);
    const auto sent = server->RequestsFor("doPlaceEntryOrder");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].Query.find("account=" + account + "&ccy1=EUR&ccy2=USD&amount=30000&"),
              std::string::npos)
        << sent[0].Query;
    EXPECT_NE(sent[0].Query.find("&sb=S&"), std::string::npos) << sent[0].Query;
}

TEST_F(TradingSystemOrderTest, WithoutAConnectionNothingIsSentAndTheLogSaysSo) {
    LogIn();
    AddSellingInstance();
    auto lines = std::make_shared<TKindLines>();
    SetActivityLogSink(lines);
    // Stopping the services and clearing the session leaves no connection, so the event can only
    // be logged.
    session->StopServices();
    SetTradingSession(nullptr);
    ClosedBarEvent(8);
    // Unhooked before the asserts, so nothing logged later lands in lines.
    SetActivityLogSink(nullptr);
    ASSERT_EQ(lines->Lines.size(), 1u);
    EXPECT_EQ(lines->Lines[0].first, 9);
    EXPECT_EQ(lines->Lines[0].second,
              "Trading system S1: market order not sent (no connection to the trading server)");
    // The event counted for its bar: sending it again later is not a burst of orders.
    SetTradingSession(session.get());
    // Resending bar 8 with the session back sends nothing, because the logged attempt already
    // counted for that bar.
    ClosedBarEvent(8);
    EXPECT_TRUE(server->RequestsFor("doPlaceEntryOrder").empty());
}
