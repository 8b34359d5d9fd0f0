#pragma once
#include "core/DateTime.h"

#include <cstdint>
#include <string>

namespace korvane {

// The chart models, as the message handling feeds them: each applied quote as a tick for the
// chart views of that instrument and side ("B" or "S"), and after each batch every chart view
// re-reading its last value. The composition step binds the chart screens; unbound, charts hear
// nothing. Main thread.
class IChartRateFeed {
public:
    virtual void NewRate(int32_t instrumentId, const std::string& side, TDateTime time, double rate) = 0;
    virtual void RefreshLastValues() = 0;

protected:
    ~IChartRateFeed() = default;
};

} // namespace korvane
