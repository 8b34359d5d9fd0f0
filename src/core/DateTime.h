#pragma once
#include <cstdint>
#include <string>

namespace korvane {

// Date-time as days since 1899-12-30 with the time of day as the fraction; the form in which
// stored values and comparisons are kept. Wall-clock (no time zone) unless said otherwise.
using TDateTime = double;

constexpr double MsPerDay = 86'400'000.0;

// Builds a date-time; throws std::invalid_argument for an impossible date or time.
TDateTime EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                         int ms = 0);

struct DateTimeParts {
    int year, month, day, hour, minute, second, ms;
    int dayOfWeek; // 1 = Sunday .. 7 = Saturday
};
DateTimeParts DecodeDateTime(TDateTime t);

// Local wall-clock time now.
TDateTime Now();

// Milliseconds since 1970-01-01 (server times) to a date-time and back, without time zone.
TDateTime UnixMsToDateTime(int64_t ms);
int64_t DateTimeToUnixMs(TDateTime t);

// Formats with the picture letters the system's texts use: yyyy yy mmmm mmm mm m dd d hh h nn n ss s zzz
// (mmm and mmmm: English month names), anything else copied; text in double quotes is copied
// literally. "m" and "mm" right after an hour (separators between allowed) stand for the minutes.
std::string FormatDateTime(const std::string& pattern, TDateTime t);

} // namespace korvane
