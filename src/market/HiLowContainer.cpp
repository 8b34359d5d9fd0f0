/*
 * Keeps the high, low and last value of each period per instrument, side and period interval. The
 * container's GetHolder picks the ready candle holder of a shorter interval that spans the most
 * time, and BuildFrom turns its candles into periods through AddPeriod. The holder is rebuilt when
 * a different source interval becomes the best. Afterwards, live ticks extend the last period or
 * open the next, candles arriving through AddItem merge in as periods, and a day holder opens a
 * new day when "TRADING_DAY_STATUS" becomes 0 or 2. Each holder is registered for that setting
 * from construction to destruction.
 */
#include "market/HiLowContainer.h"

#include "core/DetailedLog.h"
#include "core/ServerClock.h"
#include "market/CandleIntervals.h"
#include "market/SettingsContainer.h"
#include "market/TicCandleStorage.h"

#include <algorithm>

namespace korvane {

namespace {

constexpr const char* HiLowDayStatus = "TRADING_DAY_STATUS";
// TDateTime counts days, so one millisecond is 1/MsPerDay of a day.
constexpr TDateTime OneMillisecond = 1.0 / MsPerDay;
// Days are cut at 17:00 of the day before.
constexpr TDateTime DayShift = 7.0 / 24;

std::string HiLowLogTime(TDateTime t) {
    return FormatDateTime("YYYY.DD.MM HH:NN.SS.zzz", t);
}

} // namespace

void THiLowModel::AddValue(TDateTime, double value) {
    // The first value sets both extremes, so no starting sentinel can leak into High or Low.
    if (Empty) {
        Empty = false;
        High = Low = value;
    } else {
        High = std::max(High, value);
        Low = std::min(Low, value);
    }
    LastValue = value;
}

// ---- THiLowHolder

THiLowHolder::THiLowHolder(int32_t instrumentId, int32_t periodCode, TQuoteSide side)
    : instrumentId_(instrumentId), periodCode_(periodCode), side_(side) {
    // Registers for the day-status setting so that SettingUpdated is called; the destructor
    // removes the registration.
    SettingsContainer().Waiters().AddWaiter(this, HiLowDayStatus);
}

THiLowHolder::~THiLowHolder() {
    SettingsContainer().Waiters().RemoveWaiter(this);
}

void THiLowHolder::Clear() {
    received_ = false;
    periods_.clear();
    sourceCode_ = -1;
}

THiLowModel* THiLowHolder::FindPeriod(TDateTime start, TDateTime end) {
    // Periods are in time order, so their end seconds ascend.
    const int64_t second = SecondIndex(end);
    // Binary search on the end second, then a scan of the run with that same end second for a
    // start in the same second; this relies on the periods staying in time order.
    auto it = std::lower_bound(periods_.begin(), periods_.end(), second,
                               [](const THiLowModel& p, int64_t s) { return SecondIndex(p.EndTime) < s; });
    for (; it != periods_.end() && SecondIndex(it->EndTime) == second; ++it)
        if (SameSecond(it->StartTime, start))
            return &*it;
    return nullptr;
}

void THiLowHolder::AddPeriod(TDateTime end, TDateTime start, double lastValue, double low, double high) {
    // An exact match takes the new extremes as they are, without widening them, and keeps its last
    // value.
    if (THiLowModel* same = FindPeriod(start, end)) {
        same->High = high;
        same->Low = low;
        return;
    }
    THiLowModel p;
    p.EndTime = end;
    p.StartTime = start;
    p.LastValue = lastValue;
    p.Low = low;
    p.High = high;
    p.Empty = false;
    if (periods_.empty()) {
        periods_.push_back(p);
    } else if (SameSecond(periods_.front().EndTime, end)) {
        if (periods_.front().StartTime > start)
            periods_.front().StartTime = start;
    } else if (periods_.front().EndTime > end) {
        // A new, earlier period goes in front, and the old front now starts where the new one
        // ends, so the periods abut.
        periods_.front().StartTime = end;
        periods_.push_front(p);
    } else if (SameSecond(periods_.back().EndTime, end)) {
        periods_.back().High = std::max(periods_.back().High, high);
        periods_.back().Low = std::min(periods_.back().Low, low);
    } else if (periods_.back().EndTime < end) {
        p.StartTime = periods_.back().EndTime;
        periods_.push_back(p);
    }
}

void THiLowHolder::RecivingCandle(const TCandleInStorage& candle) {
    // A day candle brings its own start; other intervals derive the start as the end minus one
    // interval length.
    const TDateTime start =
        periodCode_ == 24
            ? candle.StartTime
            : candle.EndTime - GetDateTimeInterval(periodCode_, "THiLowHolder.RecivingCandle()");
    AddPeriod(candle.EndTime, start, candle.Close, candle.Low, candle.High);
    received_ = true;
}

void THiLowHolder::AddItem(const TDataInStorage& item) {
    // Attached to candle holders only.
    RecivingCandle(static_cast<const TCandleInStorage&>(item));
}

void THiLowHolder::BuildFrom(const std::vector<TCandleInStorage>& candles, int32_t sourceCode) {
    sourceCode_ = sourceCode;
    const TDateTime shift = periodCode_ == 24 ? DayShift : 0;
    // Newest first; the oldest candle only ever joins a newer one's period.
    int n = static_cast<int>(candles.size()) - 1;
    while (n > 0) {
        const TCandleInStorage& m = candles[static_cast<size_t>(n)];
        const TDateTime cut = GetOpenCandleTime(periodCode_, m.StartTime) - shift;
        // Sentinels that the first gathered candle replaces.
        double low = 10000, high = -1;
        TDateTime start = m.StartTime;
        for (; n >= 0 && candles[static_cast<size_t>(n)].EndTime > cut; --n) {
            const TCandleInStorage& c = candles[static_cast<size_t>(n)];
            low = std::min(low, c.Low);
            high = std::max(high, c.High);
            start = c.StartTime;
        }
        // The end is one millisecond before the period closes and is moved back by the day shift
        // for a day holder. Periods are added newest first, so each one takes AddPeriod's front
        // branch.
        AddPeriod(GetCloseCandleTime(periodCode_, m.StartTime) - OneMillisecond - shift, start - shift,
                  m.Close, low, high);
    }
}

void THiLowHolder::ProcessNewTick(int32_t instrumentId, TQuoteSide side, TDateTime time, double rate) {
    if (periods_.empty() || instrumentId != instrumentId_ || side != side_)
        return;
    THiLowModel& p = periods_.back();
    // A day holder takes every tick into its last period and moves the end forward to a later
    // tick's time.
    if (periodCode_ == 24 || (time >= p.StartTime && time < p.EndTime)) {
        p.AddValue(time, rate);
        if (periodCode_ == 24 && time > p.EndTime)
            p.EndTime = time;
    } else if (time <= p.EndTime) {
        WriteLog("Interval: " + std::to_string(periodCode_) + " GetLastValue.StartTime: " +
                     HiLowLogTime(p.StartTime) + " GetLastValue.EndTime: " + HiLowLogTime(p.EndTime) +
                     " DateTime : " + HiLowLogTime(time),
                 "OutHiLOw", LogLevel::Always, ServerNow());
    } else {
        // A tick after the last period opens the next one with the rate as its last, low and high.
        AddPeriod(GetCloseCandleTime(periodCode_, time), GetOpenCandleTime(periodCode_, time), rate, rate,
                  rate);
    }
}

void THiLowHolder::SettingUpdated(const std::string& name) {
    if (periodCode_ != 24 || periods_.empty() || name != HiLowDayStatus)
        return;
    const int status = SettingsContainer().GetIntValue(HiLowDayStatus, "", 0);
    if (status != 0 && status != 2)
        return;
    // A copy of the last period is taken before AddPeriod changes the deque.
    const THiLowModel p = periods_.back();
    // The new day runs from the old end to one day later (TDateTime counts days) and starts flat
    // at the last value.
    AddPeriod(p.EndTime + 1, p.EndTime, p.LastValue, p.LastValue, p.LastValue);
}

// ---- THiLowContainer

TTicCandleStorage* THiLowContainer::Storage() const {
    // A storage given to the constructor wins over the global one.
    return storage_ ? storage_ : TicCandleStorage();
}

THiLowHolder* THiLowContainer::GetHolder(int32_t instrumentId, int32_t periodCode, TQuoteSide side) {
    const int periodRow = IntervalRow(periodCode);
    TTicCandleStorage* storage = Storage();
    if (periodRow < 0 || !storage)
        return nullptr;
    // The loaded candle history of a shorter interval that spans the longest time.
    const int lastRow = periodRow >= 1 ? periodRow : IntervalCount;
    TDataHolder* source = nullptr;
    for (int row = 1; row < lastRow; ++row) {
        TDataHolder* h = storage->FindHolder(instrumentId, IntervalCodes[static_cast<size_t>(row)], side);
        // Only ready holders count; a longer time span replaces the current pick, and on a tie the
        // lower row stays.
        if (h && h->Ready() && (!source || h->TimeSpan() > source->TimeSpan()))
            source = h;
    }
    // With no source, any existing holder is left untouched and no answer is given.
    if (!source)
        return nullptr;
    auto& cell = holders_.Get(side, instrumentId)[static_cast<size_t>(periodRow)];
    // The holder is kept while it was built from the interval that is still the best source.
    if (cell && cell->SourceInterval() == source->IntervalCode())
        return cell.get();
    if (cell)
        cell->Clear();
    else
        cell = std::make_unique<THiLowHolder>(instrumentId, periodCode, side);
    // The holder's candles are rebuilt from the best source, and its source interval is recorded.
    cell->BuildFrom(source->Candles(), source->IntervalCode());
    return cell.get();
}

const THiLowModel* THiLowContainer::GetLastValue(int32_t instrumentId, int32_t periodCode, TQuoteSide side) {
    const THiLowHolder* holder = GetHolder(instrumentId, periodCode, side);
    // Null when there is no holder or it has no periods.
    return holder ? holder->LastPeriod() : nullptr;
}

THiLowList THiLowContainer::GetPeriods(int32_t instrumentId, TQuoteSide side, int32_t periodCode,
                                       TDateTime latest, TDateTime rangeEnd, TDateTime rangeStart,
                                       const THiLowModel** current) {
    THiLowList list;
    if (current)
        *current = nullptr;
    const THiLowHolder* holder = GetHolder(instrumentId, periodCode, side);
    if (!holder)
        return list;
    for (int i = 0; i < holder->Count(); ++i) {
        const THiLowModel& p = holder->Items(i);
        // Both ends are inclusive: a period ending exactly at rangeStart is listed.
        if (p.EndTime >= rangeStart && p.StartTime <= rangeEnd)
            list.push_back(&p);
    }
    // The last period is handed back as current only when the range ends exactly at `latest`.
    if (current && !list.empty() && list.back() == holder->LastPeriod() && rangeEnd == latest)
        *current = list.back();
    return list;
}

void THiLowContainer::ProcessNewTick(int32_t instrumentId, TQuoteSide side, TDateTime time, double rate) {
    // Find does not create a row, so only holders already built by GetHolder receive ticks.
    if (auto* rows = holders_.Find(side, instrumentId))
        for (auto& holder : *rows)
            if (holder)
                holder->ProcessNewTick(instrumentId, side, time, rate);
}

THiLowContainer& HiLowContainer() {
    // Lives until the process ends, like the other start-up globals.
    static THiLowContainer* container = new THiLowContainer;
    return *container;
}

void CreateHiLowContainer() {
    // Creates the instance during start-up, in start-up order.
    HiLowContainer();
}

} // namespace korvane
