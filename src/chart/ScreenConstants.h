#pragma once
#include "chart/ChartCanvas.h"

namespace korvane {

// Sizes the axes, chart objects and chart windows draw with, chosen once from the screen
// size by InitChartDrawingGlobals (ChartObjectClasses.h). Until then the values of a 1024×768 screen
// stand. Main thread.
struct TScrnConst {
    int HitTolerance = 0;   // added to a line's width in hit tests
    int MarkerHalfSize = 3; // small markers
    int AxisTopMargin = 0;  // copied into every axis
    int AxisBottomMargin = 0;
    int ListLeftOffset = 5; // text lists on panes
    int ListRowStep = 15;
    int PaneMinHeight = 0; // a chart pane
    int SecondHeight = 0;  // kept for the chart windows
    int SplitterGap = 0;   // per splitter when stacking panes
    int SmallSizeA = 0;    // kept for the chart windows
    int SmallSizeB = 5;
    int SmallSizeB13 = 6; // Round(B × 1.3)
    int SmallSizeBCopy = 5;
    int SmallSizeB15 = 8;        // Round(B × 1.5)
    int MinGridSpacing = 30;     // pixels between grid lines, lower bound (both axes)
    int MaxPriceGridSpacing = 0; // pixels between price grid lines, upper bound
    int SegmentTolerance = 0;    // poly-line segment test
    int SecondTolerance = 0;     // kept for the chart objects
    int LineTolerance = 0;       // the shared line hit tolerance (ChartPens.h)
    int BoxTolerance = 0;        // the shared box hit tolerance
    int SamePriceRows = 2;       // rows apart at which two trade lines count as one price
    int PrintPreviewWidth = 0;
    int PrintPreviewHeight = 0;
    TRect DefaultBoxRect{5, 5, 120, 60}; // the chart's trade box
    int Constant90 = 90;
    int Constant45 = 45; // compared with pixel distances
    int Constant10 = 10;
    double ZoomFactor = 1.2;
    double PriceZoomFactor = 1.2; // divides price distances when zooming
    double Threshold = 4.0;       // a pixel threshold of the chart windows
};

// The constants of a screen of that size in pixels.
TScrnConst ScreenConstantsFor(int screenWidth, int screenHeight);

const TScrnConst& ScrnConst();
void SetScrnConst(const TScrnConst& constants);

} // namespace korvane
