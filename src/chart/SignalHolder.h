#pragma once
#include "chart/IndicatorEventQueue.h"
#include "script/DataSource.h"
#include "script/Signal.h"
#include "script/SignalPointList.h"

#include <pugixml.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace korvane {

class TSignalContainer;

// A row of an instance was added (true) or changed (false).
struct TSignalHolderUpdateInfo {
    bool Added = false;
    int32_t Row = 0;
};

// One indicator attached to a chart: its own copy of the library definition with the user's
// parameters and looks, the script compiled for the chart's candles and the rows it computed.
// The data source's worker calls CalculateOn (incremental: only new or still changing bars are
// evaluated); the main thread then gets PublishResults, which hands the changed rows to
// OnRowAdded / OnRowChanged. Children read this instance's output and run right after it; the
// instance owns them. Everything but the calculation runs on the main thread.
class TSignalHolder : public TSignal, public IDataSourceHolder, public ISignalDataHolder {
public:
    explicit TSignalHolder(TSHDataSource* source);
    ~TSignalHolder() override;
    TSignalHolder(const TSignalHolder&) = delete;
    TSignalHolder& operator=(const TSignalHolder&) = delete;

    int GetOutputCount() const override { return TSignal::GetOutputCount(); }

    // Takes a copy of the definition (null: none) and its ID, and one compiled point per output.
    virtual void SetDefinition(const TSignal* definition);
    // The stop text with %name% = "Name(caption)" and %msg% = message.
    virtual std::string FormatErrorText(const std::string& message) const;
    virtual void Stopped() {}
    virtual uint8_t GetRealTimeEventKind() const { return 0; }
    virtual void DeliverUpdates();
    virtual void BeforeRestart(bool) {}
    // Clears the failed state and computes again from the first bar.
    virtual void Restart();
    virtual void AfterSystemStep() {}
    // A trading system's instance rather than an indicator's (its lines and label sit on the
    // trading-system layers).
    virtual bool IsTradingSystem() const { return false; }
    // What a trading system's script asks of its instance; null for an indicator.
    virtual ItradingContext* ScriptTradingContext() { return nullptr; }
    // Where a trading system's output events go (calculation thread); an indicator sends none.
    virtual void QueueTradingSystemEvents(std::vector<TIndicatorEvent>) {}
    // The interval of the bars it computes on (its data source's view; 0 without one).
    virtual int32_t CandleIntervalCode() const;
    // A trading system that trades now; its first calculation then looks for trades it missed.
    virtual bool IsTradingActive() const { return false; }
    // The output of that name trades when it fires.
    virtual bool IsActionOutput(const std::string&) const { return false; }
    // The notice of a trading system that found a trade in the bars it missed (bar's time).
    virtual std::string FormatInactivityText(TDateTime) const { return {}; }
    // A trading system's time of the bar of its latest event (0: none); both threads.
    TDateTime EventBarTime() const { return eventBarTime_.load(); }
    void SetEventBarTime(TDateTime time) { eventBarTime_ = time; }

    // Compiles the definition copy's script with the parameters and the parent's output.
    // Raises ESparserError.
    void CompileScript();
    void Start();
    void Stop();
    // Rebinds this instance and its children to another source and resets them.
    void SetDataSource(TSHDataSource* source);
    TSHDataSource* DataSource() const { return dataSource_; }
    void Reset();
    void ApplyParameters();
    void RunCalculation();
    void DeliverRows();
    // A trading system's newest defined value of every output, queued again (marked resent).
    void ResendLastValues();
    std::string GetParamsText() const;
    IdataStream* GetScriptVariable(const std::string& name) const;
    IdataStream* GetLastOutputVariable() const;
    IdataStream* GetParentVariable() const;
    int32_t BarsForward() const;

