/*
 * Drives TTradingSystemsSet through its interfaces alone. A fake ITradingInstance with one output
 * "Buy" stands for each running system, and a recording ITradingSystemOrders is handed to the set
 * at construction. Each test adds instances, feeds batches of TalertEventInfo built by Event to
 * ProcessEvents, and checks which orders were recorded, how intra-bar and closed-bar events are
 * confirmed, and where alerts go. The last tests cover the trading counts, Clear, and the
 * order-amount formula.
 */
#include "alerts/TradingSystemsSet.h"
#include "alerts/TradingSystemOrders.h"
#include "core/ActivityLogSink.h"
#include "market/CandleIntervals.h"
#include "market/InstrumentContainer.h"
#include "settings/ProgramOptions.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace korvane;

namespace {

// A running instance as the set sees it, with one output "Buy".
class TFakeInstance final : public ITradingInstance {
public:
    // The output "Buy" starts with trading on, so events trade without more setup. realTimeKind 0
    // makes the instance confirm intra-bar events, and 1 makes it trade on closed bars, as the
    // tests below show.
    TFakeInstance(std::string id, int32_t interval, uint8_t realTimeKind)
        : id_(std::move(id)), interval_(interval), kind_(realTimeKind) {
        auto& out = static_cast<TTradingSystemPointDescriptor&>(outputs_.AddOutput("Buy"));
        out.VarName = "Buy";
        out.tradingEnabled = true;
    }
    const std::string& InstanceId() const override { return id_; }
    int32_t InstrumentId() const override { return 1; }
    int32_t IntervalCode() const override { return interval_; }
    const std::string& Side() const override { return side_; }
    std::string Caption() const override { return "S1"; }
    bool IsTrading() const override { return Trading; }
    void StopTrading() override { Trading = false; }
    uint8_t GetRealTimeEventKind() const override { return kind_; }
    TTradingSystemPointDescriptorList& TradingOutputs() override { return outputs_; }
    void IncrementEventCount(const std::string& varName, int delta) override { Counts[varName] += delta; }
    TDateTime LastEventBarTime() const override { return lastBarTime_; }
    void SetLastEventBarTime(TDateTime time) override { lastBarTime_ = time; }
    int64_t ActiveAccountId() const override { return 1001234; }
    int64_t EditedAccountId() const override { return 1001234; }
    double TradingAmount() const override { return 0.3; }

    TTradingSystemPointDescriptor& Output() { return outputs_.Output(0); }
    // Public so a test can stop or start the instance directly; Counts adds up the deltas the set
    // reports per output variable.
    bool Trading = true;
    std::map<std::string, int> Counts;

private:
    std::string id_;
    std::string side_ = "B";
    int32_t interval_;
    uint8_t kind_;
    TDateTime lastBarTime_ = 0;
    TTradingSystemPointDescriptorList outputs_;
};

struct TSentOrder {
    std::string InstanceId;
    std::string Side;
};

class TradingSystemsSetTest : public ::testing::Test {
protected:
    // The reference is taken before ownership moves into the set. It stays usable only while the
    // set holds the instance, which ends at Clear.
    TFakeInstance& Add(const std::string& id, int32_t interval, uint8_t kind) {
        auto instance = std::make_unique<TFakeInstance>(id, interval, kind);
        TFakeInstance& added = *instance;
        set.AddInstance(std::move(instance));
        return added;
    }
    // One event of output "Buy": intra-bar unless a bar number is given (then a closed bar).
    static TalertEventInfo Event(const std::string& id, double value, int barIndex, int closedBarNumber = -1,
                                 const std::string& output = "Buy") {
        return {id,    "DEF",          output, TalertValue{false, value}, barIndex, closedBarNumber >= 0,
                false, closedBarNumber};
    }
    void Process(std::vector<TalertEventInfo> batch) { set.ProcessEvents(batch); }

    // Records the orders instead of sending them.
    struct TRecordedOrders final : ITradingSystemOrders {
        std::vector<TSentOrder> Sent;
        // Each send returns 1 and is recorded as instance id and side.
        int32_t Send(const ITradingInstance& instance, const TtradingAction& action) override {
            Sent.push_back({instance.InstanceId(), action.BS});
            return 1;
        }
    } recorded;
    std::vector<TSentOrder>& orders = recorded.Sent;
    // recorded is declared before set, so it is built before the set keeps it and destroyed after
    // the set is gone.
    TTradingSystemsSet set{recorded};
};

} // namespace

