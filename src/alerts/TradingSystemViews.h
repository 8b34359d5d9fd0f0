#pragma once
#include "core/DateTime.h"
#include "market/QuoteSide.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace korvane {

class TTSGraphicsView;
class TTicCandleStorage;

// The views the running trading systems compute on: one per instrument, interval and side, made
// on first use, attached to the tick and candle storage at once and fed the live rates of its
// side. They stay until Clear (a new login). Main thread; the list has its own lock.
class TTradingSystemViews {
public:
    TTradingSystemViews();
    ~TTradingSystemViews();
    TTradingSystemViews(const TTradingSystemViews&) = delete;
    TTradingSystemViews& operator=(const TTradingSystemViews&) = delete;

    TTSGraphicsView* FindView(int32_t instrumentId, int32_t intervalCode, const std::string& side) const;
    // The view of that market, made on the given storage (none: the program's) when missing.
    TTSGraphicsView& GetView(int32_t instrumentId, int32_t intervalCode, const std::string& side,
                             TTicCandleStorage* storage = nullptr);
    // A new rate of one side to every view of that instrument and side.
    void FeedTick(int32_t instrumentId, TQuoteSide side, TDateTime time, double rate);
    // Wakes the calculation of every view (after each applied batch of messages).
    void RefreshViews();
    // Detaches every view from the storage and frees it.
    void Clear();
    int Count() const;

private:
    mutable std::recursive_mutex lock_;
    std::vector<std::unique_ptr<TTSGraphicsView>> views_;
};

} // namespace korvane
