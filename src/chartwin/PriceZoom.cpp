/*
 * Turns a pane's price zooms into numbers. The autosize steps give a signed amount for
 * ShiftExtensions: positive to widen and negative to narrow. The manual drag gives a new price per
 * pixel.
 */
#include "chartwin/PriceZoom.h"

#include "chart/ScreenConstants.h"
#include "chart/VGridDescr.h"

#include <cmath>

namespace korvane {

namespace {
// Narrowing by more than half the data range would turn the range inside out.
double NarrowingStep(double amount, double dataMin, double dataMax) {
    const double half = (dataMax - dataMin) / 2;
    if (std::fabs(amount) > std::fabs(half))
        amount = half * 0.7;
    return -amount;
}
} // namespace

double AutosizeZoomStep(double top, double bottom, double dataMin, double dataMax, bool out) {
    const double amount = std::fabs(top - bottom) / 2 / ScrnConst().PriceZoomFactor / 2;
    return out ? amount : NarrowingStep(amount, dataMin, dataMax);
}

double AutosizeDragStep(double distance, double dataMin, double dataMax, bool down) {
    const double amount = distance / 2;
    return down ? amount : NarrowingStep(amount, dataMin, dataMax);
}

std::optional<double> ManualDragScale(double shownRange, double distance, int height, bool down) {
    if (height <= 0)
        return std::nullopt;
    const double scale = (down ? shownRange + distance : shownRange - distance) / height;
    // The negated test also rejects NaN, so a zero, negative or undefined scale is refused.
    if (!(scale > 0) || !std::isfinite(scale))
        return std::nullopt;
    return scale;
}

void ShiftExtensions(TVGridDescr& axis, double amount) {
    axis.SetBottomExtension(axis.BottomExtension() + amount);
    axis.SetTopExtension(axis.TopExtension() + amount);
    // Only an axis that already has a range is laid out again.
    if (axis.RangeSet())
        axis.SetRange(axis.DataMin(), axis.DataMax());
}

} // namespace korvane
