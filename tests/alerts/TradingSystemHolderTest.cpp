/*
 * Exercises a trading-system instance in four areas: restoring it from its saved XML on top of the
 * definition's outputs, saving the trading parts only while it trades, starting restored instances
 * through a set, and what each calculation hands to the trading queue. The fixture builds
 * instances of library definitions on one TSHDataSource at instrument 5, interval 60, side B.
 * AddHourlyBars links candles into that source before RunCalculation reads them. Calculations post
 * events to a TalertQueue whose recording processor collects batches, and the tests pump the main
 * thread until those batches arrive. Activity-log sinks and recorded notices capture what an
 * instance or a set reports.
 */
#include "alerts/TradingSystemHolder.h"
#include "alerts/AccountChange.h"
#include "RecordingProcessor.h"
#include "TradingSystemLibraryFixture.h"
#include "alerts/TradingSystem.h"
#include "alerts/TradingSystemsSet.h"
#include "chart/PriceView.h"
#include "core/ActivityLogSink.h"
#include "core/ChartUpdateFlags.h"
#include "core/GlobalVar.h"
#include "core/KOInternalMessageHolder.h"
#include "market/AccountContainer.h"
#include "market/CandleIntervals.h"
#include "market/InstrumentContainer.h"
#include "market/TicCandleStorage.h"
#include "script/BuiltinCatalogue.h"
#include "script/DataContainers.h"
#include "script/SignalList.h"
#include "support/PumpMainThread.h"
#include "support/RecordedNotices.h"
#include "support/ScopedSeam.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace korvane;

namespace {

using test::FailingSystemId;
using test::HolderSystemId;

// The library's "S1" as instances on instrument 5, hourly asks.
class TradingSystemHolderTest : public test::TradingSystemLibraryTest {
protected:
    std::unique_ptr<TtradingSystemHolder> NewHolder(const std::string& definitionId = HolderSystemId) {
        // Uses instrument 5, interval 60 and side B. The definition must be in the library, since
        // the found pointer is dereferenced.
        auto holder = std::make_unique<TtradingSystemHolder>(&source, 5, 60, "B");
        holder->SetSignal(*TradingSystemLibrary()->FindByID(definitionId));
        return holder;
    }
    // Restores an instance from the children of a saved element.
    std::unique_ptr<TtradingSystemHolder> Restored(const std::string& attributes,
                                                   const std::string& children) {
        // A fresh holder of the holder definition, so the SignalID written below matches the
        // definition it was given.
        auto holder = NewHolder();
        pugi::xml_document doc;
        // Wraps the given attributes and child elements in a TradingSystemHolder element that
        // names the holder definition.
        EXPECT_TRUE(doc.load_string(("<TradingSystemHolder SignalID=\"" + HolderSystemId + "\" " +
                                     attributes + ">" + children + "</TradingSystemHolder>")
                                        .c_str()));
        EXPECT_TRUE(holder->LoadFromXML(doc.first_child()));
        return holder;
    }

    TSHDataSource source;
};

// One saved output, sell, with alerts and trading on, a sell action for amount 2 and the alert
// message Short. Its name text differs from the definition's display name.
const char* const SavedOutputs =
    R"(<OUTpointList><OUTpoint VarName="sell" Description="" Graphic="" Size="0" Color="0" LabelName="" SymbolPosition="0" LabelPosition="0")"
    R"( alertEnabled="1" tradingEnabled="1" GraphicEnabled="1" AlertMessage="Short"><TradingAction amount="2" BS="S"/><Name><TXT>renamed</TXT></Name></OUTpoint></OUTpointList>)";

// Hourly bars of the closes given, from 2026-01-05 10:00, in the fixture's source.
void AddHourlyBars(TSHDataSource& source, std::vector<std::unique_ptr<Tcandle>>& bars,
                   const std::vector<double>& closes) {
    // Each bar starts 1/24 day, one hour, after the previous one. The count starts from the bars
    // already in the vector, so a later call continues the series; the fourth bar lands at 13:00.
    for (double close : closes) {
        auto c =
            std::make_unique<Tcandle>(EncodeDateTime(2026, 1, 5, 10) + static_cast<double>(bars.size()) / 24);
        // Flat candles: open, high, low and close all equal the given close.
        c->Open = c->High = c->Low = c->Close = close;
        c->Duration = 1.0 / 24;
        // Links each candle to its predecessor in both directions.
        if (!bars.empty()) {
            c->Prev = bars.back().get();
            bars.back()->Next = c.get();
        }
        // The source holds raw pointers while the vector owns the candles; the tests clear the
        // source before the vector is destroyed.
        source.Add(c.get());
        bars.push_back(std::move(c));
    }
    // The count change is signalled once, after the whole batch is added.
    source.CountChangeInSection();
}

} // namespace

