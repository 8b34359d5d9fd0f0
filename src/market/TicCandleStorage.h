#pragma once
#include "core/DateTime.h"
#include "core/Semaphores.h"
#include "market/DataHolder.h"
#include "market/HolderMatrix.h"
#include "server/ChartsStorage.h"
#include "server/CommandResult.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace korvane {

// Holders that views wait for, each at most once, in arrival order. Any thread; one lock.
class TDataHolderQueue {
public:
    void Add(TDataHolder* holder);
    TDataHolder* First() const;
    int Count() const;
    void Remove(TDataHolder* holder);
    void Clear();

private:
    mutable std::mutex lock_;
    std::vector<TDataHolder*> holders_;
};

// The tick and candle storage: for every instrument, interval code and side one history holder,
// created on first use together with its twin. It fills the open candles at login, passes live
// quotes to the holders, and loads the holders that views wait for one at a time from the
// server or, off-line, from their cache files. One global instance (CreateTicCandleStorage);
// everything runs on the main thread except the counters and the queue, which any thread may
// read. Failures of a whole reply set the error flag; other failures go to the detailed log.
class TTicCandleStorage : public IChartsStorage {
public:
    TTicCandleStorage();
    ~TTicCandleStorage();
    TTicCandleStorage(const TTicCandleStorage&) = delete;
    TTicCandleStorage& operator=(const TTicCandleStorage&) = delete;

    // The holder of (id, code, side), made with its twin when missing; nullptr for a code
    // outside the interval table.
    TDataHolder* GetHolder(int32_t instrumentId, int32_t intervalCode, char side);
    // The holder when it exists.
    TDataHolder* FindHolder(int32_t instrumentId, int32_t intervalCode, char side);

    // Delivers the content at once when the holder's data are ready, else attaches the view
    // and queues the holder for loading.
    void AttachTickView(int32_t instrumentId, IHistoryReceiver* receiver);
    void AttachCandleView(int32_t intervalCode, int32_t instrumentId, IHistoryReceiver* receiver);
    void DetachTickView(int32_t instrumentId, IHistoryReceiver* receiver);
    void DetachCandleView(int32_t intervalCode, int32_t instrumentId, IHistoryReceiver* receiver);

    // A live quote of one side: into the tick holder, and once all open candles arrived also
    // into the twelve candle holders.
    void ProcessNewTick(int32_t instrumentId, char side, TDateTime time, double rate);
    // Frees every holder (their listeners hear 0xFFFF first), empties the queue, clears the flags.
    void Clear();

    // Asks the session for the open candles of every instrument (synchronous request); the
    // reply reaches the charts storage the composition step binds.
    void RequestInitialData();
    // The open-candle reply: makes every holder of every instrument and merges the candles.
    void OnInitialData(const TKOCommandResultPtr& reply) override;
    // Starts loading the first queued holder when the load slot is free and, while logged in,
    // all open candles arrived. The application's one-second tick calls it.
    void LoadNextQueued();

    // Created for a logged-in session whose open candles all arrived.
    bool IsActive() const override;
    bool AllIntervals() const { return allIntervals_; }
    bool OpenCandlesError() const { return openCandlesError_; }
    TDataHolderQueue& Queue() { return queue_; }
    // Loads in progress and parses in progress; a value ≤ 0 counts as free.
    TIntSemaphore& LoadSlot() { return *loadSlot_; }
    const std::shared_ptr<TIntSemaphore>& SharedLoadSlot() const { return loadSlot_; }
    TIntSemaphore& ProcessingSlot() { return *processingSlot_; }
    const std::shared_ptr<TIntSemaphore>& SharedProcessingSlot() const { return processingSlot_; }

    // The clock of load failures and retries (tests replace it).
    TDateTime Clock() const { return clock_(); }
    void SetClock(std::function<TDateTime()> clock) { clock_ = std::move(clock); }

    // Expires when the storage is freed: a view deleted later (a window's deferred deletion
    // after shut-down freed the storage) must not detach from it.
    std::weak_ptr<const int> Lifetime() const { return lifetime_; }

private:
    TMatrix<std::shared_ptr<TDataHolder>> holders_;
    TBoolValSemaphore busy_;
    bool allIntervals_ = false;
    bool openCandlesError_ = false;
    TDataHolderQueue queue_;
    std::shared_ptr<TIntSemaphore> loadSlot_;
    std::shared_ptr<TIntSemaphore> processingSlot_;
    std::function<TDateTime()> clock_;
    std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
};

// The one storage of the process: made at start-up, freed at shut-down; nullptr outside.
TTicCandleStorage* TicCandleStorage();
void CreateTicCandleStorage();
void FreeTicCandleStorage();

} // namespace korvane
