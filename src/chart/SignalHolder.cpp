#include "chart/SignalHolder.h"

#include "core/ActivityLogSink.h"
#include "core/DateTime.h"
#include "core/DetailedLog.h"
#include "core/FloatText.h"
#include "core/Dictionary.h"
#include "core/Seam.h"
#include "core/ServerClock.h"
#include "core/VarParser.h"
#include "market/CandleIntervals.h"
#include "script/ExprArg.h"
#include "script/DataContainers.h"
#include "script/ExprTree.h"
#include "server/InformationNotices.h"
#include "settings/ProgramOptions.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace korvane {

namespace {

std::mutex textsLock;
std::string indicatorStopText =
    "Indicator \"%name%\" generate error with message: \"%msg%\" ! Indicator had been stoped !";

std::atomic<uint64_t> instanceCounter{0};

// The Activity Log's action of a trading system stopped for trades it missed.
constexpr uint8_t InactivityActionIndex = 11;

std::string NewInstanceId() {
    return FormatDateTime("yyyymmddhhnnsszzz", Now()) + std::to_string(++instanceCounter);
}

void ShowInformation(const std::string& text) {
    if (IInformationNotices* notices = Seam<IInformationNotices>())
        notices->AddNotice(text);
    else
        WriteLog("Indicator  " + text, LogName::Script, LogLevel::Always, ServerNow());
}

// "N/A" or the value with the inspect window's number of decimals.
std::string LastValueText(const TSignalData& row, int output, int decimals) {
    if (row.UndefinedFlags[static_cast<size_t>(output)])
        return "N/A";
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, 20), row.Values[static_cast<size_t>(output)]);
    return buffer;
}

} // namespace

void LoadSignalErrorTexts() {
    std::lock_guard lock(textsLock);
    indicatorStopText = TranslateById(
        110031, "Indicator \"%name%\" generate error with message: \"%msg%\" ! Indicator had been stoped !");
}

TSignalHolder::TSignalHolder(TSHDataSource* source)
    : TimeID(FormatDateTime("yyyymmddhhnnsszzz", Now())),
      InstanceUniqueID(NewInstanceId()),
      dataSource_(source),
      compiled_(std::make_unique<TSignalPointList>(source)) {}

TSignalHolder::~TSignalHolder() {
    if (parent_)
        parent_->RemoveChild(this).release(); // the parent is freeing us
    FreeChildren();
    Stop();
    Reset();
    compiled_->Detach();
}

void TSignalHolder::TakeDefinitionLooks(const TSignal& definition) {
    ApplyDefinitionToInstance(*this, definition);
    if (definition_) {
        definition_->Levels.AssignFrom(definition.Levels);
        definition_->Outputs->ApplyAppearanceFrom(*definition.Outputs);
    }
}

void TSignalHolder::SetDefinition(const TSignal* definition) {
    definition_.reset();
    compiled_ = std::make_unique<TSignalPointList>(dataSource_);
    if (!definition)
        return;
    definition_ = std::make_unique<TSignal>();
    definition_->AssignFrom(*definition);
    definition_->ID = definition->ID;
    ID = definition->ID;
    for (int i = 0; i < definition->GetOutputCount(); ++i)
        compiled_->Add(std::make_unique<TSignalPoint>(definition->GetOutputVarName(i), i));
}

std::string TSignalHolder::FormatErrorText(const std::string& message) const {
    std::string templ;
    {
        std::lock_guard lock(textsLock);
        templ = indicatorStopText;
    }
    const std::string name = (definition_ ? definition_->SigName : SigName) + "(" + CaptionText + ")";
    return FillTemplate(templ, {"name", "msg"}, {name, message});
}

void TSignalHolder::DeliverUpdates() {
    if (!childEnabled_ && parent_)
        return;
    DeliverRows();
    ForEachChild([](TSignalHolder& c) {
        try {
            c.DeliverUpdates();
        } catch (const std::exception& e) {
            WriteLog("TSignalHolder.DeliverUpdates  " + std::string(e.what()), LogName::Script, LogLevel::Always,
                     ServerNow());
        }
    });
}

void TSignalHolder::Restart() {
    {
        std::lock_guard lock(calcLock_);
        failed_ = false;
        mathErrorReported_ = false;
    }
    BeforeRestart(true);
    UpdateHintTexts();
    CopyToLinkedDefinition();
    Reset();
    ApplyParameters();
}

int32_t TSignalHolder::BarsForward() const {
    int32_t result = 0;
    for (int i = 0; i < Parameters.Count(); ++i)
        if (auto* p = dynamic_cast<const TBoundIntegerSP*>(Parameters.GetItem(i)); p && p->KindTag == "BarsForward")
            result = std::max(result, p->Value);
    return result;
}

