#pragma once
#include "core/DateTime.h"
#include "market/QuoteSide.h"

#include <cstdint>

namespace korvane {

// Who hears the live quotes as the message handling applies them: each quote as a tick for the
// chart views of that instrument and side, and after each batch the call to re-read
// their last values. The composition step binds the charts' screen container; unbound, charts
// hear nothing. Main thread.
class ILiveRateListener {
public:
    virtual void NewRate(int32_t instrumentId, TQuoteSide side, TDateTime time, double rate) = 0;
    virtual void RefreshLastValues() = 0;

protected:
    ~ILiveRateListener() = default;
};

} // namespace korvane
