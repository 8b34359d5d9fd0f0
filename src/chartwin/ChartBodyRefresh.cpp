// The body's refresh path: window update bits to pane flags, the time axis brought up to date
// with the chart model, auto-scroll, the time rule, then the panes; and the zoom commands.
#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/LogicalLayers.h"
#include "chart/ScreenConstants.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneRefreshFlags.h"
#include "market/CandleIntervals.h"
#include "market/CurrencyReferenceRatesContainer.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {
constexpr int CndlZazor = 42; // integer setting: empty bars right of the newest one

// The oldest and newest bars over the model's pane models, one bar width of room before the
// oldest. The model's own latest time carries two bars of padding, and its earliest counts pane
// models without bars as 0; the body's margin is exactly the bars the settings ask for.
std::pair<double, double> BarTimeRange(TGraphicsScreen& model, double barWidth) {
    double oldest = 0, newest = 0;
    bool any = false;
    TGraphicsSetList& sets = model.GraphicsSets();
    for (int s = 0; s < sets.Count(); ++s) {
        const TGraphicsSet& set = *sets.Items(s);
        for (int v = 0; v < set.ViewCount(); ++v) {
            const TGraphicsView& view = *set.View(v);
            if (static_cast<int>(view.ChartType()) < 0 || view.CandleCount() == 0)
                continue;
            const double first = view.GetCandle(0)->AxisTime - barWidth;
            const double last = view.GetCandle(view.CandleCount() - 1)->AxisTime;
            oldest = any ? std::min(oldest, first) : first;
            newest = any ? std::max(newest, last) : last;
            any = true;
        }
    }
    return {oldest, newest};
}
} // namespace

void TGrFrameSet::SetChartModel(TGraphicsScreen* model) {
    model_ = model;
    if (!model_)
        return;
    if (model_->MinStep > 0)
        timeAxis_.SetScrollUnit(model_->MinStep);
    if (model_->GridStep > 0)
        timeAxis_.SetGridStep(model_->GridStep);
    if (model_->UnitsPerPixel > 0)
        timeAxis_.SetUnitsPerPixel(model_->UnitsPerPixel);
    timeAxis_.SetScaleFactor(model_->ScaleFactor);
}

void TGrFrameSet::ApplyUpdateFlags(uint64_t windowFlags) {
    Refresh(PaneRefreshFlags(windowFlags));
}

void TGrFrameSet::RefreshDefault() {
    Refresh(DefaultPaneRefreshFlags);
}

void TGrFrameSet::Refresh(uint8_t paneFlags) {
    TSSGraphicsView* view = model_ ? model_->ActiveView() : nullptr;
    const double barWidth = view ? GetIntervalLength(view->Interval()) : 0;
    const double margin = (properties_.Integers[CndlZazor] + LocalcndlZazor) * barWidth;
    timeAxis_.HasData = view && view->CandleCount() > 0;
    const auto [earliest, latest] = model_ ? BarTimeRange(*model_, barWidth) : std::pair<double, double>{};
    timeAxis_.SetRange(earliest, latest + margin);
    if (OnChange)
        OnChange(*this);
    if (timeAxis_.Autoscroll && !UserScrolling && IsZoomToolIdle()) {
        auto change = std::move(timeScrollBar_.OnChange);
        timeAxis_.ScrollToEnd();
        timeAxis_.ApplyScrollPosition();
        timeScrollBar_.OnChange = std::move(change);
    }
    BuildTimeGrid();
    RepaintTimeRule();
    RefreshPanes(paneFlags);
    FitPriceAxes();
    // New bars or rates alone leave the drawn objects as they were (the regression tools, the
    // trade and alert lines that follow them are painted afresh anyway).
    RepaintPanes(paneFlags == paneflag::Data ? TPaneObjectLayer::TUse::KeepIfValid
                                             : TPaneObjectLayer::TUse::Rebuild);
    UpdateAccountsRatesItem();
}

void TGrFrameSet::TimeScrollBarChange() {
    const double left = timeAxis_.Origin();
    timeAxis_.ApplyScrollPosition();
    if (timeAxis_.Origin() != left) {
        BuildTimeGrid();
        RefreshPanes(paneflag::Data);
        FitPriceAxes();
        RepaintTimeRule();
        RepaintPanes();
    } else if (timeScroller_.LastCode() == TScrollCode::LineDown || timeScroller_.LastCode() == TScrollCode::PageDown) {
        // Past the newest bar the margin grows instead: the bar stays at its end.
        timeScrollBar_.MoveQuietly(timeScrollBar_.Max());
    }
}

void TGrFrameSet::WheelScroll(int delta) {
    if (timeScroller_.Wheel(timeScrollBar_, delta))
        RefreshDefault();
}

void TGrFrameSet::Rescale() {
    RefreshPanes(paneflag::Data);
    FitPriceAxes();
    BuildTimeGrid();
    RepaintTimeRule();
    RepaintPanes();
}

