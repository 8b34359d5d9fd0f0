#pragma once
#include "script/DataContainers.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace korvane {

class TSHDataSource;

// An ordered list of chart data items, owning them or not (chosen at creation). The caller
// links the items to their neighbours. No lock: see the data sources below for who touches it.
class TDataSource {
public:
    explicit TDataSource(bool ownsItems) : ownsItems_(ownsItems) {}
    virtual ~TDataSource();
    TDataSource(const TDataSource&) = delete;
    TDataSource& operator=(const TDataSource&) = delete;

    void Add(TData* item) { items_.push_back(item); }
    void Insert(int index, TData* item);
    // Raises std::out_of_range outside the list.
    TData* Item(int index) const { return items_.at(static_cast<size_t>(index)); }
    int Count() const { return static_cast<int>(items_.size()); }
    TData* LastItem() const { return items_.empty() ? nullptr : items_.back(); }
    // Ignored outside the list; frees the item when the list owns it.
    void DeleteAt(int index);
    void DeleteLast() { DeleteAt(Count() - 1); }
    // Removes (never frees) every item whose time lies in [from, to].
    void RemoveTimeRange(TDateTime from, TDateTime to);
    // Removes (never frees) every item the test picks.
    void RemoveIf(const std::function<bool(const TData*)>& pick);
    virtual void Clear();

private:
    bool ownsItems_;
    std::vector<TData*> items_;
};

// An indicator or trading-system instance computing over a data source (the chart's indicator
// instances implement it). Each operation is called under the source's instance-list lock.
class IDataSourceHolder {
public:
    // On the source's worker thread: computes over the source's items.
    virtual void CalculateOn(TSHDataSource& source) = 0;
    // On the main thread, while the worker waits: makes the new results visible.
    virtual void PublishResults() = 0;
    // Forgets what was computed, so the next calculation starts from the first bar.
    virtual void ResetCalculation() = 0;
    // On the worker of a trading-system source after every cycle.
    virtual void RunTradingSystemStep() {}

protected:
    ~IDataSourceHolder() = default;
};

// What a data source needs of the candle view it serves (the chart's views implement it).
class IDataSourceView {
public:
    // True when the view belongs to a chart model that has a window.
    virtual bool HasChartWindow() const = 0;
    virtual int32_t InstrumentId() const = 0;
    virtual int32_t IntervalCode() const = 0;

protected:
    ~IDataSourceView() = default;
};

// The calculation data source of one candle view: the candles scripts read (not owned), the
// candles the main thread queued, the instances computing over them and one worker thread.
// Each wake-up runs one cycle on the worker: move the queued candles (counting one change),
// let every instance compute, hand the results over on the main thread (RunOnMainThread; the
// worker waits) and notify the view. Several wake-ups before a cycle starts give one cycle.
// The worker starts with the first instance; destroying the source stops it, waiting at most
// 20 s while draining the main-thread queue. Main thread for every operation but Stamp.
class TSHDataSource : public TDataSource {
public:
    explicit TSHDataSource(IDataSourceView* view = nullptr);
    ~TSHDataSource() override;

    // The candle is appended to the items by the next cycle. Failures are ignored.
    void AddPending(TData* candle);
    // Adds the instance (once) and wakes the worker, starting it for the first instance.
    void AddHolder(IDataSourceHolder* holder);
    void RemoveHolder(IDataSourceHolder* holder);
    int HolderCount() const;
    void WakeWorker();
    // Counts one change without a candle and wakes the worker.
    void RequestRecalc();
    void ResetHolders();
    // The change counter back to 0, the queued candles dropped, the items cleared.
    void Clear() override;
    // The critical section over the candles and the queue: the view holds it while it changes
    // a candle, the worker while it takes the queued ones, instances while they read. Reentrant.
    void EnterSection() { lock_.lock(); }
    void LeaveSection() { lock_.unlock(); }
    // One change counted by a caller inside the section; the worker is not woken.
    void CountChangeInSection() { ++stamp_; }
    // The candles the view no longer holds taken out of the items and the queue (never freed).
    void Forget(const std::vector<const TData*>& candles);
    virtual void NotifyView();

    // Changes of the candle data; any thread.
    int64_t Stamp() const;
    void SetContextValue(int32_t value) { contextValue_ = value; }
    int32_t ContextValue() const { return contextValue_; }
    IDataSourceView* View() const { return view_; }
    // Cycles completed since the worker started; any thread (tests and benchmarks).
    int64_t CycleCount() const { return cycles_.load(); }
    bool WorkerStarted() const;
    // The source is going: its worker ends, and deliveries on the way end early.
    bool Stopping() const;

protected:
    // The instance list, locked: trading-system sources run their steps under it.
    template <class Visit> void ForEachHolder(Visit visit) {
        std::lock_guard lock(holdersLock_);
        for (IDataSourceHolder* h : holders_)
            visit(*h);
    }
    // Subclasses with their own NotifyView call it first thing in their destructor.
    void StopWorker();

private:
    struct TWorkerState;
    void WorkerLoop();
    void RunCycle();

    IDataSourceView* view_;
    mutable std::recursive_mutex lock_; // the items, the pending list and the change counter
    std::vector<TData*> pending_;
    int64_t stamp_ = 0;
    mutable std::recursive_mutex holdersLock_;
    std::vector<IDataSourceHolder*> holders_;
    std::shared_ptr<TWorkerState> worker_;
    std::atomic<int32_t> contextValue_{-1};
    std::atomic<int64_t> cycles_{0};
};

// The data source of a trading-system view: after every cycle each instance runs its
// trading-system step (a failing one does not stop the others); no window is flagged.
class TTSdataSource : public TSHDataSource {
public:
    using TSHDataSource::TSHDataSource;
    ~TTSdataSource() override { StopWorker(); }
    void NotifyView() override;
};

// Indexed reading of a data source's candles.
class TCandleDataSource {
public:
    explicit TCandleDataSource(const TSHDataSource& source) : source_(source) {}
    TData* GetItem(int index) const { return source_.Item(index); }
    int Count() const { return source_.Count(); }

private:
    const TSHDataSource& source_;
};

// The computed items of one indicator instance; owns them.
class TSignalDataSource {
public:
    void Clear() { items_.Clear(); }
    TSignalData* GetItem(int index) const { return static_cast<TSignalData*>(items_.Item(index)); }
    int Count() const { return items_.Count(); }
    // Appends an item with one value per output of the instance, bound to it, at that time and
    // one minute long; answers its index.
    int AddComputed(ISignalDataHolder* instance, TDateTime time);

private:
    TDataSource items_{true};
};

} // namespace korvane
