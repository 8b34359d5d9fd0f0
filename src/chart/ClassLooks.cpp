#include "chart/ClassLooks.h"

#include "settings/DrawingGlobals.h"

#include <algorithm>

namespace korvane {

namespace {
TPenStyle Style(int slot) {
    return TPenStyle(std::clamp(ChartObjectPenWidths[slot], 0, 6));
}
} // namespace

TTrendLineLook TrendLineLook() {
    TTrendLineLook look;
    look.Color = ChartObjectColors[ChartColorSlot::TrendLineColor];
    look.Width = ChartObjectPenWidths[ChartIntSlot::TrendLineWidth];
    look.Style = Style(ChartIntSlot::TrendLinePS);
    look.RayBegin = ChartObjectPenWidths[ChartIntSlot::TrendLineExtendBegin] != 0;
    look.RayEnd = ChartObjectPenWidths[ChartIntSlot::TrendLineExtendEnd] != 0;
    look.AlertMode = ChartObjectPenWidths[ChartIntSlot::AlertTrendLine];
    return look;
}

TRegressionLook RegressionLook() {
    TRegressionLook look;
    look.Color = ChartObjectColors[ChartColorSlot::RLColor];
    look.Width = ChartObjectPenWidths[ChartIntSlot::RLWidth];
    look.Style = Style(ChartIntSlot::RLPS);
    look.PriceField = ChartObjectPenWidths[ChartIntSlot::RLPriceField];
    return look;
}

TCommentLook CommentLook() {
    TCommentLook look;
    look.Background = ChartObjectColors[ChartColorSlot::CommentsTxtBkClr];
    if (const TFontDesc* font = ChartObjectFonts[ChartFontSlot::CommentsFont])
        look.Font = *font;
    look.Transparent = ChartObjectPenWidths[ChartIntSlot::CommentsIsTransparent] != 0;
    look.Alignment = ChartObjectPenWidths[ChartIntSlot::CommentsAligment];
    return look;
}

TSymbolLook SymbolLook() {
    return {ChartObjectColors[ChartColorSlot::SymbolsColor], ChartObjectPenWidths[ChartIntSlot::SymbolsSize]};
}

} // namespace korvane