    void AddChild(std::unique_ptr<TSignalHolder> child);
    // Gives the child back (null when it is not a child).
    std::unique_ptr<TSignalHolder> RemoveChild(TSignalHolder* child);
    void FreeChildren();
    bool HasDescendant(const TSignalHolder* holder) const;
    void CollectDescendants(std::vector<TSignalHolder*>& list) const;
    void ClearDataSourceLinks();
    int ChildCount() const;
    TSignalHolder* Child(int index) const;
    TSignalHolder* Parent() const { return parent_; }
    void CopyToLinkedDefinition();
    // The definition's levels and line looks, for the instance and the copy it follows.
    void TakeDefinitionLooks(const TSignal& definition);
    void SetTimeID(const std::string& text) { TimeID = text; }
    // The bars and the outputs' values, one tab-separated line per bar to 20 past the last, in
    // a text file for looking into a study. False when the file cannot be written.
    bool DumpDataArrays(const std::string& fileName);

    // The "SignalHolder" element; LoadFromXML never raises.
    bool LoadFromXML(const pugi::xml_node& node) override;
    void SaveToXML(pugi::xml_node& parent) const override;
    void LoadChildren(const pugi::xml_node& node);
    void SaveChildren(pugi::xml_node& node) const;

    // IDataSourceHolder
    void CalculateOn(TSHDataSource&) override { RunCalculation(); }
    void PublishResults() override { DeliverUpdates(); }
    void ResetCalculation() override { Reset(); }

    const TSignalDataSource& Rows() const { return rows_; }
    int LastComputedBar() const { return lastComputed_; }
    bool Failed() const { return failed_; }
    const TSignal* DefinitionCopy() const { return definition_.get(); }
    TSignalPointList& Compiled() const { return *compiled_; }

    std::function<void(TSignalHolder&, TSignalData&)> OnRowAdded;
    std::function<void(TSignalHolder&, TSignalData&)> OnRowChanged;
    TSignal* LinkedDefinition = nullptr; // not owned
    TSignalContainer* Container = nullptr; // the list holding it; it unlinks the instance before freeing it
    std::string TimeID;
    std::string InstanceUniqueID;
    std::string ParentVarName;
    double FrameUniqueID = 0.0;
    bool IndicatorEvents = true;
    bool TradingSystemEvents = false;
    bool SaveFlag = true;
    bool Loaded = false;
    bool MyDifferent = false;
    bool DefPos = false;
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    double RealValue = 0.0;
    int32_t IntShift = 0;

private:
    void Calculate();
    void EvaluateOutputs(int end, bool firstRun);
    // The trading-system events of one output's walk: the value of bar j, stored before or not.
    struct TTradingWalk {
        bool Sending = true;
        std::vector<TIndicatorEvent> Events;
    };
    void AddTradingEvent(TTradingWalk& walk, int j, int end, bool firstRun, bool storedDefined, bool recomputed,
                         int eventBar, const TScriptValue& value, const std::string& varName);
    void AppendRows(int last, int end);
    // True when an action output fired on a bar at or after the last event time that is not the
    // newest one: the system was away while it should have traded. It is told and stopped.
    bool CheckInactivity(int last);
    void ReportMathError(const std::string& message);
    template <class Visit> void ForEachChild(Visit visit) const;

    std::recursive_mutex calcLock_;
    mutable std::recursive_mutex childrenLock_;
    std::vector<std::unique_ptr<TSignalHolder>> children_;
    TSignalHolder* parent_ = nullptr;
    bool childEnabled_ = false;
    int32_t barsForward_ = 0;
    std::vector<TSignalHolderUpdateInfo> updates_;
    int lastComputed_ = -1;
    int64_t lastDataVersion_ = -1;
    bool failed_ = false;
    bool mathErrorReported_ = false;
    std::unique_ptr<TSignal> definition_;
    TSHDataSource* dataSource_;
    std::atomic<TDateTime> eventBarTime_{0};
    std::unique_ptr<TSignalPointList> compiled_;
    TSignalDataSource rows_;
};

// Fills the stop texts from the dictionary (start-up and after a language change).
void LoadSignalErrorTexts();

} // namespace korvane
