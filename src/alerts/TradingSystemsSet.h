#pragma once
#include "alerts/AlertQueue.h"
#include "alerts/TradingAction.h"
#include "alerts/TradingInstance.h"
#include "alerts/TradingSystemAlerts.h"
#include "alerts/TradingSystemOrders.h"
#include "alerts/TradingSystemViews.h"
#include "chart/CandleView.h"
#include "shell/RunningTradingSystems.h"
#include "shell/TradingSystemsClock.h"
#include "shell/TradingSystemsReset.h"
#include "trading/TradingSystemsSet.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace korvane {

class TSignal;
class TtradingSystemHolder;

// The set's record of one running instance.
struct TSHrecord {
    int32_t InstrumentId = 0;
    int32_t IntervalCode = 0;
    std::string Side;
    std::unique_ptr<ITradingInstance> Holder; // owned
    // The rows the instance computes, mirrored by the chart panes that show its outputs; freed
    // before the instance.
    std::unique_ptr<TBaseGraphicsView> OutputView;
};

// The one owner of the running trading-system instances and the processor of their output events:
// on the main thread each batch becomes sounds, alert lines and market orders (ProcessEvents).
// Main thread; the records list has its own lock, held for a whole batch.
class TTradingSystemsSet final : public TalertProcessor,
                                 public IRunningTradingSystems,
                                 public ITradingSystemsReset,
                                 public ITradingSystemsClock,
                                 public ITradingSystemsSet {
public:
    explicit TTradingSystemsSet(ITradingSystemOrders& orders = MarketTradingSystemOrders())
        : orders_(orders) {}
    TTradingSystemsSet(const TTradingSystemsSet&) = delete;
    TTradingSystemsSet& operator=(const TTradingSystemsSet&) = delete;

    // A new instance of the library's definition with that one's ID (taking the given one's
    // settings) on the market's shared view; neither compiled nor started.
    TtradingSystemHolder& AddHolder(int32_t instrumentId, int32_t intervalCode, const TSignal& definition,
                                    const std::string& side);
    // Stops it and frees it.
    void RemoveHolder(ITradingInstance& holder);
    ITradingInstance& AddInstance(std::unique_ptr<ITradingInstance> instance);
    void RemoveInstance(const ITradingInstance& instance);
    ITradingInstance* FindByInstanceId(const std::string& instanceId) const;
    // The instances of that library definition, in attachment order.
    std::vector<TtradingSystemHolder*> ListByDefinitionId(const std::string& definitionId) const;
    // The view the instance's computed rows go to; null when it is not here or has none.
    TBaseGraphicsView* FindOutputView(const std::string& instanceId) const;
    int Count() const;
    // Switches off the instances that trade, then frees every one (a new login).
    void Clear();
    // Starts an instance the set holds: its outputs list the accounts there are now, its
    // calculation starts, and one saved as trading trades again, with a line in the Activity Log
    // and the information window, unless another instance already trades its instrument and
    // account (then it stays stopped and the Activity Log says so). The saved state is used up
    // by the first start.
    void StartSystem(TtradingSystemHolder& holder);
    // After the library's definition of that ID changed: every instance running it is made again
    // from the new definition, keeping its id, trading info, output settings and the parameter
    // values of the same name and kind, not trading. One whose new script does not compile keeps
    // running its old one, and the information window says why. False when any did not compile.
    bool RebuildInstances(const std::string& definitionId);
    // The same for one instance (after its settings were edited); false when it is not here or
    // its new script does not compile.
    bool RebuildInstance(const std::string& instanceId);
    // An instance on the instrument whose chosen account is that one trades.
    bool IsInstrumentAccountTrading(int32_t instrumentId, int64_t accountId) const;
    // Switches the instance's trading: on starts from a clear last event bar and a full reset;
    // while another instance trades its instrument and account it is refused with a warning box
    // and false, nothing changed.
    bool SetTradingSystemTrading(TtradingSystemHolder& holder, bool on);
    // How many instances trade now.
    int TradingCount() const;
    // The records in attachment order, taken under the lock; valid until an instance is added or
    // removed.
    std::vector<TSHrecord*> Records() const;
    TSHrecord* Record(const std::string& instanceId) const { return FindRecord(instanceId); }
    // The named output of the instance alerts again (on) or no more; nothing when either is gone.
    void SetAlertEnabled(const std::string& instanceId, const std::string& varName, bool on);
    // The instance's outputs of the same names take the six enabled flags of the edited copy; an
    // output whose trading comes on starts with fully reset counters. Answers the update flags the
    // instance's charts are owed: their data always, arranging the trend panes when a trend flag
    // changed, synchronising the output panes when an indicator flag did. Nothing (0) when it is gone.
    uint64_t ApplyOutputSettings(const std::string& instanceId,
                                 const TTradingSystemPointDescriptorList& outputs);
    // Where alerts go while "TSAlertSeparateWindow" is on; none: to the Activity Log. Not owned.
    void SetAlertWindow(ITradingSystemAlerts* window) { alertWindow_ = window; }
    int RunningTradingSystemCount() const override { return TradingCount(); }
    void ClearTradingSystems() override { Clear(); }
    // The once-a-second tick after login has nothing to do.
    void EverySecond() override {}

    // Layouts: the instance's "TradingSystemHolder" element into the node (false when it is not
    // here or saving failed); an instance made again from such a node and compiled, not started
    // (null when the node, its definition, its id or its script does not serve). Never raise.
    bool SaveHolderToXML(const std::string& instanceId, pugi::xml_node node) const;
    TtradingSystemHolder* LoadHolderFromXML(const pugi::xml_node& node);

    // ITradingSystemsSet
    void FeedTick(int32_t instrumentId, TQuoteSide side, TDateTime time, double rate) override {
        views_.FeedTick(instrumentId, side, time, rate);
    }
    void RefreshViews() override { views_.RefreshViews(); }
    TTradingSystemViews& Views() { return views_; }
    // Where the instances' output events go (the set's processing queue); not owned.
    void SetEventQueue(TalertQueue* queue) { eventQueue_ = queue; }

    // The trading rules: an output trades at most once per bar (and once per name and instance in
    // a batch), intra-bar only for definitions computed on every tick and only after its action's
    // eventCount consecutive non-zero events; a closed-bar event trades once per bar number.
    void ProcessEvents(const std::vector<TalertEventInfo>& batch) override;

private:
    TSHrecord* FindRecord(const std::string& instanceId) const;
    std::unique_ptr<TtradingSystemHolder> RebuildHolder(const TSHrecord& record,
                                                        const TtradingSystemHolder& old);
    bool RebuildTradingSystemInstance(TSHrecord& record);
    // Its outputs list the accounts there are now and its calculation starts; its trading flag
    // stays as it is unless `applyRestoredState` switches a system restored as trading on first.
    void StartHolder(TtradingSystemHolder& holder, bool applyRestoredState);
    // The charts of the instrument show the instance's outputs and trends as they are now.
    void ChartsFollowOutputs(const TSHrecord& record) const;
    // The record found under the old id goes under its instance's id now.
    void Rekey(const std::string& oldId);
    void ProcessEvent(const TalertEventInfo& event, std::unordered_set<std::string>& traded);
    void Alert(const TSHrecord& record, const TTradingSystemPointDescriptor& output);

    mutable std::recursive_mutex lock_;
    TTradingSystemViews views_; // declared before the records: the instances leave their views first
    TalertQueue* eventQueue_ = nullptr;
    ITradingSystemAlerts* alertWindow_ = nullptr;
    std::vector<std::unique_ptr<TSHrecord>> records_;        // in attachment order
    std::unordered_map<std::string, TSHrecord*> byInstance_; // every event looks its instance up
    TtradingAction sharedAction_;
    ITradingSystemOrders& orders_;
};

} // namespace korvane
