/*
 * Implements the axis arithmetic. A value maps to pixels as (value - origin) / timeScale, and the
 * reverse multiplies back, preferring the value of a grid line at exactly that pixel. Recalculate
 * derives the scale, span, grid step and scroll limits from the range and length, then pushes the
 * bar parameters; ScrollToPosition turns a bar position (0..32000) into an origin and a first grid
 * line. For that reason SetRange, SetLength and SetUnitsPerPixel recalculate before they scroll.
 * Without a bound bar, bar calls fall back to the axis' own small change and to position 0, or do
 * nothing.
 */
#include "chart/GridDescriptor.h"

#include "chart/GrScrollBar.h"
#include "chart/ScreenConstants.h"
#include "core/Rounding.h"
#include "settings/ProgramOptions.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace korvane {

namespace {

// Pixels beyond this are as good as off the surface; kept finite for the arithmetic after.
constexpr double PixelLimit = 1e9;

// A zero or non-finite scale becomes 1, so later divisions by it stay finite.
double ScaleOrOne(double scale) {
    return scale == 0 || !std::isfinite(scale) ? 1.0 : scale;
}

} // namespace

EscaleException::EscaleException()
    : std::runtime_error("ВНИМАНИЕ! Коэффициент пересчета в пиксели равен нулю!") {}

// The clamp keeps huge but finite pixel values inside int range before rounding; only NaN or
// infinity throws.
int TGridDescriptor::RoundPixel(double v) {
    if (!std::isfinite(v))
        throw EscaleException();
    return int(RoundHalfEven(std::clamp(v, -PixelLimit, PixelLimit)));
}

// Both limits are excluded, so INT_MAX itself fails.
bool TryRoundInt(double value, int& out) {
    if (!std::isfinite(value) || value >= double(INT_MAX) || value <= double(INT_MIN))
        return false;
    out = int(RoundHalfEven(value));
    return true;
}

// Without program options, Autoscroll keeps its default of true.
TGridDescriptor::TGridDescriptor() {
    topMargin_ = ScrnConst().AxisTopMargin;
    bottomMargin_ = ScrnConst().AxisBottomMargin;
    if (TProgramOptions* options = ProgramOptions())
        Autoscroll = options->GetBoolDef("Autoscroll", true);
}

TGridDescriptor::~TGridDescriptor() = default;

int TGridDescriptor::BarSmallChange() const {
    return bar_ ? bar_->SmallChange() : smallChange_;
}

int TGridDescriptor::BarPosition() const {
    return bar_ ? bar_->Position() : 0;
}

// For example, a range of 0..50 over 500 pixels gives 0.1 units per pixel and a span of 50; a
// length of 0 gives a scale of 1.
void TGridDescriptor::ComputeSpan() {
    // Auto-fit: the range fills the length, or one unit per pixel when it cannot.
    if (autoFit_)
        timeScale_ = ScaleOrOne(length_ == 0 ? 0.0 : (rangeMax_ - rangeMin_) / length_);
    span_ = length_ * timeScale_;
    extraWidth_ = extraPixels_ * timeScale_;
}

int TGridDescriptor::PixelsPerStep(double step, bool& failed) const {
    int pixels = 0;
    failed = std::fabs(timeScale_) <= 1e-10 || !TryRoundInt(step / timeScale_, pixels);
    return failed ? AxisScrollMax : pixels;
}

void TGridDescriptor::ComputeScale() {
    ComputeSpan();
    gridStep_ = baseGridStep_;
    bool failed = false;
    pixelsPerGridStep_ = PixelsPerStep(gridStep_, failed);
    while (!failed && gridStep_ > 0 && pixelsPerGridStep_ < ScrnConst().MinGridSpacing) {
        gridStep_ *= 2;
        pixelsPerGridStep_ = PixelsPerStep(gridStep_, failed);
    }
    scrollStart_ = rangeMin_;
    // A negative end (a span larger than the range's top) falls back to the range maximum.
    scrollEnd_ = rangeMax_ - span_;
    if (scrollEnd_ < 0)
        scrollEnd_ = rangeMax_;
    // A range that fits into the view (no room to scroll, or less than none) scrolls by one step.
    const double room = scrollEnd_ - scrollStart_;
    // For example, a room of 100 with a unit of 1 gives 100 steps, so 32000 / 100 = 320 bar units
    // per step.
    if (room <= 0 || scrollUnit_ == 0 || !TryRoundInt(AxisScrollMax / (room / scrollUnit_), smallChange_))
        smallChange_ = 1;
    largeChange_ = smallChange_ * 10;
}

