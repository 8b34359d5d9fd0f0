#pragma once
#include "alerts/AlertQueue.h"
#include "chart/IndicatorEventQueue.h"

namespace korvane {

// The queue of the running indicators' output events, as the chart's calculation threads reach it
// (Seam<IIndicatorEventQueue>). Its batches go to the indicator orders once they exist; until
// then the processor is null and the batches are freed undelivered.
class TIndicatorEventQueue final : public IIndicatorEventQueue {
public:
    explicit TIndicatorEventQueue(TalertProcessor* processor = nullptr);

    // Pushes the events in order, then signals once. Any thread.
    void QueueIndicatorEvents(std::vector<TIndicatorEvent> events) override;
    TalertQueue& Queue() { return queue_; }

private:
    TalertQueue queue_;
};

} // namespace korvane