void TSignalHolder::CompileScript() {
    std::lock_guard lock(calcLock_);
    barsForward_ = BarsForward();
    compiled_->Compile(definition_ ? definition_->ScriptText : ScriptText, Parameters, ScriptTradingContext(),
                       GetParentVariable(), *this);
}

void TSignalHolder::Start() {
    {
        std::lock_guard lock(calcLock_);
        updates_.clear();
    }
    if (parent_)
        childEnabled_ = true;
    else if (dataSource_)
        dataSource_->AddHolder(this);
}

void TSignalHolder::Stop() {
    if (parent_)
        childEnabled_ = false;
    else if (dataSource_)
        dataSource_->RemoveHolder(this);
}

void TSignalHolder::SetDataSource(TSHDataSource* source) {
    Stop();
    {
        std::lock_guard lock(calcLock_);
        dataSource_ = source;
        compiled_->SetSource(source);
    }
    Start();
    Reset();
    ForEachChild([source](TSignalHolder& c) { c.SetDataSource(source); });
}

void TSignalHolder::Reset() {
    {
        std::lock_guard lock(calcLock_);
        lastComputed_ = -1;
        lastDataVersion_ = -1;
        // Records of the dropped rows must not reach the views.
        updates_.clear();
        rows_.Clear();
        compiled_->Rewind();
    }
    ForEachChild([](TSignalHolder& c) { c.Reset(); });
}

void TSignalHolder::ApplyParameters() {
    {
        std::lock_guard lock(calcLock_);
        barsForward_ = BarsForward();
        compiled_->ApplyParameters(Parameters, GetParentVariable());
    }
    ForEachChild([](TSignalHolder& c) { c.ApplyParameters(); });
}

void TSignalHolder::RunCalculation() {
    if (failed_ || (parent_ && !childEnabled_))
        return;
    {
        std::lock_guard lock(calcLock_);
        try {
            Calculate();
        } catch (const std::exception& e) {
            WriteLog("TSignalHolder.RunCalculation " + InstanceUniqueID + "  " + e.what(), LogName::Script,
                     LogLevel::Always, ServerNow());
        }
    }
    ForEachChild([](TSignalHolder& c) { c.RunCalculation(); });
}

void TSignalHolder::Calculate() {
    if (!dataSource_ || !compiled_->Script())
        return;
    const int last = dataSource_->Count() - 1;
    if (last < 0)
        return;
    const int64_t version = dataSource_->Stamp();
    if (version != -1 && version <= lastDataVersion_)
        return;
    lastDataVersion_ = version;
    const int forward = std::abs(barsForward_);
    const int end = last + forward;
    const bool firstRun = lastComputed_ < 0;
    TakeScriptMathError();
    try {
        if (firstRun) {
            compiled_->Rewind();
            compiled_->Script()->Calculate(0, end, dataSource_->ContextValue(), true, true);
        } else {
            const int depth = std::abs(compiled_->MaxRequestedDepth()) + forward;
            compiled_->RollBack(depth);
            compiled_->Script()->Calculate(std::max(lastComputed_ - depth, -1), end, dataSource_->ContextValue(),
                                           false, true);
        }
        AppendRows(last, end);
        if (firstRun && TradingSystemEvents && IsTradingActive() && CheckInactivity(last))
            return;
        EvaluateOutputs(end, firstRun);
    } catch (const EScriptAssert& e) {
        failed_ = true;
        Stopped();
        ShowInformation(FormatErrorText(e.what()));
        return;
    }
    lastComputed_ = end;
    if (const std::string message = TakeScriptMathError(); !message.empty())
        ReportMathError(message);
}

void TSignalHolder::ReportMathError(const std::string& message) {
    if (mathErrorReported_)
        return;
    mathErrorReported_ = true;
    const std::string name = (definition_ ? definition_->SigName : SigName) + "(" + CaptionText + ")";
    AddActivityLogEntry(MessageKindError, NoActionIndex, {"Indicator \"" + name + "\": " + message}, ServerNow());
}

void TSignalHolder::AppendRows(int last, int end) {
    TData* lastBar = dataSource_->Item(last);
    for (int i = rows_.Count(); i <= end; ++i) {
        TData* bar = i <= last ? dataSource_->Item(i) : lastBar;
        const int index = rows_.AddComputed(this, bar->Time);
        TSignalData* row = rows_.GetItem(index);
        if (index > 0) {
            row->Prev = rows_.GetItem(index - 1);
            row->Prev->Next = row;
        }
        row->AxisTime = i <= last ? bar->AxisTime : lastBar->AxisTime + (i - last) * lastBar->Duration;
        updates_.push_back({true, index});
    }
}

