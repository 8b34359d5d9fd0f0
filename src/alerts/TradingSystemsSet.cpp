/*
 * Owns the running trading-system instances, each in a record holding its market, holder and
 * output view, indexed by instance id, together with the shared views they compute on. It creates
 * instances from definitions, rebuilds them in place when a definition changes, starts them, and
 * switches trading under the rule that one instrument and account trades under one system at a
 * time. ProcessEvents takes batches of output events and decides for each output whether an event
 * raises an alert and whether it sends an order, keeping the output's counters. Records, the index
 * and the counters are changed under one lock.
 */
#include "alerts/TradingSystemsSet.h"

#include "alerts/TradingSystemHolder.h"
#include "alerts/TradingSystemOrders.h"
#include "chart/PriceView.h"
#include "core/ActivityLogSink.h"
#include "core/ChartUpdateFlags.h"
#include "core/DateTime.h"
#include "core/KOInternalMessageHolder.h"
#include "core/MessageBox.h"
#include "core/Seam.h"
#include "core/ServerClock.h"
#include "core/VarParser.h"
#include "core/WavPlayer.h"
#include "market/CandleIntervals.h"
#include "market/InstrumentContainer.h"
#include "script/CompileMessage.h"
#include "script/SignalList.h"
#include "server/InformationNotices.h"
#include "settings/ProgramOptions.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace korvane {

namespace {

constexpr MessageKind MessageKindTradingSystemAlert = 10;
constexpr uint8_t TradingSystemAlertAction = 14;
constexpr TDateTime OneHour = 1.0 / 24.0;
// The %...% names are filled in by the holder's NoticeVars parser in StartHolder.
constexpr const char* StartMessage =
    "Trading system %systemname% running for %instrument% %interval% %bs% is started.";
constexpr const char* NotStartedMessage =
    "Trading system %systemname% running for %instrument% %interval% %bs% "
    "is not started: another trading system trades this instrument and account.";

constexpr const char* OneSystemPerAccountText =
    "Only one trading system can trade with same instrument and account.";

} // namespace

TtradingSystemHolder& TTradingSystemsSet::AddHolder(int32_t instrumentId, int32_t intervalCode,
                                                    const TSignal& definition, const std::string& side) {
    // Instances on the same market share one view.
    TTSGraphicsView& view = views_.GetView(instrumentId, intervalCode, side);
    auto holder =
        std::make_unique<TtradingSystemHolder>(&view.DataSource(), instrumentId, intervalCode, side);
    TSignalList* library = TradingSystemLibrary();
    // The library's copy of the definition is preferred; when it is found and differs from the one
    // passed in, the passed one's settings are applied on top of it.
    const TSignal* stored = library ? library->FindByID(definition.ID) : nullptr;
    holder->SetSignal(stored ? *stored : definition);
    if (stored && stored != &definition) {
        holder->AssignFrom(definition);
        holder->UpdateHintTexts();
    }
    holder->EventQueue = eventQueue_;
    // The holder keeps only a raw pointer; ownership moves into the record once AddInstance has
    // made it.
    auto output = std::make_unique<TBaseGraphicsView>();
    holder->SetOutputView(output.get());
    auto& added = static_cast<TtradingSystemHolder&>(AddInstance(std::move(holder)));
    FindRecord(added.InstanceId())->OutputView = std::move(output);
    return added;
}

void TTradingSystemsSet::RemoveHolder(ITradingInstance& holder) {
    if (holder.IsTrading())
        holder.StopTrading();
    RemoveInstance(holder);
}

ITradingInstance& TTradingSystemsSet::AddInstance(std::unique_ptr<ITradingInstance> instance) {
    // The record is built outside the lock. An instance id already indexed is overwritten in the
    // index, while both records stay in the list.
    auto record = std::make_unique<TSHrecord>();
    record->InstrumentId = instance->InstrumentId();
    record->IntervalCode = instance->IntervalCode();
    record->Side = instance->Side();
    record->Holder = std::move(instance);
    std::lock_guard g(lock_);
    byInstance_[record->Holder->InstanceId()] = record.get();
    records_.push_back(std::move(record));
    return *records_.back()->Holder;
}

void TTradingSystemsSet::RemoveInstance(const ITradingInstance& instance) {
    std::lock_guard g(lock_);
    byInstance_.erase(instance.InstanceId());
    // Records are matched by holder address, the index by id.
    std::erase_if(records_, [&](const auto& r) { return r->Holder.get() == &instance; });
}

