#pragma once
#include "core/DateTime.h"

#include <cstdint>
#include <string>

namespace korvane {

// The server clock: the server's time at the last synchronisation plus the tick count since
// then (an unsigned 32-bit difference, so the wrap of the counter after 49.7 days does no
// harm). Written on the main thread (snapshot handling), read from any thread.

// Synchronises with a server text "yyyy-mm-dd hh:nn:ss" (fields at fixed positions); an empty
// text changes nothing; std::invalid_argument for a field that is not a number or an
// impossible date.
void SetServerTime(const std::string& text);

// Base := local time now, tick := tick count now, offset := 0 (before the server's time is known).
void ResetServerClock();

TDateTime ServerNow();

// Local time minus server time at the last synchronisation.
TDateTime ClockOffset();

// The six fixed-position fields of "yyyy-mm-dd hh:nn:ss" read with StrToIntAt (a bad field
// counts as 0, so an impossible date raises std::invalid_argument from the date encoding).
TDateTime ParseServerDateTime(const std::string& text);

// Decimal value of text[start .. start + count - 1] (start 1-based); 0 when not a number.
int StrToIntAt(const std::string& text, int start, int count);

// Hour × 3 600 000 + minute × 60 000 + second × 1000 + millisecond, in decimal.
std::string TimeOfDayToMsText(TDateTime time);

} // namespace korvane
