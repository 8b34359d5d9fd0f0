// A pane's off-range labels: filled from the objects beyond its edges on every paint, and the
// clicks on them that bring those objects into view.
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/VGridDescr.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneHost.h"
#include "chartwin/PriceAutoSize.h"

#include <vector>

namespace korvane {

namespace {

// Collects every model set of the pane in index order. A null content set gives an empty list,
// because the loop condition checks the pointer on each pass.
std::vector<TGraphicsSet*> PaneModels(const TLogicalLayerSet* contents) {
    std::vector<TGraphicsSet*> sets;
    for (int i = 0; contents && i < contents->Count(); ++i)
        sets.push_back(contents->Items(i));
    return sets;
}

void SetLabel(TspravLabel& label, const TOffRangeLabel& from) {
    label.Shown = from.Visible;
    label.Value = from.Value;
    label.Text = from.Text;
}

} // namespace

// Without a first model or a time axis the edges of the clip cannot be turned into prices and
// times, so the labels keep whatever they showed before.
void TGrFrame::UpdateOffRangeLabels(TCanvas& canvas, bool tradeLines) {
    TGraphicsSet* first = FirstGraphicsSet();
    if (!first || !timeAxis_)
        return;
    const TRect clip = canvas.ClipRect();
    TOffRangeView view;
    // The top price is read at pixel row 0 and the bottom at the clip's last row (Bottom - 1).
    // Only the left edge is taken for time, so the only time label is for objects before the view.
    view.TopPrice = first->PriceAxis().PixelToValueF(0);
    view.BottomPrice = first->PriceAxis().PixelToValueF(clip.Bottom - 1);
    view.LeftTime = timeAxis_->PixelToValueF(clip.Left);
    view.Decimals = first->PriceDigits;
    const std::vector<TGraphicsSet*> sets = PaneModels(Contents());
    const TOffRangeLabels& labels =
        (tradeLines ? tradeOffRange_ : drawnOffRange_).Labels(sets, view, objectLayer_.Builds());
    // Trade lines fill item 0 of each label group and drawn objects fill item 1, so a pass for one
    // kind never overwrites the other kind's label.
    const int i = tradeLines ? 0 : 1;
    SetLabel(offRange_[Above].Items(i), labels.Above);
    SetLabel(offRange_[Below].Items(i), labels.Below);
    SetLabel(offRange_[Before].Items(i), labels.Before);
}

bool TGrFrame::OffRangePriceLabelClick(int x, int y) {
    TGraphicsSet* first = FirstGraphicsSet();
    if (!first)
        return false;
    // The label below is hit-tested first, so where both labels overlap the lower one wins. The
    // flag tells ExtendPriceAxisTo which way to stretch the axis.
    bool below = true;
    TspravLabel* label = offRange_[Below].HitTest({x, y});
    if (!label) {
        label = offRange_[Above].HitTest({x, y});
        below = false;
    }
    if (!label)
        return false;
    // The price grid is rebuilt and the pane repainted only when the axis actually changed. A
    // click on a label still counts as handled when nothing changed.
    if (ExtendPriceAxisTo(*first, label->Value, below)) {
        BuildPriceGrid(false, mainPaint_->height() - BottomMargin());
        FullRepaint();
    }
    return true;
}

bool TGrFrame::OffRangeTimeLabelClick(int x, int y) {
    TspravLabel* label = offRange_[Before].HitTest({x, y});
    if (!label || !timeAxis_)
        return false;
    ScrollTimeAxisBackTo(*timeAxis_, label->Value);
    // A pane without a host scrolls its time axis without telling anyone.
    if (host_)
        host_->PaneScrolledTime();
    return true;
}

} // namespace korvane
