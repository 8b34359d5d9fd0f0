/*
 * Holds the graphics views that trading systems compute on, one per instrument id, interval code
 * and one-letter side. GetView finds a view or creates it, FeedTick passes each rate to the views
 * of that instrument and quote side, and Clear frees them all. Every method takes the same
 * recursive lock, so GetView can call FindView while holding it.
 */
#include "alerts/TradingSystemViews.h"

#include "chart/PriceView.h"
#include "market/TicCandleStorage.h"

#include <stdexcept>

namespace korvane {

TTradingSystemViews::TTradingSystemViews() = default;

TTradingSystemViews::~TTradingSystemViews() {
    Clear();
}

TTSGraphicsView* TTradingSystemViews::FindView(int32_t instrumentId, int32_t intervalCode,
                                               const std::string& side) const {
    std::lock_guard g(lock_);
    for (const auto& view : views_)
        if (view->InstrumentId == instrumentId && view->Interval() == intervalCode && view->Name() == side)
            return view.get();
    return nullptr;
}

TTSGraphicsView& TTradingSystemViews::GetView(int32_t instrumentId, int32_t intervalCode,
                                              const std::string& side, TTicCandleStorage* storage) {
    std::lock_guard g(lock_);
    if (TTSGraphicsView* found = FindView(instrumentId, intervalCode, side))
        return *found;
    if (!storage)
        storage = TicCandleStorage();
    // A side that is not exactly one character is refused with the same error as a missing
    // storage.
    if (!storage || side.size() != 1)
        throw std::runtime_error("No tick and candle storage for a trading-system view");
    // The vector holds pointers, so a returned reference stays valid as the vector grows, until
    // Clear.
    views_.push_back(std::make_unique<TTSGraphicsView>(*storage, instrumentId, intervalCode, side));
    return *views_.back();
}

void TTradingSystemViews::FeedTick(int32_t instrumentId, TQuoteSide side, TDateTime time, double rate) {
    std::lock_guard g(lock_);
    for (const auto& view : views_)
        if (view->InstrumentId == instrumentId && view->QuoteSide() == side)
            view->ProcessNewTick(instrumentId, time, rate);
}

void TTradingSystemViews::RefreshViews() {
    std::lock_guard g(lock_);
    for (const auto& view : views_)
        view->DataSource().WakeWorker();
}

void TTradingSystemViews::Clear() {
    std::lock_guard g(lock_);
    // Each view detaches itself from the storage as it is freed.
    views_.clear();
}

int TTradingSystemViews::Count() const {
    std::lock_guard g(lock_);
    return static_cast<int>(views_.size());
}

} // namespace korvane
