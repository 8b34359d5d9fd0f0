#pragma once
#include "chart/ChartCanvas.h"
#include "settings/FontDesc.h"

namespace korvane {

// The option values that the drawing tools without a class of their own yet take as their
// look when they follow the defaults, read from the chart drawing tables. Main thread.

struct TTrendLineLook {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = TPenStyle::Solid;
    bool RayBegin = false, RayEnd = false; // extended past its first or last point
    int AlertMode = 0;                     // 0 none, 1 breakout intra-bar, 2 breakout on close
};
TTrendLineLook TrendLineLook();

struct TRegressionLook {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = TPenStyle::Solid;
    int PriceField = 0;
};
TRegressionLook RegressionLook();

struct TCommentLook {
    TColor Background = clWhite;
    TFontDesc Font;
    bool Transparent = false;
    int Alignment = 0;
};
TCommentLook CommentLook();

struct TSymbolLook {
    TColor Color = clBlack;
    int SizeClass = 0;
};
TSymbolLook SymbolLook();

} // namespace korvane