void TSignalHolder::EvaluateOutputs(int end, bool firstRun) {
    TexprScript& script = *compiled_->Script();
    const int forward = std::abs(barsForward_);
    int depth = compiled_->MaxRequestedDepth();
    for (int o = 0; o < GetOutputCount(); ++o) {
        const std::string varName = GetOutputVarName(o);
        TmountExprVar* var = script.FindVariable(varName);
        if (!var)
            continue;
        IdataStream* stream = var->GetStream();
        if (stream)
            depth = stream->RequestedDepth();
        const int stopCount = std::abs(depth) + forward;
        bool recomputed = false;
        bool sentFirst = false;
        std::vector<TIndicatorEvent> events;
        TTradingWalk trading;
        std::vector<TSignalHolderUpdateInfo> changed;
        int definedPassed = 0;
        for (int j = std::min(end, rows_.Count() - 1); j >= 0; --j) {
            TSignalData& row = *rows_.GetItem(j);
            const bool storedDefined = !row.UndefinedFlags[static_cast<size_t>(o)] && lastComputed_ >= j;
            TScriptValue value = UndefinedValue();
            if (stream) {
                stream->SeekTo(j);
                value = stream->GetCurrent();
            }
            int eventBar = -1;
            if (storedDefined && lastComputed_ < end) {
                recomputed = true;
                eventBar = lastComputed_ - forward;
            }
            if (IndicatorEvents && !value.Undefined && (!firstRun || !sentFirst)) {
                sentFirst = true;
                events.insert(events.begin(), {InstanceUniqueID, eventBar, false, recomputed, j, value.Value, varName,
                                               definition_ ? definition_->ID : ID});
            }
            if (TradingSystemEvents)
                AddTradingEvent(trading, j, end, firstRun, storedDefined, recomputed, eventBar, value,
                                varName);
            row.Values[static_cast<size_t>(o)] = value.Value;
            row.UndefinedFlags[static_cast<size_t>(o)] = value.Undefined;
            if (!firstRun && j <= lastComputed_)
                changed.insert(changed.begin(), {false, j});
            if (storedDefined) {
                if (definedPassed == stopCount)
                    break;
                ++definedPassed;
            }
        }
        // The changed rows go before the added ones (and before those of the earlier outputs).
        updates_.insert(updates_.begin(), changed.begin(), changed.end());
        IIndicatorEventQueue* queue = Seam<IIndicatorEventQueue>();
        if (!events.empty() && queue)
            try {
                queue->QueueIndicatorEvents(std::move(events));
            } catch (const std::exception& e) {
                WriteLog("TSignalHolder.QueueIndicatorEvents  " + std::string(e.what()), LogName::Script,
                         LogLevel::Always, ServerNow());
            }
        if (!trading.Events.empty())
            try {
                QueueTradingSystemEvents(std::move(trading.Events));
            } catch (const std::exception& e) {
                WriteLog("TSignalHolder.QueueTradingSystemEvents  " + std::string(e.what()), LogName::Script,
                         LogLevel::Always, ServerNow());
            }
    }
}

int32_t TSignalHolder::CandleIntervalCode() const {
    return dataSource_ && dataSource_->View() ? dataSource_->View()->IntervalCode() : 0;
}

void TSignalHolder::AddTradingEvent(TTradingWalk& walk, int j, int end, bool firstRun, bool storedDefined,
                                    bool recomputed, int eventBar, const TScriptValue& value,
                                    const std::string& varName) {
    const TDateTime barTime = rows_.GetItem(j)->Time;
    const std::string& definitionId = definition_ ? definition_->ID : ID;
    if (firstRun) {
        // Only the newest value; whether it lies in the candle of the previous event (a restored
        // system) decides whether that candle's trade count is kept.
        if (!value.Undefined && walk.Events.empty() && walk.Sending) {
            const int interval = CandleIntervalCode();
            TIndicatorEvent event{InstanceUniqueID, -1, false, false, j, value.Value, varName, definitionId};
            event.BarTime = barTime;
            const TDateTime last = EventBarTime();
            event.SameCandle =
                last != 0 && GetCloseCandleTime(interval, barTime) == GetCloseCandleTime(interval, last);
            SetEventBarTime(barTime);
            walk.Events.push_back(std::move(event));
            walk.Sending = false;
        }
        return;
    }
    if (walk.Sending && !value.Undefined) {
        TIndicatorEvent event{InstanceUniqueID, eventBar, false, recomputed, j, value.Value, varName, definitionId};
        event.BarTime = barTime;
        walk.Events.insert(walk.Events.begin(), std::move(event));
        if (j == end)
            SetEventBarTime(barTime);
        if (lastComputed_ == end)
            walk.Sending = false;
    }
    if (storedDefined && lastComputed_ < end)
        walk.Sending = false;
}

