#pragma once
#include "chart/GridDescriptor.h"
#include "chart/VGridDescr.h"

#include <memory>
#include <vector>

namespace korvane {

// A pane's saved zooms: copies of its price axis and of the chart's time axis (with its
// scroll-bar position), pushed before a zoom and taken back by undo. A time zoom is pushed on
// every pane at once and marked, so that undoing it on one pane drops it on the others.
class TZoomStack {
public:
    struct TState {
        TVGridDescr Price;
        TGridDescriptor Time;
        bool TimeZoom = false;
    };

    void Push(const TVGridDescr& price, const TGridDescriptor& time, bool timeZoom);
    // The last state taken off the stack; none when it is empty.
    std::unique_ptr<TState> Pop();
    // Drops the last state when a time zoom pushed it; true when it did.
    bool DropLastTimeZoom();
    void Clear() { states_.clear(); }
    int Count() const { return static_cast<int>(states_.size()); }

private:
    std::vector<std::unique_ptr<TState>> states_;
};

} // namespace korvane
