// A pane's chart area: the paint pass into the off-screen image and the refresh by pane flags.
#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/RateBox.h"
#include "chart/ScreenConstants.h"
#include "chart/ui/QtCanvas.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneOverlays.h"
#include "chartwin/PaneRefreshFlags.h"
#include "chartwin/PaneRegression.h"
#include "chartwin/PaneTradingSymbols.h"
#include "settings/DrawingGlobals.h"

#include <QPainter>

namespace korvane {

namespace {
constexpr int GridStyle = 56;
constexpr int LongTick = 6, ShortTick = 3;
} // namespace

// The layers in their fixed order. Steps whose objects come with other parts of the chart
// (trading-system rows and trend zones, objects being placed, regression borders, selection
// handles, off-range labels, rate boxes, the rubber band, the hovered label, blink marks) are
// painted at their place in this order by those parts.
void TGrFrame::PaintToBuffer(bool print, int width, int height, TPaneObjectLayer::TUse objects) {
    if (width <= 0 || height <= 0)
        return;
    chartProperties_.SetPrinting(print);
    if (buffer_.size() != QSize(width, height))
        buffer_ = QImage(width, height, QImage::Format_RGB32);
    QPainter painter(&buffer_);
    TQtCanvas canvas(painter);
    TBrush back;
    back.Color = GetChartColor(ChartColorSlot::BackColor);
    canvas.SetBrush(back);
    canvas.FillRect({0, 0, width, height});

    if (Kind() == panekind::Price) // high/low zones
        overlays_->PaintHighLowZones(canvas, width, height);
    if (overlays_->GridShown())
        PaintGridLines(canvas, print, width, height);
    // The print option set for printing counts, not the window's own copy of it.
    if (PrintMode() != 1)
        overlays_->PaintSpreadBand(canvas, width, height);
    overlays_->PaintViewGroups(canvas);
    PaintTradingSystemMarks(*this, canvas, width, height);
    PaintObjects(painter, canvas, objects);
    overlays_->PaintPriceLines(canvas);
    overlays_->PaintIndicatorLabels(canvas);
    PaintPriceTicks(canvas, print, width, height);
    overlays_->PaintTimeTicks(canvas, width, height);
    if (print)
        return; // a page shows the chart alone: no edge labels, no Sell/Buy box
    PaintOffRangeLabels(canvas);
    // The Sell/Buy box lies over everything else, the edge labels too.
    PaintRateBoxes(canvas);
}

void TGrFrame::PaintOffRangeLabels(TCanvas& canvas) {
    UpdateOffRangeLabels(canvas, true);
    UpdateOffRangeLabels(canvas, false);
    // The labels of earlier objects follow the top edge's labels.
    int next = 20;
    for (const TOffRangeSet which : {Below, Above, Before}) {
        TspravLabelSet& set = offRange_[which];
        set.Background = GetChartColor(29);
        set.LineColor = GetChartColor(30);
        set.LineWidth = GetChartInt(13);
        set.PaneBackground = GetChartColor(ChartColorSlot::BackColor);
        set.Font = GetChartFont(7);
        set.Font.Color = GetChartColor(30);
        set.ApplyStyle();
        if (which == Before) {
            set.Layout(canvas, next, TspravLabel::DateLabel, 10, 2);
        } else {
            set.Layout(canvas, 20, which == Below ? TspravLabel::BottomEdge : TspravLabel::TopEdge, 10, 2);
            for (int i = 0; which == Above && i < set.Count(); ++i)
                if (set.Items(i).Shown)
                    next = std::max(next, set.Items(i).Rect.Right + 10);
        }
        set.Paint(canvas);
    }
}

void TGrFrame::PaintGridLines(TCanvas& canvas, bool, int width, int height) {
    TPen pen;
    pen.Color = GetChartColor(ChartColorSlot::GridColor);
    pen.Style = static_cast<TPenStyle>(std::clamp(GetChartInt(GridStyle), 0, 6));
    canvas.SetPen(pen);
    overlays_->PaintTimeGridLines(canvas, height);
    if ((Kind() & 0xFFFF) == panekind::TradingSystem)
        return;
    for (const TPaneGridItem& item : grid_) {
        if (!item.GridLine)
            continue;
        canvas.MoveTo(0, item.Row);
        canvas.LineTo(width, item.Row);
    }
}

void TGrFrame::PaintObjects(QPainter& painter, TCanvas& canvas, TPaneObjectLayer::TUse use) {
    TGraphicsSet* set = FirstGraphicsSet();
    if (!set)
        return;
    TPaintContext context;
    context.Mode = TPenMode::Copy;
    context.Background = GetChartColor(ChartColorSlot::BackColor);
    context.Surface = canvas.Surface();
    if (Printing()) { // printed looks differ from the screen's: painted straight, never kept
        objectLayer_.PaintOnce(set->UserObjects(), canvas, context);
    } else {
        // The Sell/Buy box is painted over the objects: the labels leave its place free.
        std::vector<TRect> covered;
        if (const TchartWND* box = RateBox();
            box && box->Shown && GetChartInt(ChartIntSlot::BSwndVisible) != 0)
            covered.push_back(box->Outer);
        objectLayer_.KeepFree(std::move(covered));
        objectLayer_.Paint(set->UserObjects(), painter, canvas, context, ObjectLayerKey(), use);
    }
    set->WorkingObjects().Paint(canvas, context);
    overlays_->PaintVertLines(canvas, context);
    if (!Printing())
        set->WorkingObjects().PaintHandles(canvas, context); // the selection
}

TPaneObjectLayer::TKey TGrFrame::ObjectLayerKey() const {
    TPaneObjectLayer::TKey key;
    key.Size = buffer_.size();
    key.PixelRatio = buffer_.devicePixelRatio();
    key.Background = GetChartColor(ChartColorSlot::BackColor);
    if (timeAxis_) {
        key.TimeLeft = timeAxis_->PixelToValueF(0);
        key.TimeRight = timeAxis_->PixelToValueF(buffer_.width());
    }
    if (TGraphicsSet* set = FirstGraphicsSet()) {
        key.PriceTop = set->PriceAxis().PixelToValueF(0);
        key.PriceBottom = set->PriceAxis().PixelToValueF(buffer_.height());
    }
    if (const TGraphicsView* view = GetGraphicsView())
        key.Bars = view->CandleCount();
    return key;
}

void TGrFrame::PaintPriceTicks(TCanvas& canvas, bool, int width, int) {
    if ((Kind() & 0xFFFF) == panekind::TradingSystem)
        return;
    TPen pen;
    pen.Color = GetChartColor(ChartColorSlot::RulesForeground);
    pen.Width = 0;
    canvas.SetPen(pen);
    TBrush brush;
    brush.Color = GetChartColor(ChartColorSlot::RulesBackground);
    canvas.SetBrush(brush);
    for (const TPaneGridItem& item : grid_) {
        int length = 0;
        if (item.Major && item.MajorTick)
            length = LongTick;
        else if (item.MinorTick)
            length = ShortTick;
        if (length == 0)
            continue;
        canvas.MoveTo(width, item.Row);
        canvas.LineTo(width - length, item.Row);
    }
}

void TGrFrame::FullRepaint() {
    Repaint(TPaneObjectLayer::TUse::Rebuild);
}

void TGrFrame::RepaintForRate() {
    Repaint(TPaneObjectLayer::TUse::KeepIfValid);
}

void TGrFrame::Repaint(TPaneObjectLayer::TUse objects) {
    QWidget* area = mainPaint_;
    if (area->width() > 0 && area->height() > 0)
        PaintToBuffer(false, area->width(), area->height(), objects);
    RepaintPriceScale();
    area->update();
    overlays_->ShowItemInfo();
}

void TGrFrame::ApplyRefreshFlags(uint8_t flags) {
    SyncTradeObjects(flags);
    if (flags & paneflag::Data) {
        if (timeAxis_) {
            const double from = timeAxis_->Origin();
            overlays_->RefreshVisibleData(from, from + timeAxis_->Span());
        }
        overlays_->RefreshHighLowZones();
        BuildTradingSystemSymbols(*this);
        RefitRegressionLinesAndAlerts(*this);
    }
}

} // namespace korvane