bool TSignalHolder::CheckInactivity(int last) {
    const TDateTime lastEvent = EventBarTime();
    if (lastEvent == 0)
        return false;
    TexprScript& script = *compiled_->Script();
    for (int o = 0; o < GetOutputCount(); ++o) {
        const std::string varName = GetOutputVarName(o);
        TmountExprVar* var = script.FindVariable(varName);
        if (!var)
            continue;
        IdataStream* stream = var->GetStream();
        if (!stream || !IsActionOutput(varName))
            continue;
        // On a first run no row holds a value yet, so the walk goes on until the bars are older
        // than the last event.
        for (int j = std::min(last, rows_.Count() - 1) - 1; j >= 0; --j) {
            const TDateTime barTime = rows_.GetItem(j)->Time;
            if (barTime < lastEvent)
                break;
            stream->SeekTo(j);
            const TScriptValue value = stream->GetCurrent();
            if (value.Undefined || value.Value == 0)
                continue;
            const std::string text = FormatInactivityText(barTime);
            AddActivityLogEntry(MessageKindError, InactivityActionIndex, {text}, ServerNow());
            ShowInformation(text);
            Stopped();
            return true;
        }
    }
    return false;
}

void TSignalHolder::ResendLastValues() {
    if (!TradingSystemEvents || failed_)
        return;
    std::vector<TIndicatorEvent> events;
    {
        std::lock_guard lock(calcLock_);
        const int count = rows_.Count();
        for (int o = 0; o < GetOutputCount(); ++o)
            for (int j = count - 1; j >= 0; --j) {
                const TSignalData& row = *rows_.GetItem(j);
                if (static_cast<size_t>(o) >= row.Values.size() || row.UndefinedFlags[static_cast<size_t>(o)])
                    continue;
                events.push_back({InstanceUniqueID, count - 1, true, false, -1,
                                  row.Values[static_cast<size_t>(o)], GetOutputVarName(o),
                                  definition_ ? definition_->ID : ID});
                break;
            }
        QueueTradingSystemEvents(std::move(events));
    }
}

void TSignalHolder::DeliverRows() {
    std::vector<TSignalHolderUpdateInfo> updates;
    {
        std::lock_guard lock(calcLock_);
        updates.swap(updates_);
    }
    for (const TSignalHolderUpdateInfo& u : updates) {
        if (dataSource_ && dataSource_->Stopping())
            break; // the chart is closing: its views are going
        if (u.Row >= rows_.Count())
            continue;
        TSignalData& row = *rows_.GetItem(u.Row);
        if (u.Added && OnRowAdded)
            OnRowAdded(*this, row);
        else if (!u.Added && OnRowChanged)
            OnRowChanged(*this, row);
    }
    if (rows_.Count() > 0) {
        const int decimals = ProgramOptions() ? ProgramOptions()->GetIntDef("InspectWinDigitsAfterPoint", 1) : 1;
        const TSignalData& lastRow = *rows_.GetItem(rows_.Count() - 1);
        for (int o = 0; o < GetOutputCount() && o < static_cast<int>(lastRow.Values.size()); ++o)
            GetOutput(o).LastValueText = LastValueText(lastRow, o, decimals);
    }
    UpdateHintTexts();
    CopyToLinkedDefinition();
}

void TSignalHolder::CopyToLinkedDefinition() {
    if (!LinkedDefinition)
        return;
    for (int i = 0; i < LinkedDefinition->GetOutputCount(); ++i)
        for (int o = 0; o < GetOutputCount(); ++o)
            if (GetOutputVarName(o) == LinkedDefinition->GetOutputVarName(i))
                LinkedDefinition->GetOutput(i).LastValueText = GetOutput(o).LastValueText;
    LinkedDefinition->Parameters.AssignFrom(Parameters);
    LinkedDefinition->UpdateHintTexts();
}

std::string TSignalHolder::GetParamsText() const {
    if (definition_ && !definition_->LabelMask.empty())
        return CaptionText;
    std::string text = definition_ ? definition_->ShortName : ShortName;
    for (int i = 0; i < Parameters.Count(); ++i)
        text += " " + Parameters.GetItem(i)->Name + "=" + Parameters.GetItem(i)->GetAsString();
    return text;
}

