/*
 * Holds the quote server's topic names and value texts. DdeTopicItems lists every topic and item
 * of a currency pair, and ParseDdeCandleTopic splits a candle topic back into pair, interval code
 * and side using the same interval table. Rates go through FloatToStr, dates use a fixed month,
 * day and year layout, and times use the locale's separator.
 */
#include "services/DdeValues.h"

#include "core/FloatText.h"
#include "platform/TextCase.h"
#include "market/CandleIntervals.h"

#include <QLocale>

#include <array>
#include <cstdio>

namespace korvane {

namespace {

// An interval's topic name and the code passed to the candle storage.
struct TIntervalName {
    const char* Name;
    int Code;
};
// Index 0 is the tick entry; DdeTopicItems skips it because tick topics carry VALUE, not candle
// items.
constexpr std::array<TIntervalName, 13> IntervalNames = {{{"TICK", 0},
                                                          {"M1", 1},
                                                          {"M3", 3},
                                                          {"M5", 5},
                                                          {"M10", 10},
                                                          {"M15", 15},
                                                          {"M30", 30},
                                                          {"M60", 60},
                                                          {"2H", 120},
                                                          {"4H", 240},
                                                          {"day", 24},
                                                          {"1W", 7},
                                                          {"M", 31}}};
constexpr std::array<const char*, 4> CandleItems = {"OPEN", "CLOSE", "HIGH", "LOW"};

// Takes the first character after an "h" or "H" in the locale's short time format that is not a
// letter, not a space and is ASCII: "HH:mm" gives ':' and "h.mm" gives '.'. With none found, ':'.
char TimeSeparator() {
    const QString format = QLocale().timeFormat(QLocale::ShortFormat);
    for (qsizetype i = 1; i < format.size(); ++i)
        if ((format[i - 1] == 'h' || format[i - 1] == 'H') && !format[i].isLetter() && format[i].unicode() < 0x80 &&
            format[i] != ' ')
            return char(format[i].unicode());
    return ':';
}

} // namespace

// For "EURUSD": four pair items, two tick topics, and 12 intervals times 4 items times 2 sides,
// 102 pairs in all.
std::vector<std::pair<std::string, std::string>> DdeTopicItems(const std::string& pairCode) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* item : {"DATE", "TIME", "BID", "ASK"})
        pairs.emplace_back(pairCode, item);
    for (const char* side : {"BID", "ASK"})
        pairs.emplace_back(pairCode + "\\TICK\\" + side, "VALUE");
    for (size_t i = 1; i < IntervalNames.size(); ++i)
        for (const char* item : CandleItems)
            for (const char* side : {"BID", "ASK"})
                pairs.emplace_back(pairCode + "\\" + IntervalNames[i].Name + "\\" + side, item);
    return pairs;
}

bool ParseDdeCandleTopic(const std::string& topic, TDdeCandleTopic& out) {
    const size_t first = topic.find('\\');
    // Needs two backslashes; any further ones stay in the side text.
    const size_t second = first == std::string::npos ? first : topic.find('\\', first + 1);
    if (second == std::string::npos)
        return false;
    out.PairCode = topic.substr(0, first);
    const std::string interval = topic.substr(first + 1, second - first - 1);
    out.IntervalCode = 0;
    // An interval name that matches no entry leaves code 0, so "EURUSD\X9\BID" parses as ticks.
    for (const TIntervalName& name : IntervalNames)
        if (SameText(interval, name.Name))
            out.IntervalCode = name.Code;
    // "EURUSD\M5\ASK" gives pair "EURUSD", code 5 and Ask; any side word other than BID gives Ask.
    out.Side = SameText(topic.substr(second + 1), "BID") ? TQuoteSide::Bid : TQuoteSide::Ask;
    return true;
}

std::string DdeRateText(double rate) {
    return FloatToStr(rate);
}

std::string DdeDateText(TDateTime time) {
    const DateTimeParts p = DecodeDateTime(time);
    char text[16];
    // Month first: 7 March 2024 gives "03/07/2024".
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", p.month, p.day, p.year);
    return text;
}

std::string DdeTimeText(TDateTime time) {
    const DateTimeParts p = DecodeDateTime(time);
    char text[16];
    // Hours and minutes only, two digits each, such as "09:05".
    std::snprintf(text, sizeof text, "%02d%c%02d", p.hour, TimeSeparator(), p.minute);
    return text;
}

} // namespace korvane