ITradingInstance* TTradingSystemsSet::FindByInstanceId(const std::string& instanceId) const {
    TSHrecord* record = FindRecord(instanceId);
    return record ? record->Holder.get() : nullptr;
}

TBaseGraphicsView* TTradingSystemsSet::FindOutputView(const std::string& instanceId) const {
    TSHrecord* record = FindRecord(instanceId);
    return record ? record->OutputView.get() : nullptr;
}

int TTradingSystemsSet::Count() const {
    std::lock_guard g(lock_);
    return static_cast<int>(records_.size());
}

void TTradingSystemsSet::Clear() {
    std::lock_guard g(lock_);
    // Trading is stopped before anything is freed. Views are cleared last, so no holder outlives
    // the view data source it was made on.
    for (const auto& r : records_)
        if (r->Holder->IsTrading())
            r->Holder->StopTrading();
    byInstance_.clear();
    records_.clear();
    views_.Clear();
}

bool TTradingSystemsSet::IsInstrumentAccountTrading(int32_t instrumentId, int64_t accountId) const {
    std::lock_guard g(lock_);
    // The instance asking is counted too when it trades.
    return std::any_of(records_.begin(), records_.end(), [&](const auto& r) {
        return r->InstrumentId == instrumentId && r->Holder->EditedAccountId() == accountId &&
               r->Holder->IsTrading();
    });
}

std::unique_ptr<TtradingSystemHolder> TTradingSystemsSet::RebuildHolder(const TSHrecord& record,
                                                                        const TtradingSystemHolder& old) {
    TTSGraphicsView& view = views_.GetView(record.InstrumentId, record.IntervalCode, record.Side);
    auto made = std::make_unique<TtradingSystemHolder>(&view.DataSource(), record.InstrumentId,
                                                       record.IntervalCode, record.Side);
    TSignalList* library = TradingSystemLibrary();
    const TSignal* definition = library ? library->FindByID(old.ID) : nullptr;
    made->SetSignal(definition ? *definition : old);
    made->InstanceUniqueID = old.InstanceUniqueID;
    made->EditedTradingInfo.Assign(old.EditedTradingInfo);
    made->Outputs->ApplyAppearanceFromTS(*old.Outputs);
    made->Parameters.AssignValuesFrom(old.Parameters);
    made->UpdateHintTexts();
    made->EventQueue = eventQueue_;
    // The charts' lines follow the record's view, so the new instance writes its rows there too.
    if (record.OutputView)
        made->SetOutputView(record.OutputView.get());
    return made;
}

bool TTradingSystemsSet::RebuildTradingSystemInstance(TSHrecord& record) {
    auto* old = dynamic_cast<TtradingSystemHolder*>(record.Holder.get());
    if (!old)
        return false;
    // The old instance stops computing before its rows are cleared, so no new rows arrive after
    // the clear.
    old->Stop();
    // Its rows point at the instance that goes: a later replay to a chart's lines would read it.
    if (record.OutputView)
        record.OutputView->Clear();
    // The charts drop its symbols and take its lines again from what it computes from now on.
    if (ISignalChartNotifier* charts = Seam<ISignalChartNotifier>()) {
        const std::string id = old->InstanceId();
        charts->NotifyTradingSystemOnCharts(false, {}, TTradingSystemChange::Reload, id);
        charts->NotifyTradingSystemOnCharts(false, {}, TTradingSystemChange::ResetMirroredViews, id);
    }
    std::unique_ptr<TtradingSystemHolder> made = RebuildHolder(record, *old);
    const std::string error = CompileMessage([&made] { made->Compile(); });
    if (!error.empty()) {
        AddInformationNotice(StudiesCompilationErrorText(error));
        made.reset();
        // It goes on as the trader left it, trading or not.
        StartHolder(*old, false);
        return false;
    }
    // Trading is switched off on the old instance only once the new one has compiled; on failure
    // the old one keeps trading.
    if (old->IsTrading())
        old->SetTrading(false, true);
    TtradingSystemHolder& now = *made;
    {
        std::lock_guard g(lock_);
        // The index maps ids to records, so its entry now reaches the new holder without being
        // touched.
        record.Holder = std::move(made); // the old instance goes
    }
    StartSystem(now);
    // Charts bound to the instrument are asked to sync and arrange their system panes.
    ChartsFollowOutputs(record);
    return true;
}

