#include "chartwin/PaneOverlays.h"

#include "chart/CandleView.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chartwin/ChartPane.h"
#include "settings/DrawingGlobals.h"

namespace korvane {

namespace {

template <class F> void ForEachView(TGrFrame& pane, F f) {
    TLogicalLayerSet* sets = pane.LogicalLayerSet();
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
    context.Background = pane_.GetChartColor(ChartColorSlot::BackColor);
    context.Surface = canvas.Surface();
    ForEachView(pane_, [&](TGraphicsView& view) {
        if (view.Active)
            view.PaintGroup().Paint(canvas, context);
    });
}

void TPaneOverlays::PaintPriceLines(TCanvas&) {}

void TPaneOverlays::PaintIndicatorLabels(TCanvas&) {}

void TPaneOverlays::PaintPriceScaleBoxes(TCanvas&, int, int) {}

void TPaneOverlays::RefreshVisibleData(double from, double to) {
    ForEachView(pane_, [&](TGraphicsView& view) { view.CollectVisibleObjects(from, to); });
}

void TPaneOverlays::RefreshHighLowZones() {}

void TPaneOverlays::ShowItemInfo() {}

} // namespace korvane
