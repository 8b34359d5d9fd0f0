#include "market/TicCandleStorage.h"

#include "core/ChartUpdateFlags.h"
#include "core/DetailedLog.h"
#include "core/NumberText.h"
#include "market/InstrumentContainer.h"
#include "server/TradingSession.h"

#include <algorithm>

namespace korvane {

namespace {

TTicCandleStorage* Storage = nullptr;

} // namespace

// ---- TDataHolderQueue

void TDataHolderQueue::Add(TDataHolder* holder) {
    std::lock_guard lock(lock_);
    if (std::find(holders_.begin(), holders_.end(), holder) == holders_.end())
        holders_.push_back(holder);
}

TDataHolder* TDataHolderQueue::First() const {
    std::lock_guard lock(lock_);
    return holders_.empty() ? nullptr : holders_.front();
}

int TDataHolderQueue::Count() const {
    std::lock_guard lock(lock_);
    return static_cast<int>(holders_.size());
}

void TDataHolderQueue::Remove(TDataHolder* holder) {
    std::lock_guard lock(lock_);
    std::erase(holders_, holder);
}

void TDataHolderQueue::Clear() {
    std::lock_guard lock(lock_);
    holders_.clear();
}

// ---- TTicCandleStorage

TTicCandleStorage::TTicCandleStorage()
    : loadSlot_(std::make_shared<TIntSemaphore>()), processingSlot_(std::make_shared<TIntSemaphore>()),
      clock_(Now) {}

TTicCandleStorage::~TTicCandleStorage() {
    Clear();
}

TDataHolder* TTicCandleStorage::FindHolder(int32_t instrumentId, int32_t intervalCode, TQuoteSide side) {
    return holders_.Cell(side, instrumentId, IntervalRow(intervalCode));
}

TDataHolder* TTicCandleStorage::GetHolder(int32_t instrumentId, int32_t intervalCode, TQuoteSide side) {
    const int row = IntervalRow(intervalCode);
    if (row < 0)
        return nullptr;
    auto& cell = holders_.Get(side, instrumentId)[static_cast<size_t>(row)];
    if (!cell) {
        const TQuoteSide other = side == TQuoteSide::Ask ? TQuoteSide::Bid : TQuoteSide::Ask;
        auto holder = std::make_shared<TDataHolder>(*this, instrumentId, intervalCode, side);
        auto twin = std::make_shared<TDataHolder>(*this, instrumentId, intervalCode, other);
        holder->SetTwin(twin.get());
        twin->SetTwin(holder.get());
        holders_.Get(other, instrumentId)[static_cast<size_t>(row)] = std::move(twin);
        // Get again: making the other side's rows may have moved this side's.
        holders_.Get(side, instrumentId)[static_cast<size_t>(row)] = std::move(holder);
    }
    return FindHolder(instrumentId, intervalCode, side);
}

void TTicCandleStorage::AttachCandleView(int32_t intervalCode, int32_t instrumentId,
                                         IHistoryReceiver* receiver) {
    TDataHolder* holder = GetHolder(instrumentId, intervalCode, receiver->GetSide());
    if (!holder)
        return;
    if (holder->GetState() == chartflag::DataReady) {
        holder->SendContent(receiver);
        return;
    }
    holder->AttachView(receiver);
    queue_.Add(holder);
}

void TTicCandleStorage::AttachTickView(int32_t instrumentId, IHistoryReceiver* receiver) {
    AttachCandleView(0, instrumentId, receiver);
}

void TTicCandleStorage::DetachCandleView(int32_t intervalCode, int32_t instrumentId,
                                         IHistoryReceiver* receiver) {
    if (TDataHolder* holder = FindHolder(instrumentId, intervalCode, receiver->GetSide()))
        holder->DetachView(receiver);
}

void TTicCandleStorage::DetachTickView(int32_t instrumentId, IHistoryReceiver* receiver) {
    DetachCandleView(0, instrumentId, receiver);
}

void TTicCandleStorage::ProcessNewTick(int32_t instrumentId, TQuoteSide side, TDateTime time, double rate) {
    auto* rows = holders_.Find(side, instrumentId);
    if (!rows)
        return;
    const size_t last = allIntervals_ ? rows->size() : 1;
    for (size_t row = 0; row < last; ++row)
        if (TDataHolder* holder = (*rows)[row].get())
            holder->ProcessNewTick(instrumentId, side, time, rate);
}

void TTicCandleStorage::Clear() {
    holders_.ForEachRows([](auto& rows) {
        for (auto& holder : rows)
            if (holder)
                holder->Clear();
    });
    holders_.Clear();
    queue_.Clear();
    allIntervals_ = false;
    openCandlesError_ = false;
}

bool TTicCandleStorage::IsActive() const {
    const TTradingSession* session = TradingSession();
    return session && session->LoggedIn() && allIntervals_ && !openCandlesError_;
}

void TTicCandleStorage::RequestInitialData() {
    TTradingSession* session = TradingSession();
    if (!session)
        return;
    std::vector<int32_t> ids;
    for (int i = 0; i < InstrumentContainer().Count(); ++i)
        ids.push_back(InstrumentContainer().Items(i).InstrumentId());
    if (!ids.empty())
        session->RequestOpenCandles(ids);
}

void TTicCandleStorage::OnInitialData(const TKOCommandResultPtr& reply) {
    Clear();
    if (busy_.GetValue())
        return;
    if (!reply || !reply->XmlParsed || !reply->Document.document_element()) {
        ResetIntervalFlags(1);
        openCandlesError_ = true;
        return;
    }
    busy_.SetValue(true);
    for (int code : IntervalCodes)
        for (int i = 0; i < InstrumentContainer().Count(); ++i)
            GetHolder(InstrumentContainer().Items(i).InstrumentId(), code, TQuoteSide::Bid);
    const pugi::xml_node root = reply->Document.document_element();
    if (std::string_view(root.name()) != "Candles") {
        openCandlesError_ = true;
    } else {
        try {
            for (const pugi::xml_node& candle : root.children("Candle")) {
                int32_t id = -1, code = -1;
                if (!TryParseInt(candle.attribute("instr").value(), id) || id < 0 ||
                    !TryParseInt(candle.attribute("inter").value(), code) || code < 0)
                    continue;
                SetIntervalFlag(code);
                // Ticks have no open candle; codes outside the table have no holder.
                if (code == 0 || IntervalRow(code) < 0)
                    continue;
                GetHolder(id, code, TQuoteSide::Bid)->MergeCandleNode(candle);
                GetHolder(id, code, TQuoteSide::Ask)->MergeCandleNode(candle);
            }
            allIntervals_ = true;
        } catch (const std::exception& e) {
            WriteLog(std::string("Error in TTicCandleStorage.OnInitialData ") + e.what(),
                     LogName::ClientInternalError, LogLevel::Error, Now());
            openCandlesError_ = true;
        }
    }
    busy_.SetValue(false);
}

void TTicCandleStorage::LoadNextQueued() {
    const TTradingSession* session = TradingSession();
    if (!allIntervals_ && session && session->LoggedIn())
        return;
    TDataHolder* first = queue_.First();
    if (first && loadSlot_->GetValue() <= 0)
        first->StartLoading();
}

TTicCandleStorage* TicCandleStorage() {
    return Storage;
}

void CreateTicCandleStorage() {
    if (!Storage)
        Storage = new TTicCandleStorage;
}

void FreeTicCandleStorage() {
    delete Storage;
    Storage = nullptr;
}

} // namespace korvane
