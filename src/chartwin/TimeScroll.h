#pragma once
#include "chart/GrScrollBar.h"
#include "chart/SeriesItem.h"
#include "core/DateTime.h"

namespace korvane {

class TGridDescriptor;

// The time scroll bar's side of a chart body: how its scroll events grow and shrink the empty
// bars kept right of the newest bar, and whether the user is scrolling. Both live in the body,
// which asks the scroller from the bar's scroll event and refreshes when it says so. Main thread.
class TTimeScroller {
public:
    TTimeScroller(int& extraBars, bool& tracking) : extraBars_(extraBars), tracking_(tracking) {}

    // The wheel's page, fixed whatever the bar's own large change is.
    static constexpr int WheelStep = 15000;

    // One scroll event of the bar at position `position`; `requested` is the position the
    // bar is about to take and may be changed. True when the body must refresh because the
    // extra bars changed at the bar's end.
    bool Scroll(const TGrScrollBar& bar, TScrollCode code, int position, int& requested);
    // A wheel turn (positive: back in time) scrolls the bar by a page as if it had received
    // that code: the scroll event first, then the bar takes the position and raises its change
    // event. Returns Scroll's answer; a delta of 0 does nothing.
    bool Wheel(TGrScrollBar& bar, int delta);

    int ExtraBars() const { return extraBars_; }
    void SetExtraBars(int n) { extraBars_ = n < 0 ? 0 : n; }
    bool Tracking() const { return tracking_; }
    TScrollCode LastCode() const { return lastCode_; }

private:
    int& extraBars_;
    bool& tracking_;
    TScrollCode lastCode_ = TScrollCode::EndScroll;
};

// A drag across the time rule that sets a new time scale: right zooms in, left zooms out.
class TTimeRuleDrag {
public:
    // Only the left button starts a drag.
    void Press(int x, bool leftButtonOnly);
    void Move(int x);
    // Ends the drag: the new time per pixel for a rule `width` pixels wide, or the old one
    // when the drag had no length (or the rule no width, or nothing was dragged).
    double Release(double timePerPixel, int width);

    bool Dragging() const { return dragging_; }
    int StartX() const { return startX_; }
    int EndX() const { return endX_; }

private:
    bool dragging_ = false;
    int startX_ = 0, endX_ = 0;
};

// The axis takes a new time per pixel and its zoom ratio follows, so that arcs keep their shape.
void ApplyTimeScale(TGridDescriptor& axis, double timePerPixel);

// The default time per pixel of a chart: the interval's default zoom, at 12 pixels per bar
// for point & figure, Renko and Kagi charts and 4 otherwise; 0 for an unknown interval.
TDateTime DefaultTimePerPixel(int interval, TChartGraphType chartType);

// The axis back at its default scale with a zoom ratio of 1.0; false for an unknown interval.
bool ApplyDefaultHorizontalScale(TGridDescriptor& axis, int interval, TChartGraphType chartType);

} // namespace korvane
