#include "market/CandleTickRule.h"

#include "market/CandleIntervals.h"

namespace korvane {

namespace {

constexpr TDateTime OneMs = 1.0 / MsPerDay;
constexpr int32_t DayInterval = 24;

} // namespace

TTickPlace TCandleTickRule::PlaceTick(bool hasLast, TDateTime lastTime, TDateTime time) {
    return {hasLast && lastTime == time ? TTickStep::ReplaceLast : TTickStep::Append, time};
}

TTickPlace TCandleTickRule::PlaceInCandles(int32_t intervalCode, const TLastCandleTimes& last, TDateTime time) {
    if (intervalCode == DayInterval)
        return {time >= last.DayFrom ? TTickStep::JoinLast : TTickStep::Drop, last.End};
    const TDateTime close = CloseOf(intervalCode, time);
    if (SameSecond(close, last.End) || SameSecond(time, last.End))
        return {TTickStep::JoinLast, close};
    if (time <= last.End)
        return {TTickStep::OutOfOrder, close};
    return {TTickStep::Append, close};
}

void TCandleTickRule::Forget() {
    windowInterval_ = -1;
    windowOpen_ = windowClose_ = 0;
}

TDateTime TCandleTickRule::CloseOf(int32_t intervalCode, TDateTime time) {
    // Candles of ticks (code 0) close a minute after each quote: they have no window to keep.
    if (intervalCode == 0)
        return GetCloseCandleTime(intervalCode, time);
    // A margin of one millisecond keeps quotes on the window's edge on the calendar path.
    if (intervalCode == windowInterval_ && time >= windowOpen_ && time + OneMs < windowClose_)
        return windowClose_;
    windowInterval_ = intervalCode;
    windowOpen_ = GetOpenCandleTime(intervalCode, time);
    windowClose_ = GetCloseCandleTime(intervalCode, time);
    return windowClose_;
}

} // namespace korvane
