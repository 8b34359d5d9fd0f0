/*
 * Default overlay steps of a pane. Most paint and refresh steps draw nothing here. The view-group
 * paint and the visible-data refresh each walk every view of every graphics set in the frame's
 * contents. Painting skips inactive views and paints in copy mode over the chart's background
 * colour.
 */
#include "chartwin/PaneOverlays.h"

#include "chart/CandleView.h"
#include "chart/ChartObject.h"
#include "chart/FrameBases.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "settings/DrawingGlobals.h"

namespace korvane {

namespace {

// Calls f once per view, sets and views in index order; a frame without contents calls nothing.
template <class F> void ForEachView(const TGridFrame& pane, F f) {
    TLogicalLayerSet* sets = pane.Contents();
    if (!sets)
        return;
    for (int s = 0; s < sets->Count(); ++s) {
        TGraphicsSet& set = *sets->Items(s);
        for (int v = 0; v < set.ViewCount(); ++v)
            f(*set.View(v));
    }
}
} // namespace

void TPaneOverlays::PaintHighLowZones(TCanvas&, int, int) {}

void TPaneOverlays::PaintSpreadBand(TCanvas&, int, int) {}

void TPaneOverlays::PaintViewGroups(TCanvas& canvas) {
    TPaintContext context;
    context.Mode = TPenMode::Copy;
    context.Background = looks_.ColorSetting(ChartColorSlot::BackColor);
    context.Surface = canvas.Surface();
    ForEachView(frame_, [&](TGraphicsView& view) {
        if (view.Active)
            view.PaintGroup().Paint(canvas, context);
    });
}

void TPaneOverlays::PaintPriceLines(TCanvas&) {}

void TPaneOverlays::PaintIndicatorLabels(TCanvas&) {}

void TPaneOverlays::PaintPriceScaleBoxes(TCanvas&, int, int) {}

// Inactive views collect too, unlike the paint step.
void TPaneOverlays::RefreshVisibleData(double from, double to) {
    ForEachView(frame_, [&](TGraphicsView& view) { view.CollectVisibleObjects(from, to); });
}

void TPaneOverlays::RefreshHighLowZones() {}

void TPaneOverlays::ShowItemInfo() {}

} // namespace korvane
