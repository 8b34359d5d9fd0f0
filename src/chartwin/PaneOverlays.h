#pragma once
#include "chart/ChartCanvas.h"

namespace korvane {

class IDrawingPropertyProvider;
class TGrFrame;
class TGridFrame;
class TCanvas;
struct TPaintContext;

// The last, highest and lowest price boxes of a price scale as last painted (price-scale
// pixels); an empty rectangle where a box is not shown.
struct TPriceScaleBoxes {
    TRect Last, Highest, Lowest;
};

// What a pane paints over and between its layers besides the objects: the spread band, the
// data series of its views, the live price lines, the indicator labels, the high/low zones and
// the status text of the hovered bar. The pane's paint pass and refresh call these at their
// fixed steps; one per pane, owned by it. Main thread only.
class TPaneOverlays {
public:
    // The pane, and the two faces of it the default steps read: its models and its colours.
    TPaneOverlays(TGrFrame& pane, TGridFrame& frame, const IDrawingPropertyProvider& looks)
        : pane_(pane), frame_(frame), looks_(looks) {}
    virtual ~TPaneOverlays() = default;

    // Paint steps, in the order the pane calls them.
    virtual void PaintHighLowZones(TCanvas& canvas, int width, int height);
    virtual void PaintSpreadBand(TCanvas& canvas, int width, int height);
    virtual void PaintViewGroups(TCanvas& canvas);
    virtual void PaintPriceLines(TCanvas& canvas);
    virtual void PaintIndicatorLabels(TCanvas& canvas);
    // The chart-wide steps a body paints on each of its panes (nothing without one): whether the
    // grid shows, the time grid's columns under the price grid's rows (with the canvas's pen),
    // the vertical lines among the objects, and the time ticks along the last pane's bottom edge.
    virtual bool GridShown() const { return true; }
    virtual void PaintTimeGridLines(TCanvas&, int /*height*/) {}
    virtual void PaintVertLines(TCanvas&, const TPaintContext&) {}
    virtual void PaintTimeTicks(TCanvas&, int /*width*/, int /*height*/) {}
    // On the price scale, after the grid labels: the last, highest and lowest price boxes.
    virtual void PaintPriceScaleBoxes(TCanvas& canvas, int width, int height);
    virtual TPriceScaleBoxes PriceScaleBoxes() const { return {}; }
    // Refresh steps (pane flag 0x04): the views' visible items, then the zones.
    virtual void RefreshVisibleData(double from, double to);
    virtual void RefreshHighLowZones();
    virtual void ShowItemInfo();
    // The label of the pane's period highest (or lowest) price line; none by default.
    virtual class T_o_Label* PeriodLineLabel(bool) { return nullptr; }

protected:
    TGrFrame& pane_;

private:
    TGridFrame& frame_;
    const IDrawingPropertyProvider& looks_;
};

} // namespace korvane
