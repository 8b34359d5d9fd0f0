#pragma once
#include "alerts/AlertQueue.h"
#include "alerts/TradingAction.h"
#include "alerts/TradingInstance.h"
#include "alerts/TradingSystemOrders.h"
#include "shell/RunningTradingSystems.h"
#include "shell/TradingSystemsClock.h"
#include "shell/TradingSystemsReset.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace korvane {

class TtradingSystemHolder;

// The set's record of one running instance.
struct TSHrecord {
    int32_t InstrumentId = 0;
    int32_t IntervalCode = 0;
    std::string Side;
    std::unique_ptr<ITradingInstance> Holder; // owned
};

// The one owner of the running trading-system instances and the processor of their output events:
// on the main thread each batch becomes sounds, alert lines and market orders (ProcessEvents).
// Main thread; the records list has its own lock, held for a whole batch.
class TTradingSystemsSet final : public TalertProcessor,
                                 public IRunningTradingSystems,
                                 public ITradingSystemsReset,
                                 public ITradingSystemsClock {
public:
    explicit TTradingSystemsSet(ITradingSystemOrders& orders = MarketTradingSystemOrders()) : orders_(orders) {}
    TTradingSystemsSet(const TTradingSystemsSet&) = delete;
    TTradingSystemsSet& operator=(const TTradingSystemsSet&) = delete;

    ITradingInstance& AddInstance(std::unique_ptr<ITradingInstance> instance);
    void RemoveInstance(const ITradingInstance& instance);
    ITradingInstance* FindByInstanceId(const std::string& instanceId) const;
    int Count() const;
    // Switches off the instances that trade, then frees every one (a new login).
    void Clear();
    // Starts an instance the set holds: its outputs list the accounts there are now, its
    // calculation starts, and one saved as trading trades again, with a line in the Activity Log
    // and the information window, unless another instance already trades its instrument and
    // account (then it stays stopped and the Activity Log says so).
    void StartSystem(TtradingSystemHolder& holder);
    // An instance on the instrument whose chosen account is that one trades.
    bool IsInstrumentAccountTrading(int32_t instrumentId, int64_t accountId) const;
    // How many instances trade now.
    int TradingCount() const;
    int RunningTradingSystemCount() const override { return TradingCount(); }
    void ClearTradingSystems() override { Clear(); }
    // The once-a-second tick after login has nothing to do.
    void EverySecond() override {}

    // The trading rules: an output trades at most once per bar (and once per name and instance in
    // a batch), intra-bar only for definitions computed on every tick and only after its action's
    // eventCount consecutive non-zero events; a closed-bar event trades once per bar number.
    void ProcessEvents(const std::vector<TalertEventInfo>& batch) override;

private:
    TSHrecord* FindRecord(const std::string& instanceId) const;
    void ProcessEvent(const TalertEventInfo& event, std::unordered_set<std::string>& traded);
    void Alert(const TSHrecord& record, const TTradingSystemPointDescriptor& output);

    mutable std::recursive_mutex lock_;
    std::vector<std::unique_ptr<TSHrecord>> records_;        // in attachment order
    std::unordered_map<std::string, TSHrecord*> byInstance_; // every event looks its instance up
    TtradingAction sharedAction_;
    ITradingSystemOrders& orders_;
};

} // namespace korvane
