#pragma once
#include "alerts/AlertQueue.h"
#include "alerts/TradingInstance.h"
#include "alerts/TradingSystemOutputs.h"
#include "chart/CandleView.h"
#include "chart/SignalHolder.h"
#include "core/VarParser.h"
#include "script/ExprArg.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace korvane {

// The account and amount an instance trades with.
struct TTradingInfo {
    int64_t AccountId = -1;
    std::string AccountNumber;
    double Amount = 0.0; // lots
    std::string SavedAccountNumber;

    // Everything but the saved account number.
    void Assign(const TTradingInfo& other);
};

// How often an output of an instance has traded.
struct TeventInfoRecord {
    std::string VarName;
    int32_t Count = 0;
};

// "yyyymmddhhnnsszzz" to a date-time; 0 when the text is short, a piece is no number or the date
// is impossible.
TDateTime ParseLastBarTime(const std::string& text);

// A trading system running on one instrument, interval and side: an instance of its definition
// whose outputs carry the alert and trading settings, the account and amount it trades with, its
// trading flag and its per-output trade counters. Owned by the trading-systems set; the
// calculation thread reads the flag, the counters and the account values, everything else runs
// on the main thread.
class TtradingSystemHolder final : public TSignalHolder, public ITradingInstance, public ItradingContext {
public:
    TtradingSystemHolder(TSHDataSource* source, int32_t instrumentId, int32_t intervalCode, std::string side);
    // Leaves its data source first: the calculation may ask this part of it until then.
    ~TtradingSystemHolder() override { Stop(); }

    // Takes the library definition: its copy, its outputs with their settings and its caption.
    void SetSignal(const TSignal& definition);

    // Takes the chosen account and amount, then compiles the script (raises ESparserError).
    void Compile();
    // Switches trading; on: counters reset (full: the trade counts too) and a new calculation.
    void SetTrading(bool on, bool fullReset);
    void StopTrading() override { SetTrading(false, true); }
    void UpdateTradingStateKey();
    void EnsureEventCounters();
    void ResetEventCounts();
    int GetEventCount(const std::string& varName) const;
    std::vector<TeventInfoRecord> EventCounters() const;
    void ResetOutputs(bool full);

    // The "TradingSystemHolder" element, a child of the node.
    void SaveToXML(pugi::xml_node& parent) const override;
    // Reads the element; false when its definition is not in the trading-system library. Never
    // raises: a failure ends the reading, what was read stays.
    bool LoadFromXML(const pugi::xml_node& element) override;

    std::unique_ptr<TsignalPointDescriptorList> CreatePointDescriptorList() const override {
        return std::make_unique<TTradingSystemPointDescriptorList>();
    }
    uint8_t GetRealTimeEventKind() const override { return RealTimeEventKind; }
    bool IsTradingSystem() const override { return true; }
    // A script assertion stopped it (calculation thread): its trading stops too.
    void Stopped() override { StopTrading(); }
    // The stop notice of a trading system: name, market and the script's message.
    std::string FormatErrorText(const std::string& message) const override;
    bool IsTradingActive() const override { return IsTrading(); }
    bool IsActionOutput(const std::string& varName) const override;
    std::string FormatInactivityText(TDateTime barTime) const override;
    // The system's name, instrument, interval and side ("systemname", "instrument", "interval",
    // "bs") for its notices.
    TVarParser NoticeVars() const;
    ItradingContext* ScriptTradingContext() override { return this; }
    // To the trading systems' queue (none set: dropped), then one signal.
    void QueueTradingSystemEvents(std::vector<TIndicatorEvent> events) override;
    // The view its computed rows go to (the set's record owns it): a computation from the first
    // bar again starts it over.
    void SetOutputView(TBaseGraphicsView* view);

    // ITradingInstance
    const std::string& InstanceId() const override { return InstanceUniqueID; }
    int32_t InstrumentId() const override { return instrumentId_; }
    int32_t IntervalCode() const override { return intervalCode_; }
    int32_t CandleIntervalCode() const override { return intervalCode_; }
    const std::string& Side() const override { return side_; }
    std::string Caption() const override { return CaptionText.empty() ? SigName : CaptionText; }
    bool IsTrading() const override { return trading_.load(); }
    TTradingSystemPointDescriptorList& TradingOutputs() override {
        return static_cast<TTradingSystemPointDescriptorList&>(*Outputs);
    }
    void IncrementEventCount(const std::string& varName, int delta) override;
    TDateTime LastEventBarTime() const override { return EventBarTime(); }
    void SetLastEventBarTime(TDateTime time) override { SetEventBarTime(time); }
    int64_t ActiveAccountId() const override;
    int64_t EditedAccountId() const override { return EditedTradingInfo.AccountId; }
    double TradingAmount() const override;

    // ItradingContext, on the calculation thread
    int EventCount(const std::string& name) override { return GetEventCount(name); }
    std::string GetStateKey() override;
    double GetPoint() override;
    int GetDigits() override;

    TalertQueue* EventQueue = nullptr; // the set's, not owned
    TTradingInfo EditedTradingInfo;
    bool RestoredTradingState = false; // "TradingEnabled" as saved

private:
    int32_t instrumentId_;
    int32_t intervalCode_;
    std::string side_;
    std::atomic<bool> trading_{false};
    mutable std::mutex lock_; // the counters, the key and the active trading info
    std::string stateKey_;
    TTradingInfo activeInfo_;
    std::vector<TeventInfoRecord> counters_;
};

} // namespace korvane