void TGrFrameSet::ZoomTimeTo(double unitsPerPixel) {
    PushZoomStates();
    ApplyTimeScale(timeAxis_, unitsPerPixel);
    Rescale();
    if (IsScale11Active())
        PriseFromTime();
}

void TGrFrameSet::DefaultHorizontalScale() {
    if (!model_ || !model_->CandleView())
        return;
    if (ApplyDefaultHorizontalScale(timeAxis_, model_->Interval(), model_->CandleView()->ChartType()))
        Rescale();
}

void TGrFrameSet::HandleVSBvisible() {
    bool allAuto = true;
    for (int i = 0; i < GetPaneCount(); ++i)
        allAuto = allAuto && GetPane(i)->IsAutoSize();
    for (int i = 0; i < GetPaneCount(); ++i)
        GetPane(i)->ShowVertScrollBar(allAuto ? false : !GetPane(i)->IsAutoSize(), allAuto);
}

void TGrFrameSet::FitTimeAxis() {
    timeAxis_.FitAll();
    BuildTimeGrid();
    RepaintTimeRule();
}

void TGrFrameSet::SetTimeScale(int zoomCounter, double unitsPerPixel) {
    RefreshPanes(paneflag::Data);
    timeAxis_.ZoomCounter = zoomCounter;
    timeAxis_.SetUnitsPerPixel(unitsPerPixel);
    BuildTimeGrid();
    RepaintTimeRule();
    RepaintPanes();
}

namespace {
void ZoomTime(TGrFrameSet& body, bool in) {
    TGridDescriptor& axis = body.TimeAxis();
    const double u0 = axis.TimeScale();
    const double factor = ScrnConst().ZoomFactor;
    body.PushZoomStates();
    axis.SetUnitsPerPixel(in ? u0 / factor : u0 * factor);
    body.RefreshPanes(paneflag::Data);
    body.FitPriceAxes();
    body.BuildTimeGrid();
    body.RepaintTimeRule();
    if (std::fabs(u0) > 1e-12)
        axis.arcScalerate *= axis.TimeScale() / u0;
    body.RepaintPanes();
    if (body.IsScale11Active())
        body.PriseFromTime();
}
} // namespace

void TGrFrameSet::ZoomInTime() {
    ZoomTime(*this, true);
}
void TGrFrameSet::ZoomOutTime() {
    ZoomTime(*this, false);
}

namespace {
// The vertical zoom of the price pane: an autosize axis keeps fitting its data with wider or
// narrower extensions; an axis with its own scale takes a new price per pixel.
void ZoomPrice(TGrFrameSet& body, bool in) {
    TGrFrame* pane = body.GetPricePane();
    if (!pane || !pane->FirstGraphicsSet())
        return;
    TVGridDescr& axis = pane->FirstGraphicsSet()->PriceAxis();
    const int bottomRow = std::max(0, pane->ChartArea()->height() - 1);
    const double r0 = std::fabs(axis.PixelToValueF(0) - axis.PixelToValueF(bottomRow));
    const double u = axis.TimeScale();
    const double factor = ScrnConst().PriceZoomFactor;
    if (in) {
        // Under two points on screen is as far as zooming in goes.
        TGraphicsScreen* model = body.ChartModel();
        const TCurrencyReferenceRatesModel* ref =
            model ? CurrencyReferenceRatesContainer().FindByInstrumentId(model->InstrumentId()) : nullptr;
        if (ref && ref->PointSize > 0 && r0 / ref->PointSize < 2)
            return;
    }
    if (pane->IsAutoSize()) {
        pane->PushZoomState(false);
        pane->ZoomAutosizeRange(!in);
    } else if (in) {
        if (!axis.IsScaleSane(u / factor))
            return;
        pane->PushZoomState(false);
        axis.SetUnitsPerPixel(u / factor);
    } else {
        pane->PushZoomState(false);
        axis.SetUnitsPerPixel(u * factor);
    }
    const double r1 = axis.PixelToValueF(0) - axis.PixelToValueF(bottomRow);
    if (r1 != 0 && std::isfinite(r1))
        axis.arcScalerate = std::fabs(r0 / r1) * axis.arcScalerate;
    pane->BuildPriceGrid(false, pane->ChartArea()->height() - pane->BottomMargin());
    body.RepaintPanes();
    if (body.IsScale11Active())
        body.TimeFromPrice(*pane);
}
} // namespace

void TGrFrameSet::ZoomInPrice() {
    ZoomPrice(*this, true);
}
void TGrFrameSet::ZoomOutPrice() {
    ZoomPrice(*this, false);
}

void TGrFrameSet::SetAutoScroll(bool on) {
    timeAxis_.Autoscroll = on;
}

bool TGrFrameSet::IsZoomToolIdle() const {
    for (int i = 0; i < GetPaneCount(); ++i)
        if (TGraphicsSet* set = GetPane(i)->FirstGraphicsSet(); set && set->Contents().EditMode == 17)
            return false;
    return true;
}

} // namespace korvane
