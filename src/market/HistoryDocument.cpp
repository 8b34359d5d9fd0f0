#include "market/HistoryDocument.h"

#include "core/AttributeWalk.h"
#include "core/NumberText.h"
#include "core/ServerClock.h"
#include "market/CandleIntervals.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <typeinfo>

namespace korvane {

namespace {

enum Attr {
    Open,
    Last,
    Min,
    Max,
    OpenBid,
    CloseBid,
    HighBid,
    LowBid,
    OpenAsk,
    CloseAsk,
    HighAsk,
    LowAsk,
    StartTime,
    EndTime,
    Vol,
    AttrCount
};
constexpr std::string_view AttrNames[AttrCount] = {"open",     "last",    "min",       "max",     "openbid",
                                                   "closebid", "highbid", "lowbid",    "openask", "closeask",
                                                   "highask",  "lowask",  "starttime", "endtime", "vol"};

// The attribute's place in AttrNames, or -1; by first letter, as this runs for every candle.
int AttrIndex(const char* name) {
    const auto pick = [name](std::initializer_list<Attr> candidates) {
        for (Attr a : candidates)
            if (SameName(name, AttrNames[a]))
                return static_cast<int>(a);
        return -1;
    };
    switch (name[0]) {
    case 'o':
        return pick({Open, OpenBid, OpenAsk});
    case 'l':
        return pick({Last, LowBid, LowAsk});
    case 'm':
        return pick({Min, Max});
    case 'c':
        return pick({CloseBid, CloseAsk});
    case 'h':
        return pick({HighBid, HighAsk});
    case 's':
        return pick({StartTime});
    case 'e':
        return pick({EndTime});
    case 'v':
        return pick({Vol});
    default:
        return -1;
    }
}

// Candles of a document carry their attributes in one order: the attribute found at a place in
// the last candle is tried there first.
thread_local int8_t LastOrder[AttrCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

int AttrAt(size_t place, const char* name) {
    if (place >= std::size(LastOrder))
        return AttrIndex(name);
    const int last = LastOrder[place];
    if (last >= 0 && SameName(name, AttrNames[last]))
        return last;
    const int found = AttrIndex(name);
    LastOrder[place] = static_cast<int8_t>(found);
    return found;
}

// The digits at [from, from + count); -1 at the first other character, its zero byte included,
// so nothing past the text's end is read.
int Field(const char* text, int from, int count) {
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
        if (digit > 9)
            return -1;
        value = value * 10 + static_cast<int>(digit);
    }
    return value;
}

// Consecutive candles mostly share their date: its day number is kept.
thread_local int CachedDateKey = -1;
thread_local TDateTime CachedDate = 0;

} // namespace

double HistoryPrice(const char* text) {
    double value = 0;
    // The usual form is read where it stands; anything else takes the tolerant reader, which
    // throws for text that is no number.
    if (TryParsePlainDecimal(text, value))
        return value;
    return TryParseFloat(text, value) ? value : StrToFloatAnySep(text);
}

TDateTime HistoryTime(const char* text) {
    // Fixed positions as the server writes them ("yyyy-mm-dd hh:nn:ss", any mark between the
    // fields, anything after them), read in one pass; any other shape takes the general reader.
    const auto field = [text](int from, int count) {
        // The mark after the previous field is checked first: it may be the text's end.
        return from > 0 && text[from - 1] == '\0' ? -1 : Field(text, from, count);
    };
    const int year = Field(text, 0, 4);
    const int month = year < 0 ? -1 : field(5, 2);
    const int day = month < 0 ? -1 : field(8, 2);
    const int hour = day < 0 ? -1 : field(11, 2);
    const int minute = hour < 0 ? -1 : field(14, 2);
    const int second = minute < 0 ? -1 : field(17, 2);
    if (second < 0)
        return ParseServerDateTime(text) + HistoryTimeOffset();
    const int key = (year * 100 + month) * 100 + day;
    if (key != CachedDateKey) {
        CachedDate = EncodeDateTime(year, month, day);
        CachedDateKey = key;
    }
    if (hour > 23 || minute > 59 || second > 59)
        return ParseServerDateTime(text) + HistoryTimeOffset(); // raises for the impossible time
    // The same arithmetic as EncodeDateTime, so both roads give the same value.
    return CachedDate + ((hour * 60.0 + minute) * 60.0 + second) * 1000.0 / MsPerDay + HistoryTimeOffset();
}

std::string ExceptionClassName(const std::exception& e) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : typeid(e).name();
    std::free(name);
    return text;
}

