#pragma once

namespace korvane {

class TSignal;

// What a chart window hears of the indicator library through the window manager: a definition
// whose script changed, or that was deleted, and its instances on the window's panes (and the
// instances whose scripts call it). The chart windows implement it. Main thread.
class IChartIndicatorBroadcasts {
public:
    virtual ~IChartIndicatorBroadcasts() = default;
    // The instances are made again from their saved form, keeping panes and parents.
    virtual void RebuildIndicatorInstances(const TSignal& definition) = 0;
    // The instances leave every pane with their indicator orders.
    virtual void RemoveIndicatorInstances(const TSignal& definition) = 0;
    // A pane holds an instance of the definition, or of one whose script calls it.
    virtual bool HasIndicatorInstances(const TSignal& definition) const = 0;
};

} // namespace korvane