TEST(LastBarTime, PiecesOfTheSavedStamp) {
    struct Case {
        const char* Text;
        TDateTime Time;
    };
    // The stamp has 17 characters, yyyymmddhhnnsszzz. Too short, a letter in the date, an
    // impossible date (31 February) or 16 characters all give 0. The last text reaches 17 only
    // through its trailing space; its unreadable hour x5 and milliseconds "12 " become 0, while
    // the date, minute 30 and second 12 still count.
    for (const Case& c :
         {Case{"20070906153012123", EncodeDateTime(2007, 9, 6, 15, 30, 12, 123)}, Case{"2007", 0},
          Case{"2007ab06153012123", 0}, Case{"20070231000000000", 0}, Case{"2007090615301212", 0},
          Case{"20070906x5301212 ", EncodeDateTime(2007, 9, 6, 0, 30, 12, 0)}})
        EXPECT_EQ(ParseLastBarTime(c.Text), c.Time) << c.Text;
}

TEST_F(TradingSystemHolderTest, RestoresItsSavedStateOverTheDefinitionsOutputs) {
    // The amount is written with a comma as the decimal separator and is still read as 0.3. The
    // unknown Other element in the event list does not stop loading.
    auto holder = Restored(
        R"(sInstanceUniqueID="20260101120000001" TradingEnabled="true" LastBarDateTime="20070906153012123")",
        std::string(R"(<tradingInfo acctID="1001235" acctN="D1235" amount="0,3" SavedAcctN="D1235"/>)") +
            SavedOutputs +
            R"(<EventInfoList><EventInfo VarName="Buy" TradingCount="4"/><Other/></EventInfoList>)");
    EXPECT_EQ(holder->InstanceId(), "20260101120000001");
    // A saved TradingEnabled of true comes back only as the RestoredTradingState flag.
    EXPECT_TRUE(holder->RestoredTradingState);
    EXPECT_FALSE(holder->IsTrading()); // the set starts it
    // LastBarDateTime is parsed with the 17-character stamp format checked above, milliseconds
    // included.
    EXPECT_EQ(holder->LastEventBarTime(), EncodeDateTime(2007, 9, 6, 15, 30, 12, 123));
    EXPECT_EQ(holder->EditedTradingInfo.AccountId, 1001235);
    EXPECT_EQ(holder->EditedTradingInfo.Amount, 0.3);
    EXPECT_EQ(holder->GetEventCount("Buy"), 4);
    // Matched ignoring case: the saved output's settings, the definition's place and display name.
    const TTradingSystemPointDescriptor& sell = holder->TradingOutputs().Output(1);
    EXPECT_EQ(sell.VarName, "sell");
    EXPECT_EQ(sell.DisplayName, "Sell line");
    EXPECT_TRUE(sell.alertEnabled);
    EXPECT_TRUE(sell.tradingEnabled);
    EXPECT_FALSE(sell.GraphicEnabled);
    EXPECT_EQ(sell.Action.BS, "S");
    EXPECT_EQ(sell.AlertMessage, "Short");
    // The Buy output, which the saved list does not name, reads alerts off.
    EXPECT_FALSE(holder->TradingOutputs().Output(0).alertEnabled);

    // The key is built from instrument 5 and the edited account, in instrument/account form.
    holder->UpdateTradingStateKey();
    EXPECT_EQ(holder->GetStateKey(), "5/1001235");
    EXPECT_EQ(holder->ActiveAccountId(), 1001235);
    // The active account and the amount both follow the edited trading info.
    EXPECT_EQ(holder->TradingAmount(), 0.3);
}