void TGridDescriptor::Recalculate() {
    ComputeScale();
    PushScrollParams(BarPosition());
}

void TGridDescriptor::ApplyScrollPosition() {
    ScrollToPosition(BarPosition(), true);
}

void TGridDescriptor::ComputeFirstGridLine() {
    double multiplier = 1;
    if (std::fabs(gridStep_) > 1e-10) {
        const double steps = std::trunc(origin_ / gridStep_) + 1;
        if (std::isfinite(steps))
            multiplier = steps;
    }
    firstGridValue_ = multiplier * gridStep_;
}

int TGridDescriptor::ValueToPixel(double value) const {
    return RoundPixel((value - origin_) / timeScale_);
}

double TGridDescriptor::ValueToPixelF(double value) const {
    const double v = (value - origin_) / timeScale_;
    if (!std::isfinite(v))
        throw EscaleException();
    return v;
}

int TGridDescriptor::ValueToAltSteps(double) const {
    return 0;
}

double TGridDescriptor::PixelToValue(int pixel) const {
    double value;
    if (FindGridLine(pixel, value))
        return value;
    return pixel * timeScale_ + origin_;
}

double TGridDescriptor::PixelToValueF(double pixel) const {
    return pixel * timeScale_ + origin_;
}

// Anchored at the end, the bar position is re-applied. Anchored at the start, the bar is moved
// without scrolling unless the position reaches 32000.
void TGridDescriptor::SetLength(int pixels) {
    length_ = pixels;
    Recalculate();
    if (anchorMode_ == 0) {
        ApplyScrollPosition();
        return;
    }
    const int position = PositionAfterResize();
    if (position <= AxisScrollMax - 1 && bar_)
        bar_->MoveQuietly(position);
    else
        ApplyScrollPosition();
}

int TGridDescriptor::PositionAfterResize() const {
    return BarPosition(); // the bar stays where the user left it
}

bool TGridDescriptor::RangeDiffers(double newMin, double newMax) const {
    return std::fabs(rangeMin_ - newMin) > 1e-16 || std::fabs(rangeMax_ - newMax) > 1e-16;
}

// rangeSet_ is set only after the layout succeeds.
void TGridDescriptor::SetRange(double min, double max) {
    rangeMin_ = min;
    rangeMax_ = max;
    Recalculate();
    ApplyScrollPosition();
    rangeSet_ = true;
}

// This sets no span or grid step; those wait for the next Recalculate, which also keeps auto-fit
// on.
void TGridDescriptor::FitAll() {
    timeScale_ = ScaleOrOne(length_ == 0 ? 0.0 : (rangeMax_ - rangeMin_) / length_);
    origin_ = rangeMin_;
    if (bar_)
        bar_->SetPosition(0);
    autoFit_ = true;
}

// The bar, auto-fit, anchor mode, scale factors, range flag, saved position and grid lines stay
// the target's own.
void TGridDescriptor::CopyInto(TGridDescriptor& t) const {
    t.arcScalerate = arcScalerate;
    t.rangeMin_ = rangeMin_;
    t.rangeMax_ = rangeMax_;
    t.topMargin_ = topMargin_;
    t.bottomMargin_ = bottomMargin_;
    t.gridStep_ = gridStep_;
    t.baseGridStep_ = baseGridStep_;
    t.origin_ = origin_;
    t.timeScale_ = timeScale_;
    t.firstGridValue_ = firstGridValue_;
    t.pixelsPerGridStep_ = pixelsPerGridStep_;
    t.scrollUnit_ = scrollUnit_;
    t.smallChange_ = smallChange_;
    t.largeChange_ = largeChange_;
    t.scrollStart_ = scrollStart_;
    t.scrollEnd_ = scrollEnd_;
    t.span_ = span_;
    t.extraPixels_ = extraPixels_;
    t.extraWidth_ = extraWidth_;
    t.length_ = length_;
}

// The source's saved bar position goes to this axis' bar, completing a round trip made with
// AssignTo.
void TGridDescriptor::AssignFrom(const TGridDescriptor& source) {
    source.CopyInto(*this);
    PushScrollParams(source.savedScrollPosition_);
}

