// The chart body's zoom undo across its panes and the fixed 1:1 scale.
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneRefreshFlags.h"
#include "chartwin/PriceAutoSize.h"
#include "chartwin/ToolSelector.h"
#include "core/DetailedLog.h"
#include "core/Rounding.h"
#include "market/CandleIntervals.h"

#include <QAction>

#include <cmath>

namespace korvane {

namespace {
// Integer setting index; non-zero locks the price and time scales together at 1:1.
constexpr int ScaleFixOneToOne = 203;
// Any time value serves for a bar's width in pixels: the mapping is linear.
constexpr double WidthProbe = 1024;
} // namespace

// Records a zoom state on every pane with the flag true, as the time zoom commands do before
// changing the time axis.
void TGrFrameSet::PushZoomStates() {
    for (int i = 0; i < GetPaneCount(); ++i)
        GetPane(i)->PushZoomState(true);
}

// After one pane undoes a time zoom, the other panes drop their last time state, so their stacks
// stay in step.
void TGrFrameSet::DropLastZoomStateOthers(const TGrFrame* pane) {
    for (int i = 0; i < GetPaneCount(); ++i)
        if (GetPane(i) != pane)
            GetPane(i)->DropLastTimeZoomState();
}

void TGrFrameSet::ClearZoomStates() {
    for (int i = 0; i < GetPaneCount(); ++i)
        GetPane(i)->ClearZoomStates();
}

void TGrFrameSet::UndoZoom() {
    if (TGrFrame* pane = GetPricePane())
        pane->UndoZoom();
}

// Rebuilds panes, price fit, time grid and rule before repainting. Only a time zoom undo trims the
// other panes' stacks.
void TGrFrameSet::PaneZoomUndone(TGrFrame& pane, bool timeZoom) {
    RefreshPanes(paneflag::Data);
    FitPriceAxes();
    BuildTimeGrid();
    RepaintTimeRule();
    RepaintPanes();
    if (timeZoom)
        DropLastZoomStateOthers(&pane);
}

void TGrFrameSet::PaneScrolledTime() {
    BuildTimeGrid();
    RepaintTimeRule();
    RefreshPanes(0x04);
    RepaintPanes();
}

// Needs the setting on, a price pane with a graphics set, and that pane out of autosize.
bool TGrFrameSet::IsScale11Active() const {
    const TGrFrame* pane = GetPricePane();
    return Properties().Integers[ScaleFixOneToOne] != 0 && pane && pane->FirstGraphicsSet() &&
           !pane->IsAutoSize();
}

// Sets the price axis so one price step (10^-digits) spans one bar width. For example, 4 digits
// give a step of 0.0001; on 8-pixel bars that is 0.0000125 per pixel, and a 400-pixel axis shows
// ±0.0025 around the fitted centre. Does nothing without a price pane, graphics set or model.
void TGrFrameSet::PriseFromTime() {
    TGrFrame* pane = GetPricePane();
    TGraphicsSet* set = pane ? pane->FirstGraphicsSet() : nullptr;
    if (!set || !model_)
        return;
    TVGridDescr& axis = set->PriceAxis();
    bool& autoScale = set->Contents().AutoScale;
    // AutoScale is forced on so FitPriceAxis fits the data, and is put back even when an exception
    // was caught and logged.
    const bool wasAuto = autoScale;
    try {
        const int height = pane->ChartArea()->height();
        const double oldTop = axis.PixelToValueF(0), oldBottom = axis.PixelToValueF(height - 1);
        autoScale = true;
        pane->FitPriceAxis();
        const double step = std::pow(10.0, -set->PriceDigits);
        const double barWidth = timeAxis_.ValueToPixelF(WidthProbe + GetIntervalLength(model_->Interval())) -
                                timeAxis_.ValueToPixelF(WidthProbe);
        if (barWidth > 0 && axis.RangeSet()) {
            const double perPixel = step / barWidth;
            const double centre = axis.PixelToValueF(RoundHalfEven(height / 2.0));
            const double half = axis.Length() * perPixel / 2;
            pane->PushZoomState(false);
            const double dataMin = axis.DataMin(), dataMax = axis.DataMax();
            // The range is set before and after the extensions, which are measured from the data
            // bounds so that the shown span is exactly centre ± half.
            axis.SetRange(dataMin, dataMax);
            axis.SetTopExtension(centre + half - dataMax);
            axis.SetBottomExtension(dataMin - (centre - half));
            axis.SetRange(dataMin, dataMax);
            axis.SetUnitsPerPixel(perPixel);
            axis.SetOrigin(centre - half);
            axis.Recalculate();
            const double shown = axis.PixelToValueF(0) - axis.PixelToValueF(height - 1);
            // Scales arcScalerate by the old span over the new, the same rule the zoom commands
            // use.
            if (shown != 0)
                axis.arcScalerate *= std::fabs((oldTop - oldBottom) / shown);
        }
        RefreshDefault();
    } catch (const std::exception& e) {
        LogFailure("TGrFrameSet.PriseFromTime", e);
    }
    autoScale = wasAuto;
}

// Works the other way: time units per pixel equal the interval length over the pixels per price
// step. A step of 5 pixels with an interval of 60 gives 12. Only the price pane is used.
void TGrFrameSet::TimeFromPrice(TGrFrame& pane) {
    TGraphicsSet* set = pane.FirstGraphicsSet();
    if (&pane != GetPricePane() || !set || !model_)
        return;
    try {
        const double step = std::pow(10.0, -set->PriceDigits);
        const TVGridDescr& axis = set->PriceAxis();
        const double before = timeAxis_.TimeScale();
        const double perStep = std::fabs(axis.ValueToPixelF(2 * step) - axis.ValueToPixelF(step));
        // A zero pixel distance keeps the old scale instead of dividing by zero.
        const double after = perStep == 0 ? before : GetIntervalLength(model_->Interval()) / perStep;
        timeAxis_.SetUnitsPerPixel(after);
        if (before != 0)
            timeAxis_.arcScalerate *= after / before;
        Rescale();
    } catch (const std::exception&) {
        // the time scale stays as it was
    }
}

// Zoom states are cleared first so no undo can step back across the switch. Turning the lock on
// leaves autosize; otherwise autosize is turned back on.
void TGrFrameSet::Scale11Trigger() {
    ClearZoomStates();
    TGrFrame* pane = GetPricePane();
    if (!pane)
        return;
    // Under autosize the setting waits until the pane leaves it.
    if (IsScale11Active()) {
        PriseFromTime();
        pane->AutoSizeOff();
    } else {
        pane->AutoSizeOn();
    }
    // Undoing the price scale taken on the way would bring back a scale the lock does not allow.
    ClearZoomStates();
    RefreshToolsState();
}

// Called around autosize changes. Leaving autosize with the lock on first fits the price pane to
// the time scale. Every stage clears the zoom states while the lock is on.
void TGrFrameSet::Scale11AutoSizeHook(TGrFrame& pane, TAutoSizeStage stage) {
    const bool on = Properties().Integers[ScaleFixOneToOne] != 0;
    switch (stage) {
    case TAutoSizeStage::BeforeOff:
        if (on) {
            ClearZoomStates();
            if (&pane == GetPricePane())
                PriseFromTime();
        }
        break;
    case TAutoSizeStage::BeforeOn:
        if (on)
            ClearZoomStates();
        break;
    case TAutoSizeStage::AfterOff:
    case TAutoSizeStage::AfterOn:
        if (on)
            ClearZoomStates(); // as after Scale11Trigger
        if (&pane == GetPricePane())
            RefreshToolsState();
        break;
    }
}

void TGrFrameSet::RefreshToolsState() {
    // Without a tools container or a zoom tool, nothing is toggled.
    Ttools* zoomTool = tools_ ? tools_->FindTool("HRtool") : nullptr;
    if (!zoomTool)
        return;
    // Under the 1:1 scale a zoom rectangle would break the lock between the scales.
    const bool enabled = !IsScale11Active();
    if (QAction* item = findChild<QAction*>(QStringLiteral("Zoom_TTBItemEh")))
        item->setEnabled(enabled);
    if (zoomTool->Item)
        zoomTool->Item->setEnabled(enabled);
}

} // namespace korvane
