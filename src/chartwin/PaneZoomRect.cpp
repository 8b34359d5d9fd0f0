/*
 * Turns a mouse-dragged band on a pane into a zoom. Down, Move and Up keep the band's corners in
 * the shared selection frame and repaint the chart area so the band can follow the pointer. On
 * release, ZoomTo saves an undo state, rescales the time axis so that the band's width fills the
 * area from its left edge, and extends the price axis to the band's prices. It then has the chart
 * body, or the lone pane, rebuild and repaint.
 */
#include "chartwin/PaneZoomRect.h"

#include "chart/GraphicsSet.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneMouseGeometry.h"

#include <cmath>

namespace korvane {

void TPaneZoomRect::Down(int x, int y) {
    band_.Active = true;
    band_.A = band_.B = {x, y};
}

void TPaneZoomRect::Move(int x, int y) {
    if (!band_.Active)
        return;
    band_.B = {x, y};
    pane_.ChartArea()->update();
}

void TPaneZoomRect::Up() {
    if (!band_.Active)
        return;
    // The band is switched off before the zoom, so the repaint that follows no longer draws it.
    band_.Active = false;
    const TRect rect = band_.Rect();
    // A plain click or a small jitter, two pixels or less either way, ends the band without
    // zooming.
    if (rect.Right - rect.Left > 2 && rect.Bottom - rect.Top > 2)
        ZoomTo(rect);
    pane_.ChartArea()->update();
}

void TPaneZoomRect::ZoomTo(const TRect& rect) {
    pane_.PushZoomState(false);
    TGridDescriptor* time = pane_.TimeAxis();
    const int areaWidth = pane_.ChartArea()->width();
    if (time && rect.Right > rect.Left && areaWidth > 0) {
        const double old = time->TimeScale();
        const double left = time->PixelToValueF(rect.Left);
        // For example, with an old scale of 2 units per pixel, a 200-pixel band and an 800-pixel
        // area, the new scale is 2 × 25 / 100 = 0.5, so the 800 pixels now show the 400 units the
        // band covered.
        const double scale = old * ((rect.Right - rect.Left) * 100.0 / areaWidth) / 100.0;
        time->SetUnitsPerPixel(scale);
        time->SetOrigin(left);
        time->ComputeFirstGridLine();
    }
    if (TGraphicsSet* set = pane_.FirstGraphicsSet(); set && time) {
        TVGridDescr& axis = set->PriceAxis();
        const double bottom = axis.PixelToValueF(rect.Bottom);
        const double top = axis.PixelToValueF(rect.Top);
        const double from = time->Origin();
        if (const auto range = set->GetPriceRange(from, from + time->Span());
            range && std::isfinite(bottom) && std::isfinite(top)) {
            // The extensions are measured from the visible data range: a band bottom priced below
            // the data's lowest price gives a positive bottom extension.
            axis.SetBottomExtension(range->first - bottom);
            axis.SetTopExtension(top - range->second);
        }
    }
    if (TGrFrameSet* body = pane_.Body()) {
        body->RefreshPanes(0x04);
        body->FitPriceAxes();
        body->BuildTimeGrid();
        body->RepaintTimeRule();
        body->RepaintPanes();
    } else {
        pane_.FitPriceAxis();
        pane_.FullRepaint();
    }
}

} // namespace korvane