void TTradingSystemsSet::ChartsFollowOutputs(const TSHrecord& record) const {
    KOInternalMessageHolder().PostToBound(record.InstrumentId, chartflag::SyncSystemPanes | chartflag::ArrangeSystemPanes);
}

std::vector<TtradingSystemHolder*>
TTradingSystemsSet::ListByDefinitionId(const std::string& definitionId) const {
    std::vector<TtradingSystemHolder*> found;
    std::lock_guard g(lock_);
    for (const auto& r : records_)
        if (auto* holder = dynamic_cast<TtradingSystemHolder*>(r->Holder.get());
            holder && holder->ID == definitionId)
            found.push_back(holder);
    return found;
}

bool TTradingSystemsSet::RebuildInstances(const std::string& definitionId) {
    // Matching records are collected under the lock and rebuilt after it is released. A rebuild
    // replaces a record's holder, not the record, so these pointers stay valid.
    std::vector<TSHrecord*> running;
    {
        std::lock_guard g(lock_);
        for (const auto& r : records_)
            if (const auto* holder = dynamic_cast<const TtradingSystemHolder*>(r->Holder.get());
                holder && holder->ID == definitionId)
                running.push_back(r.get());
    }
    bool compiled = true;
    for (TSHrecord* record : running)
        compiled = RebuildTradingSystemInstance(*record) && compiled;
    return compiled;
}

bool TTradingSystemsSet::RebuildInstance(const std::string& instanceId) {
    TSHrecord* record = FindRecord(instanceId);
    return record && RebuildTradingSystemInstance(*record);
}

bool TTradingSystemsSet::SetTradingSystemTrading(TtradingSystemHolder& holder, bool on) {
    if (!on) {
        holder.SetTrading(false, true);
        return true;
    }
    // Switching off always succeeds; switching on is refused with a warning when any trading
    // record has this instrument and account.
    if (IsInstrumentAccountTrading(holder.InstrumentId(), holder.EditedAccountId())) {
        ShowMessageBox(OneSystemPerAccountText, "Warning", TMsgDlgType::mtWarning);
        return false;
    }
    // Cleared before trading starts; ProcessEvent compares it with each traded event's bar time.
    holder.SetLastEventBarTime(0);
    holder.SetTrading(true, true);
    return true;
}

void TTradingSystemsSet::StartHolder(TtradingSystemHolder& holder, bool applyRestoredState) {
    // Accounts and output state are brought up to date before the calculation starts.
    holder.TradingOutputs().SyncAccounts();
    holder.ResetOutputs(false);
    // A system restored as trading trades before its first calculation starts: that calculation
    // must see it trading to look for the trades it missed while the terminal was closed.
    if (applyRestoredState) {
        TVarParser parser = holder.NoticeVars();
        // On a conflict, the start is only logged: the instance still calculates but does not
        // trade.
        if (IsInstrumentAccountTrading(holder.InstrumentId(), holder.EditedAccountId())) {
            // One instrument and account trade under one system at a time.
            AddActivityLogEntry(MessageKindTradingSystemStart, NoActionIndex,
                                {parser.Substitute(NotStartedMessage)}, ServerNow());
        } else {
            holder.SetTrading(true, false);
            const std::string text = parser.Substitute(StartMessage);
            AddActivityLogEntry(MessageKindTradingSystemStart, NoActionIndex, {text}, ServerNow());
            AddInformationNotice(text);
        }
    }
    holder.Start();
    if (TSHDataSource* source = holder.DataSource())
        source->RequestRecalc();
}

void TTradingSystemsSet::StartSystem(TtradingSystemHolder& holder) {
    // The saved state counts once, at restore: later the trader's own start and stop decide.
    StartHolder(holder, std::exchange(holder.RestoredTradingState, false));
}

int TTradingSystemsSet::TradingCount() const {
    std::lock_guard g(lock_);
    return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                          [](const auto& r) { return r->Holder->IsTrading(); }));
}

std::vector<TSHrecord*> TTradingSystemsSet::Records() const {
    std::lock_guard g(lock_);
    std::vector<TSHrecord*> records;
    for (const auto& r : records_)
        records.push_back(r.get());
    return records;
}

