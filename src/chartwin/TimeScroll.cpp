/*
 * Turns time scroll-bar events into a count of empty bars kept right of the newest bar, and turns
 * drags on the time rule into a new time scale. TTimeScroller writes the count and the tracking
 * flag through references into the body that owns them. Wheel feeds a page code through Scroll and
 * only then moves the bar. TTimeRuleDrag records press, move and release and converts the drag
 * length into a time per pixel. ApplyTimeScale and ApplyDefaultHorizontalScale write scales to the
 * grid axis.
 */
#include "chartwin/TimeScroll.h"

#include "chart/GridDescriptor.h"
#include "market/CandleIntervals.h"

#include <algorithm>
#include <cstdlib>

namespace korvane {

bool TTimeScroller::Scroll(const TGrScrollBar& bar, TScrollCode code, int position, int& requested) {
    lastCode_ = code;
    tracking_ = code != TScrollCode::EndScroll;
    const int max = bar.Max();
    // Distance of the position from the bar's maximum. For example, position 9900 and max 10000
    // give 100.
    const int fromEnd = std::abs(std::abs(position) - std::abs(max));
    switch (code) {
    case TScrollCode::LineDown:
    case TScrollCode::PageDown:
        // Scrolling down adds an extra bar only when the bar is already at its end; anywhere else
        // the bar moves normally.
        if (position != max)
            return false;
        ++extraBars_;
        return true;
    case TScrollCode::LineUp:
        // Scrolling up within one small change of the end removes one extra bar and holds the bar
        // at max instead of moving it.
        if (fromEnd > bar.SmallChange() || extraBars_ <= 0)
            return false;
        requested = max;
        --extraBars_;
        return true;
    case TScrollCode::PageUp:
        if (fromEnd > bar.LargeChange() || extraBars_ <= 0)
            return false;
        requested = max;
        // A page up removes 10 extra bars, never going below 0.
        extraBars_ = std::max(0, extraBars_ - 10);
        return true;
    case TScrollCode::ThumbTrack:
        if (requested < position && bar.SmallChange() > 0)
            extraBars_ = std::max(0, extraBars_ - (position - requested) / bar.SmallChange());
        return false;
    case TScrollCode::EndScroll:
        tracking_ = false;
        return false;
    default:
        return false;
    }
}

bool TTimeScroller::Wheel(TGrScrollBar& bar, int delta) {
    if (delta == 0)
        return false;
    const TScrollCode code = delta > 0 ? TScrollCode::PageUp : TScrollCode::PageDown;
    const int position = bar.Position();
    // A positive delta moves back in time by a fixed page, clamped to 0..AxisScrollMax.
    int requested = std::clamp(position + (delta > 0 ? -WheelStep : WheelStep), 0, AxisScrollMax);
    const bool refresh = Scroll(bar, code, position, requested);
    // The position is set after Scroll, because Scroll may have replaced it with the bar's max.
    bar.SetPosition(requested);
    return refresh;
}

void TTimeRuleDrag::Press(int x, bool leftButtonOnly) {
    if (!leftButtonOnly)
        return;
    dragging_ = true;
    startX_ = endX_ = x;
}

void TTimeRuleDrag::Move(int x) {
    if (dragging_)
        endX_ = x;
}

double TTimeRuleDrag::Release(double s, int width) {
    if (!dragging_)
        return s;
    dragging_ = false;
    const int d = std::abs(startX_ - endX_);
    if (d == 0 || width <= 0)
        return s;
    const double w = width;
    // A drag to the right zooms in and one to the left zooms out. With width 400 and a 100-pixel
    // drag, right gives 400/500 = 0.8·s and left gives 500/400 = 1.25·s.
    return endX_ > startX_ ? s * w / (w + d) : s * (w + d) / w;
}

void ApplyTimeScale(TGridDescriptor& axis, double timePerPixel) {
    const double old = axis.TimeScale();
    axis.SetUnitsPerPixel(timePerPixel);
    // The zoom ratio is multiplied by the change of scale. It is left alone when the old scale was
    // 0, to avoid dividing by zero.
    if (old != 0)
        axis.arcScalerate *= timePerPixel / old;
}

TDateTime DefaultTimePerPixel(int interval, TChartGraphType chartType) {
    const bool boxChart = chartType == TChartGraphType::PointAndFigure ||
                          chartType == TChartGraphType::Renko || chartType == TChartGraphType::Kagi;
    TDateTime minor = 0, major = 0, timePerPixel = 0;
    // Box charts get 12 pixels per bar and all others 4. The minor and major steps are not used.
    GetIntervalAxisSteps(interval, minor, major, boxChart ? 12 : 4, timePerPixel);
    return timePerPixel;
}

bool ApplyDefaultHorizontalScale(TGridDescriptor& axis, int interval, TChartGraphType chartType) {
    const TDateTime timePerPixel = DefaultTimePerPixel(interval, chartType);
    // The negated comparison also rejects a NaN result.
    if (!(timePerPixel > 0))
        return false;
    axis.SetUnitsPerPixel(timePerPixel);
    axis.arcScalerate = 1.0;
    return true;
}

} // namespace korvane
