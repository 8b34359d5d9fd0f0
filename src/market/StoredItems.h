#pragma once
#include "core/DateTime.h"
#include "market/QuoteSide.h"

#include <cstdint>

namespace korvane {

// One stored tick or candle of a history holder. Items are kept by value, ascending by end
// time; a candle takes exactly 64 bytes so long histories stay compact.
struct TDataInStorage {
    // Marks an item without a source element (built from live quotes or an open candle).
    static constexpr uint32_t NoSource = UINT32_MAX;

    int32_t TickCount = 1;
    // Index of the history element the item was read from in its holder's source list, kept
    // only until the holder's cache file is written.
    uint32_t SourceNode = NoSource;
    TDateTime EndTime = 0;
};

// A tick: the end time is the quote time.
struct TTicInStorage : TDataInStorage {
    double Rate = 0;
};

// A candle: the end time is the candle's end, the tick count its volume.
struct TCandleInStorage : TDataInStorage {
    TDateTime StartTime = 0;
    TDateTime LastTickTime = 0;
    double Open = 0;
    double Close = 0;
    double Low = 0;
    double High = 0;
};
static_assert(sizeof(TCandleInStorage) == 64);

// What a chart view, trading system or quote server passes when it attaches to a history
// holder. The holder calls, on the main thread, AddItem once per stored item in time order
// and then EndOfData. AddItem receives a TCandleInStorage from a candle holder and a
// TTicInStorage from a tick holder (interval code 0). A receiver may throw to stop the items.
class IHistoryReceiver {
public:
    virtual TQuoteSide GetSide() const = 0;
    virtual void EndOfData() = 0;
    virtual void AddItem(const TDataInStorage& item) = 0;

protected:
    ~IHistoryReceiver() = default;
};

} // namespace korvane
