/*
 * Switches pane price axes between fitting their data and a scale the user keeps, reporting each
 * step through the pane's optional callbacks. It also works out the edge labels that point at
 * objects lying outside the visible area, and caches them between paints. It handles a click on
 * such a label by extending the price axis or by scrolling the time axis back. The "apply to all"
 * switch is shared program-wide and decides whether only a pane's first model or all of its models
 * follow a switch.
 */
#include "chartwin/PriceAutoSize.h"

#include "chart/GrScrollBar.h"
#include "chart/GraphicsSet.h"
#include "chart/ObjectGroup.h"
#include "chart/RegrLine.h"
#include "chart/VGridDescr.h"
#include "core/FloatText.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

// Off until SetApplyAutoZoomToAllCharts turns it on; only FitFirstOn and ReleaseFirst read it.
bool applyToAll = false;

// Lets every pane callback stay unset: an empty std::function is skipped rather than called.
template <typename F, typename... A> void Call(const F& f, A... args) {
    if (f)
        f(args...);
}

void FitSet(TGraphicsSet& set) {
    set.PriceAxis().FitAll();
    set.PriceAxis().Recalculate();
}

// Needs at least one set; every caller returns early on an empty span. The scroll bar is hidden
// because a fitted axis has nothing to scroll.
void FitFirstOn(const TAutoSizePane& pane) {
    TGraphicsSet& first = *pane.Sets.front();
    first.Contents().AutoScale = true;
    Call(pane.ShowPriceScrollBar, false);
    FitSet(first);
    if (applyToAll)
        for (TGraphicsSet* set : pane.Sets.subspan(1))
            FitSet(*set);
}

// The scroll bar is parked at position 0 without raising its change event, and only then is the
// axis recalculated.
void ReleaseSet(TGraphicsSet& set) {
    TVGridDescr& axis = set.PriceAxis();
    axis.SetAutoFit(false);
    set.Contents().AutoScale = false;
    if (TGrScrollBar* bar = axis.ScrollBar())
        bar->MoveQuietly(0);
    axis.Recalculate();
}

void ReleaseFirst(const TAutoSizePane& pane) {
    ReleaseSet(*pane.Sets.front());
    Call(pane.ShowPriceScrollBar, true);
    if (applyToAll)
        for (TGraphicsSet* set : pane.Sets.subspan(1))
            ReleaseSet(*set);
}

} // namespace

bool ApplyAutoZoomToAllCharts() {
    return applyToAll;
}

void SetApplyAutoZoomToAllCharts(bool on) {
    applyToAll = on;
}

// With no sets, nothing is called and false is returned. Relayout runs before AutoFit is read, so
// the decision uses the current layout. A trading-system pane that already fits stays fitted and
// returns true, but Toggled still runs.
bool ToggleAutoSize(const TAutoSizePane& pane) {
    if (pane.Sets.empty())
        return false;
    Call(pane.Relayout);
    bool fits = pane.Sets.front()->PriceAxis().AutoFit();
    if (!fits) {
        Call(pane.OneToOne, TAutoSizeStage::BeforeOn);
        FitFirstOn(pane);
        Call(pane.Relayout);
        Call(pane.Repaint);
        if (pane.PricePane)
            Call(pane.ShowAutoZoomButton, true);
        Call(pane.OneToOne, TAutoSizeStage::AfterOn);
        fits = true;
    } else if (!pane.TradingSystemPane) {
        Call(pane.OneToOne, TAutoSizeStage::BeforeOff);
        ReleaseFirst(pane);
        Call(pane.Relayout);
        Call(pane.Repaint);
        if (pane.PricePane)
            Call(pane.ShowAutoZoomButton, false);
        Call(pane.OneToOne, TAutoSizeStage::AfterOff);
        fits = false;
    }
    Call(pane.Toggled);
    return fits;
}

// Unlike the toggle, no BeforeOn stage is reported and the auto-zoom button is left as it is.
void AutoSizeOn(const TAutoSizePane& pane) {
    if (pane.Sets.empty())
        return;
    FitFirstOn(pane);
    Call(pane.Relayout);
    Call(pane.Repaint);
    Call(pane.OneToOne, TAutoSizeStage::AfterOn);
}

// Nothing is laid out again; the repaint comes after the 1:1 scale has heard AfterOff.
void AutoSizeOff(const TAutoSizePane& pane) {
    if (pane.Sets.empty())
        return;
    Call(pane.OneToOne, TAutoSizeStage::BeforeOff);
    ReleaseFirst(pane);
    Call(pane.OneToOne, TAutoSizeStage::AfterOff);
    Call(pane.Repaint);
}

// An empty span counts as ready.
bool AxesReady(std::span<TGraphicsSet* const> sets) {
    return std::ranges::all_of(sets, [](TGraphicsSet* set) { return set->PriceAxis().RangeSet(); });
}

