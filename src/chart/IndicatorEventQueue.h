#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

// One computed output value handed to the indicator-order queue (or, from a trading system, to
// the trading systems).
struct TIndicatorEvent {
    std::string InstanceId;
    int32_t BarNumber = -1;
    bool Resent = false;
    bool Recomputed = false;
    int32_t BarIndex = -1;
    double Value = 0.0;
    std::string OutputName;
    std::string DefinitionId;
    double BarTime = 0.0;    // trading systems: the bar's time
    bool SameCandle = false; // trading systems, first run: in the candle of the previous event
};

// The indicator-order queue, which takes the values the running indicators computed. The alerts
// subsystem binds it through the composition step; unbound, the values are dropped. Called on
// the calculation thread; failures raise and are logged there.
class IIndicatorEventQueue {
public:
    virtual void QueueIndicatorEvents(std::vector<TIndicatorEvent> events) = 0;

protected:
    ~IIndicatorEventQueue() = default;
};

} // namespace korvane