TEST_F(TradingSystemHolderTest, WithoutTradingInfoItTradesOneLotOnTheFirstAccount) {
    // Without a tradingInfo child, the amount defaults to one lot and the account to 1001234. With
    // no TradingEnabled there is no restored trading state, and the instance still receives a
    // generated id.
    auto holder = Restored("", "");
    EXPECT_EQ(holder->EditedTradingInfo.Amount, 1.0);
    EXPECT_EQ(holder->EditedTradingInfo.AccountId, 1001234);
    EXPECT_FALSE(holder->RestoredTradingState);
    EXPECT_FALSE(holder->InstanceId().empty());
}

TEST_F(TradingSystemHolderTest, ABadAmountReadsTheRestAndComesBackStopped) {
    // An unreadable amount falls back to 1.0 and an unreadable account id to -1. The saved outputs
    // are still applied, but the restored trading state is dropped even though TradingEnabled is
    // 1.
    auto holder = Restored(R"(TradingEnabled="1")",
                           std::string(R"(<tradingInfo acctID="x" amount="lots"/>)") + SavedOutputs);
    EXPECT_EQ(holder->EditedTradingInfo.Amount, 1.0);
    EXPECT_EQ(holder->EditedTradingInfo.AccountId, -1);
    EXPECT_TRUE(holder->TradingOutputs().Output(1).tradingEnabled);
    EXPECT_FALSE(holder->RestoredTradingState);
}

TEST_F(TradingSystemHolderTest, AnUnknownDefinitionIsNotRead) {
    auto holder = NewHolder();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<TradingSystemHolder SignalID="{none}" sInstanceUniqueID="X"/>)"));
    // An unknown SignalID makes loading fail, and the saved instance id X is not taken.
    EXPECT_FALSE(holder->LoadFromXML(doc.first_child()));
    EXPECT_NE(holder->InstanceId(), "X");
}