void TGridDescriptor::AssignTo(TGridDescriptor& target) const {
    CopyInto(target);
    target.savedScrollPosition_ = BarPosition();
}

void TGridDescriptor::SetUnitsPerPixel(double value) {
    timeScale_ = ScaleOrOne(value);
    SetLength(length_);
}

// The span stays and the scale follows the new length. For example, a span of 50 going from 500 to
// 1000 pixels takes the scale from 0.1 to 0.05 and a margin from 20 to 40.
void TGridDescriptor::StretchTo(int length) {
    if (length <= 0 || length_ <= 0)
        return;
    const double ratio = double(length) / length_;
    timeScale_ = ScaleOrOne(span_ / length);
    topMargin_ = int(RoundHalfEven(topMargin_ * ratio));
    bottomMargin_ = int(RoundHalfEven(bottomMargin_ * ratio));
    length_ = length;
    extraWidth_ = extraPixels_ * timeScale_;
    bool failed = false;
    pixelsPerGridStep_ = PixelsPerStep(gridStep_, failed);
}

void TGridDescriptor::SetGridStep(double step) {
    gridStep_ = baseGridStep_ = step;
}

void TGridDescriptor::SetScaleFactor(int n) {
    scaleFactor_ = initialScaleFactor_ = n;
}

// Under auto-fit the origin is always the scroll start and no grid line is computed.
void TGridDescriptor::ScrollToPosition(int position, bool syncBar) {
    if (autoFit_) {
        origin_ = scrollStart_;
        return;
    }
    const int small = BarSmallChange();
    int steps = 1;
    if (small == 0 || !TryRoundInt(double(position) / small, steps))
        steps = 1;
    // Before the first step the view starts at the range. If the view is at least as wide as the
    // range, it is aligned to the right or left edge instead.
    if (small > position) {
        origin_ = scrollStart_;
        if (std::fabs(PixelToValueF(length_) - PixelToValueF(0)) >= std::fabs(rangeMax_ - rangeMin_))
            origin_ = RightAlign ? rangeMax_ - length_ * timeScale_ : rangeMin_;
    } else if (position > AxisScrollMax) {
        origin_ = scrollEnd_;
    } else {
        // With rangeMax 100, span 20, unit 1, lastStep 80 and steps 70, the correction gives
        // origin 100 - 10 - 20 = 70; at step 80 the right edge lands on 100.
        origin_ = steps * scrollUnit_ + scrollStart_;
        if (anchorMode_ == 0) {
            // The last step shows the range maximum exactly at the far edge.
            int lastStep = 0;
            const int barMax = bar_ ? bar_->Max() : AxisScrollMax;
            if (small != 0 && TryRoundInt(double(barMax) / small, lastStep))
                origin_ += rangeMax_ - ((lastStep - steps) * scrollUnit_ + origin_ + span_);
        }
        int barPosition = 0;
        if (syncBar && bar_ && TryRoundInt(double(small) * steps, barPosition))
            bar_->MoveQuietly(barPosition);
    }
    ComputeFirstGridLine();
}

// Each try moves the origin without moving the bar, so the origin is left at the last position
// tried. When no position passes, the lowest one tried is returned.
int TGridDescriptor::PositionShowing(double value) {
    const int small = BarSmallChange();
    if (small <= 0)
        return BarPosition();
    try {
        int position = AxisScrollMax;
        int tried = position;
        while (position > small) {
            tried = position;
            ScrollToPosition(position, false);
            if (ValueToPixel(value) > 0)
                return position;
            position -= small;
        }
        return tried;
    } catch (const EscaleException&) {
        return BarPosition(); // no usable scale: stay where the bar is
    }
}

// Without a bar the origin stays as it was too.
void TGridDescriptor::ScrollToEnd() {
    if (!bar_)
        return;
    PushScrollParams(AxisScrollMax);
    origin_ = scrollEnd_;
}

void TGridDescriptor::PushScrollParams(int position) {
    if (!bar_)
        return;
    bar_->SetSmallChange(smallChange_);
    bar_->SetLargeChange(largeChange_);
    bar_->SetParams(position, 0, AxisScrollMax);
}

// Only an exact pixel match counts, and the first matching line wins.
bool TGridDescriptor::FindGridLine(int pixel, double& value) const {
    for (const TGridLinesItem& item : gridLines_)
        if (item.Pixel == pixel) {
            value = item.Position;
            return true;
        }
    return false;
}

} // namespace korvane