void TTradingSystemsSet::SetAlertEnabled(const std::string& instanceId, const std::string& varName, bool on) {
    std::lock_guard g(lock_);
    if (TSHrecord* record = FindRecord(instanceId))
        if (auto* output = static_cast<TTradingSystemPointDescriptor*>(
                record->Holder->TradingOutputs().FindByVarName(varName)))
            output->alertEnabled = on;
}

uint64_t TTradingSystemsSet::ApplyOutputSettings(const std::string& instanceId,
                                                 const TTradingSystemPointDescriptorList& outputs) {
    std::lock_guard g(lock_);
    TSHrecord* record = FindRecord(instanceId);
    if (!record)
        return 0;
    // IndicatorData is always reported. ArrangeSystemPanes is added when a trend flag changes, and
    // SyncSystemPanes when an indicator flag changes. Outputs are matched by VarName, edited
    // outputs with no running match are skipped, and only the enabled flags are copied.
    uint64_t charts = chartflag::IndicatorData;
    TTradingSystemPointDescriptorList& running = record->Holder->TradingOutputs();
    for (int i = 0; i < outputs.Count(); ++i) {
        const TTradingSystemPointDescriptor& edited = outputs.Output(i);
        auto* output = static_cast<TTradingSystemPointDescriptor*>(running.FindByVarName(edited.VarName));
        if (!output)
            continue;
        // Switching trading on clears both counters, so a count left from before does not block
        // the first real-time trade.
        if (edited.tradingEnabled && !output->tradingEnabled)
            output->ResetCounters(true);
        if (edited.trendEnabled != output->trendEnabled)
            charts |= chartflag::ArrangeSystemPanes;
        if (edited.IndicatorEnabled != output->IndicatorEnabled)
            charts |= chartflag::SyncSystemPanes;
        output->GraphicEnabled = edited.GraphicEnabled;
        output->paintBarEnabled = edited.paintBarEnabled;
        output->trendEnabled = edited.trendEnabled;
        output->IndicatorEnabled = edited.IndicatorEnabled;
        output->alertEnabled = edited.alertEnabled;
        output->tradingEnabled = edited.tradingEnabled;
    }
    return charts;
}

TSHrecord* TTradingSystemsSet::FindRecord(const std::string& instanceId) const {
    std::lock_guard g(lock_);
    const auto found = byInstance_.find(instanceId);
    return found == byInstance_.end() ? nullptr : found->second;
}

void TTradingSystemsSet::Rekey(const std::string& oldId) {
    std::lock_guard g(lock_);
    // Used after a holder's id has changed: the record is found by its old id and indexed again by
    // its current one. An unknown old id changes nothing.
    const auto found = byInstance_.find(oldId);
    if (found == byInstance_.end())
        return;
    TSHrecord* record = found->second;
    byInstance_.erase(found);
    byInstance_[record->Holder->InstanceId()] = record;
}

void TTradingSystemsSet::ProcessEvents(const std::vector<TalertEventInfo>& batch) {
    std::lock_guard g(lock_);
    // Instance id + "*" + VarName of every output traded in this batch.
    std::unordered_set<std::string> traded;
    for (const TalertEventInfo& event : batch)
        ProcessEvent(event, traded);
}

