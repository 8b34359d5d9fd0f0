#pragma once
#include "core/DateTime.h"
#include "market/HolderMatrix.h"
#include "market/SettingsUpDateWaiterList.h"
#include "market/StoredItems.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

class TTicCandleStorage;

// The high, low and last value of one period (day, week, month, ...).
struct THiLowModel {
    double High = 0;
    double Low = 0;
    TDateTime StartTime = 0;
    TDateTime EndTime = 0;
    double LastValue = 0;
    bool Empty = true;

    double GetHigh() const { return High; }
    double GetLow() const { return Low; }
    void SetHigh(double value) { High = value; }
    void SetLow(double value) { Low = value; }
    // The first value sets both extremes; later ones widen them. The time is not used.
    void AddValue(TDateTime time, double value);
};

// Periods handed to a caller, who keeps the list; the periods stay the holder's.
using THiLowList = std::vector<const THiLowModel*>;

// The periods of one instrument, side and period interval, in time order, built from a candle
// history of a shorter interval and extended by live quotes. Owned by the high/low container;
// main thread only. Periods are only ever added at either end, so references to them stay valid
// until the holder is cleared.
class THiLowHolder final : public ISettingsUpDateWaiter, public IHistoryReceiver {
public:
    THiLowHolder(int32_t instrumentId, int32_t periodCode, TQuoteSide side);
    ~THiLowHolder();
    THiLowHolder(const THiLowHolder&) = delete;
    THiLowHolder& operator=(const THiLowHolder&) = delete;

    int Count() const { return static_cast<int>(periods_.size()); }
    const THiLowModel& Items(int index) const { return periods_.at(static_cast<size_t>(index)); }
    const THiLowModel* LastPeriod() const { return periods_.empty() ? nullptr : &periods_.back(); }

    void Clear();
    // Merges one period: updates the one with the same start and end second, else adds it at
    // the front or the end where it fits (see the .cpp).
    void AddPeriod(TDateTime end, TDateTime start, double lastValue, double low, double high);
    // A completed candle becomes a period.
    void RecivingCandle(const TCandleInStorage& candle);
    // Rebuilds the periods from the candles of a loaded holder of the interval `sourceCode`.
    void BuildFrom(const std::vector<TCandleInStorage>& candles, int32_t sourceCode);
    void ProcessNewTick(int32_t instrumentId, TQuoteSide side, TDateTime time, double rate);
    // A day holder opens the next day when "TRADING_DAY_STATUS" becomes 0 or 2.
    void SettingUpdated(const std::string& name) override;

    // The receiver side: candles arrive through AddItem.
    TQuoteSide GetSide() const override { return side_; }
    void EndOfData() override {}
    void AddItem(const TDataInStorage& item) override;

    int32_t SourceInterval() const { return sourceCode_; }
    int32_t PeriodCode() const { return periodCode_; }
    bool Received() const { return received_; }

private:
    THiLowModel* FindPeriod(TDateTime start, TDateTime end);

    std::deque<THiLowModel> periods_;
    bool received_ = false;
    const int32_t instrumentId_;
    const int32_t periodCode_;
    const TQuoteSide side_;
    int32_t sourceCode_ = -1;
};

// Highs and lows per instrument, side and period interval, for the chart's high/low lines. A
// holder is built the first time it is asked for, from the longest loaded candle history of a
// shorter interval in the tick and candle storage, and rebuilt when a longer one is loaded.
// One global instance (CreateHiLowContainer); main thread only. Nothing loaded: no answer.
class THiLowContainer {
public:
    // `storage` null: the global tick and candle storage.
    explicit THiLowContainer(TTicCandleStorage* storage = nullptr) : storage_(storage) {}

    THiLowHolder* GetHolder(int32_t instrumentId, int32_t periodCode, TQuoteSide side);
    const THiLowModel* GetLastValue(int32_t instrumentId, int32_t periodCode, TQuoteSide side);
    // The periods that overlap [rangeStart, rangeEnd]; `current` is the holder's last period
    // when it is among them and rangeEnd is exactly `latest`, else null.
    THiLowList GetPeriods(int32_t instrumentId, TQuoteSide side, int32_t periodCode, TDateTime latest,
                          TDateTime rangeEnd, TDateTime rangeStart, const THiLowModel** current);
    // A live quote into every existing holder of the instrument and side, in row order.
    void ProcessNewTick(int32_t instrumentId, TQuoteSide side, TDateTime time, double rate);
    void Clear() { holders_.Clear(); }

private:
    TTicCandleStorage* Storage() const;

    TMatrix<std::unique_ptr<THiLowHolder>> holders_;
    TTicCandleStorage* storage_;
};

THiLowContainer& HiLowContainer();
void CreateHiLowContainer();

} // namespace korvane