TEST_F(TradingSystemHolderTest, SavesTheTradingPartsOnlyWhileTrading) {
    auto holder = NewHolder();
    holder->InstanceUniqueID = "20260101120000002";
    holder->EditedTradingInfo.AccountId = 1001234;
    holder->EditedTradingInfo.Amount = 0.5;
    holder->UpdateTradingStateKey();
    // Counters exist only after EnsureEventCounters. Incrementing a name that has no counter does
    // nothing, and reading it gives 0.
    holder->EnsureEventCounters();
    holder->IncrementEventCount("Buy", 2);
    holder->IncrementEventCount("None", 1); // no such counter
    EXPECT_EQ(holder->GetEventCount("None"), 0);

    pugi::xml_document stopped;
    // While stopped, the save writes TradingEnabled as False and leaves out the last bar time and
    // the event counters. It keeps instrument, interval, side and the trading info, with D1234 as
    // the saved number for account 1001234.
    holder->SaveToXML(stopped);
    pugi::xml_node e = stopped.child("TradingSystemHolder");
    EXPECT_STREQ(e.attribute("TradingEnabled").value(), "False");
    EXPECT_FALSE(e.attribute("LastBarDateTime"));
    EXPECT_FALSE(e.child("EventInfoList"));
    EXPECT_STREQ(e.attribute("FinstrumentID").value(), "5");
    EXPECT_STREQ(e.attribute("Finterval").value(), "60");
    EXPECT_STREQ(e.attribute("FBS").value(), "B");
    EXPECT_STREQ(e.child("tradingInfo").attribute("SavedAcctN").value(), "D1234");
    EXPECT_STREQ(e.child("tradingInfo").attribute("amount").value(), "0.5");

    // With false as the second argument, trading starts without resetting the counters; the later
    // call with true resets them to 0.
    holder->SetTrading(true, false);
    EXPECT_TRUE(holder->IsTrading());
    EXPECT_EQ(holder->GetEventCount("Buy"), 2); // kept without a full reset
    holder->SetLastEventBarTime(EncodeDateTime(2026, 3, 4, 10, 0, 0, 5));
    pugi::xml_document trading;
    holder->SaveToXML(trading);
    e = trading.child("TradingSystemHolder");
    EXPECT_STREQ(e.attribute("TradingEnabled").value(), "True");
    // The stamp carries milliseconds: 10:00:00.005 on 2026-03-04 is written as 20260304100000005.
    EXPECT_STREQ(e.attribute("LastBarDateTime").value(), "20260304100000005");
    EXPECT_STREQ(e.child("EventInfoList").first_child().attribute("TradingCount").value(), "2");

    auto again = NewHolder();
    // Reloading the trading save brings back the restored flag, the Buy counter of 2 and the
    // amount 0.5.
    ASSERT_TRUE(again->LoadFromXML(e));
    EXPECT_TRUE(again->RestoredTradingState);
    EXPECT_EQ(again->GetEventCount("Buy"), 2);
    EXPECT_EQ(again->EditedTradingInfo.Amount, 0.5);

    // Restarting with a reset clears the Buy counter back to 0.
    holder->SetTrading(true, true);
    EXPECT_EQ(holder->GetEventCount("Buy"), 0);
    holder->StopTrading();
    EXPECT_FALSE(holder->IsTrading());
}

TEST_F(TradingSystemHolderTest, StartingARestoredTradingInstanceTradesAgainOncePerInstrumentAndAccount) {
    // Records each log message's kind and its first text.
    struct TLines : IActivityLogSink {
        std::vector<std::pair<MessageKind, std::string>> Lines;
        void AddMessage(MessageKind kind, uint8_t, const std::vector<std::string>& texts,
                        TDateTime) override {
            Lines.emplace_back(kind, texts.at(0));
        }
    };
    auto lines = std::make_shared<TLines>();
    SetActivityLogSink(lines);
    std::vector<std::string> notices;
    test::RecordedNotices recorded(notices);
    LoadMarket();

    TTradingSystemsSet set;
    const std::string savedTrading = R"(<tradingInfo acctID="1001234" acctN="D1234" amount="0.3"/>)";
    // Two instances, both restored as trading, with the same account on instrument 5.
    for (const char* id : {"20260101120000011", "20260101120000012"}) {
        auto holder =
            Restored("sInstanceUniqueID=\"" + std::string(id) + "\" TradingEnabled=\"true\"", savedTrading);
        holder->UpdateTradingStateKey();
        // Keeps a reference to the instance before ownership moves into the set, so it can still
        // be started.
        TtradingSystemHolder& added = *holder;
        set.AddInstance(std::move(holder));
        // The first start is logged as a kind-1 line and also reaches the notices. The second
        // start is refused and only logged.
        set.StartSystem(added);
    }
    SetActivityLogSink(nullptr);
    EXPECT_EQ(set.TradingCount(), 1); // the second trades the same instrument and account
    EXPECT_TRUE(set.FindByInstanceId("20260101120000011")->IsTrading());
    const std::string started = "Trading system S1 running for EUR/USD 1 hour B is started.";
    ASSERT_EQ(lines->Lines.size(), 2u);
    EXPECT_EQ(lines->Lines[0], (std::pair<MessageKind, std::string>{1, started}));
    EXPECT_EQ(lines->Lines[1].second,
              "Trading system S1 running for EUR/USD 1 hour B is not started: another "
              "trading system trades this instrument and account.");
    EXPECT_EQ(notices, std::vector<std::string>{started});
    // Its outputs list the accounts there are.
    EXPECT_EQ(set.FindByInstanceId("20260101120000011")->TradingOutputs().Output(0).Action.AccountCount(), 2);

    // Clearing the set leaves no instance trading.
    set.Clear();
    EXPECT_EQ(set.TradingCount(), 0);
}

