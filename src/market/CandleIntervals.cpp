#include "market/CandleIntervals.h"

#include "core/DetailedLog.h"
#include "core/Dictionary.h"

#include <atomic>
#include <cmath>

namespace korvane {

namespace {

constexpr TDateTime Minute = 1.0 / 1440.0;
constexpr TDateTime Hour = 1.0 / 24.0;

constexpr std::array<const char*, IntervalCount> ShortNames = {
    "ticks", "M1", "M3", "M5", "M10", "M15", "M30", "M60", "2H", "4H", "day", "1W", "M"};
constexpr std::array<const char*, IntervalCount> DisplayNames = {
    "ticks",  "1 min",  "3 min", "5 min", "10 min", "15 min", "30 min",
    "1 hour", "2 hour", "4H",    "1 day", "1 week", "1 month"};

// Code-to-row map over the codes 0..240.
constexpr int MaxCode = 240;
constexpr std::array<int8_t, MaxCode + 1> MakeRowMap() {
    std::array<int8_t, MaxCode + 1> rows{};
    for (auto& r : rows)
        r = -1;
    for (int i = 0; i < IntervalCount; ++i)
        rows[static_cast<size_t>(IntervalCodes[static_cast<size_t>(i)])] = static_cast<int8_t>(i);
    return rows;
}
constexpr auto RowOfCode = MakeRowMap();

std::array<uint8_t, IntervalCount> Flags = {1};

std::atomic<TDateTime> TimeOffset{0.0};

TDateTime DayStart(const DateTimeParts& p) {
    return EncodeDateTime(p.year, p.month, p.day);
}

} // namespace

int IntervalRow(int code) {
    return code >= 0 && code <= MaxCode ? RowOfCode[static_cast<size_t>(code)] : -1;
}

TDateTime GetDateTimeInterval(int code, const std::string& callerName) {
    switch (code) {
    case 0:
        return Minute;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 10:
    case 15:
    case 30:
        return code * Minute;
    case 60:
    case 120:
    case 240:
        return code / 60 * Hour;
    case 24:
        return 1.0;
    case 7:
        return 7.0;
    case 31:
        return 30.0;
    default:
        WriteLog("Bad interval in GetDateTimeInterval " + std::to_string(code) + " Stack:" + callerName,
                 "BadIntervals", LogLevel::Always, Now());
        return Hour;
    }
}

TDateTime GetIntervalLength(int code) {
    switch (IntervalRow(code)) {
    case -1:
        return 0;
    case 10: // day
        return 1.0;
    case 11: // week
        return 7.0;
    case 12: // month
        return 31.0;
    default:
        return code == 0 ? Minute : GetDateTimeInterval(code, "GetIntervalLength");
    }
}

TDateTime GetOpenCandleTime(int code, TDateTime t) {
    GetDateTimeInterval(code, "GetOpenCandleTime");
    const DateTimeParts p = DecodeDateTime(t);
    switch (code) {
    case 1:
    case 3:
    case 5:
    case 10:
    case 15:
    case 30:
        return EncodeDateTime(p.year, p.month, p.day, p.hour, p.minute / code * code);
    case 60:
    case 120:
    case 240:
        return EncodeDateTime(p.year, p.month, p.day, p.hour / (code / 60) * (code / 60));
    case 24:
        return DayStart(p);
    case 7:
        // Weeks start on Monday; dayOfWeek counts 1 = Sunday.
        return DayStart(p) - (p.dayOfWeek + 5) % 7;
    case 31:
        return EncodeDateTime(p.year, p.month, 1);
    default:
        // Outside the rules (ticks, bad codes): the hour that contains t.
        return EncodeDateTime(p.year, p.month, p.day, p.hour);
    }
}

TDateTime GetCloseCandleTime(int code, TDateTime t) {
    if (code == 0)
        return t + Minute;
    if (code == 31) {
        const DateTimeParts p = DecodeDateTime(t);
        return p.month == 12 ? EncodeDateTime(p.year + 1, 1, 1) : EncodeDateTime(p.year, p.month + 1, 1);
    }
    return GetOpenCandleTime(code, t) + GetDateTimeInterval(code, "GetCloseCandleTime()");
}

void GetIntervalAxisSteps(int code, TDateTime& minorStep, TDateTime& majorStep, int pixelsPerCandle,
                          TDateTime& timePerPixel) {
    TDateTime minor, major, candle;
    switch (code) {
    case 0:
    case 1:
        minor = Minute, major = 5 * Minute, candle = Minute;
        break;
    case 3:
    case 5:
    case 10:
    case 15:
        minor = code * Minute, major = 5 * code * Minute, candle = code * Minute;
        break;
    case 30:
        minor = 30 * Minute, major = 3 * Hour, candle = 30 * Minute;
        break;
    case 60:
    case 120:
    case 240:
        minor = Hour, major = 5 * Hour, candle = code / 60 * Hour;
        break;
    case 24:
    case 7:
    case 31:
        minor = code == 24 ? 1.0 : code, major = 5 * minor, candle = minor;
        break;
    default:
        return;
    }
    minorStep = minor;
    majorStep = major;
    timePerPixel = candle / pixelsPerCandle;
}

TDateTime ServerTimeToDateTime(int64_t ms) {
    return UnixMsToDateTime(ms);
}

int64_t DateTimeToServerTime(TDateTime t) {
    return DateTimeToUnixMs(t);
}

int64_t SecondIndex(TDateTime t) {
    return static_cast<int64_t>(t * 86400.0 + 0.000001);
}

bool SameSecond(TDateTime a, TDateTime b) {
    return SecondIndex(a) == SecondIndex(b);
}

bool SameDateTimeExact(TDateTime a, TDateTime b) {
    return a == b;
}

std::string IntervalShortName(int code) {
    const int row = IntervalRow(code);
    return row < 0 ? std::string() : ShortNames[static_cast<size_t>(row)];
}

std::string IntervalDisplayNameByIndex(int index) {
    return index >= 0 && index < IntervalCount - 1 ? DisplayNames[static_cast<size_t>(index + 1)]
                                                   : std::string();
}

int IntervalIndexOfCode(int code) {
    const int row = IntervalRow(code);
    return row < 0 ? -1 : row - 1;
}

int DefaultHigherInterval(int code) {
    if (code == 7)
        return -1;
    return code == 24 ? 7 : 24;
}

void ResetIntervalFlags(uint8_t value) {
    Flags[0] = 1;
    for (size_t i = 1; i < Flags.size(); ++i)
        Flags[i] = value;
}

void SetIntervalFlag(int code) {
    const int row = IntervalRow(code);
    if (row >= 0)
        Flags[static_cast<size_t>(row)] = 1;
}

uint8_t IntervalFlag(int row) {
    return row >= 0 && row < IntervalCount ? Flags[static_cast<size_t>(row)] : 0;
}

TDateTime HistoryTimeOffset() {
    return TimeOffset.load();
}

void SetHistoryTimeOffset(TDateTime offset) {
    TimeOffset = offset;
}

// ---- TintervalsList

TintervalsList::TintervalsList() {
    items_.push_back({DefaultHigherInterval(-1), -1, "None", -1});
    for (int code : IntervalCodes) {
        int rank = code;
        if (code == 24)
            rank = 2400;
        else if (code == 7)
            rank = 7000;
        else if (code == 31)
            rank = 8000;
        items_.push_back({DefaultHigherInterval(code), code, IntervalShortName(code), rank});
    }
}

const Tinterval* TintervalsList::FindByCode(int code) const {
    for (const auto& item : items_)
        if (item.code == code)
            return &item;
    return nullptr;
}

Tinterval* TintervalsList::Find(int code) {
    return const_cast<Tinterval*>(std::as_const(*this).FindByCode(code));
}

int TintervalsList::HigherOf(int a, int b) const {
    if (b == -1)
        return -1;
    const Tinterval* ea = FindByCode(a);
    const Tinterval* eb = FindByCode(b);
    if (ea && eb && ea->rank < eb->rank)
        return b;
    return DefaultHigherInterval(a);
}

void TintervalsList::SetHigher(int code, int higher) {
    if (Tinterval* e = Find(code))
        e->higher = higher;
}

int TintervalsList::GetHigher(int code) const {
    const Tinterval* e = FindByCode(code);
    return e ? e->higher : DefaultHigherInterval(code);
}

void TintervalsList::FillHigherIntervals(std::vector<std::pair<std::string, const Tinterval*>>& list,
                                         int code) const {
    list.clear();
    const Tinterval* own = FindByCode(code);
    const int rank = own ? own->rank : 1'000'000;
    for (const auto& item : items_) {
        if (item.code == -1)
            list.emplace_back(TranslateById(70072, "None"), &item);
        else if (item.rank > rank)
            list.emplace_back(item.name, &item);
    }
}

void TintervalsList::SaveToXML(pugi::xml_node node) const {
    node.append_attribute("hasIntervals") = 1;
    pugi::xml_node intervals = node.append_child("Intervals");
    for (const auto& item : items_) {
        pugi::xml_node child = intervals.append_child(("I" + item.name).c_str());
        child.append_attribute("intervalID") = item.code;
        child.append_attribute("higestInterval") = item.higher;
    }
}

void TintervalsList::LoadFromXML(const pugi::xml_node& node) {
    if (!node.attribute("hasIntervals"))
        return;
    for (const pugi::xml_node& child : node.child("Intervals").children()) {
        const pugi::xml_attribute code = child.attribute("intervalID");
        Tinterval* e = code ? Find(code.as_int()) : nullptr;
        if (e)
            e->higher = child.attribute("higestInterval").as_int(e->higher);
    }
}

TintervalsList& IntervalsList() {
    // Lives until the process ends, like the other start-up globals.
    static TintervalsList* list = new TintervalsList;
    return *list;
}

void CreateIntervalsList() {
    IntervalsList();
}

} // namespace korvane
