/*
 * Converts the chart's indicator events into queue events, each with a non-empty value, with
 * Recomputed becoming ClosedBar and Resent becoming LastValueSweep. One call's events are pushed
 * together under one lock and then signalled once, so they stay contiguous and in order.
 */
#include "alerts/IndicatorEventQueue.h"

namespace korvane {

TIndicatorEventQueue::TIndicatorEventQueue(TalertProcessor* processor)
    : queue_(processor, "IndicatorEventQueue") {}

void TIndicatorEventQueue::QueueIndicatorEvents(std::vector<TIndicatorEvent> events) {
    std::vector<TalertEventInfo> converted;
    converted.reserve(events.size());
    for (TIndicatorEvent& e : events)
        converted.emplace_back(std::move(e.InstanceId), std::move(e.DefinitionId), std::move(e.OutputName),
                               TalertValue{false, e.Value}, e.BarIndex, e.Recomputed, e.Resent, e.BarNumber);
    queue_.PushAll(std::move(converted));
    queue_.Signal();
}

} // namespace korvane
