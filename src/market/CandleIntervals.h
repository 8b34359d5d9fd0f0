#pragma once
#include "core/DateTime.h"

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace korvane {

// Interval codes and the rules that put a time into its candle. Every per-interval table of the
// system has one row per code, in the order of IntervalCodes. The free functions are pure and
// may run on any thread, except the interval flags and the history time offset (globals below).

constexpr int IntervalCount = 13;
// IntervalCode values in row order: ticks, minutes 1..240, then 24 day, 7 week, 31 month.
constexpr std::array<int, IntervalCount> IntervalCodes = {0, 1, 3, 5, 10, 15, 30, 60, 120, 240, 24, 7, 31};

// Row of a code in every per-interval table; -1 for a code outside the table.
int IntervalRow(int code);

// Start and end of the candle of `code` that contains t. Defined for the thirteen codes (the
// start not for 0, ticks have no candle); other codes are logged and treated as one hour.
TDateTime GetOpenCandleTime(int code, TDateTime t);
TDateTime GetCloseCandleTime(int code, TDateTime t);

// Length of an interval; a code outside the table is logged under "BadIntervals" with the
// caller's name and counts as one hour.
TDateTime GetDateTimeInterval(int code, const std::string& callerName);
// Length for chart scaling (a month is 31 days here); 0 outside the table.
TDateTime GetIntervalLength(int code);
// Time-axis steps for `pixelsPerCandle`; outputs are left unchanged for codes outside the table.
void GetIntervalAxisSteps(int code, TDateTime& minorStep, TDateTime& majorStep, int pixelsPerCandle,
                          TDateTime& timePerPixel);

TDateTime ServerTimeToDateTime(int64_t ms);
int64_t DateTimeToServerTime(TDateTime t);
// The second that contains t, counting a value less than a microsecond below a whole second as that one.
int64_t SecondIndex(TDateTime t);
bool SameSecond(TDateTime a, TDateTime b);
bool SameDateTimeExact(TDateTime a, TDateTime b);

std::string IntervalShortName(int code);           // "M15", "4H", …; empty outside the table
std::string IntervalDisplayNameByIndex(int index); // picker index 0..11 is row index + 1
int IntervalIndexOfCode(int code);                 // row - 1 (ticks give -1)
int DefaultHigherInterval(int code);

// Which intervals have history, one flag a row; the tick and candle storage sets them when the
// initial data arrive and interval pickers read them (main thread). Row 0 is always 1.
void ResetIntervalFlags(uint8_t value);
void SetIntervalFlag(int code);
uint8_t IntervalFlag(int row);

// Offset added to every time read from history, from the server setting "TIMESHIFT".
TDateTime HistoryTimeOffset();
void SetHistoryTimeOffset(TDateTime offset);

struct Tinterval {
    int higher; // code of the higher interval, -1 = none
    int code;   // -1 for the entry "None"
    std::string name;
    int rank;
};

// The ranked interval entries with which a chart picks its higher interval. The global list is
// created at start-up; a chart window saves and loads it with its desktop node. Main thread.
class TintervalsList {
public:
    TintervalsList();

    int Count() const { return static_cast<int>(items_.size()); }
    const Tinterval& Items(int index) const { return items_[static_cast<size_t>(index)]; }
    const Tinterval* FindByCode(int code) const;
    int HigherOf(int a, int b) const;
    void SetHigher(int code, int higher);
    int GetHigher(int code) const;
    // Clears `list`, then adds "None" and every entry ranked above the code's entry.
    void FillHigherIntervals(std::vector<std::pair<std::string, const Tinterval*>>& list, int code) const;
    void SaveToXML(pugi::xml_node node) const;
    void LoadFromXML(const pugi::xml_node& node);

private:
    Tinterval* Find(int code);
    std::vector<Tinterval> items_;
};

TintervalsList& IntervalsList();
void CreateIntervalsList();

} // namespace korvane
