#pragma once
#include "core/DateTime.h"

#include <cstdint>

namespace korvane {

// What one live quote does to a series of bars.
enum class TTickStep : uint8_t {
    Drop,        // a day candle's quote from before the time the candle takes quotes from
    ReplaceLast, // ticks: a quote of the last tick's time takes its place
    JoinLast,    // the last candle widens by the quote
    Append,      // a new bar opens at Close
    OutOfOrder,  // older than the last candle: logged and dropped
};

struct TTickPlace {
    TTickStep Step = TTickStep::Drop;
    // Append, OutOfOrder: the close time of the bar the quote falls in (ticks: the quote time).
    TDateTime Close = 0;
};

// The last candle of a series as the rule reads it.
struct TLastCandleTimes {
    TDateTime End = 0;     // its end time (a view's bar time)
    TDateTime DayFrom = 0; // a day candle: the earliest quote time it still takes
};

// The rule by which live quotes join a series of bars, shared by the tick and candle storage and
// the chart views so that their bars never disagree. It keeps the candle window of the last
// quote, so quotes inside it skip the calendar. Main thread.
class TCandleTickRule {
public:
    // A series of ticks, `lastTime` being its last tick's time when it has one.
    static TTickPlace PlaceTick(bool hasLast, TDateTime lastTime, TDateTime time);
    // A non-empty series of candles of `intervalCode`. The day candle (24) only grows and never
    // opens here: the trading day's close opens the next.
    TTickPlace PlaceInCandles(int32_t intervalCode, const TLastCandleTimes& last, TDateTime time);
    // Forgets the kept window (a series cleared or of another interval).
    void Forget();

private:
    TDateTime CloseOf(int32_t intervalCode, TDateTime time);

    int32_t windowInterval_ = -1;
    TDateTime windowOpen_ = 0;
    TDateTime windowClose_ = 0;
};

} // namespace korvane