TOffRangeLabels ComputeOffRangeLabels(std::span<TGraphicsSet* const> sets, bool tradeLines,
                                      const TOffRangeView& view) {
    std::optional<double> low, high, earliest;
    // Both helpers ignore an empty candidate and keep the smaller or larger value, so missing
    // extremes never reach the labels.
    const auto lower = [](std::optional<double>& to, std::optional<double> v) {
        if (v && (!to || *v < *to))
            to = v;
    };
    const auto higher = [](std::optional<double>& to, std::optional<double> v) {
        if (v && (!to || *v > *to))
            to = v;
    };
    for (TGraphicsSet* set : sets)
        for (const Tgroup* group : {&set->UserObjects(), &set->WorkingObjects()}) {
            lower(low, group->GetExtreme(Tgroup::TExtreme::LowestPrice, tradeLines));
            higher(high, group->GetExtreme(Tgroup::TExtreme::HighestPrice, tradeLines));
            // The earliest time keeps the smallest value, like the low price.
            lower(earliest, group->GetExtreme(Tgroup::TExtreme::EarliestTime, tradeLines));
        }
    // Both record extremes widen both ends, as the records span the whole period.
    for (const std::optional<double>& record : {view.RecordsHigh, view.RecordsLow}) {
        lower(low, record);
        higher(high, record);
    }
    const auto priceText = [&](double value) {
        try {
            // The label text carries the instrument's decimals and a trailing blank. The exception
            // handler below keeps a failed format from ending the paint.
            return FormatFixed(value, 15, view.Decimals) + " ";
        } catch (const std::exception&) {
            return std::string(); // a price that cannot be written shows an empty label
        }
    };
    TOffRangeLabels labels;
    // Only objects strictly beyond an edge show a label. For example, with a top price of 1.20 and
    // a highest object at 1.25, Above shows 1.25.
    if (high && *high > view.TopPrice)
        labels.Above = {true, *high, priceText(*high)};
    if (low && *low < view.BottomPrice)
        labels.Below = {true, *low, priceText(*low)};
    // The time label carries a value but no text.
    if (earliest && *earliest < view.LeftTime)
        labels.Before = {true, *earliest, {}};
    return labels;
}

const TOffRangeLabels& TDrawnOffRangeLabels::Labels(std::span<TGraphicsSet* const> sets,
                                                    const TOffRangeView& view, int objectBuilds) {
    std::vector<uint64_t> revisions;
    bool followers = false;
    for (TGraphicsSet* set : sets)
        for (const Tgroup* group : {&set->UserObjects(), &set->WorkingObjects()}) {
            revisions.push_back(group->Revision());
            // Follower objects are looked for only when not working on trade lines. Their
            // positions move with the rates without changing a group's revision.
            followers = followers || (!tradeLines_ && (!group->MembersOfClass<TRegrLine>().empty() ||
                                                       !group->MembersOfClass<Tgroup>().empty()));
        }
    // Revisions are compared in set and group order, so a change in the number of sets also forces
    // a new computation.
    if (followers || !valid_ || builds_ != objectBuilds || revisions != revisions_ || !(view == view_)) {
        labels_ = ComputeOffRangeLabels(sets, tradeLines_, view);
        // With followers present the cache stays invalid, so the next paint computes the labels
        // again.
        valid_ = !followers;
        builds_ = objectBuilds;
        revisions_ = std::move(revisions);
        view_ = view;
    }
    return labels_;
}

// On failure, false is returned before the axis is touched.
bool ExtendPriceAxisTo(TGraphicsSet& set, double labelPrice, bool below) {
    TVGridDescr& axis = set.PriceAxis();
    const TGridDescriptor* time = set.TimeAxis();
    std::optional<std::pair<double, double>> range;
    // When the set has a time axis, the data range is taken from the visible time window;
    // otherwise the axis's own data bounds are used.
    if (time)
        range = set.GetPriceRange(time->Origin(), time->Origin() + time->Span());
    const double dataMin = range ? range->first : axis.DataMin();
    const double dataMax = range ? range->second : axis.DataMax();
    const double targetMin = below ? labelPrice : axis.RangeMin();
    const double targetMax = below ? axis.RangeMax() : labelPrice;
    const int length = axis.Length();
    // For example, with a range minimum of 1.10, a label above at 1.30 and a 400-pixel axis, the
    // scale is 0.2 / 400 = 0.0005 per pixel. A zero length, or a zero or non-finite result, falls
    // back to 1.0.
    double scale = length > 0 ? (targetMax - targetMin) / length : 0;
    if (scale == 0 || !std::isfinite(scale))
        scale = 1.0;
    if (!axis.IsScaleSane(scale))
        return false;
    axis.SetRange(dataMin, dataMax);
    if (below)
        axis.SetBottomExtension(dataMin - labelPrice);
    else
        axis.SetTopExtension(labelPrice - dataMax);
    // The range is set again after the extension, before the scale and the origin are applied.
    axis.SetRange(dataMin, dataMax);
    axis.SetUnitsPerPixel(scale);
    axis.SetOrigin(axis.RangeMin());
    // The bar parks at 0 for a label below and at AxisScrollMax for one above, without raising its
    // change event.
    if (TGrScrollBar* bar = axis.ScrollBar())
        bar->MoveQuietly(below ? 0 : AxisScrollMax);
    axis.Recalculate();
    return true;
}

void ScrollTimeAxisBackTo(TGridDescriptor& axis, double value) {
    // Without a scroll bar the axis is left as it is.
    TGrScrollBar* bar = axis.ScrollBar();
    if (!bar)
        return;
    int position = bar->Position();
    // Each step moves the bar one position and scrolls the axis to match. The loop stops once the
    // origin is at or before the value, or the bar reaches 0.
    while (axis.Origin() > value && position > 0) {
        --position;
        bar->MoveQuietly(position);
        axis.ScrollToPosition(position, false);
    }
}

} // namespace korvane
