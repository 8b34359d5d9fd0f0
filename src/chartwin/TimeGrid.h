#pragma once
#include "core/DateTime.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace korvane {

class TGridDescriptor;

// The text of a time-rule label for a time on a chart of that interval code, and whether it
// starts a new calendar unit (a major label, always shown). Pure.
struct TTimeLabel {
    std::string Text;
    bool Major = false;
};
TTimeLabel FormatTimeLabel(int interval, TDateTime time);

// One bar of the chart as the time grid sees it: its date-time, its position on the time axis
// and its length in axis units.
struct TTimeGridBar {
    TDateTime Time = 0;
    double Position = 0;
    double Duration = 0;
};

// One mark of the time grid: a label (empty text for a bare tick) at a time-axis position,
// with its x in chart-screen and in time-rule coordinates.
struct TTimeGridItem {
    TDateTime Time = 0;
    bool Major = false;
    int X = 0;     // chart-screen coordinates: the panes' ticks and grid lines
    int RuleX = 0; // time-rule coordinates: the labels
    double Position = 0;
    std::string Text;
};

// What a rebuild reads of the chart body: the shared time axis, the interval, the chart-area
// edges in time-rule coordinates and, on screen, the conversion of a time-rule x into
// chart-screen coordinates (printing keeps time-rule coordinates).
struct TTimeGridFrame {
    TGridDescriptor* Axis = nullptr;
    int Interval = 0;
    int AreaLeft = 0, AreaRight = 0;
    std::function<int(int)> ToChartScreen;
    // The date-time at an axis position where no bar is (fixed-step grid); the position itself
    // when not set.
    std::function<TDateTime(double)> TimeAt;
};

// The time-grid items of a chart body, rebuilt on every refresh from the bars in view; the
// labels of the time rule, the ticks under the lowest pane and the panes' vertical grid lines
// all come from it. Items are kept sorted by position and recycled between rebuilds. A bar or
// tick whose pixel cannot be computed is left out. Main thread.
class TTimeGrid {
public:
    // The bars may be any ordered run of the chart's bars; those in the axis' visible range
    // are used. Without one in view, the fixed-step grid is built instead.
    void Build(const TTimeGridFrame& frame, std::span<const TTimeGridBar> bars);
    // One label per label step from the axis' first grid value to the chart-area right edge.
    void BuildFixedStep(const TTimeGridFrame& frame);
    void Clear() { count_ = 0; }

    std::span<const TTimeGridItem> Items() const { return {items_.data(), count_}; }
    int Count() const { return static_cast<int>(count_); }

private:
    TTimeGridItem& Take();
    bool Add(const TTimeGridFrame& frame, TDateTime time, double position, const TTimeLabel& label);
    void AddOuterTicks(const TTimeGridFrame& frame, const TTimeGridBar& first, const TTimeGridBar& last);

    std::vector<TTimeGridItem> items_; // the first count_ are in use; the rest wait to be reused
    size_t count_ = 0;
};

// Which labels of the items the time rule draws, in order, given each label's width in
// pixels: a major label always, a minor label only when a later label clears it before an
// overlapping major label does (so the last label, when minor, is left out). Items without text
// take no part. At most 999 items are looked at.
std::vector<int> VisibleTimeLabels(std::span<const TTimeGridItem> items,
                                   const std::function<int(int)>& widthOf);

} // namespace korvane