TEST_F(TradingSystemsSetTest, IntraBarEventsTradeAfterTheirConfirmationsOncePerBar) {
    TFakeInstance& s = Add("A", 60, 0);
    // eventCount 3 means three non-zero events in a row on one bar are needed before the output
    // trades.
    s.Output().Action.eventCount = 3;
    for (double v : {1.0, 1.0})
        Process({Event("A", v, 10)});
    EXPECT_TRUE(orders.empty());
    Process({Event("A", 1, 10)});
    ASSERT_EQ(orders.size(), 1u); // the third
    // The trade adds 1 to the output's event count and to its sequence count.
    EXPECT_EQ(s.Counts["Buy"], 1);
    EXPECT_EQ(s.Output().EventSequenceCount, 1);
    for (double v : {1.0, 1.0, 1.0, 1.0})
        Process({Event("A", v, 10)});
    EXPECT_EQ(orders.size(), 1u); // once per bar

    // A new bar starts the count again; a 0 between resets it.
    for (double v : {1.0, 1.0, 0.0, 1.0, 1.0})
        Process({Event("A", v, 11)});
    EXPECT_EQ(orders.size(), 1u);
    Process({Event("A", 1, 11)});
    EXPECT_EQ(orders.size(), 2u);
}

TEST_F(TradingSystemsSetTest, CompleteBarSystemsTradeOnClosedBarsOnlyOncePerBarNumber) {
    Add("A", 60, 1);
    // A complete-bar instance ignores intra-bar events whatever their number.
    for (int i = 0; i < 5; ++i)
        Process({Event("A", 1, 20)});
    EXPECT_TRUE(orders.empty());
    // Only a closed-bar number above the last traded one trades: 7 does, then 7 again and 6 do
    // not, and 8 does.
    Process({Event("A", 1, 19, 7)});
    Process({Event("A", 1, 19, 7)}); // repeated bar number
    Process({Event("A", 1, 19, 6)}); // an older one
    EXPECT_EQ(orders.size(), 1u);
    Process({Event("A", 1, 20, 8)});
    EXPECT_EQ(orders.size(), 2u);

    // On ticks closed-bar events are skipped, and every non-zero tick event trades.
    Add("T", 0, 1);
    Process({Event("T", 1, 3, 9)});
    EXPECT_EQ(orders.size(), 2u);
    Process({Event("T", 1, 4)});
    EXPECT_EQ(orders.size(), 3u);
}

TEST_F(TradingSystemsSetTest, AnOutputTradesOncePerBatchAndInstance) {
    Add("A", 60, 1);
    Add("B", 60, 1).Output().Action.BS = "S";
    // Closed bars 7 and 8 of "A" arrive in one batch but give a single order. Orders follow the
    // batch's order, and "B" sends with its own side "S".
    Process({Event("A", 1, 19, 7), Event("A", 1, 20, 8), Event("B", 1, 19, 7)});
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].InstanceId, "A");
    EXPECT_EQ(orders[1].InstanceId, "B");
    EXPECT_EQ(orders[1].Side, "S");
}

TEST_F(TradingSystemsSetTest, NothingTradesWithoutTradingZeroValuesOrAKnownOutput) {
    TFakeInstance& s = Add("A", 60, 0);
    s.Trading = false;
    Process({Event("A", 1, 5)});
    s.Trading = true;
    s.Output().tradingEnabled = false;
    Process({Event("A", 1, 6)});
    s.Output().tradingEnabled = true;
    TalertEventInfo empty = Event("A", 1, 7);
    empty.Value.Empty = true;
    // Each of these events fails for another reason: a zero value, an empty value, an output the
    // instance does not have, or an instance the set does not know.
    Process({Event("A", 0, 7), empty, Event("A", 1, 7, -1, "Other"), Event("Unknown", 1, 7)});
    EXPECT_TRUE(orders.empty());
    // The same instance trades once it is trading again, so the earlier silence came from the
    // conditions and not from a broken instance.
    Process({Event("A", 1, 8)});
    EXPECT_EQ(orders.size(), 1u);
}

