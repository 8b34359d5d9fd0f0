#pragma once
#include "core/DateTime.h"

#include <optional>
#include <vector>

namespace korvane {

class ISignalDataHolder;
class TBaseGraphicsView;
class TGraphicsView;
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
// The same on point-and-figure columns, Renko bricks and the output rows of an indicator view.
std::optional<TNearestBar> NearestColumn(const TBaseGraphicsView& view, const TGridDescriptor& axis, int x);
std::optional<TNearestBar> NearestBrick(const TBaseGraphicsView& view, const TGridDescriptor& axis, int x);
std::optional<TNearestBar> NearestSignalPoint(const TBaseGraphicsView& view, const TGridDescriptor& axis, int x);
// The nearest output row of every shown view but the main one, for views that have one.
std::vector<TNearestBar> SignalPointsAt(const TGrFrame& pane, int x);
// The bar of a price view nearest to x, whichever kind it holds: a candle, a point-and-figure
// column or a Renko brick; nothing for other views.
std::optional<TNearestBar> NearestBar(const TBaseGraphicsView& view, const TGridDescriptor& axis, int x);

// The candles of the view from one index to the other, both included, in either order, sorted by
// time; indexes outside the view are clamped to it.
std::vector<const Tcandle*> CandlesInRange(const TBaseGraphicsView& view, int index1, int index2);
std::vector<const Tcandle*> CandlesInRange(const TGrFrame& pane, int index1, int index2);

// The pane's view that shows the indicator instance; null when none.
TGraphicsView* FindInstanceView(const TGrFrame& pane, const ISignalDataHolder* instance);
// The last shown view of an indicator instance on the pane; null when none.
TGraphicsView* LastShownIndicatorView(const TGrFrame& pane);
// True when an item of a view of the pane has a time t with from <= t <= to.
bool HasItemsInTimeRange(const TGrFrame& pane, TDateTime from, TDateTime to);
// True when a view of the pane is shown.
bool HasShownViews(const TGrFrame& pane);

} // namespace korvane