TEST_F(TradingSystemHolderTest, AScriptAssertionStopsTheInstanceAndItsTrading) {
    LoadMarket();
    std::vector<std::string> notices;
    test::RecordedNotices recorded(notices);
    std::vector<std::unique_ptr<Tcandle>> bars;
    AddHourlyBars(source, bars, {0.0, 1.0});
    // The failing definition's script stops with the message boom when calculated.
    auto holder = NewHolder(FailingSystemId);
    holder->CompileScript();
    // Trading is switched on first, so the failure can be seen to stop it.
    holder->SetTrading(true, true);
    holder->RunCalculation();
    EXPECT_TRUE(holder->Failed());
    EXPECT_FALSE(holder->IsTrading());
    EXPECT_EQ(notices, std::vector<std::string>{
                           "Trading system \"S2(S2)\" running for EUR/USD 1 hour B generate error "
                           "with message: \"boom\" ! System had been stoped !"});
    // The holder is released before the source is cleared, and both happen before the bars go
    // away.
    holder.reset();
    source.Clear();
}

// What the calculation hands the trading systems: at the first run only each output's newest
// value, marked when it lies in the candle of the instance's last event; later every new value,
// the bar that closed meanwhile flagged with its number.
TEST_F(TradingSystemHolderTest, TheCalculationQueuesTradingEventsWithTheirBars) {
    test::TRecordingProcessor processor;
    std::vector<std::unique_ptr<Tcandle>> bars;
    AddHourlyBars(source, bars, {1.1, 1.2, 1.3});
    auto holder = NewHolder();
    TalertQueue queue(&processor, "TradingSystemEventQueue");
    holder->EventQueue = &queue;
    holder->Compile();
    // A restored instance whose last event lay in the newest candle.
    holder->SetLastEventBarTime(bars[2]->Time + 5.0 / 1440);
    holder->RunCalculation();
    // The queue hands over whatever waits, in one batch or more.
    auto events = [&](size_t count) {
        std::vector<TalertEventInfo> all;
        test::PumpUntil([&] {
            all.clear();
            for (const auto& batch : processor.Batches)
                all.insert(all.end(), batch.begin(), batch.end());
            return all.size() >= count;
        });
        processor.Batches.clear();
        return all;
    };
    // The first run queues one event per output, all for the newest bar at index 2: not a closed
    // bar, bar number -1.
    const std::vector<TalertEventInfo> first = events(2);
    ASSERT_EQ(first.size(), 2u);
    for (const TalertEventInfo& e : first) {
        EXPECT_EQ(e.BarIndex, 2);
        EXPECT_FALSE(e.ClosedBar);
        EXPECT_EQ(e.BarNumber, -1);
        EXPECT_EQ(e.BarTime, bars[2]->Time);
        EXPECT_TRUE(e.SameCandle);
        EXPECT_EQ(e.InstanceId, holder->InstanceId());
    }
    EXPECT_EQ(first[0].OutputName, "Buy");
    EXPECT_EQ(first[0].Value.Number, 1.3);
    // After the run, the last event time moves to the newest candle's own start time.
    EXPECT_EQ(holder->LastEventBarTime(), bars[2]->Time);

    // A new bar: the one before it closed (its number), then the new one, for each output.
    AddHourlyBars(source, bars, {1.4});
    // The second run yields four events. Buy comes first, with bar 2 closed (number 2) and then
    // bar 3 with value 1.4, before the Sell events.
    holder->RunCalculation();
    const std::vector<TalertEventInfo> next = events(4);
    ASSERT_EQ(next.size(), 4u);
    EXPECT_EQ(next[0].OutputName, "Buy");
    EXPECT_TRUE(next[0].ClosedBar);
    EXPECT_EQ(next[0].BarNumber, 2);
    EXPECT_EQ(next[0].BarIndex, 2);
    EXPECT_FALSE(next[1].ClosedBar);
    EXPECT_EQ(next[1].BarIndex, 3);
    EXPECT_EQ(next[1].Value.Number, 1.4);
    EXPECT_FALSE(next[1].SameCandle);
    EXPECT_EQ(next[2].OutputName, "Sell");
    // The last event time follows to the new candle, bars[3].
    EXPECT_EQ(holder->LastEventBarTime(), bars[3]->Time);
    holder.reset();
    source.Clear();
}

