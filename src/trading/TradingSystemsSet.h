#pragma once
#include "core/DateTime.h"
#include "market/QuoteSide.h"

#include <cstdint>
#include <string>

namespace korvane {

// The running trading systems, as the message handling feeds them: each applied quote for every
// trading-system view of that instrument and side, and a refresh of the views after each batch. The trading-systems subsystem binds it; unbound, no system runs. Main thread.
class ITradingSystemsSet {
public:
    virtual void FeedTick(int32_t instrumentId, TQuoteSide side, TDateTime time, double rate) = 0;
    virtual void RefreshViews() = 0;

protected:
    ~ITradingSystemsSet() = default;
};

} // namespace korvane
