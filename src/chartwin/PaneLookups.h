#pragma once
#include "core/DateTime.h"

#include <optional>
#include <vector>

namespace korvane {

class TBaseGraphicsView;
class TData;
class TGrFrame;
class TGridDescriptor;
class Tcandle;
class TSignalData;

// The bar of a view nearest to a pixel column, with its time, index and column.
struct TNearestBar {
    TData* Item = nullptr;
    TDateTime Time = 0;
    int Index = 0;
    int X = 0;
};

// The candle of the view's time-sorted bars whose pixel column on the time axis lies nearest to
// x; of equally near candles the earlier wins. Nothing when the view is empty or holds other
// bars than candles (point-and-figure columns, Renko bricks). O(log n), near O(1) on evenly
// spaced bars.
std::optional<TNearestBar> NearestCandle(const TBaseGraphicsView& view, const TGridDescriptor& axis, int x);
// The same on the pane's main view; nothing without one.
std::optional<TNearestBar> NearestCandle(const TGrFrame& pane, int x);
// The bar of a price view nearest to x, whichever kind it holds: a candle, a point-and-figure
// column or a Renko brick; nothing for other views.
std::optional<TNearestBar> NearestBar(const TBaseGraphicsView& view, const TGridDescriptor& axis, int x);
// The indicator row nearest to x of every active view of the pane but its main one; views
// without rows are skipped.
std::vector<TSignalData*> SignalPointsAt(const TGrFrame& pane, int x);

// The candles of the view from one index to the other, both included, in either order, sorted by
// time; indexes outside the view are clamped to it.
std::vector<const Tcandle*> CandlesInRange(const TBaseGraphicsView& view, int index1, int index2);
std::vector<const Tcandle*> CandlesInRange(const TGrFrame& pane, int index1, int index2);

} // namespace korvane
