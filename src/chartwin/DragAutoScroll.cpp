/*
 * Drives the pane's edge auto-scroll during a drag. Track starts one of two timers when the
 * pointer moves outward into an edge band, and stops both when it comes back inside. Each tick
 * runs Step, which either widens every autosize price axis of the pane or scrolls the bar of an
 * axis with a scale of its own, then passes the price amount moved to the owner's shift callback.
 */
#include "chartwin/DragAutoScroll.h"

#include "chart/GraphicsSet.h"
#include "chart/LabeledLines.h"
#include "chart/LogicalLayers.h"
#include "chart/ObjectGroup.h"
#include "chartwin/ChartPane.h"

#include <algorithm>
#include <cmath>

namespace korvane {

TDragAutoScroll::TDragAutoScroll(TGrFrame& pane, TShift shift)
    : QObject(&pane), pane_(pane), shift_(std::move(shift)) {
    up_.setInterval(IntervalMs);
    down_.setInterval(IntervalMs);
    connect(&up_, &QTimer::timeout, this, [this] { Step(true); });
    connect(&down_, &QTimer::timeout, this, [this] { Step(false); });
}

// The edge rows count as outside. For height 300, y of 5 or less is the top band and 295 or more
// the bottom band. A timer starts only on an outward move: y 3 after lastY 8 starts the up timer,
// but y 3 after lastY 2 does not.
bool TDragAutoScroll::Track(int y, int lastY, int height, bool allowed) {
    const bool inside = y > Edge && y < height - Edge;
    if (Running()) {
        if (inside)
            Stop();
        return true;
    }
    if (inside)
        return false;
    if (y <= Edge && y < lastY && allowed) {
        // Reset per run, so Steps counts only the ticks since this timer started.
        steps_ = 0;
        up_.start();
    } else if (y >= height - Edge && y > lastY && allowed) {
        steps_ = 0;
        down_.start();
    }
    return false;
}

void TDragAutoScroll::Stop() {
    up_.stop();
    down_.stop();
}

void TDragAutoScroll::Step(bool up) {
    TLogicalLayerSet* sets = pane_.LogicalLayerSet();
    TGraphicsSet* first = pane_.FirstGraphicsSet();
    if (!sets || !first)
        return;
    if (!first->PriceAxis().AutoFit()) {
        ScrollOwnScale(up);
        return;
    }
    // A thirtieth of the first pane model's span goes onto every pane model's axis, so a span of
    // 60 adds 2 per tick, and each tick's extensions add up.
    const double step = first->PriceAxis().Span() / 30.0;
    for (int i = 0; i < sets->Count(); ++i) {
        TVGridDescr& axis = sets->Items(i)->PriceAxis();
        if (up)
            axis.SetTopExtension(axis.TopExtension() + step);
        else
            axis.SetBottomExtension(axis.BottomExtension() + step);
    }
    pane_.FitPriceAxis();
    if (shift_)
        shift_(up, step);
    ++steps_;
    pane_.FullRepaint();
}

void TDragAutoScroll::ScrollOwnScale(bool up) {
    TVGridDescr& axis = pane_.FirstGraphicsSet()->PriceAxis();
    TGrScrollBar& bar = pane_.VertScrollBar();
    const double origin = axis.Origin();
    // At its end the bar's scroll shows more empty prices beyond the data (the pane's handler).
    if (bar.Position() == (up ? bar.Min() : bar.Max())) {
        bar.Scroll(up ? TScrollCode::LineUp : TScrollCode::LineDown);
    } else {
        // With Min 0 and Max 1000, moving up from 500 goes to 400, clamped at Min.
        const int tenth = (bar.Max() - bar.Min()) / 10;
        bar.Scroll(TScrollCode::ThumbPosition, up ? std::max(bar.Position() - tenth, bar.Min())
                                                  : std::min(bar.Position() + tenth, bar.Max()));
    }
    // The shift is the origin change measured across the scroll, so a clamped or line step reports
    // what really moved.
    if (shift_)
        shift_(up, std::fabs(axis.Origin() - origin));
    ++steps_;
}

} // namespace korvane
