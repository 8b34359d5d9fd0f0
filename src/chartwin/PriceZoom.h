#pragma once
#include <optional>

namespace korvane {

class TVGridDescr;

// The arithmetic of a pane's price zooms: the zoom steps and the price-scale drag. An axis in
// autosize zooms by changing the extensions above and below its data by the same signed
// amount; an axis with a scale of its own zooms by taking a new price per pixel. A step that
// narrows an autosize axis never takes more than 0.7 of half the data range off each extension.

// One zoom step of an autosize axis whose chart area shows `top` to `bottom`: a quarter of the
// shown range, divided by the zoom divisor, added to both extensions (out) or taken off them.
double AutosizeZoomStep(double top, double bottom, double dataMin, double dataMax, bool out);
// The drag zoom of an autosize axis over a price distance: half of it added to both extensions
// when dragged downwards, taken off them when dragged upwards.
double AutosizeDragStep(double distance, double dataMin, double dataMax, bool down);
// The drag zoom of an axis with its own scale that shows `shownRange` over `height` pixels: the
// new price per pixel, none when it would not be positive.
std::optional<double> ManualDragScale(double shownRange, double distance, int height, bool down);
// Both extensions change by the amount, the bottom one first, and the axis lays its range out
// again over the same data.
void ShiftExtensions(TVGridDescr& axis, double amount);

} // namespace korvane
