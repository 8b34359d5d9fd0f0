#pragma once
#include "chart/ChartCanvas.h"
#include "chart/Depots.h"

#include <array>

namespace korvane {

// Whether p is on the 12-pixel selection handle drawn around centre.
inline bool InHandleBox(TPoint p, TPoint centre) {
    return p.x >= centre.x - 6 && p.x < centre.x + 6 && p.y >= centre.y - 6 && p.y < centre.y + 6;
}

// The pens, brushes, depots, font and hit tolerances every chart object shares. Created once
// at start-up by InitChartDrawingGlobals (ChartObjectClasses.h) and kept until the process ends; main thread.
// The colours are those of the chart drawing tables when they are created: a later change of an option
// reaches them only at the next start.
struct TChartObjectPens {
    TPen HandlePen; // selection handle frames
    TBrush HandleBrush;
    TPenDepot ObjectPenDepot; // handed to the objects panes and views create
    TBrushDepot ObjectBrushDepot;
    TPen GridXorPen;             // grid-coloured rubber-banding
    TFontDesc OrderLabelFont;    // order and label texts
    TPenDepot ToolPenDepot;      // drawing tools
    TPenDepot OrderLinePenDepot; // order, price-alert and indicator-order lines
};

extern int LineHitTolerance; // pixels: segments and points
extern int BoxHitTolerance;  // pixels: horizontal and vertical lines, bar extents

// Null until CreateChartObjectPens ran.
const TChartObjectPens* ChartObjectPens();

// The tolerances from the screen constants, then the shared pens from the drawing tables.
void CreateChartObjectPens();

struct TScreenInfo {
    int Width = 1024;
    int Height = 768;
    int PixelsPerInch = 96;
};

// The screen constants and resolution of that screen, then the pens (InitChartDrawingGlobals,
// ChartObjectClasses.h, adds the object classes' readers).
void SetChartScreen(const TScreenInfo& screen);
int ScreenPixelsPerInch();

// Back to the state before start-up (tests).
void ReleaseChartDrawingGlobals();

// Frames the closed handle polygon with the shared handle pen and brush, restoring the
// canvas's own pen and brush.
void FrameHandle(TCanvas& canvas, const std::array<TPoint, 5>& points);

} // namespace korvane
