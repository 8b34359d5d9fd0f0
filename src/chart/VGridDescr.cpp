#include "chart/VGridDescr.h"

#include "chart/GrScrollBar.h"
#include "chart/ScreenConstants.h"

#include <cmath>

namespace korvane {

TVGridDescr::TVGridDescr() {
    anchorMode_ = 1;
}

void TVGridDescr::Recalculate() {
    const double size = rangeMax_ - rangeMin_;
    if (size > 0) {
        int exponent = 0;
        if (TryRoundInt(std::log10(size), exponent)) {
            const double base = std::pow(10.0, exponent - 2);
            scrollUnit_ = base / 10;
            SetGridStep(base);
        }
    }
    ComputeSpan();
    gridStep_ = baseGridStep_;
    bool failed = false;
    pixelsPerGridStep_ = PixelsPerStep(gridStep_, failed);
    const TScrnConst& screen = ScrnConst();
    while (gridStep_ > 0 && pixelsPerGridStep_ < screen.MinGridSpacing) {
        gridStep_ *= 2;
        pixelsPerGridStep_ = PixelsPerStep(gridStep_, failed);
        if (failed) {
            pixelsPerGridStep_ = screen.MinGridSpacing;
            break;
        }
    }
    while (gridStep_ > 0 && pixelsPerGridStep_ > screen.MaxPriceGridSpacing) {
        gridStep_ /= 1.2;
        pixelsPerGridStep_ = PixelsPerStep(gridStep_, failed);
        if (failed) {
            pixelsPerGridStep_ = screen.MaxPriceGridSpacing;
            break;
        }
    }
    scrollStart_ = rangeMin_;
    scrollEnd_ = rangeMax_ - span_;
    if (scrollEnd_ < 0)
        scrollEnd_ = rangeMax_;
    const double room = scrollEnd_ - scrollStart_;
    if (room == 0 || scrollUnit_ == 0 || !TryRoundInt(AxisScrollMax / (room / scrollUnit_), smallChange_))
        smallChange_ = AxisScrollMax;
    if (smallChange_ == 0)
        smallChange_ = 10;
    largeChange_ = smallChange_ * 10;
    if (RangeExceedsView())
        PushScrollParams(BarPosition());
}

void TVGridDescr::ApplyScrollPosition() {
    if (autoFit_) {
        origin_ = scrollStart_;
    } else {
        const int small = BarSmallChange();
        int steps = 1;
        if (small == 0 || !TryRoundInt(double(BarPosition()) / small, steps))
            steps = 1;
        if (RangeExceedsView())
            origin_ = rangeMax_ - (steps * scrollUnit_ + span_);
    }
    ComputeFirstGridLine();
}

int TVGridDescr::ValueToPixel(double price) const {
    return topMargin_ + length_ - RoundPixel((price - origin_) / timeScale_);
}

double TVGridDescr::ValueToPixelF(double price) const {
    const double v = (price - origin_) / timeScale_;
    if (!std::isfinite(v))
        throw EscaleException();
    return topMargin_ + length_ - v;
}

int TVGridDescr::ValueToAltSteps(double distance) const {
    int steps = 0;
    if (!TryRoundInt(distance / altStep_, steps))
        throw EscaleException();
    return steps;
}

double TVGridDescr::PixelToValue(int pixel) const {
    double value;
    if (FindGridLine(pixel, value))
        return value;
    return (length_ + topMargin_ - pixel) * timeScale_ + origin_;
}

double TVGridDescr::PixelToValueF(double pixel) const {
    return (length_ - (pixel - topMargin_)) * timeScale_ + origin_;
}

void TVGridDescr::SetLength(int pixels) {
    if (anchorMode_ == 0) {
        TGridDescriptor::SetLength(std::max(pixels, 0));
        return;
    }
    length_ = std::max(pixels, 0);
    Recalculate();
    if (BarPosition() >= AxisScrollMax / 2) {
        ApplyScrollPosition();
        return;
    }
    const int position = PositionForOrigin();
    if (position >= AxisScrollMax)
        ApplyScrollPosition();
    else if (bar_)
        bar_->MoveQuietly(position); // the origin stays
}

bool TVGridDescr::RangeDiffers(double newMin, double newMax) const {
    return std::fabs(rangeMin_ - (newMin - bottomExtension_)) > 1e-16 ||
           std::fabs(rangeMax_ - (newMax + topExtension_)) > 1e-16;
}

void TVGridDescr::WidenRange() {
    const double size = dataMax_ - dataMin_;
    rangeMin_ = dataMin_ - size * bottomFraction_;
    rangeMax_ = dataMax_ + size * topFraction_;
    Recalculate();
    ApplyScrollPosition();
    rangeSet_ = true;
}

void TVGridDescr::SetRange(double min, double max) {
    dataMin_ = min;
    dataMax_ = max;
    WidenRange();
}

void TVGridDescr::SetDataRange(bool freeze, double min, double max) {
    if (!HasData)
        return;
    if (!rangeSet_ || !freeze || RangeOverride) {
        dataMin_ = min;
        dataMax_ = max;
    }
    WidenRange();
}

double TVGridDescr::Fraction(double amount) const {
    const double size = dataMax_ - dataMin_;
    if (std::fabs(size) <= 1e-16)
        return 0;
    const double fraction = amount / size;
    return std::isfinite(fraction) ? fraction : 0;
}

void TVGridDescr::SetTopExtension(double amount) {
    topExtension_ = amount;
    topFraction_ = Fraction(amount);
}

void TVGridDescr::SetBottomExtension(double amount) {
    bottomExtension_ = amount;
    bottomFraction_ = Fraction(amount);
}

void TVGridDescr::FitAll() {
    arcScalerate = 1.0;
    SetTopExtension(0);
    SetBottomExtension(0);
    TGridDescriptor::FitAll();
}

void TVGridDescr::AssignFrom(const TGridDescriptor& source) {
    if (const auto* price = dynamic_cast<const TVGridDescr*>(&source)) {
        SetTopExtension(price->topExtension_);
        SetBottomExtension(price->bottomExtension_);
    }
    TGridDescriptor::AssignFrom(source);
}

void TVGridDescr::AssignTo(TGridDescriptor& target) const {
    if (auto* price = dynamic_cast<TVGridDescr*>(&target)) {
        price->SetTopExtension(topExtension_);
        price->SetBottomExtension(bottomExtension_);
    }
    TGridDescriptor::AssignTo(target);
}

bool TVGridDescr::RangeExceedsView() const {
    const double top = PixelToValue(0);
    const double bottom = top - span_;
    const bool inside = rangeMax_ > bottom && rangeMax_ < top && rangeMin_ > bottom && rangeMin_ < top;
    return !(inside && span_ > 0 && std::fabs(rangeMax_ - rangeMin_) > 0);
}

int TVGridDescr::PositionForOrigin() const {
    int steps = 0;
    if (scrollUnit_ == 0 || !TryRoundInt((rangeMax_ - span_ - origin_) / scrollUnit_, steps))
        steps = 0;
    int position = 0;
    return TryRoundInt(double(BarSmallChange()) * steps, position) ? position : 0;
}

int TVGridDescr::ValueToSteps(double distance) const {
    int steps = 0;
    return TryRoundInt(distance / timeScale_, steps) ? steps : 0;
}

bool TVGridDescr::IsScaleSane(double scale) const {
    const double pixels = (rangeMax_ - origin_) / scale - (rangeMin_ - origin_) / scale;
    return std::isfinite(pixels) && std::fabs(pixels) <= 10240;
}

} // namespace korvane
