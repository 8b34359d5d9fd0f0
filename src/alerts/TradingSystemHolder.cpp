/*
 * Runs one trading-system instance on an instrument, interval and side. The main thread sets its
 * definition, compiles it and switches trading. Compiling first copies the edited account into the
 * active info under the lock and adds any missing counters. The calculation thread reads the
 * trading flag, counters, state key and pip size through the locked getters. Computed rows reach a
 * bound output view through the row callbacks, and events are converted and pushed to the set's
 * alert queue.
 */
#include "alerts/TradingSystemHolder.h"

#include "alerts/TradingStateContainer.h"
#include "core/ChartUpdateFlags.h"
#include "core/DateTime.h"
#include "core/Dictionary.h"
#include "core/KOInternalMessageHolder.h"
#include "core/NumberText.h"
#include "core/Seam.h"
#include "market/CandleIntervals.h"
#include "market/InstrumentContainer.h"
#include "script/ScriptTradingInfo.h"

#include <stdexcept>

namespace korvane {

// Leaves SavedAccountNumber untouched, so the account number read from the saved settings is kept
// across a change of account.
void TTradingInfo::Assign(const TTradingInfo& other) {
    AccountId = other.AccountId;
    AccountNumber = other.AccountNumber;
    Amount = other.Amount;
}

TDateTime ParseLastBarTime(const std::string& text) {
    // Fixed widths give year, month, day, hour, minute, second and millisecond, 17 characters in
    // all. A 16-character text fails at the last piece and returns 0, and characters past the 17th
    // are ignored.
    static constexpr int Widths[] = {4, 2, 2, 2, 2, 2, 3};
    int parts[7] = {};
    size_t at = 0;
    for (int i = 0; i < 7; ++i) {
        if (at + Widths[i] > text.size())
            return 0;
        // A piece that is no number counts 0 (and so, as a month or day, makes the date invalid).
        if (!TryParseInt(std::string_view(text).substr(at, Widths[i]), parts[i]))
            parts[i] = 0;
        at += Widths[i];
    }
    try {
        return EncodeDateTime(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6]);
    } catch (const std::invalid_argument&) {
        return 0;
    }
}

TtradingSystemHolder::TtradingSystemHolder(TSHDataSource* source, int32_t instrumentId, int32_t intervalCode,
                                           std::string side)
    : TSignalHolder(source), instrumentId_(instrumentId), intervalCode_(intervalCode),
      side_(std::move(side)) {
    RecreateOutputs();
    IndicatorEvents = false;
    TradingSystemEvents = true;
}

void TtradingSystemHolder::QueueTradingSystemEvents(std::vector<TIndicatorEvent> events) {
    if (!EventQueue)
        return;
    // Strings are moved out of the events, which the caller hands over by value; bar time and the
    // same-candle flag are set after construction.
    std::vector<TalertEventInfo> converted;
    converted.reserve(events.size());
    for (TIndicatorEvent& e : events) {
        TalertEventInfo& info = converted.emplace_back(std::move(e.InstanceId), std::move(e.DefinitionId),
                                                       std::move(e.OutputName), TalertValue{false, e.Value},
                                                       e.BarIndex, e.Recomputed, e.Resent, e.BarNumber);
        info.BarTime = e.BarTime;
        info.SameCandle = e.SameCandle;
    }
    EventQueue->PushAll(std::move(converted));
    // One signal for the whole batch, after every event is pushed.
    EventQueue->Signal();
}

void TtradingSystemHolder::SetOutputView(TBaseGraphicsView* view) {
    // The view is captured by pointer and must outlive these callbacks.
    OnRowAdded = [view](TSignalHolder& holder, TSignalData& row) {
        const int count = view->CandleCount();
        // A row not later than the last shown one means the computation started again from the
        // first bar, so the view is cleared first. For example, with the last row at axis time
        // 100, a new row at 50 clears the view.
        if (count > 0 && view->GetCandle(count - 1)->AxisTime >= row.AxisTime)
            view->Clear();
        view->AddSignalData(&holder, row);
    };
    OnRowChanged = [view](TSignalHolder& holder, TSignalData& row) { view->UpdateSignalData(&holder, row); };
}

void TtradingSystemHolder::SetSignal(const TSignal& definition) {
    SetDefinition(&definition);
    AssignFrom(definition);
    UpdateHintTexts();
}

void TtradingSystemHolder::Compile() {
    // Order matters: the key and active account come from the edited info first, then a counter
    // exists for each output, then the script is compiled.
    UpdateTradingStateKey();
    EnsureEventCounters();
    CompileScript();
}

void TtradingSystemHolder::SetTrading(bool on, bool fullReset) {
    // Its charts' captions say at once whether it trades.
    KOInternalMessageHolder().PostToBound(instrumentId_, chartflag::SystemTradingState);
    if (on) {
        // Event counts are zeroed only on a full reset; outputs are reset either way, with the
        // same flag passed on.
        if (fullReset)
            ResetEventCounts();
        ResetOutputs(fullReset);
        // The flag is set before the recalculation is requested, so the new calculation sees
        // trading on.
        trading_ = true;
        if (TSHDataSource* source = DataSource())
            source->RequestRecalc();
    } else {
        trading_ = false;
    }
}