void TTradingSystemsSet::ProcessEvent(const TalertEventInfo& event, std::unordered_set<std::string>& traded) {
    // Empty values change nothing, not even the counters.
    if (event.Value.Empty)
        return;
    // ProcessEvents holds the lock.
    const auto found = byInstance_.find(event.InstanceId);
    if (found == byInstance_.end())
        return;
    TSHrecord* record = found->second;
    ITradingInstance& instance = *record->Holder;
    // Interval code 0 is treated as ticks, and tick systems ignore closed-bar and sweep events.
    const bool onTicks = instance.IntervalCode() == 0;
    const bool closedOrSweep = event.ClosedBar || event.LastValueSweep;
    if (closedOrSweep && onTicks)
        return;
    auto* output = static_cast<TTradingSystemPointDescriptor*>(
        instance.TradingOutputs().FindByVarName(event.OutputName));
    if (!output)
        return;
    if (closedOrSweep) {
        // Closed-bar and sweep events are taken once per bar: with LargestBarNumber at 41,
        // BarNumber 41 is dropped, and 42 is taken and stored.
        if (event.BarNumber <= output->LargestBarNumber)
            return; // handled already
        output->LargestBarNumber = event.BarNumber;
    }
    int realTimeKind = instance.GetRealTimeEventKind();
    int confirmations = output->Action.eventCount;
    // A tick system always acts at once: it uses real-time kind 0 and needs one confirmation.
    if (onTicks) {
        realTimeKind = 0;
        confirmations = 1;
    }
    if (!closedOrSweep && event.BarIndex > output->LastBarIndex)
        // A new bar; within the candle of the previous event a per-tick system keeps its trade count.
        output->ResetCounters(!(event.SameCandle && realTimeKind == 0));

    // Any nonzero number is a signal.
    const bool signal = event.Value.Number != 0;
    const bool mayTrade = signal && instance.IsTrading() && output->tradingEnabled;
    // Closed-bar and sweep events neither add to the run of confirmations nor break it; an event
    // that may not trade breaks it.
    if (mayTrade && !closedOrSweep)
        ++output->ConsecutiveCount;
    else if (!mayTrade)
        output->ConsecutiveCount = 0;

    // Alerts do not depend on trading: each signal alerts while alertEnabled is set.
    if (signal && output->alertEnabled)
        Alert(*record, *output);

    // Closed-bar and sweep events trade at once. A real-time event trades only when enough
    // confirmations have been reached, the kind is 0 and no trade has happened since the last full
    // reset. With eventCount 3, the third trading event in a row trades; EventSequenceCount then
    // reaches 1 and blocks further real-time trades.
    if (mayTrade &&
        (closedOrSweep || (output->ConsecutiveCount >= confirmations && realTimeKind == 0 &&
                           output->EventSequenceCount == 0)) &&
        traded.insert(event.InstanceId + "*" + output->VarName).second) {
        // sharedAction_ is reused for each order.
        output->Action.CopyTo(sharedAction_);
        instance.IncrementEventCount(output->VarName, 1);
        ++output->EventSequenceCount;
        if (instance.LastEventBarTime() == event.BarTime)
            instance.SetLastEventBarTime(event.BarTime + OneHour);
        orders_.Send(instance, sharedAction_);
    }
    // The run is cleared once it reaches the needed count, whether or not a trade was sent, so the
    // next trade needs a new run: with eventCount 2, events one and two make 2, the trade goes,
    // and the count returns to 0.
    if (output->ConsecutiveCount >= confirmations)
        output->ConsecutiveCount = 0;
    // Closed-bar and sweep events never move LastBarIndex, so they never start a new bar for
    // real-time events.
    if (!closedOrSweep)
        output->LastBarIndex = event.BarIndex;
}

void TTradingSystemsSet::Alert(const TSHrecord& record, const TTradingSystemPointDescriptor& output) {
    const std::string sound = output.SoundFilePath();
    std::error_code ec;
    // The error_code form of is_regular_file reports a problem instead of throwing; a missing file
    // plays nothing.
    if (!sound.empty() && std::filesystem::is_regular_file(sound, ec))
        WavPlayer().PlayFile(sound);
    // Side "B" is shown as ASK, and any other side as BID.
    const std::string sideWord = record.Side == "B" ? "ASK" : "BID";
    const TProgramOptions* options = ProgramOptions();
    // Alerts go to the separate window only when it exists and the option is on; otherwise they
    // become an activity-log line.
    if (alertWindow_ && options && options->AlertsInSeparateWindow) {
        TTrSytemAlertMsg alert;
        alert.Time = ServerNow();
        alert.InstrumentId = record.InstrumentId;
        alert.Interval = record.IntervalCode;
        alert.SideWord = sideWord;
        alert.SystemName = record.Holder->Caption();
        alert.Message = output.AlertMessage;
        alert.InstanceId = record.Holder->InstanceId();
        alert.OutputVariable = output.VarName;
        alertWindow_->AddAlert(std::move(alert));
        return;
    }
    // An unknown instrument or interval leaves its part of the line empty, and the line is still
    // logged.
    const TInstrumentModel* instrument = InstrumentContainer().FindById(record.InstrumentId);
    const Tinterval* interval = IntervalsList().FindByCode(record.IntervalCode);
    AddActivityLogEntry(MessageKindTradingSystemAlert, TradingSystemAlertAction,
                        {(instrument ? instrument->Name() : std::string()) + " " +
                         (interval ? interval->name : "") + " " + sideWord + " " + output.AlertMessage},
                        ServerNow());
}

} // namespace korvane
