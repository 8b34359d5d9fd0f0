#pragma once
#include "core/DateTime.h"
#include "core/EventWaiterList.h"
#include "market/CandleTickRule.h"
#include "market/SettingsUpDateWaiterList.h"
#include "market/StoredItems.h"
#include "server/CommandResult.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

class TTicCandleStorage;
struct THistoryCandles;

// The ticks (interval code 0) or the candles of one instrument, interval and side, built from
// history documents and extended by live quotes once its history was loaded. Owned by the tick
// and candle storage, which links it with its twin (same instrument and interval, other side).
// Main thread only. Listeners hear 0xFFFF (the holder as sender) on every content change; the
// load states go to the update-flag mailboxes bound to the instrument and interval.
class TDataHolder final : public ISettingsUpDateWaiter, public std::enable_shared_from_this<TDataHolder> {
public:
    TDataHolder(TTicCandleStorage& storage, int32_t instrumentId, int32_t intervalCode, TQuoteSide side);
    ~TDataHolder();
    TDataHolder(const TDataHolder&) = delete;
    TDataHolder& operator=(const TDataHolder&) = delete;

    int Count() const;
    const TDataInStorage& Items(int index) const;
    const TDataInStorage* LastItem() const;
    // Candles: the first whose end lies in the same second as t; ticks: the first at exactly t.
    const TDataInStorage* FindByTime(TDateTime t) const;
    // Item count × interval length.
    TDateTime TimeSpan() const;
    const std::vector<TCandleInStorage>& Candles() const { return candles_; }
    const std::vector<TTicInStorage>& Ticks() const { return ticks_; }

    // Views waiting for the content.
    void AttachView(IHistoryReceiver* receiver);
    void DetachView(IHistoryReceiver* receiver);
    int ViewCount() const { return static_cast<int>(views_.size()); }
    void SendContent(IHistoryReceiver* receiver);
    void SendContentToAll();

    // Frees the items, forgets the load (state 0, documents, failure time, ready); notifies.
    void Clear();
    // One live quote; applied only once the history is loaded and when id and side match.
    void ProcessNewTick(int32_t instrumentId, TQuoteSide side, TDateTime time, double rate);
    // Merges one open candle of an open-candle reply; throws std::exception on bad numbers,
    // dates or a candle that finds no place.
    void MergeCandleNode(const pugi::xml_node& candle);
    // "TRADING_DAY_STATUS" 0 or 2 closes the day of a day holder and opens a flat one.
    void SettingUpdated(const std::string& name) override;

    uint64_t GetState() const { return state_; }
    // Sets the state of this holder and its twin and posts it to their mailboxes.
    void SetState(uint64_t state);
    void PostState() const;

    // History loading, one step each; see HistoryLoading.cpp for the road.
    // One load attempt: the history request (with the cache file's help) or, off-line, the cache file.
    void StartLoading();
    // The history reply, on the main thread.
    void OnHistoryResult(const TKOCommandResultPtr& reply);
    // Hands the holder to a processing thread, which parses on the main thread when its turn comes.
    void StartProcessing();
    // Records a failed attempt; all but the off-line failures are retried after a delay.
    void SetLoadFailed(uint64_t state);
    // Merges the loaded documents into this holder and its twin.
    void ParseLoadedData();
    // Merges one history document ("Candles" or "TicksList"), keeping at most `maximum` candles.
    // A failure is logged; what was merged stays.
    void AfterOpenXML(const pugi::xml_node& root, int maximum);
    // The same into this holder and its twin, reading the document once.
    void AfterOpenXMLBothSides(const pugi::xml_node& root, int maximum);
    // Delivers the content to the waiting views and writes the cache file.
    void LoadCompleted();
    std::string GetCacheFileName() const;
    TDateTime FailureTime() const { return failureTime_; }
    // The history element the item at `index` was read from; empty once the cache was written.
    pugi::xml_node SourceOf(int index) const;

    int32_t InstrumentId() const { return instrumentId_; }
    int32_t IntervalCode() const { return intervalCode_; }
    TDateTime IntervalLength() const { return intervalLength_; }
    TQuoteSide Side() const { return side_; }
    bool IsTicks() const { return intervalCode_ == 0; }
    TDataHolder* Twin() const { return twin_; }
    void SetTwin(TDataHolder* twin) { twin_ = twin; }
    bool Ready() const { return ready_; }
    void SetReady(bool ready) { ready_ = ready; }
    TEventWaiterList& Listeners() { return listeners_; }
    void NotifyChanged() { listeners_.NotifyAll(this, WaiterItemChanged); }

private:
    TCandleInStorage& LastCandle() { return candles_.back(); }
    TCandleInStorage* FindCandle(TDateTime end);
    void ApplyToLastCandle(TDateTime time, double rate);
    void LogOutOfOrder(TDateTime last, TDateTime time, TDateTime close) const;
    void InsertOpenCandle(const TCandleInStorage& candle);
    // `read`: the document's candles when already read for the twin.
    void MergeDocument(const pugi::xml_node& root, const THistoryCandles* read, int maximum);
    void MergeCandles(const THistoryCandles& read, int maximum);
    // A first load of candles in ascending time into both sides; false when it takes the
    // general merge.
    bool LoadFirstCandles(const pugi::xml_node& root, int maximum);
    // The trader rate shift and, for the buy side, the spread added to simple candles.
    void HistoryOffsets(double& shift, double& spread) const;
    void MergeTicks(const pugi::xml_node& root);
    uint32_t AddSource(const pugi::xml_node& node);
    // Forgets the documents of a load and the items' references into them.
    void ReleaseLoad();

    TTicCandleStorage& storage_;
    std::vector<TTicInStorage> ticks_;
    std::vector<TCandleInStorage> candles_;
    std::vector<IHistoryReceiver*> views_;
    uint64_t state_ = 0;
    const int32_t instrumentId_;
    const int32_t intervalCode_;
    const TDateTime intervalLength_;
    TDataHolder* twin_ = nullptr;
    const TQuoteSide side_;
    bool ready_ = false;
    TCandleTickRule tickRule_;
    TEventWaiterList listeners_;

    // The load in progress: the reply, the document to parse (the reply's or, off-line, the
    // cache file's), the cache file that completes the reply, and the history elements the
    // items were read from (the cache file is written from them).
    TKOCommandResultPtr reply_;
    pugi::xml_node serverRoot_;
    std::unique_ptr<pugi::xml_document> fileDocument_;
    std::unique_ptr<pugi::xml_document> cacheDocument_;
    bool cacheMerged_ = false;
    std::vector<pugi::xml_node> sources_;
    TDateTime failureTime_ = 0;
};

// The "OutCandles" text of a live rate older than the last bar: "<source>.ProcessNewTick(id/interval)-->"
// and the three times with their milliseconds since 1970.
std::string OutOfOrderRateText(const std::string& source, int32_t instrumentId, int32_t intervalCode,
                               TDateTime last, TDateTime time, TDateTime close);

} // namespace korvane
