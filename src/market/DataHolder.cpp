/*
 * Holds the ticks or candles of one instrument, interval and side, and gives access to them by
 * index, by time and as the last item. Views attached while it loads are fed the whole content,
 * then forgotten. Load states go through SetState to this holder's mailbox and to its twin's. Once
 * ready, live quotes are placed by the candle tick rule: they replace or extend ticks, or join,
 * append or are refused as candles. Open-candle reply nodes are shifted, merged into place and
 * stitched to their neighbours' closes. The constructor subscribes to the trading-day setting, and
 * the destructor unsubscribes and tells listeners the holder is released.
 */
#include "market/DataHolder.h"

#include "core/ChartUpdateFlags.h"
#include "core/DetailedLog.h"
#include "core/KOInternalMessageHolder.h"
#include "core/NumberText.h"
#include "core/ServerClock.h"
#include "market/CandleIntervals.h"
#include "market/CandleTickRule.h"
#include "market/CurrencyReferenceRatesContainer.h"
#include "market/DealingRatesContainer.h"
#include "market/HistoryDocument.h"
#include "market/SettingsContainer.h"
#include "market/TicCandleStorage.h"
#include "server/TradingSession.h"

#include <algorithm>
#include <stdexcept>

namespace korvane {

namespace {

// The setting whose updates close a day holder's day in SettingUpdated.
constexpr const char* TradingDayStatus = "TRADING_DAY_STATUS";

// Reads an attribute's text as a history price.
double AttrFloat(const pugi::xml_node& node, const char* name) {
    return HistoryPrice(node.attribute(name).value());
}

// The formatted time followed by its server milliseconds in brackets.
std::string LogTime(TDateTime t) {
    return FormatDateTime("yyyy.mm.dd hh:nn:ss:zz", t) + " [" + std::to_string(DateTimeToServerTime(t)) +
           "] ";
}

} // namespace

// The context text passed to GetDateTimeInterval names the interval code it was given.
TDataHolder::TDataHolder(TTicCandleStorage& storage, int32_t instrumentId, int32_t intervalCode,
                         TQuoteSide side)
    : storage_(storage), instrumentId_(instrumentId), intervalCode_(intervalCode),
      intervalLength_(GetDateTimeInterval(intervalCode, "TDataHolder.Create(.., " +
                                                            std::to_string(intervalCode) + ", ..)")),
      side_(side) {
    // Registers for updates of the trading-day setting; the destructor removes the registration.
    SettingsContainer().Waiters().AddWaiter(this, TradingDayStatus);
}

TDataHolder::~TDataHolder() {
    // Unsubscribes before telling listeners, so no setting update reaches a holder that is being
    // destroyed.
    SettingsContainer().Waiters().RemoveWaiter(this);
    listeners_.NotifyAll(this, WaiterReleased);
}

int TDataHolder::Count() const {
    return static_cast<int>(IsTicks() ? ticks_.size() : candles_.size());
}

const TDataInStorage& TDataHolder::Items(int index) const {
    // at() throws std::out_of_range for an index outside the items.
    if (IsTicks())
        return ticks_.at(static_cast<size_t>(index));
    return candles_.at(static_cast<size_t>(index));
}

const TDataInStorage* TDataHolder::LastItem() const {
    if (IsTicks())
        return ticks_.empty() ? nullptr : &ticks_.back();
    return candles_.empty() ? nullptr : &candles_.back();
}

TCandleInStorage* TDataHolder::FindCandle(TDateTime end) {
    // Items are ascending by end time, so the seconds are too.
    const int64_t second = SecondIndex(end);
    // lower_bound needs candles ascending by end time. It returns the first candle whose end
    // second is not before the given one, and that candle matches only if its second is equal.
    const auto it =
        std::lower_bound(candles_.begin(), candles_.end(), second,
                         [](const TCandleInStorage& c, int64_t s) { return SecondIndex(c.EndTime) < s; });
    return it != candles_.end() && SecondIndex(it->EndTime) == second ? &*it : nullptr;
}

const TDataInStorage* TDataHolder::FindByTime(TDateTime t) const {
    if (!IsTicks())
        return const_cast<TDataHolder*>(this)->FindCandle(t);
    // Live ticks may arrive out of order, so ticks are searched one by one.
    const auto it =
        std::find_if(ticks_.begin(), ticks_.end(), [t](const TTicInStorage& k) { return k.EndTime == t; });
    return it == ticks_.end() ? nullptr : &*it;
}

TDateTime TDataHolder::TimeSpan() const {
    // Example: 120 candles of a 5-minute interval span 600 minutes.
    return Count() * intervalLength_;
}

// ---- views

void TDataHolder::AttachView(IHistoryReceiver* receiver) {
    // A view that is already attached is ignored.
    if (std::find(views_.begin(), views_.end(), receiver) != views_.end())
        return;
    views_.push_back(receiver);
    // A holder still at state 0 starts waiting, and SetState may turn that into
    // ChartingUnavailable; otherwise the current state is posted again for the new view.
    if (state_ == 0)
        SetState(chartflag::WaitingForUpdate);
    else
        PostState();
}

void TDataHolder::DetachView(IHistoryReceiver* receiver) {
    std::erase(views_, receiver);
    // When the last view leaves during a load, the storage's load slot is decremented.
    if (views_.empty() && state_ == chartflag::Loading)
        storage_.LoadSlot().Decrement();
}

void TDataHolder::SendContent(IHistoryReceiver* receiver) {
    try {
        // A view that throws stops getting items at that point but still gets EndOfData below.
        for (int i = 0; i < Count(); ++i)
            receiver->AddItem(Items(i));
    } catch (const std::exception& e) {
        WriteLog(std::string("TDataHolder.SendContent: a view refused an item: ") + e.what(),
                 LogName::ClientInternalError, LogLevel::Error, Now());
    }
    try {
        receiver->EndOfData();
    } catch (const std::exception& e) {
        // The view has its items; its own end-of-data failure does not concern the holder.
        WriteLog(std::string("TDataHolder.SendContent: end of data failed: ") + e.what(),
                 LogName::ClientInternalError, LogLevel::Error, Now());
    }
}

void TDataHolder::SendContentToAll() {
    // A view may detach or attach while it is fed: feed a copy, then forget them all.
    const std::vector<IHistoryReceiver*> views = views_;
    for (IHistoryReceiver* view : views)
        SendContent(view);
    // Every view, including one attached while feeding, is dropped here, so each is fed at most
    // once.
    views_.clear();
}

void TDataHolder::Clear() {
    ticks_.clear();
    candles_.clear();
    state_ = 0;
    ready_ = false;
    tickRule_.Forget();
    // Releasing the load also drops the items' references into the documents.
    ReleaseLoad();
    failureTime_ = 0;
    NotifyChanged();
}

// ---- states

void TDataHolder::SetState(uint64_t state) {
    TTradingSession* session = TradingSession();
    // Only when logged in: waiting without every interval, or loading while the charts service is
    // unavailable, becomes ChartingUnavailable.
    if (session && session->LoggedIn() &&
        ((state == chartflag::WaitingForUpdate && !storage_.AllIntervals()) ||
         (state == chartflag::Loading && session->ChartsServiceState() == saUnavailable)))
        state = chartflag::ChartingUnavailable;
    state_ = state;
    PostState();
    if (twin_) {
        // The twin takes the final state as given, without its own check.
        twin_->state_ = state;
        twin_->PostState();
    }
}

void TDataHolder::PostState() const {
    KOInternalMessageHolder().PostToBoundTag(instrumentId_, intervalCode_, state_);
}

// ---- live quotes

void TDataHolder::ProcessNewTick(int32_t instrumentId, TQuoteSide side, TDateTime time, double rate) {
    // Until the history is loaded, quotes are dropped rather than queued.
    if (!ready_ || instrumentId != instrumentId_ || side != side_)
        return;
    if (IsTicks()) {
        const bool hasLast = !ticks_.empty();
        // A tick that replaces the last one also resets that tick's count to 1.
        if (TCandleTickRule::PlaceTick(hasLast, hasLast ? ticks_.back().EndTime : 0, time).Step ==
            TTickStep::ReplaceLast) {
            ticks_.back().Rate = rate;
            ticks_.back().TickCount = 1;
        } else {
            TTicInStorage tick;
            tick.EndTime = time;
            tick.Rate = rate;
            ticks_.push_back(tick);
        }
        NotifyChanged();
        return;
    }
    // Candles need a last candle to place the quote against.
    if (candles_.empty())
        return;
    const TCandleInStorage& last = LastCandle();
    const TTickPlace place = tickRule_.PlaceInCandles(intervalCode_, {last.EndTime, last.StartTime}, time);
    switch (place.Step) {
    case TTickStep::JoinLast:
        ApplyToLastCandle(time, rate);
        break;
    case TTickStep::Append: {
        TCandleInStorage c;
        c.Open = c.High = c.Low = c.Close = rate;
        c.EndTime = place.Close;
        // Example: a close of 10:05 with a 5-minute length gives a start of 10:00.
        c.StartTime = place.Close - intervalLength_;
        c.LastTickTime = time;
        candles_.push_back(c);
        break;
    }
    case TTickStep::OutOfOrder:
        // An out-of-order quote is only logged; listeners are still notified below.
        LogOutOfOrder(last.EndTime, time, place.Close);
        break;
    default:
        break;
    }
    NotifyChanged();
}

void TDataHolder::ApplyToLastCandle(TDateTime time, double rate) {
    TCandleInStorage& c = LastCandle();
    c.Low = std::min(c.Low, rate);
    c.High = std::max(c.High, rate);
    c.Close = rate;
    c.LastTickTime = time;
    // The tick count grows by one for each joined quote.
    ++c.TickCount;
}

void TDataHolder::LogOutOfOrder(TDateTime last, TDateTime time, TDateTime close) const {
    WriteLog(OutOfOrderRateText("TDataHolder", instrumentId_, intervalCode_, last, time, close), "OutCandles",
             LogLevel::Error, ServerNow());
}

std::string OutOfOrderRateText(const std::string& source, int32_t instrumentId, int32_t intervalCode,
                               TDateTime last, TDateTime time, TDateTime close) {
    const std::string nl = "\n\r";
    return source + ".ProcessNewTick(" + std::to_string(instrumentId) + "/" + std::to_string(intervalCode) +
           ")-->" + nl + " LastCandleTime: " + LogTime(last) + nl + " NewPairTime   : " + LogTime(time) + nl +
           " CloseTimeForCandleOfNewPair:      " + FormatDateTime("yyyy.mm.dd hh:nn:ss:zz", close) + "  [" +
           std::to_string(DateTimeToServerTime(close)) + "] " + nl;
}

void TDataHolder::SettingUpdated(const std::string& name) {
    // Only day holders (code 24) that have candles react, and only to this setting.
    if (intervalCode_ != 24 || candles_.empty() || name != TradingDayStatus)
        return;
    const int status = SettingsContainer().GetIntValue(TradingDayStatus, "", 0);
    if (status != 0 && status != 2)
        return;
    TCandleInStorage& last = LastCandle();
    // The day ends at its last tick, and a flat candle at that time and at the last close, with
    // zero ticks, opens the next day. Each qualifying update appends one more flat candle.
    last.EndTime = last.LastTickTime;
    TCandleInStorage flat;
    flat.Open = flat.Close = flat.Low = flat.High = last.Close;
    flat.StartTime = flat.EndTime = flat.LastTickTime = last.EndTime;
    flat.TickCount = 0;
    candles_.push_back(flat);
}

// ---- open candles

void TDataHolder::MergeCandleNode(const pugi::xml_node& node) {
    const TCurrencyReferenceRatesModel* record =
        CurrencyReferenceRatesContainer().FindByInstrumentId(instrumentId_);
    // The record's point size is needed for the shift; ticks are never merged here.
    if (!record || IsTicks())
        return;
    const double shift = TraderRateShift(side_, record->PointSize);
    TCandleInStorage c;
    if (!node.attribute("openbid")) {
        // A node without "openbid" carries one price set. The ask side adds the current dealing
        // spread: with buy 1.1003 and sell 1.1001, an open of 1.1000 becomes 1.1002 before the
        // shift.
        double spread = 0;
        if (side_ == TQuoteSide::Ask)
            if (const TDealingRatesModel* pair =
                    DealingRatesContainer().FindByInstrumentId(std::to_string(instrumentId_)))
                spread = pair->BuyRate - pair->SellRate;
        c.Open = AttrFloat(node, "open") + spread;
        c.Close = AttrFloat(node, "last") + spread;
        c.Low = AttrFloat(node, "min") + spread;
        c.High = AttrFloat(node, "max") + spread;
    } else {
        // Split nodes name the side in the attribute, such as "openask" or "closebid".
        const std::string s = side_ == TQuoteSide::Ask ? "ask" : "bid";
        c.Open = AttrFloat(node, ("open" + s).c_str());
        c.Close = AttrFloat(node, ("close" + s).c_str());
        c.High = AttrFloat(node, ("high" + s).c_str());
        c.Low = AttrFloat(node, ("low" + s).c_str());
    }
    c.Open += shift;
    c.Close += shift;
    c.Low += shift;
    c.High += shift;
    c.EndTime = c.LastTickTime = HistoryTime(node.attribute("endtime").value());
    c.StartTime = HistoryTime(node.attribute("starttime").value());
    int32_t volume = 1;
    // A missing or non-integer "vol" counts as 1.
    c.TickCount = TryParseInt(node.attribute("vol").value(), volume) ? volume : 1;
    // A candle ending in the same second is overwritten but keeps its source node.
    if (TCandleInStorage* found = FindCandle(c.EndTime)) {
        const uint32_t source = found->SourceNode;
        *found = c;
        found->SourceNode = source;
        return;
    }
    InsertOpenCandle(c);
}

void TDataHolder::InsertOpenCandle(const TCandleInStorage& candle) {
    // The opens are stitched so each candle opens at the close of the one before it.
    TCandleInStorage c = candle;
    // The new candle's close becomes the open of the candle after it, and its open becomes the
    // close of the one before it.
    if (candles_.empty()) {
        candles_.push_back(c);
    } else if (candles_.front().EndTime > c.EndTime) {
        candles_.front().Open = c.Close;
        candles_.insert(candles_.begin(), c);
    } else if (candles_.back().EndTime < c.EndTime) {
        c.Open = candles_.back().Close;
        candles_.push_back(c);
    } else {
        const auto after =
            std::upper_bound(candles_.begin(), candles_.end(), c.EndTime,
                             [](TDateTime t, const TCandleInStorage& x) { return t < x.EndTime; });
        // Since the front and back cases are handled above, this throws when a candle with exactly
        // that end time is already present.
        if (after == candles_.begin() || after == candles_.end() || std::prev(after)->EndTime >= c.EndTime)
            throw std::runtime_error(
                "Internal error: TDataHolder.AfterOpenXML: Need proced internal insert!");
        c.Open = std::prev(after)->Close;
        after->Open = c.Close;
        candles_.insert(after, c);
    }
}

} // namespace korvane
