#include "core/DateTime.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace korvane {

namespace {

using namespace std::chrono;

// 1899-12-30 expressed in days since 1970-01-01.
constexpr int64_t EpochOffsetDays = -25569;

// The month names of "mmm" and "mmmm": the program's texts are English whatever the locale.
constexpr const char* ShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* LongMonthNames[12] = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};

// Appends v zero-padded to `width` digits. Quote times are formatted on every quote: no printf
// and no temporary texts here.
void AppendPadded(std::string& out, int v, int width) {
    if (v < 0) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%0*d", width, v);
        out += buf;
        return;
    }
    char digits[16];
    const auto n = static_cast<int>(std::to_chars(digits, digits + sizeof digits, v).ptr - digits);
    if (n < width)
        out.append(static_cast<size_t>(width - n), '0');
    out.append(digits, static_cast<size_t>(n));
}

} // namespace

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int ms) {
    const year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                             std::chrono::day(static_cast<unsigned>(day))};
    if (!ymd.ok() || year < 1 || year > 9999)
        throw std::invalid_argument("Invalid date");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || ms < 0 || ms > 999)
        throw std::invalid_argument("Invalid time");
    const int64_t days = sys_days(ymd).time_since_epoch().count() - EpochOffsetDays;
    const double frac = ((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + ms;
    return static_cast<double>(days) + frac / MsPerDay;
}

DateTimeParts DecodeDateTime(TDateTime t) {
    // Round to the millisecond first so 10:00:00 never decodes as 09:59:59.999.
    int64_t totalMs = static_cast<int64_t>(std::llround(t * MsPerDay));
    int64_t days = totalMs >= 0 ? totalMs / 86'400'000 : -((-totalMs + 86'399'999) / 86'400'000);
    int64_t msOfDay = totalMs - days * 86'400'000;
    const sys_days sd{std::chrono::days(days + EpochOffsetDays)};
    const year_month_day ymd{sd};
    const weekday wd{sd};
    DateTimeParts p{};
    p.year = static_cast<int>(ymd.year());
    p.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    p.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    p.hour = static_cast<int>(msOfDay / 3'600'000);
    p.minute = static_cast<int>(msOfDay / 60'000 % 60);
    p.second = static_cast<int>(msOfDay / 1000 % 60);
    p.ms = static_cast<int>(msOfDay % 1000);
    p.dayOfWeek = static_cast<int>(wd.c_encoding()) + 1;
    return p;
}

TDateTime Now() {
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&secs, &tm);
    const int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return EncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                          std::min(tm.tm_sec, 59), ms);
}

TDateTime UnixMsToDateTime(int64_t ms) {
    return static_cast<double>(ms) / MsPerDay - static_cast<double>(EpochOffsetDays);
}

int64_t DateTimeToUnixMs(TDateTime t) {
    return std::llround((t + static_cast<double>(EpochOffsetDays)) * MsPerDay);
}

std::string FormatDateTime(const std::string& pattern, TDateTime t) {
    const DateTimeParts p = DecodeDateTime(t);
    std::string out;
    out.reserve(pattern.size() + 8);
    size_t i = 0;
    bool afterHour = false; // as in the system's pictures, "m" right after an hour means minutes
    auto run = [&](char c) {
        size_t n = 0;
        while (i + n < pattern.size() && (pattern[i + n] | 0x20) == c)
            ++n;
        return n;
    };
    while (i < pattern.size()) {
        const char c = pattern[i];
        const char lc = static_cast<char>(c | 0x20);
        if (c == '"' || c == '\'') {
            const size_t end = pattern.find(c, i + 1);
            out += pattern.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? pattern.size() : end + 1;
            continue;
        }
        size_t n = (lc >= 'a' && lc <= 'z') ? run(lc) : 0;
        switch (n ? lc : '\0') {
        case 'y':
            n >= 3 ? AppendPadded(out, p.year, 4) : AppendPadded(out, p.year % 100, 2);
            break;
        case 'm':
            if (afterHour)
                AppendPadded(out, p.minute, n >= 2 ? 2 : 1);
            else if (n >= 3)
                out += n == 3 ? ShortMonthNames[p.month - 1] : LongMonthNames[p.month - 1];
            else
                AppendPadded(out, p.month, n >= 2 ? 2 : 1);
            break;
        case 'd':
            AppendPadded(out, p.day, n >= 2 ? 2 : 1);
            break;
        case 'h':
            AppendPadded(out, p.hour, n >= 2 ? 2 : 1);
            break;
        case 'n':
            AppendPadded(out, p.minute, n >= 2 ? 2 : 1);
            break;
        case 's':
            AppendPadded(out, p.second, n >= 2 ? 2 : 1);
            break;
        case 'z':
            AppendPadded(out, p.ms, n >= 3 ? 3 : 1);
            break;
        default:
            n = 1;
            out += c;
        }
        if (lc >= 'a' && lc <= 'z')
            afterHour = lc == 'h';
        i += n;
    }
    return out;
}

} // namespace korvane
