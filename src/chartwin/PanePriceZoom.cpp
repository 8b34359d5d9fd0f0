// The pane's price zooms: the zoom steps, the price-scale drag and the scroll past the data.
#include "chart/GraphicsSet.h"
#include "chart/VGridDescr.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PriceZoom.h"

#include <cmath>

namespace korvane {

void TGrFrame::ZoomAutosizeRange(bool out) {
    TGraphicsSet* set = FirstGraphicsSet();
    if (!set)
        return;
    TVGridDescr& axis = set->PriceAxis();
    // The visible range runs from the value at pixel row 0 to the value at the paint area's
    // height. With the data's extremes, this gives the extension shift for one zoom step in or
    // out.
    ShiftExtensions(axis, AutosizeZoomStep(axis.PixelToValueF(0), axis.PixelToValueF(mainPaint_->height()),
                                           axis.DataMin(), axis.DataMax(), out));
    // This step pushes no zoom state. Both callers push it before calling.
    FitPriceAxis();
    FullRepaint();
}

void TGrFrame::ZoomOutPriceAxis() {
    TGraphicsSet* set = FirstGraphicsSet();
    if (!set)
        return;
    // Pushed before the branch, so a zoom-out always records a state, even in autosize mode.
    PushZoomState(false);
    if (IsAutoSize()) {
        ZoomAutosizeRange(true);
        return;
    }
    TVGridDescr& axis = set->PriceAxis();
    // Doubling units per pixel halves the zoom. Example: 0.5 becomes 1.0, so each pixel covers
    // twice the price.
    axis.SetUnitsPerPixel(axis.TimeScale() * 2);
    BuildPriceGrid(false, mainPaint_->height() - BottomMargin());
    FullRepaint();
}

void TGrFrame::ZoomInPriceAxis() {
    TGraphicsSet* set = FirstGraphicsSet();
    if (!set)
        return;
    if (IsAutoSize()) {
        PushZoomState(false);
        ZoomAutosizeRange(false);
        return;
    }
    TVGridDescr& axis = set->PriceAxis();
    const double half = axis.TimeScale() / 2;
    // The sanity check comes before PushZoomState, so a refused zoom-in records nothing and
    // changes nothing.
    if (!axis.IsScaleSane(half))
        return;
    PushZoomState(false);
    axis.SetUnitsPerPixel(half);
    BuildPriceGrid(false, mainPaint_->height() - BottomMargin());
    FullRepaint();
}

void TGrFrame::DragZoomPriceAxis(int startRow, int endRow) {
    TGraphicsSet* set = FirstGraphicsSet();
    if (!set || startRow == endRow)
        return;
    TVGridDescr& axis = set->PriceAxis();
    const int height = mainPaint_->height();
    // The drag's length in price, whichever way it went. The direction is kept separately in down.
    const double distance = std::fabs(axis.PixelToValueF(startRow) - axis.PixelToValueF(endRow));
    const bool down = startRow < endRow;
    PushZoomState(false);
    if (IsAutoSize()) {
        // In autosize mode the range is measured between rows 0 and height-1, both before and
        // after the shift.
        const double oldRange = axis.PixelToValueF(0) - axis.PixelToValueF(height - 1);
        ShiftExtensions(axis, AutosizeDragStep(distance, axis.DataMin(), axis.DataMax(), down));
        FitPriceAxis();
        const double newRange = axis.PixelToValueF(0) - axis.PixelToValueF(height - 1);
        // arcScalerate is scaled by how much the visible range changed. Example: old range 20 and
        // new 10 double it. A zero or non-finite new range leaves it as it was.
        if (newRange != 0 && std::isfinite(newRange))
            axis.arcScalerate *= std::fabs(oldRange / newRange);
    } else {
        const double shown = std::fabs(axis.PixelToValueF(0) - axis.PixelToValueF(height));
        // A refused scale still lays the axis out again, as a refused zoom step would.
        if (const auto scale = ManualDragScale(shown, distance, height, down);
            scale && axis.IsScaleSane(*scale))
            axis.SetUnitsPerPixel(*scale);
        axis.Recalculate();
        FitPriceAxis();
    }
    FullRepaint();
}

void TGrFrame::VertScrollBarGrScroll(int oldPosition, int position) {
    TGraphicsSet* first = FirstGraphicsSet();
    if (!first || IsAutoSize())
        return;
    // Only a bar already pinned at an end, before and after the change, extends the axis. A real
    // position change is left to the bar's own handling.
    const bool atTop = position == 0 && oldPosition == 0;
    const bool atBottom = position == AxisScrollMax && oldPosition == AxisScrollMax;
    if (!atTop && !atBottom)
        return; // the bar's change moves the prices
    TVGridDescr& axis = first->PriceAxis();
    // Each push past an end adds one thirtieth of the axis span. Example: a span of 30 adds 1 per
    // step.
    const double step = axis.Span() / 30;
    if (atTop)
        axis.SetTopExtension(axis.TopExtension() + step);
    else
        axis.SetBottomExtension(axis.BottomExtension() + step);
    // An axis with a fixed range is reset to the data's extremes, so the new extension takes
    // effect on top of them.
    if (axis.RangeSet())
        axis.SetRange(axis.DataMin(), axis.DataMax());
    FitPriceAxis();
    FullRepaint();
}

} // namespace korvane