THistoryCandle& THistoryCandleItems::emplace_back() {
    if (blocks_.empty() || blocks_.back().size() == BlockSize) {
        blocks_.emplace_back();
        if (blocks_.size() > 1)
            blocks_.back().reserve(BlockSize);
    }
    ++size_;
    return blocks_.back().emplace_back();
}

namespace {

// Reads one "Candle" element into `c`, both sides. Each side reads its prices, then the times,
// in this order; its first failure goes to onFail(side, e).
template <class OnFail> void ReadCandle(const pugi::xml_node& child, THistoryCandle& c, OnFail&& onFail) {
    static constexpr Attr simple[4] = {Open, Last, Min, Max};
    static constexpr Attr bid[4] = {OpenBid, CloseBid, LowBid, HighBid};
    static constexpr Attr ask[4] = {OpenAsk, CloseAsk, LowAsk, HighAsk};
    // An absent attribute reads as empty; the first of a name counts.
    const char* values[AttrCount];
    std::fill(std::begin(values), std::end(values), "");
    uint32_t seen = 0;
    ForEachAttribute(child, [&](size_t place, const char* name, const char* value) {
        const int i = AttrAt(place, name);
        if (i >= 0 && !(seen & 1U << i)) {
            seen |= 1U << i;
            values[i] = value;
        }
    });
    c.Node = child;
    c.Simple = (seen & 1U << Open) != 0;
    bool ok[2] = {true, true};
    for (int side = 0; side < 2; ++side) {
        const Attr* names = c.Simple ? simple : side == 0 ? bid : ask;
        try {
            if (c.Simple && side == 1 && ok[0]) {
                std::copy(c.Prices[0], c.Prices[0] + 4, c.Prices[1]);
            } else {
                // The side form reads open, close, high, then low.
                const int order[4] = {0, 1, c.Simple ? 2 : 3, c.Simple ? 3 : 2};
                for (int k : order)
                    c.Prices[side][k] = HistoryPrice(values[names[k]]);
            }
        } catch (const std::exception& e) {
            ok[side] = false;
            onFail(side, e);
        }
    }
    try {
        c.EndTime = HistoryTime(values[EndTime]);
        c.StartTime = HistoryTime(values[StartTime]);
    } catch (const std::exception& e) {
        for (int side = 0; side < 2; ++side)
            if (ok[side])
                onFail(side, e);
    }
    int64_t volume = 0;
    if (TryParseDigits(values[Vol], volume) && volume <= INT32_MAX) { // the usual form, read in line
        c.Volume = static_cast<int32_t>(volume);
        c.HasVolume = true;
    } else {
        c.HasVolume = TryParseInt(std::string_view(values[Vol]), c.Volume);
    }
}

} // namespace

bool IsCandleElement(const pugi::xml_node& node) {
    return std::strcmp(node.name(), "Candle") == 0;
}

bool TryReadHistoryCandle(const pugi::xml_node& child, THistoryCandle& c) {
    bool ok = true;
    ReadCandle(child, c, [&ok](int, const std::exception&) { ok = false; });
    return ok;
}

THistoryCandles ReadHistoryCandles(const pugi::xml_node& root) {
    THistoryCandles out;
    // The document is walked forwards (far quicker over its nodes), each side's first failure
    // counted from the end afterwards: a side reads the children from the last one back.
    std::vector<std::pair<size_t, std::string>> failures[2];
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (!IsCandleElement(child))
            continue;
        THistoryCandle& c = out.Items.emplace_back();
        ReadCandle(child, c, [&](int side, const std::exception& e) {
            failures[side].emplace_back(out.Items.size() - 1, ExceptionClassName(e) + " " + e.what());
        });
    }
    for (int side = 0; side < 2; ++side)
        if (!failures[side].empty()) {
            out.First[side] = failures[side].back().first + 1;
            out.Errors[side] = std::move(failures[side].back().second);
        }
    return out;
}

} // namespace korvane