IdataStream* TSignalHolder::GetScriptVariable(const std::string& name) const {
    if (!compiled_->Script())
        return nullptr;
    TmountExprVar* var = compiled_->Script()->FindVariable(name);
    return var ? var->GetStream() : nullptr;
}

IdataStream* TSignalHolder::GetLastOutputVariable() const {
    const int count = GetOutputCount();
    return count > 0 ? GetScriptVariable(GetOutputVarName(count - 1)) : nullptr;
}

IdataStream* TSignalHolder::GetParentVariable() const {
    if (!parent_)
        return nullptr;
    try {
        return ParentVarName.empty() ? parent_->GetLastOutputVariable() : parent_->GetScriptVariable(ParentVarName);
    } catch (const std::exception&) {
        return nullptr; // a parent without that output reads as no parent series
    }
}

template <class Visit> void TSignalHolder::ForEachChild(Visit visit) const {
    std::lock_guard lock(childrenLock_);
    for (const auto& c : children_)
        visit(*c);
}

void TSignalHolder::AddChild(std::unique_ptr<TSignalHolder> child) {
    std::lock_guard lock(childrenLock_);
    for (const auto& c : children_)
        if (c.get() == child.get())
            return;
    child->parent_ = this;
    children_.push_back(std::move(child));
}

std::unique_ptr<TSignalHolder> TSignalHolder::RemoveChild(TSignalHolder* child) {
    std::lock_guard lock(childrenLock_);
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it->get() == child) {
            std::unique_ptr<TSignalHolder> taken = std::move(*it);
            children_.erase(it);
            return taken;
        }
    return nullptr;
}

void TSignalHolder::FreeChildren() {
    std::vector<std::unique_ptr<TSignalHolder>> children;
    {
        std::lock_guard lock(childrenLock_);
        children.swap(children_);
    }
    for (auto& c : children)
        c->parent_ = nullptr;
}

bool TSignalHolder::HasDescendant(const TSignalHolder* holder) const {
    std::lock_guard lock(childrenLock_);
    for (const auto& c : children_)
        if (c.get() == holder || c->HasDescendant(holder))
            return true;
    return false;
}

void TSignalHolder::CollectDescendants(std::vector<TSignalHolder*>& list) const {
    std::lock_guard lock(childrenLock_);
    for (const auto& c : children_) {
        list.push_back(c.get());
        c->CollectDescendants(list);
    }
}

void TSignalHolder::ClearDataSourceLinks() {
    ForEachChild([](TSignalHolder& c) {
        c.dataSource_ = nullptr;
        c.ClearDataSourceLinks();
    });
}

int TSignalHolder::ChildCount() const {
    std::lock_guard lock(childrenLock_);
    return static_cast<int>(children_.size());
}

TSignalHolder* TSignalHolder::Child(int index) const {
    std::lock_guard lock(childrenLock_);
    return children_.at(static_cast<size_t>(index)).get();
}

bool TSignalHolder::DumpDataArrays(const std::string& fileName) {
    std::lock_guard lock(calcLock_);
    std::string text = "DATA ARRAYS\nTime\tOpen\tHIgh\tLow\tClose";
    for (int o = 0; o < GetOutputCount(); ++o)
        text += "\t" + GetOutputVarName(o);
    text += "\n";
    const int last = dataSource_ ? dataSource_->Count() - 1 : -1;
    TexprScript* script = compiled_->Script();
    // Indices past the data repeat the last bar, as the rows beyond it do.
    for (int i = 0; last >= 0 && i <= last + 20; ++i) {
        const TData* item = dataSource_->Item(std::min(i, last));
        const auto* bar = dynamic_cast<const Tcandle*>(item);
        text += FormatDateTime("yyyy.mm.dd hh:nn:ss", item->Time);
        for (double price : {bar ? bar->Open : 0.0, bar ? bar->High : 0.0, bar ? bar->Low : 0.0,
                             bar ? bar->Close : 0.0})
            text += "\t" + FormatFixed(price, 15, 4);
        for (int o = 0; o < GetOutputCount(); ++o) {
            TmountExprVar* var = script ? script->FindVariable(GetOutputVarName(o)) : nullptr;
            IdataStream* stream = var ? var->GetStream() : nullptr;
            if (!var) {
                text += "\t[NOT ASSIGNED]";
                continue;
            }
            TScriptValue value = UndefinedValue();
            if (stream && stream->SeekTo(i) == i)
                value = stream->GetCurrent();
            text += "\t" + (value.Undefined ? std::string("NULL") : FormatFixed(value.Value, 15, 6));
        }
        text += "\n";
    }
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    file << text;
    return static_cast<bool>(file.flush());
}

} // namespace korvane
