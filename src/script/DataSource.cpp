#include "script/DataSource.h"

#include "core/ChartUpdateFlags.h"
#include "core/DetailedLog.h"
#include "core/KOInternalMessageHolder.h"
#include "core/MainThread.h"
#include "core/ServerClock.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>

namespace korvane {

namespace {

constexpr int StopRounds = 400;
constexpr auto StopRoundLength = std::chrono::milliseconds(50);

} // namespace

TDataSource::~TDataSource() {
    TDataSource::Clear();
}

void TDataSource::Insert(int index, TData* item) {
    items_.insert(items_.begin() + std::clamp(index, 0, Count()), item);
}

void TDataSource::DeleteAt(int index) {
    if (index < 0 || index >= Count())
        return;
    TData* item = items_[static_cast<size_t>(index)];
    items_.erase(items_.begin() + index);
    if (ownsItems_)
        delete item;
}

void TDataSource::RemoveTimeRange(TDateTime from, TDateTime to) {
    std::erase_if(items_, [&](const TData* d) { return d->Time >= from && d->Time <= to; });
}

void TDataSource::RemoveIf(const std::function<bool(const TData*)>& pick) {
    std::erase_if(items_, pick);
}

void TDataSource::Clear() {
    if (ownsItems_)
        for (TData* item : items_)
            delete item;
    items_.clear();
}

// What the worker thread shares with its source: the wake-up event and the flags. The thread
// keeps it alive, so a worker that outlives a stuck shutdown still finds its event.
struct TSHDataSource::TWorkerState {
    std::mutex lock;
    std::condition_variable wake;
    bool signalled = false; // auto-reset event
    bool terminate = false;
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    std::thread thread;