TEST_F(TradingSystemsSetTest, AlertsGoToTheActivityLogOrWithTheOptionToTheirWindow) {
    struct TLines : IActivityLogSink {
        std::vector<std::tuple<MessageKind, uint8_t, std::string>> Lines;
        void AddMessage(MessageKind kind, uint8_t action, const std::vector<std::string>& texts,
                        TDateTime) override {
            Lines.emplace_back(kind, action, texts.at(0));
        }
    };
    auto lines = std::make_shared<TLines>();
    SetActivityLogSink(lines);
    pugi::xml_document pairs;
    // One instrument with id 1, the fake's instrument, named from EUR and USD. The interval list
    // gives code 60 the name that the log line uses.
    ASSERT_TRUE(pairs.load_string(
        R"(<pairs><pair instrument_id="1" sort_order="1" ccy1="EUR" ccy2="USD" point_size="0.0001" buy_rate="1.2002" sell_rate="1.2000" )"
        R"(lot_size="100000" ccy_contract="EUR" left_intr="0" right_intr="0"/></pairs>)"));
    InstrumentContainer().OpenFromXML(pairs.first_child());
    CreateIntervalsList();

    TFakeInstance& s = Add("A", 60, 1);
    s.Output().alertEnabled = true;
    s.Output().AlertMessage = "Buy now";
    s.Output().AlertSoundFile = "none.wav";
    // The zero event raises no alert, and the 2.5 event raises one, which goes to the activity
    // log.
    Process({Event("A", 0, 5), Event("A", 2.5, 6)});

    // "TSAlertSeparateWindow" on: the window gets the raw alert, the log nothing.
    struct TWindow : ITradingSystemAlerts {
        std::vector<TTrSytemAlertMsg> Alerts;
        void AddAlert(TTrSytemAlertMsg alert) override { Alerts.push_back(std::move(alert)); }
    } window;
    set.SetAlertWindow(&window);
    TProgramOptions* options = ProgramOptions() ? ProgramOptions() : CreateProgramOptions(nullptr);
    const bool separateBefore = options->AlertsInSeparateWindow;
    options->AlertsInSeparateWindow = true;
    // With the option on and a window set, this alert goes only to the window; the option is
    // restored and the window unset right after.
    Process({Event("A", 1.5, 7)});
    options->AlertsInSeparateWindow = separateBefore;
    set.SetAlertWindow(nullptr);
    ASSERT_EQ(window.Alerts.size(), 1u);
    const TTrSytemAlertMsg& alert = window.Alerts[0];
    // Side "B" becomes the word "ASK". The message is the output's AlertMessage, and Notify is 1.
    EXPECT_EQ(std::tie(alert.InstrumentId, alert.Interval, alert.SideWord, alert.SystemName, alert.Message,
                       alert.InstanceId, alert.OutputVariable, alert.Notify),
              std::make_tuple(1, 60, std::string("ASK"), std::string("S1"), std::string("Buy now"),
                              std::string("A"), std::string("Buy"), uint8_t{1}));

    SetActivityLogSink(nullptr);
    // Only the 2.5 alert reached the log. Its text joins instrument, interval name, side word and
    // message, separated by spaces.
    ASSERT_EQ(lines->Lines.size(), 1u);
    EXPECT_EQ(std::get<0>(lines->Lines[0]), 10);
    EXPECT_EQ(std::get<1>(lines->Lines[0]), 14);
    EXPECT_EQ(std::get<2>(lines->Lines[0]),
              "EUR/USD " + IntervalsList().FindByCode(60)->name + " ASK Buy now");
}

TEST_F(TradingSystemsSetTest, TradingCountFollowsTheInstancesAndClearEndsIt) {
    Add("A", 60, 1);
    Add("B", 60, 1).Trading = false;
    TFakeInstance& c = Add("C", 0, 0);
    // Only instances that trade are counted: "A" and "C". Stopping "C" leaves one, and Clear
    // removes every instance along with the count.
    EXPECT_EQ(set.TradingCount(), 2);
    c.Trading = false;
    EXPECT_EQ(set.RunningTradingSystemCount(), 1);
    set.Clear();
    EXPECT_EQ(set.TradingCount(), 0);
    EXPECT_EQ(set.Count(), 0);
    EXPECT_EQ(set.FindByInstanceId("A"), nullptr);
}

TEST(TradingSystemOrder, AmountIsLotsTimesLotSizeTimesAccountRatio) {
    struct Case {
        double Lots;
        int32_t LotSize;
        double Ratio;
        double Amount;
    };
    // The amount is lots × lot size × ratio, for example 1.5 × 10000 × 2 = 30000. The last case
    // shows 1/3 × 1 × 1 comes out as 0.33333, cut to five decimals.
    for (const Case& c : {Case{0.3, 100000, 1.0, 30000}, Case{1.5, 10000, 2.0, 30000},
                          Case{0.1, 1000, 0.5, 50}, Case{1.0 / 3.0, 1, 1.0, 0.33333}})
        EXPECT_DOUBLE_EQ(TradingSystemOrderAmount(c.Lots, c.LotSize, c.Ratio), c.Amount) << c.Lots;
}
