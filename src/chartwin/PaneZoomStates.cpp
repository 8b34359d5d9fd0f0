// A pane's zoom undo: its price axis and the chart's time axis saved before a zoom.
#include "chart/GraphicsSet.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneHost.h"

namespace korvane {

void TGrFrame::PushZoomState(bool timeZoom) {
    TGraphicsSet* set = FirstGraphicsSet();
    if (set && timeAxis_)
        zoomStates_.Push(set->PriceAxis(), *timeAxis_, timeZoom);
}

void TGrFrame::UndoZoom() {
    TGraphicsSet* set = FirstGraphicsSet();
    if (!set || !timeAxis_)
        return;
    const std::unique_ptr<TZoomStack::TState> state = zoomStates_.Pop();
    if (!state)
        return;
    set->PriceAxis().AssignFrom(state->Price);
    BuildPriceGrid(false, mainPaint_->height() - BottomMargin());
    timeAxis_->AssignFrom(state->Time);
    timeAxis_->ScrollToPosition(state->Time.SavedScrollPosition(), false);
    if (host_)
        host_->PaneZoomUndone(*this, state->TimeZoom);
    else
        FullRepaint();
}

} // namespace korvane
