#include "core/ServerClock.h"

#include "core/NumberText.h"
#include "platform/TickCount.h"

#include <mutex>
#include <stdexcept>

namespace korvane {

namespace {

struct ServerClockState {
    TDateTime serverBaseTime = 0;
    TDateTime localTimeAtSync = 0;
    uint32_t tickAtSync = 0;
    TDateTime clockOffset = 0;
};

std::mutex g_clockLock; // base and tick are read as one pair
ServerClockState g_clock;

// The number in text[start-1 .. start-1+count) or nullopt; the text may be shorter.
bool ParseField(const std::string& text, int start, int count, int& value) {
    const size_t from = static_cast<size_t>(start - 1);
    if (start < 1 || count < 1 || from >= text.size())
        return false;
    return TryParseInt(std::string_view(text).substr(from, static_cast<size_t>(count)), value);
}

} // namespace

int StrToIntAt(const std::string& text, int start, int count) {
    int value = 0;
    return ParseField(text, start, count, value) ? value : 0;
}

void SetServerTime(const std::string& text) {
    if (text.empty())
        return;
    static constexpr int positions[6][2] = {{1, 4}, {6, 2}, {9, 2}, {12, 2}, {15, 2}, {18, 2}};
    int f[6];
    for (int i = 0; i < 6; ++i)
        if (!ParseField(text, positions[i][0], positions[i][1], f[i]))
            throw std::invalid_argument("'" + text + "' is not a valid server time");
    const TDateTime server = EncodeDateTime(f[0], f[1], f[2], f[3], f[4], f[5]);
    const TDateTime local = Now();
    std::lock_guard lock(g_clockLock);
    g_clock.serverBaseTime = server;
    g_clock.localTimeAtSync = local;
    g_clock.tickAtSync = GetTickCount();
    g_clock.clockOffset = local - server;
}

void ResetServerClock() {
    const TDateTime local = Now();
    std::lock_guard lock(g_clockLock);
    g_clock.serverBaseTime = local;
    g_clock.localTimeAtSync = local;
    g_clock.tickAtSync = GetTickCount();
    g_clock.clockOffset = 0;
}

TDateTime ServerNow() {
    std::lock_guard lock(g_clockLock);
    const uint32_t elapsed = GetTickCount() - g_clock.tickAtSync;
    return g_clock.serverBaseTime + static_cast<double>(elapsed) / MsPerDay;
}

TDateTime ClockOffset() {
    std::lock_guard lock(g_clockLock);
    return g_clock.clockOffset;
}

TDateTime ParseServerDateTime(const std::string& text) {
    return EncodeDateTime(StrToIntAt(text, 1, 4), StrToIntAt(text, 6, 2), StrToIntAt(text, 9, 2),
                          StrToIntAt(text, 12, 2), StrToIntAt(text, 15, 2), StrToIntAt(text, 18, 2));
}

std::string TimeOfDayToMsText(TDateTime time) {
    const DateTimeParts p = DecodeDateTime(time);
    return std::to_string(int64_t(p.hour) * 3'600'000 + p.minute * 60'000 + p.second * 1000 + p.ms);
}

} // namespace korvane