// A chart layout's instance made again: on the set's view of its market, compiled, not started;
// nothing for a node that names no known definition, an id already running or a script that does
// not compile; an instance saved on an account that is gone takes the account the trader chooses,
// and is not restored when the trader refuses.
TEST_F(TradingSystemHolderTest, RestoringFromALayout) {
    const std::string& brokenId = test::BrokenSystemId;
    LoadMarket();
    CreateTicCandleStorage();
    struct TLines : IActivityLogSink {
        std::vector<std::string> Lines;
        void AddMessage(MessageKind, uint8_t, const std::vector<std::string>& texts, TDateTime) override {
            Lines.push_back(texts.at(0));
        }
    };
    auto lines = std::make_shared<TLines>();
    SetActivityLogSink(lines);
    {
        TTradingSystemsSet set;
        auto restore = [&](const std::string& definitionId, const std::string& id,
                           const std::string& account) {
            pugi::xml_document doc;
            EXPECT_TRUE(
                doc.load_string(("<TradingSystem><TradingSystemHolder SignalID=\"" + definitionId +
                                 "\" FinstrumentID=\"5\" Finterval=\"60\" FBS=\"B\" sInstanceUniqueID=\"" +
                                 id + "\" TradingEnabled=\"true\"><tradingInfo acctID=\"" + account +
                                 "\" acctN=\"A-9\" amount=\"0.5\" SavedAcctN=\"A-9\"/>"
                                 "</TradingSystemHolder></TradingSystem>")
                                    .c_str()));
            // Takes the outer TradingSystem element and returns the restored instance, or null
            // when nothing is restored.
            return set.LoadHolderFromXML(doc.first_child());
        };
        TtradingSystemHolder* holder = restore(HolderSystemId, "20260101120000021", "1001235");
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(set.FindByInstanceId("20260101120000021"), holder);
        EXPECT_NE(holder->Compiled().Script(), nullptr);
        EXPECT_TRUE(holder->RestoredTradingState);
        EXPECT_FALSE(holder->IsTrading());
        EXPECT_EQ(holder->ActiveAccountId(), 1001235);
        // The instance reads from the set's view for instrument 5, interval 60, side B, not from a
        // source of its own.
        EXPECT_EQ(holder->DataSource(), &set.Views().FindView(5, 60, "B")->DataSource());

        EXPECT_EQ(restore(HolderSystemId, "20260101120000021", "1001235"), nullptr) << "already running";
        EXPECT_EQ(restore("{none}", "20260101120000022", "1001235"), nullptr);
        // An empty instance id is refused too, and so is a definition whose script fails to
        // compile.
        EXPECT_EQ(restore(HolderSystemId, "", "1001235"), nullptr);
        EXPECT_EQ(restore(brokenId, "20260101120000023", "1001235"), nullptr);
        EXPECT_EQ(set.FindByInstanceId("20260101120000023"), nullptr) << "not left in the set";
        // None of these refusals writes to the activity log.
        EXPECT_TRUE(lines->Lines.empty());

        // Records each question (saved account number and definition name) and returns Answer; an
        // empty optional refuses.
        struct TAnswers final : IAccountChange {
            std::optional<std::string> Answer;
            std::vector<std::string> Asked;
            std::optional<std::string> ChooseAccount(const std::string& number, const std::string& name) override {
                Asked.push_back(number + " " + name);
                return Answer;
            }
        } answers;
        // Account 999 is unknown. With no IAccountChange installed, nobody can be asked, so
        // nothing is restored.
        EXPECT_EQ(restore(HolderSystemId, "20260101120000024", "999"), nullptr) << "no one to ask";
        test::ScopedSeam<IAccountChange> asking{&answers};
        EXPECT_EQ(restore(HolderSystemId, "20260101120000024", "999"), nullptr) << "refused";
        EXPECT_EQ(set.FindByInstanceId("20260101120000024"), nullptr);
        answers.Answer = "1001234";
        TtradingSystemHolder* moved = restore(HolderSystemId, "20260101120000024", "999");
        ASSERT_NE(moved, nullptr);
        // Asked twice, once refused and once answered, each time with the saved number A-9 and the
        // definition S1.
        EXPECT_EQ(answers.Asked, std::vector<std::string>(2, "A-9 S1"));
        EXPECT_TRUE(moved->RestoredTradingState);
        EXPECT_EQ(moved->EditedTradingInfo.AccountId, 1001234);
        // The chosen account's number, D1234, replaces the saved A-9.
        EXPECT_EQ(moved->EditedTradingInfo.AccountNumber, "D1234");
        EXPECT_EQ(set.Count(), 2);
        // The two restored instances share a single view of the market.
        EXPECT_EQ(set.Views().Count(), 1) << "one view for the market";
    }
    SetActivityLogSink(nullptr);
    FreeTicCandleStorage();
}