    void Signal() {
        {
            std::lock_guard guard(lock);
            signalled = true;
        }
        wake.notify_one();
    }
    // False when the thread is to end.
    bool Wait() {
        std::unique_lock guard(lock);
        wake.wait(guard, [this] { return signalled || terminate || stop; });
        signalled = false;
        return !terminate && !stop;
    }
};

TSHDataSource::TSHDataSource(IDataSourceView* view)
    : TDataSource(false), view_(view), worker_(std::make_shared<TWorkerState>()) {}

TSHDataSource::~TSHDataSource() {
    StopWorker();
}

void TSHDataSource::StopWorker() {
    const std::shared_ptr<TWorkerState> w = worker_;
    if (!w->thread.joinable())
        return;
    {
        std::lock_guard guard(w->lock);
        w->terminate = true;
        w->stop = true;
    }
    w->wake.notify_one();
    try {
        // A worker blocked in the hand-over needs the main thread to run it.
        for (int round = 0; round < StopRounds && !w->finished; ++round) {
            w->Signal();
            if (IsMainThread())
                DrainMainThreadQueue();
            if (!w->finished)
                std::this_thread::sleep_for(StopRoundLength);
        }
    } catch (const std::exception& e) {
        LogFailure("Stopping a calculation thread", e);
    }
    if (w->finished) {
        w->thread.join();
    } else {
        WriteLog("A calculation thread did not stop in time; it is left to end by itself", LogName::Script,
                 LogLevel::Always, ServerNow());
        w->thread.detach();
    }
}

bool TSHDataSource::Stopping() const {
    return worker_->stop;
}

bool TSHDataSource::WorkerStarted() const {
    return worker_->thread.joinable();
}

void TSHDataSource::AddPending(TData* candle) {
    try {
        std::lock_guard guard(lock_);
        pending_.push_back(candle);
    } catch (const std::exception& e) {
        LogFailure("TSHDataSource.AddPending", e); // the candle is lost for the scripts
    }
}

void TSHDataSource::AddHolder(IDataSourceHolder* holder) {
    bool first = false;
    {
        std::lock_guard guard(holdersLock_);
        if (std::find(holders_.begin(), holders_.end(), holder) != holders_.end())
            return;
        holders_.push_back(holder);
        first = holders_.size() == 1;
    }
    if (first && !worker_->thread.joinable()) {
        worker_->stop = false;
        worker_->finished = false;
        {
            // Wake-ups before there was a worker are covered by the one below.
            std::lock_guard guard(worker_->lock);
            worker_->signalled = false;
        }
        worker_->thread = std::thread([this, state = worker_] {
            WorkerLoop();
            state->finished = true;
        });
    }
    WakeWorker();
}

void TSHDataSource::RemoveHolder(IDataSourceHolder* holder) {
    std::lock_guard guard(holdersLock_);
    std::erase(holders_, holder);
}

int TSHDataSource::HolderCount() const {
    std::lock_guard guard(holdersLock_);
    return static_cast<int>(holders_.size());
}

void TSHDataSource::WakeWorker() {
    worker_->Signal();
}

void TSHDataSource::RequestRecalc() {
    {
        std::lock_guard guard(lock_);
        ++stamp_;
    }
    WakeWorker();
}

void TSHDataSource::ResetHolders() {
    ForEachHolder([](IDataSourceHolder& h) { h.ResetCalculation(); });
}

void TSHDataSource::Clear() {
    std::lock_guard guard(lock_); // the worker may be taking queued candles
    stamp_ = 0;
    pending_.clear();
    TDataSource::Clear();
}

void TSHDataSource::Forget(const std::vector<const TData*>& candles) {
    if (candles.empty())
        return;
    const std::unordered_set<const TData*> set(candles.begin(), candles.end());
    const auto gone = [&](const TData* d) { return set.contains(d); };
    std::lock_guard guard(lock_);
    std::erase_if(pending_, gone);
    RemoveIf(gone);
    ++stamp_;
}

int64_t TSHDataSource::Stamp() const {
    std::lock_guard guard(lock_);
    return stamp_;
}

void TSHDataSource::NotifyView() {
    try {
        if (view_ && view_->HasChartWindow())
            KOInternalMessageHolder().PostToBoundTag(view_->InstrumentId(), view_->IntervalCode(),
                                                     chartflag::IndicatorData);
    } catch (const std::exception& e) {
        LogFailure("TSHDataSource.NotifyView", e);
    }
}

void TSHDataSource::WorkerLoop() {
    while (worker_->Wait()) {
        try {
            RunCycle();
        } catch (const std::exception& e) {
            // The cycle ends; the next wake-up starts a new one.
            WriteLog(std::string("TSHDataSourceThread.Execute  ") + e.what(), LogName::Script,
                     LogLevel::Always, ServerNow());
        }
        cycles_.fetch_add(1);
    }
}

void TSHDataSource::RunCycle() {
    {
        std::lock_guard guard(lock_);
        size_t moved = 0;
        while (moved < pending_.size() && !Stopping())
            Add(pending_[moved++]);
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(moved));
        if (moved > 0)
            ++stamp_;
    }
    if (Stopping())
        return;
    ForEachHolder([this](IDataSourceHolder& h) { h.CalculateOn(*this); });
    if (Stopping())
        return;
    RunOnMainThread([this] { ForEachHolder([](IDataSourceHolder& h) { h.PublishResults(); }); });
    if (Stopping())
        return;
    NotifyView();
}

void TTSdataSource::NotifyView() {
    ForEachHolder([](IDataSourceHolder& h) {
        try {
            h.RunTradingSystemStep();
        } catch (const std::exception& e) {
            // One failing trading system does not keep the others from their step.
            LogFailure("Trading-system step", e);
        }
    });
}

int TSignalDataSource::AddComputed(ISignalDataHolder* instance, TDateTime time) {
    auto* item = new TSignalData(instance ? instance->GetOutputCount() : 0);
    item->SetHolder(instance);
    item->Time = time;
    item->Duration = 1.0 / (24 * 60);
    items_.Add(item);
    return items_.Count() - 1;
}

} // namespace korvane
