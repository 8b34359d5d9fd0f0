#pragma once
#include "core/DateTime.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace korvane {

// The "Candle" children of a history document ("Candles": a history reply or a cache file),
// read once for both sides. Pure; any thread on a document the caller owns.

struct THistoryCandle {
    pugi::xml_node Node;
    TDateTime StartTime = 0; // with the history time offset
    TDateTime EndTime = 0;
    // Per side (the bid 0, the ask 1): open, close, low, high as written, before spread and shift.
    double Prices[2][4] = {};
    bool Simple = false; // "open"/"last"/"min"/"max": bid prices for both sides
    bool HasVolume = false;
    int32_t Volume = 0;
};

// The items in document order, in blocks of a fixed size: reading a long reply never moves
// what it has read already.
class THistoryCandleItems {
public:
    size_t size() const { return size_; }
    const THistoryCandle& operator[](size_t i) const { return blocks_[i / BlockSize][i % BlockSize]; }
    THistoryCandle& emplace_back();

private:
    static constexpr size_t BlockSize = 4096;
    std::vector<std::vector<THistoryCandle>> blocks_; // each full but the last; only the first grows
    size_t size_ = 0;
};

struct THistoryCandles {
    THistoryCandleItems Items;
    // Per side: items from this index to the end were read; the one before it (read from the
    // last child backwards, the first that side could not read) failed with Errors[side]
    // ("class message"), empty when every item was read.
    size_t First[2] = {0, 0};
    std::string Errors[2];
};

// Reads the children; each side keeps the run of readable items at the end of the document.
THistoryCandles ReadHistoryCandles(const pugi::xml_node& root);

// Whether a child of a history document is a "Candle".
bool IsCandleElement(const pugi::xml_node& node);

// Reads one "Candle" element, both sides, as ReadHistoryCandles does; false when either side
// failed (`c` then holds what was read).
bool TryReadHistoryCandle(const pugi::xml_node& child, THistoryCandle& c);

// A price of a history element, "." or ","; std::invalid_argument for text that is no number.
double HistoryPrice(const char* text);

// A history time "yyyy-mm-dd hh:nn:ss" plus the history time offset; std::invalid_argument for
// an impossible date.
TDateTime HistoryTime(const char* text);

// The class name of an exception, as the detailed log reports failures.
std::string ExceptionClassName(const std::exception& e);

} // namespace korvane