// A system restored as trading whose action output fired on a bar it missed (at or after its last
// event, before the newest bar) is stopped on its first calculation with a notice, and nothing of
// that calculation reaches the trading queue.
TEST_F(TradingSystemHolderTest, ARestoredSystemThatMissedATradeStopsBeforeItTrades) {
    LoadMarket();
    struct Case {
        const char* what;
        std::vector<double> closes;
        int lastEventBar;
        bool actionOutput;
        bool trading;
        bool stops;
    } cases[] = {
        {"fired on missed bars", {1, 1, 1, 1, 1}, 1, true, true, true},
        {"only the newest bar is new", {1, 1, 1, 1, 1}, 4, true, true, false},
        {"zero on the missed bars", {1, 1, 0, 0, 1}, 2, true, true, false},
        {"the output does not trade", {1, 1, 1, 1, 1}, 1, false, true, false},
        {"the system does not trade", {1, 1, 1, 1, 1}, 1, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        struct TLines : IActivityLogSink {
            std::vector<std::string> Lines;
            void AddMessage(MessageKind kind, uint8_t action, const std::vector<std::string>& texts,
                            TDateTime) override {
                Lines.push_back(std::to_string(kind) + "/" + std::to_string(action) + " " + texts.at(0));
            }
        };
        auto lines = std::make_shared<TLines>();
        std::vector<std::string> notices;
        test::RecordedNotices recorded(notices);
        test::TRecordingProcessor processor;
        TalertQueue queue(&processor, "TradingSystemEventQueue");
        std::vector<std::unique_ptr<Tcandle>> bars;
        AddHourlyBars(source, bars, c.closes);
        auto holder = NewHolder();
        holder->EventQueue = &queue;
        holder->Compile();
        // Only the Buy output's trading flag varies between cases; with it off, a fired value on a
        // missed bar does not stop the system.
        static_cast<TTradingSystemPointDescriptor&>(*holder->Outputs->FindByVarName("Buy")).tradingEnabled =
            c.actionOutput;
        if (c.trading)
            holder->SetTrading(true, false);
        holder->SetLastEventBarTime(bars[static_cast<size_t>(c.lastEventBar)]->Time);
        // The sink is installed only around the calculation, so it records nothing else.
        SetActivityLogSink(lines);
        holder->RunCalculation();
        SetActivityLogSink(nullptr);

        if (c.stops) {
            const std::string text =
                "Trading system S1 running for EUR/USD 1 hour B detect trading actions in "
                "inactivity period at 2026.01.05 13:00:00. Trading system stopped";
            // Logged with kind 0 and action 11 as the only line.
            EXPECT_EQ(lines->Lines, std::vector<std::string>{"0/11 " + text});
            EXPECT_EQ(notices, std::vector<std::string>{text});
            EXPECT_FALSE(holder->IsTrading());
            // Pumps with a condition that never holds, up to the limit of 100, giving any queued
            // batch the chance to arrive.
            test::PumpUntil([] { return false; }, 100);
            EXPECT_TRUE(processor.Batches.empty());
        } else {
            EXPECT_TRUE(lines->Lines.empty());
            EXPECT_EQ(holder->IsTrading(), c.trading);
            // When the system is not stopped, the calculation still reaches the trading queue.
            EXPECT_TRUE(test::PumpUntil([&] { return !processor.Batches.empty(); }));
        }
        // Each case releases its holder and empties the shared source before the next case adds
        // its own bars.
        holder.reset();
        source.Clear();
    }
}

// Resending: each output's newest value once more, as a last-value event of the newest row.
TEST_F(TradingSystemHolderTest, ResendingQueuesEachOutputsNewestValue) {
    test::TRecordingProcessor processor;
    TalertQueue queue(&processor, "TradingSystemEventQueue");
    std::vector<std::unique_ptr<Tcandle>> bars;
    AddHourlyBars(source, bars, {1.1, 1.2});
    auto holder = NewHolder();
    holder->EventQueue = &queue;
    holder->Compile();
    holder->RunCalculation();
    // Waits for the first run's events, drains any later batches, then clears them so only the
    // resend is counted.
    ASSERT_TRUE(test::PumpUntil([&] { return !processor.Batches.empty(); }));
    test::PumpUntil([] { return false; }, 50);
    processor.Batches.clear();

    holder->ResendLastValues();
    std::vector<TalertEventInfo> resent;
    ASSERT_TRUE(test::PumpUntil([&] {
        resent.clear();
        for (const auto& batch : processor.Batches)
            resent.insert(resent.end(), batch.begin(), batch.end());
        return resent.size() >= 2;
    }));
    ASSERT_EQ(resent.size(), 2u);
    // Both resent events carry the newest close, 1.2, and are flagged as a last-value sweep. Each
    // names row 1 by BarNumber and gives no BarIndex (-1).
    for (size_t i = 0; i < 2; ++i) {
        const TalertEventInfo& e = resent[i];
        EXPECT_EQ(e.OutputName, i == 0 ? "Buy" : "Sell");
        EXPECT_EQ(e.Value.Number, 1.2);
        EXPECT_TRUE(e.LastValueSweep);
        EXPECT_FALSE(e.ClosedBar);
        EXPECT_EQ(e.BarIndex, -1);
        EXPECT_EQ(e.BarNumber, 1);
    }
    holder.reset();
    source.Clear();
}

// Switching trading on or off marks the charts of its instrument at once.
TEST_F(TradingSystemHolderTest, SwitchingTradingMarksTheInstrumentsCharts) {
    static const int target = 0;
    // The address of target identifies this chart's message. It is bound to instrument 5 and
    // interval 60, and pending flags are taken first so the checks see only new ones.
    TKOInternalMessage& chart = KOInternalMessageHolder().GetMessage(&target, 0);
    chart.Bind(5, 60);
    chart.TakeFlags();
    auto holder = NewHolder();
    for (bool on : {true, false}) {
        // Checked once per switch, on and then off: each must raise the SystemTradingState flag.
        holder->SetTrading(on, false);
        EXPECT_EQ(chart.TakeFlags() & chartflag::SystemTradingState, chartflag::SystemTradingState) << on;
    }
    // Rebinding to instrument -1 and interval 0 ends the binding made at the start.
    chart.Bind(-1, 0);
}
