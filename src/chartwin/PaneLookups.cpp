/*
 * Finds a pane's bars, candles and indicator views by pixel column, index or time. NearestOf
 * carries every nearest-bar search: it checks the bar type on the first item, searches the
 * time-sorted bars for x's time, then settles ties on the earliest bar. The typed wrappers and
 * NearestBar only choose the type. The remaining helpers walk the views of the pane's first
 * graphics set.
 */
#include "chartwin/PaneLookups.h"

#include "chart/CandleView.h"
#include "chart/GraphicsSet.h"
#include "chart/GridDescriptor.h"
#include "chartwin/ChartPane.h"
#include "script/DataContainers.h"

#include <algorithm>
#include <cstdlib>

namespace korvane {

namespace {

template <class T>
std::optional<TNearestBar> NearestOf(const TBaseGraphicsView& view, const TGridDescriptor& axis, int x) {
    const int count = view.CandleCount();
    // The type is judged by the first bar alone; the final pick is checked again below.
    if (count == 0 || !dynamic_cast<const T*>(view.GetCandle(0)))
        return std::nullopt;
    // Bars are sorted by axis time: only the two around x's time, and earlier bars sharing the
    // winner's distance (same pixel column), can be nearest.
    const double time = axis.PixelToValueF(x);
    const auto at = [&](int i) { return view.GetCandle(i)->AxisTime; };
    // The first bar at or after x's time. Bars of the gap-free axis are nearly evenly spaced, so
    // an interpolated guess lands close; bisection on every other step keeps it O(log n).
    int lo = 0, hi = count;
    // Worked case: axis times 0,10,...,90 (count 10) and time 35. Interpolating gives mid 3 (35/90
    // of 9 steps); at(3)=30 < 35, so lo becomes 4. The next, bisecting pass sees at(4)=40 >= 35
    // and stops with lo 4.
    for (bool interpolate = true; lo < hi; interpolate = !interpolate) {
        const double a = at(lo), b = at(hi - 1);
        if (time <= a)
            break;
        if (time > b) {
            lo = hi;
            break;
        }
        int mid = lo + (hi - lo) / 2;
        if (interpolate && b > a)
            mid = std::clamp(lo + static_cast<int>((time - a) / (b - a) * (hi - 1 - lo)), lo, hi - 1);
        if (at(mid) < time)
            lo = mid + 1;
        else
            hi = mid;
    }
    const auto distance = [&](int i) { return std::abs(axis.ValueToPixel(view.GetCandle(i)->AxisTime) - x); };
    // lo equals count when x lies past the last bar, and min keeps it on the last. In the case
    // above, on a linear axis bars 3 and 4 lie equally far from 35's pixel, so <= moves best to 3.
    int best = std::min(lo, count - 1);
    if (best > 0 && distance(best - 1) <= distance(best))
        --best;
    // Bars sharing one pixel column are equally near; this walk keeps the earliest.
    while (best > 0 && distance(best - 1) == distance(best))
        --best;
    TData* item = view.GetCandle(best);
    if (!dynamic_cast<T*>(item))
        return std::nullopt;
    return TNearestBar{item, item->Time, best, axis.ValueToPixel(item->AxisTime)};
}

} // namespace

std::optional<TNearestBar> NearestCandle(const TBaseGraphicsView& view, const TGridDescriptor& axis, int x) {
    return NearestOf<Tcandle>(view, axis, x);
}

std::optional<TNearestBar> NearestColumn(const TBaseGraphicsView& view, const TGridDescriptor& axis, int x) {
    return NearestOf<TBoxX0Column>(view, axis, x);
}

std::optional<TNearestBar> NearestBrick(const TBaseGraphicsView& view, const TGridDescriptor& axis, int x) {
    return NearestOf<TRenko>(view, axis, x);
}

std::optional<TNearestBar> NearestSignalPoint(const TBaseGraphicsView& view, const TGridDescriptor& axis, int x) {
    return NearestOf<TSignalData>(view, axis, x);
}

// Each typed search yields nothing unless the first bar has its type, so the first matching kind
// answers.
std::optional<TNearestBar> NearestBar(const TBaseGraphicsView& view, const TGridDescriptor& axis, int x) {
    if (auto bar = NearestCandle(view, axis, x))
        return bar;
    if (auto column = NearestColumn(view, axis, x))
        return column;
    return NearestBrick(view, axis, x);
}

std::optional<TNearestBar> NearestCandle(const TGrFrame& pane, int x) {
    const TGraphicsView* view = pane.GetGraphicsView();
    if (!view || !pane.TimeAxis())
        return std::nullopt;
    return NearestCandle(*view, *pane.TimeAxis(), x);
}

std::vector<const Tcandle*> CandlesInRange(const TBaseGraphicsView& view, int index1, int index2) {
    std::vector<const Tcandle*> candles;
    const int count = view.CandleCount();
    // On an empty view last is -1 and the result is empty.
    const int first = std::max(0, std::min(index1, index2));
    const int last = std::min(count - 1, std::max(index1, index2));
    for (int i = first; i <= last; ++i)
        if (const auto* candle = dynamic_cast<const Tcandle*>(view.GetCandle(i)))
            candles.push_back(candle);
    // stable_sort keeps the index order among candles of equal time.
    std::stable_sort(candles.begin(), candles.end(), [](const Tcandle* a, const Tcandle* b) { return a->Time < b->Time; });
    return candles;
}

std::vector<const Tcandle*> CandlesInRange(const TGrFrame& pane, int index1, int index2) {
    const TGraphicsView* view = pane.GetGraphicsView();
    return view ? CandlesInRange(*view, index1, index2) : std::vector<const Tcandle*>{};
}

TGraphicsView* FindInstanceView(const TGrFrame& pane, const ISignalDataHolder* instance) {
    TGraphicsSet* set = pane.FirstGraphicsSet();
    for (int i = 0; set && instance && i < set->ViewCount(); ++i)
        if (set->View(i)->SignalHolder() == instance)
            return set->View(i);
    return nullptr;
}

TGraphicsView* LastShownIndicatorView(const TGrFrame& pane) {
    TGraphicsSet* set = pane.FirstGraphicsSet();
    // Walking backwards makes the last shown indicator view win.
    for (int i = set ? set->ViewCount() - 1 : -1; i >= 0; --i)
        if (TGraphicsView* view = set->View(i); view->Active && view->SignalHolder())
            return view;
    return nullptr;
}

std::vector<TNearestBar> SignalPointsAt(const TGrFrame& pane, int x) {
    std::vector<TNearestBar> points;
    TGraphicsSet* set = pane.FirstGraphicsSet();
    // Starts at 1, skipping the set's first view.
    for (int i = 1; set && pane.TimeAxis() && i < set->ViewCount(); ++i)
        if (const TGraphicsView* view = set->View(i); view->Active)
            if (const auto point = NearestSignalPoint(*view, *pane.TimeAxis(), x))
                points.push_back(*point);
    return points;
}

bool HasItemsInTimeRange(const TGrFrame& pane, TDateTime from, TDateTime to) {
    TGraphicsSet* set = pane.FirstGraphicsSet();
    for (int i = 0; set && i < set->ViewCount(); ++i) {
        const TGraphicsView& view = *set->View(i);
        // Items are in time order: the first at or after from decides.
        const int count = view.CandleCount();
        // Worked case: times 1,3,5 with from 4 and to 4. The search stops at index 2 (time 5),
        // which lies past to, so this view has nothing in range.
        int lo = 0, hi = count;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (view.GetCandle(mid)->Time < from)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo < count && view.GetCandle(lo)->Time <= to)
            return true;
    }
    return false;
}

bool HasShownViews(const TGrFrame& pane) {
    TGraphicsSet* set = pane.FirstGraphicsSet();
    for (int i = 0; set && i < set->ViewCount(); ++i)
        if (set->View(i)->Active)
            return true;
    return false;
}

} // namespace korvane