void TtradingSystemHolder::UpdateTradingStateKey() {
    std::lock_guard g(lock_);
    stateKey_ = TTradingStateContainer::MakeKey(instrumentId_, EditedTradingInfo.AccountId);
    activeInfo_.Assign(EditedTradingInfo);
}

void TtradingSystemHolder::EnsureEventCounters() {
    std::lock_guard g(lock_);
    // Adds a zero counter for each output name not yet present; existing counts are kept,
    // including those for names that are no longer outputs.
    for (int i = 0; i < GetOutputCount(); ++i) {
        const std::string name = GetOutputVarName(i);
        bool known = false;
        for (const TeventInfoRecord& c : counters_)
            known = known || c.VarName == name;
        if (!known)
            counters_.push_back({name, 0});
    }
}

void TtradingSystemHolder::ResetEventCounts() {
    std::lock_guard g(lock_);
    for (TeventInfoRecord& c : counters_)
        c.Count = 0;
}

int TtradingSystemHolder::GetEventCount(const std::string& varName) const {
    std::lock_guard g(lock_);
    for (const TeventInfoRecord& c : counters_)
        if (c.VarName == varName)
            return c.Count;
    return 0;
}

std::vector<TeventInfoRecord> TtradingSystemHolder::EventCounters() const {
    std::lock_guard g(lock_);
    return counters_;
}

void TtradingSystemHolder::IncrementEventCount(const std::string& varName, int delta) {
    std::lock_guard g(lock_);
    // If names repeat, every matching record changes; an unknown name changes nothing.
    for (TeventInfoRecord& c : counters_)
        if (c.VarName == varName)
            c.Count += delta;
}

void TtradingSystemHolder::ResetOutputs(bool full) {
    for (int i = 0; i < GetOutputCount(); ++i)
        TradingOutputs().Output(i).ResetState(full);
}

std::string TtradingSystemHolder::FormatErrorText(const std::string& message) const {
    const std::string templ = TranslateById(
        110030,
        "Trading system \"%name%\" running for %instrument% %interval% %bs% generate error with message: "
        "\"%msg%\" ! System had been stoped !");
    const TInstrumentModel* instrument = InstrumentContainer().FindById(instrumentId_);
    // Prefers the library definition's name, then adds the caption in parentheses.
    const std::string name =
        (DefinitionCopy() ? DefinitionCopy()->SigName : SigName) + "(" + CaptionText + ")";
    return FillTemplate(templ, {"name", "instrument", "interval", "bs", "msg"},
                        {name, instrument ? instrument->Name() : std::string(),
                         IntervalDisplayNameByIndex(IntervalIndexOfCode(intervalCode_)), side_, message});
}

bool TtradingSystemHolder::IsActionOutput(const std::string& varName) const {
    const auto* output = static_cast<const TTradingSystemPointDescriptor*>(Outputs->FindByVarName(varName));
    return output && output->tradingEnabled;
}

TVarParser TtradingSystemHolder::NoticeVars() const {
    TVarParser vars;
    const TInstrumentModel* instrument = InstrumentContainer().FindById(instrumentId_);
    vars.AddVar("instrument", instrument ? instrument->Name() : std::string());
    vars.AddVar("interval", IntervalDisplayNameByIndex(IntervalIndexOfCode(intervalCode_)));
    vars.AddVar("bs", side_);
    vars.AddVar("systemname", DefinitionCopy() ? DefinitionCopy()->SigName : SigName);
    return vars;
}

std::string TtradingSystemHolder::FormatInactivityText(TDateTime barTime) const {
    TVarParser vars = NoticeVars();
    vars.AddVar("datetime", FormatDateTime("yyyy.mm.dd hh:nn:ss", barTime));
    return vars.Substitute(
        "Trading system %systemname% running for %instrument% %interval% %bs% detect trading "
        "actions in inactivity period at %datetime%. Trading system stopped");
}

// These are the active values, set in UpdateTradingStateKey, so account edits take effect at the
// next Compile.
int64_t TtradingSystemHolder::ActiveAccountId() const {
    std::lock_guard g(lock_);
    return activeInfo_.AccountId;
}

double TtradingSystemHolder::TradingAmount() const {
    std::lock_guard g(lock_);
    return activeInfo_.Amount;
}

std::string TtradingSystemHolder::GetStateKey() {
    std::lock_guard g(lock_);
    return stateKey_;
}

double TtradingSystemHolder::GetPoint() {
    // The market's thread-safe copy: this runs on the calculation thread.
    IScriptTradingInfo* info = Seam<IScriptTradingInfo>();
    // With no trading info registered, the point is 0.0.
    return info ? info->PipSize(instrumentId_) : 0.0;
}

int TtradingSystemHolder::GetDigits() {
    return DecimalsOf(GetPoint());
}

} // namespace korvane
