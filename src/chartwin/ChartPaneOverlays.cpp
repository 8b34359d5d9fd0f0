/*
 * Turns the pane, its body and a pane model into one overlay context and hands each paint or
 * refresh step of the pane to the overlay pass it owns. The high/low zones, spread band, price
 * lines, price-scale boxes and high/low refresh use the pane's first model. View groups, indicator
 * labels and the visible-data refresh run once per model of the logical layer set. The grid,
 * vertical-line and time-tick steps go to the body and do nothing without one.
 */
#include "chartwin/ChartPaneOverlays.h"

#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/OrderLines.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneOverlayPass.h"
#include "chartwin/TimeRule.h"
#include "market/CandleIntervals.h"
#include "market/HiLowContainer.h"

namespace korvane {

TChartPaneOverlays::TChartPaneOverlays(TGrFrame& pane)
    : TPaneOverlays(pane, pane, pane), pass_(std::make_unique<TPaneOverlayPass>(TChartObjectContext{})) {}

TChartPaneOverlays::~TChartPaneOverlays() = default;

bool TChartPaneOverlays::GridShown() const {
    const TGrFrameSet* body = pane_.Body();
    // Without a body the grid is shown; with one, the body's ShowGrid decides.
    return !body || body->ShowGrid;
}

void TChartPaneOverlays::PaintTimeGridLines(TCanvas& canvas, int height) {
    // Time-grid positions are chart-screen pixels: the time rule and the chart areas share their origin.
    if (const TGrFrameSet* body = pane_.Body())
        for (const TTimeGridItem& item : body->TimeRule()->Grid().Items()) {
            canvas.MoveTo(item.X, 0);
            canvas.LineTo(item.X, height);
        }
}

void TChartPaneOverlays::PaintVertLines(TCanvas& canvas, const TPaintContext& context) {
    if (TGrFrameSet* body = pane_.Body())
        body->PaintVertLines(canvas, context, !pane_.Printing());
}

void TChartPaneOverlays::PaintTimeTicks(TCanvas& canvas, int width, int height) {
    // Only the body's last pane draws the time ticks, so they appear once per body.
    if (TGrFrameSet* body = pane_.Body(); body && body->GetLastPane() == &pane_)
        body->DrawTimeTicks(canvas, pane_, width, height);
}

TPaneOverlayContext TChartPaneOverlays::Context(TGraphicsSet* model) const {
    TPaneOverlayContext c;
    c.Model = model;
    TGrFrameSet* body = pane_.Body();
    // Without a body, the properties and layers stay unset and the body does not count as a box
    // chart.
    if (body) {
        c.Properties = &body->Properties();
        c.Layers = &body->Layers();
        c.BoxChartBody = body->Kind() != 0;
    }
    c.Provider = &pane_;
    c.Printing = pane_.Printing();
    // Only the low 16 bits of the kind count: a kind of 0x10000 still makes a price pane, since
    // 0x10000 & 0xFFFF is 0.
    c.PricePane = (pane_.Kind() & 0xFFFF) == panekind::Price;
    c.PriceKind = IsPriceKind(pane_.Kind());
    c.DraggingObjects = pane_.ObjectsDragging;
    // A null model gives no selection, and no interval fields are filled.
    c.Selection = model ? &model->WorkingObjects() : nullptr; // the pane's selection group
    if (const TGraphicsScreen* chart = model ? model->Owner() : nullptr) {
        c.Interval = chart->Interval();
        // The higher of the chart's interval and its high/low interval is used; the caption stays
        // empty when that code is not in the list.
        c.HighLowInterval = IntervalsList().HigherOf(chart->Interval(), chart->HighLowInterval());
        if (const Tinterval* entry = IntervalsList().FindByCode(c.HighLowInterval))
            c.HighLowCaption = entry->name;
    }
    return c;
}

template <class F> void TChartPaneOverlays::ForEachModel(F f) {
    TLogicalLayerSet* sets = pane_.LogicalLayerSet();
    // A pane without a logical layer set runs the step for no model.
    if (!sets)
        return;
    for (int s = 0; s < sets->Count(); ++s)
        f(Context(sets->Items(s)));
}

void TChartPaneOverlays::PaintHighLowZones(TCanvas& canvas, int width, int height) {
    pass_->PaintZones(canvas, Context(pane_.FirstGraphicsSet()), {0, 0, width, height});
}

void TChartPaneOverlays::PaintSpreadBand(TCanvas& canvas, int, int) {
    pass_->PaintSpreadBand(canvas, Context(pane_.FirstGraphicsSet()));
}

void TChartPaneOverlays::PaintViewGroups(TCanvas& canvas) {
    ForEachModel([&](const TPaneOverlayContext& c) { pass_->PaintViewGroups(canvas, c); });
}

void TChartPaneOverlays::PaintPriceLines(TCanvas& canvas) {
    pass_->PaintPriceLines(canvas, Context(pane_.FirstGraphicsSet()));
}

void TChartPaneOverlays::PaintIndicatorLabels(TCanvas& canvas) {
    ForEachModel([&](const TPaneOverlayContext& c) { pass_->PaintIndicatorLabels(canvas, c, true); });
}

void TChartPaneOverlays::PaintPriceScaleBoxes(TCanvas& canvas, int width, int) {
    constexpr int LongTick = 6; // the price scale's long tick, which the boxes start beside
    pass_->PaintPriceScaleBoxes(canvas, Context(pane_.FirstGraphicsSet()), width, LongTick);
}

TPriceScaleBoxes TChartPaneOverlays::PriceScaleBoxes() const {
    return pass_->PriceBoxes();
}

void TChartPaneOverlays::RefreshVisibleData(double from, double to) {
    ForEachModel([&](const TPaneOverlayContext& c) { pass_->RefreshVisibleItems(c, from, to); });
}

T_o_Label* TChartPaneOverlays::PeriodLineLabel(bool highest) {
    // Returns the address of the label of the pass's max or min line, never null.
    return &(highest ? pass_->MaxLine() : pass_->MinLine()).Label();
}

void TChartPaneOverlays::RefreshHighLowZones() {
    pass_->RefreshHighLowZones(Context(pane_.FirstGraphicsSet()), HiLowContainer());
}

} // namespace korvane
