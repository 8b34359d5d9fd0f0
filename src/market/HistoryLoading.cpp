// History loading of a data holder: the road from a queued holder to its delivered content.
//   StartLoading -> (server) OnHistoryResult -> StartProcessing -> processing thread ->
//   ParseLoadedData -> LoadCompleted, or SetLoadFailed on the way (retried after a delay).
#include "core/ChartUpdateFlags.h"
#include "core/DetailedLog.h"
#include "core/GlobalVar.h"
#include "core/KOInternalMessageHolder.h"
#include "core/MainThread.h"
#include "core/NumberText.h"
#include "core/ServerClock.h"
#include "market/CandleIntervals.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DataHolder.h"
#include "market/DealingRatesContainer.h"
#include "market/HistoryCache.h"
#include "market/HistoryDocument.h"
#include "market/SettingsContainer.h"
#include "market/TicCandleStorage.h"
#include "server/TradingSession.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>
#include <unordered_map>

namespace korvane {

namespace {

constexpr int ServerHistoryMaximum = 65535;
constexpr TDateTime Second = 1.0 / 86400.0;

bool LoggedIn() {
    const TTradingSession* session = TradingSession();
    return session && session->LoggedIn();
}

bool ChartsServiceDown() {
    const TTradingSession* session = TradingSession();
    return session && session->ChartsServiceState() == saUnavailable;
}

// Waits for the processing slot, then parses on the main thread. Frees itself when done.
void StartRunComThread(std::weak_ptr<TDataHolder> holder, std::shared_ptr<TIntSemaphore> slot) {
    std::thread([holder = std::move(holder), slot = std::move(slot)] {
        while (slot->GetValue() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        slot->Increment();
        try {
            RunOnMainThread([&holder] {
                const std::shared_ptr<TDataHolder> h = holder.lock();
                if (!h) // cleared while it waited
                    return;
                h->ParseLoadedData();
                h->SetReady(true);
                if (h->Twin())
                    h->Twin()->SetReady(true);
                h->LoadCompleted();
            });
        } catch (const std::exception& e) {
            WriteLog("Error in TRunComThread " + ExceptionClassName(e) + " " + e.what(),
                     LogName::ClientInternalError, LogLevel::Error, Now());
        }
        slot->Decrement();
    }).detach();
}

// One side of a read candle, shift and spread added.
void SetFromHistory(TCandleInStorage& c, const THistoryCandle& h, int side, double shift, double spread,
                    uint32_t source) {
    const double add = shift + (h.Simple ? spread : 0);
    c.SourceNode = source;
    c.Open = h.Prices[side][0] + add;
    c.Close = h.Prices[side][1] + add;
    c.Low = h.Prices[side][2] + add;
    c.High = h.Prices[side][3] + add;
    c.EndTime = c.LastTickTime = h.EndTime;
    c.StartTime = h.StartTime;
    if (h.HasVolume)
        c.TickCount = h.Volume;
}

} // namespace

std::string TDataHolder::GetCacheFileName() const {
    return HistoryCacheFileName(instrumentId_, intervalCode_);
}

pugi::xml_node TDataHolder::SourceOf(int index) const {
    const uint32_t source = Items(index).SourceNode;
    return source < sources_.size() ? sources_[source] : pugi::xml_node();
}

uint32_t TDataHolder::AddSource(const pugi::xml_node& node) {
    sources_.push_back(node);
    return static_cast<uint32_t>(sources_.size() - 1);
}

void TDataHolder::ReleaseLoad() {
    for (auto& c : candles_)
        c.SourceNode = TDataInStorage::NoSource;
    for (auto& t : ticks_)
        t.SourceNode = TDataInStorage::NoSource;
    sources_.clear();
    sources_.shrink_to_fit();
    serverRoot_ = pugi::xml_node();
    reply_.reset();
    fileDocument_.reset();
    cacheDocument_.reset();
    cacheMerged_ = false;
}

void TDataHolder::StartLoading() {
    const TDateTime delay = (ChartsServiceDown() ? 60 : 3) * Second;
    SetState(chartflag::Loading);
    if (failureTime_ != 0 && storage_.Clock() - failureTime_ < delay)
        return;
    storage_.LoadSlot().Increment();
    const std::string cacheFile = GetCacheFileName();
    if (!LoggedIn()) {
        fileDocument_ = LoadHistoryCache(cacheFile);
        if (fileDocument_) {
            serverRoot_ = fileDocument_->document_element();
            StartProcessing();
        } else {
            SetLoadFailed(std::filesystem::exists(cacheFile) ? chartflag::HistoryFileReadError
                                                             : chartflag::HistoryFileNotFound);
        }
        return;
    }
    const int length = HistoryLength();
    int count = length;
    cacheDocument_.reset();
    if (!IsTicks() && !DisableHistoryOptimization && std::filesystem::exists(cacheFile)) {
        // Ask only for the candles after the cached ones: from the cache's last start to the
        // open candle's start, plus two.
        try {
            auto cache = LoadHistoryCache(cacheFile);
            const pugi::xml_node last = cache ? cache->document_element().last_child() : pugi::xml_node();
            if (last && !candles_.empty()) {
                const TDateTime lastStart = HistoryTime(last.attribute("starttime").value());
                const int gap = static_cast<int>(std::nearbyint((candles_.back().StartTime - lastStart) /
                                                                intervalLength_)) +
                                2;
                const auto children =
                    std::distance(cache->document_element().begin(), cache->document_element().end());
                if (length >= gap && children + gap >= length) {
                    cacheDocument_ = std::move(cache);
                    count = gap;
                }
            }
        } catch (const std::exception& e) {
            WriteLog("TDataHolder.StartLoading: cache file " + cacheFile + " ignored: " + e.what(),
                     LogName::ClientInternalError, LogLevel::Error, Now());
        }
    }
    TTradingSession* session = TradingSession();
    std::weak_ptr<TDataHolder> self = weak_from_this();
    session->SetHistoryHandler([self, slot = storage_.SharedLoadSlot()](const TKOCommandResultPtr& reply) {
        if (const auto holder = self.lock())
            holder->OnHistoryResult(reply);
        else
            slot->Decrement(); // the holder was cleared while its request ran
    });
    session->RequestHistory(intervalCode_, instrumentId_, 1, count);
}

void TDataHolder::OnHistoryResult(const TKOCommandResultPtr& reply) {
    reply_ = reply;
    if (reply && reply->Status == crsSucceeded && reply->XmlParsed && reply->Document.document_element()) {
        serverRoot_ = reply->Document.document_element();
        StartProcessing();
        return;
    }
    SetLoadFailed(chartflag::ErrorLoadingData);
    ReleaseLoad();
}

void TDataHolder::StartProcessing() {
    failureTime_ = 0;
    SetState(chartflag::Processing);
    // Both sides load with this one request.
    storage_.Queue().Remove(this);
    if (twin_)
        storage_.Queue().Remove(twin_);
    storage_.LoadSlot().Decrement();
    StartRunComThread(weak_from_this(), storage_.SharedProcessingSlot());
}

void TDataHolder::SetLoadFailed(uint64_t state) {
    failureTime_ = storage_.Clock();
    storage_.LoadSlot().Decrement();
    SetState(state);
    storage_.Queue().Remove(this);
    if (state != chartflag::HistoryFileNotFound && state != chartflag::HistoryFileReadError)
        storage_.Queue().Add(this);
}

void TDataHolder::ParseLoadedData() {
    if (serverRoot_)
        AfterOpenXMLBothSides(serverRoot_, ServerHistoryMaximum);
    if (cacheDocument_ && !cacheMerged_) {
        AfterOpenXMLBothSides(cacheDocument_->document_element(), HistoryLength());
        // The items refer to its elements until the cache file is written again.
        cacheMerged_ = true;
    }
    NotifyChanged();
    if (twin_)
        twin_->listeners_.NotifyAll(this, WaiterItemChanged);
}

void TDataHolder::AfterOpenXMLBothSides(const pugi::xml_node& root, int maximum) {
    // The document is read once for both sides.
    THistoryCandles read;
    const bool candles = !IsTicks() && std::string_view(root.name()) == "Candles";
    if (candles && LoadFirstCandles(root, maximum))
        return;
    if (candles)
        read = ReadHistoryCandles(root);
    MergeDocument(root, candles ? &read : nullptr, maximum);
    if (twin_)
        twin_->MergeDocument(root, candles ? &read : nullptr, maximum);
}

void TDataHolder::AfterOpenXML(const pugi::xml_node& root, int maximum) {
    MergeDocument(root, nullptr, maximum);
}

void TDataHolder::MergeDocument(const pugi::xml_node& root, const THistoryCandles* read, int maximum) {
    if (LoggedIn() && !CurrencyReferenceRatesContainer().FindByInstrumentId(instrumentId_))
        return;
    const std::string_view name = root.name();
    if (name == "Candles" && !IsTicks()) {
        if (read)
            MergeCandles(*read, maximum);
        else
            MergeCandles(ReadHistoryCandles(root), maximum);
    } else if (name == "TicksList" && IsTicks())
        MergeTicks(root);
}

void TDataHolder::HistoryOffsets(double& shift, double& spread) const {
    const TCurrencyReferenceRatesModel* record =
        CurrencyReferenceRatesContainer().FindByInstrumentId(instrumentId_);
    shift = record ? TraderRateShift(side_, record->PointSize) : 0;
    spread = 0;
    if (side_ == TQuoteSide::Ask)
        if (const TDealingRatesModel* pair =
                DealingRatesContainer().FindByInstrumentId(std::to_string(instrumentId_)))
            spread = pair->BuyRate - pair->SellRate;
}

bool TDataHolder::LoadFirstCandles(const pugi::xml_node& root, int maximum) {
    // Replies and cache files come in ascending time without a failure, mostly into empty
    // holders: each candle then goes straight to both sides in one pass, with the result the
    // general merge would give. Anything else undoes this and takes the general merge.
    TDataHolder* holders[2] = {side_ == TQuoteSide::Ask ? twin_ : this,
                               side_ == TQuoteSide::Ask ? this : twin_};
    for (TDataHolder* h : holders)
        if (h && (!h->candles_.empty() || h->IsTicks() || h->instrumentId_ != instrumentId_))
            return false;
    if (maximum <= 0)
        return false;
    if (LoggedIn() && !CurrencyReferenceRatesContainer().FindByInstrumentId(instrumentId_))
        return true; // neither side takes the document
    double shift[2] = {}, spread[2] = {};
    size_t base[2] = {};
    for (int side = 0; side < 2; ++side)
        if (TDataHolder* h = holders[side]) {
            h->HistoryOffsets(shift[side], spread[side]);
            base[side] = h->sources_.size();
        }
    const auto undo = [&] {
        for (int side = 0; side < 2; ++side)
            if (TDataHolder* h = holders[side]) {
                h->candles_.clear();
                h->sources_.resize(base[side]);
                h->sources_.shrink_to_fit(); // the room taken for the load
            }
        return false;
    };
    // Room for the most the load keeps: the system hands out pages of a large block as they are
    // first written, while growing the lists would copy them again and again. Slack is given back
    // below.
    const size_t room = static_cast<size_t>(std::min(maximum, ServerHistoryMaximum));
    for (TDataHolder* h : holders)
        if (h) {
            h->candles_.reserve(room);
            h->sources_.reserve(h->sources_.size() + room);
        }
    THistoryCandle read;
    int64_t lastSecond = INT64_MIN;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (!IsCandleElement(child))
            continue;
        if (!TryReadHistoryCandle(child, read))
            return undo();
        const int64_t second = SecondIndex(read.EndTime);
        if (second <= lastSecond)
            return undo();
        lastSecond = second;
        for (int side = 0; side < 2; ++side)
            if (TDataHolder* h = holders[side])
                SetFromHistory(h->candles_.emplace_back(), read, side, shift[side], spread[side],
                               h->AddSource(child));
    }
    // The newest candles are kept when the maximum is reached.
    for (int side = 0; side < 2; ++side) {
        TDataHolder* h = holders[side];
        if (!h || h->candles_.size() <= static_cast<size_t>(maximum))
            continue;
        const auto drop = static_cast<ptrdiff_t>(h->candles_.size() - static_cast<size_t>(maximum));
        h->candles_.erase(h->candles_.begin(), h->candles_.begin() + drop);
        const auto from = h->sources_.begin() + static_cast<ptrdiff_t>(base[side]);
        h->sources_.erase(from, from + drop);
        for (TCandleInStorage& c : h->candles_)
            c.SourceNode -= static_cast<uint32_t>(drop);
    }
    // The lists were sized for the most without knowing the length (counting the children first
    // costs a walk over a document that no longer fits the caches): a large slack is given back.
    for (TDataHolder* h : holders) {
        if (h && h->candles_.capacity() - h->candles_.size() > h->candles_.size() / 8)
            h->candles_.shrink_to_fit();
        if (h && h->sources_.capacity() - h->sources_.size() > h->sources_.size() / 8)
            h->sources_.shrink_to_fit();
    }
    return true;
}

void TDataHolder::MergeCandles(const THistoryCandles& read, int maximum) {
    double shift = 0, spread = 0;
    HistoryOffsets(shift, spread);
    const int side = side_ == TQuoteSide::Ask ? 1 : 0;

    // New candles are gathered first and merged in one pass: the children come newest first,
    // and inserting each at the front would move the whole list every time.
    std::vector<TCandleInStorage> added;
    std::unordered_map<int64_t, size_t> addedBySecond; // used once `added` is not descending
    bool descending = true;
    const auto findAdded = [&](int64_t second) -> TCandleInStorage* {
        if (descending) {
            if (added.empty() || second < SecondIndex(added.back().EndTime))
                return nullptr;
            descending = false;
            for (size_t i = 0; i < added.size(); ++i)
                addedBySecond.emplace(SecondIndex(added[i].EndTime), i);
        }
        const auto it = addedBySecond.find(second);
        return it == addedBySecond.end() ? nullptr : &added[it->second];
    };
    const size_t readable = read.Items.size() - read.First[side];
    added.reserve(readable);
    sources_.reserve(sources_.size() + readable);
    bool full = false;
    // From the last child back, as the newest candles are kept when the maximum is reached.
    for (size_t i = read.Items.size(); i > read.First[side] && !full; --i) {
        const THistoryCandle& h = read.Items[i - 1];
        const int64_t second = SecondIndex(h.EndTime);
        TCandleInStorage* c = candles_.empty() ? nullptr : FindCandle(h.EndTime);
        if (!c)
            c = findAdded(second);
        if (!c) {
            full = static_cast<int>(candles_.size() + added.size()) >= maximum;
            if (full)
                break;
            added.emplace_back();
            c = &added.back();
            if (!descending)
                addedBySecond.emplace(second, added.size() - 1);
        }
        SetFromHistory(*c, h, side, shift, spread, AddSource(h.Node));
    }
    // A failure past the maximum was never reached.
    if (!full && !read.Errors[side].empty())
        WriteLog("Error in TDataHolder.AfterOpenXML " + read.Errors[side], LogName::ClientInternalError,
                 LogLevel::Error, Now());
    if (added.empty())
        return;
    if (descending)
        std::reverse(added.begin(), added.end());
    else
        std::sort(added.begin(), added.end(),
                  [](const TCandleInStorage& a, const TCandleInStorage& b) { return a.EndTime < b.EndTime; });
    if (candles_.empty()) {
        candles_ = std::move(added); // a first load has nothing to merge with
        return;
    }
    std::vector<TCandleInStorage> merged;
    merged.reserve(candles_.size() + added.size());
    std::merge(candles_.begin(), candles_.end(), added.begin(), added.end(), std::back_inserter(merged),
               [](const TCandleInStorage& a, const TCandleInStorage& b) { return a.EndTime < b.EndTime; });
    candles_ = std::move(merged);
}

void TDataHolder::MergeTicks(const pugi::xml_node& root) {
    int32_t symbol = 0;
    if (!TryParseInt(root.attribute("symbol").value(), symbol) || symbol != instrumentId_)
        return;
    const TCurrencyReferenceRatesModel* record =
        CurrencyReferenceRatesContainer().FindByInstrumentId(instrumentId_);
    const double shift = record ? TraderRateShift(side_, record->PointSize) : 0;
    std::vector<TTicInStorage> added;
    try {
        for (pugi::xml_node child = root.last_child(); child; child = child.previous_sibling()) {
            if (std::string_view(child.name()) != "Tick")
                continue;
            TTicInStorage t;
            t.Rate = HistoryPrice(child.attribute("rate").value()) + shift;
            t.EndTime = HistoryTime(child.attribute("timestamp").value());
            t.SourceNode = AddSource(child);
            added.push_back(t);
        }
    } catch (const std::exception& e) {
        WriteLog("Error in TDataHolder.AfterOpenXML " + ExceptionClassName(e) + " " + e.what(),
                 LogName::ClientInternalError, LogLevel::Error, Now());
    }
    // Back to document order, so ticks of one time keep theirs.
    std::reverse(added.begin(), added.end());
    const auto earlier = [](const TTicInStorage& a, const TTicInStorage& b) { return a.EndTime < b.EndTime; };
    std::stable_sort(added.begin(), added.end(), earlier);
    std::vector<TTicInStorage> merged;
    merged.reserve(ticks_.size() + added.size());
    std::merge(added.begin(), added.end(), ticks_.begin(), ticks_.end(), std::back_inserter(merged), earlier);
    ticks_ = std::move(merged);
}

void TDataHolder::LoadCompleted() {
    SetState(chartflag::DataReady);
    KOInternalMessageHolder().PostToBound(instrumentId_, AllChartUpdateFlags);
    SendContentToAll();
    if (twin_)
        twin_->SendContentToAll();
    if (LoggedIn())
        SaveHolderCache(*this);
    ReleaseLoad();
    if (twin_)
        twin_->ReleaseLoad();
}

} // namespace korvane
