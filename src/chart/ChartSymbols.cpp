#include "chart/ChartSymbols.h"

#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/VGridDescr.h"
#include "core/Rounding.h"
#include "settings/DrawingGlobals.h"

namespace korvane {

TGrSymbol::TGrSymbol(const TChartObjectContext& context, double time, double price)
    : TplainText(context, time, price) {
    Font.Name = SymbolFontName;
    Transparent = true;
    Alignment = AlignLeft;
    Text.clear();
}

std::unique_ptr<TGrSymbol> TGrSymbol::CreateFromXML(const TChartObjectContext& context,
                                                    const pugi::xml_node& node) {
    auto symbol = NewChartObject<TGrSymbol>(context, 0.0, 0.0);
    symbol->ReadPlainTextXML(context, node);
    symbol->sizeClass_ = SizeClassFromFontSize(symbol->Font.Size);
    return symbol;
}

int TGrSymbol::SizeToFontSize(int32_t sizeClass) {
    switch (sizeClass) {
    case Medium:
        return 24;
    case Large:
        return 36;
    default:
        return 12;
    }
}

int32_t TGrSymbol::SizeClassFromFontSize(int size) {
    return size <= 12 ? Small : size > 24 ? Large : Medium;
}

void TGrSymbol::SetSizeClass(int32_t sizeClass) {
    sizeClass_ = sizeClass;
    Font.Size = SizeToFontSize(sizeClass);
}

void TGrSymbol::ApplyDefaults() {
    Font.Color = ChartObjectColors[ChartColorSlot::SymbolsColor];
    SetSizeClass(ChartObjectPenWidths[ChartIntSlot::SymbolsSize]);
}

TFontDesc TGrSymbol::MakeLogFont() const {
    TFontDesc font = Font;
    font.Bold = false;
    font.Charset = 1;
    return font;
}

void TGrSymbol::FitFrameToText(TCanvas& canvas) {
    const TFontDesc saved = canvas.Font();
    canvas.SetFont(MakeLogFont());
    TSize size = canvas.TextExtent(Text);
    canvas.SetFont(saved);
    size.cx = std::max(size.cx, -10);
    if (size.cy > 0)
        Frame().ResizeEdge(6, size.cy);
    if (size.cx > 0)
        Frame().ResizeEdge(5, size.cx);
}

void TGrSymbol::Paint(TCanvas& canvas, const TPaintContext& context) {
    PaintSymbol(canvas, context);
    PaintComment(canvas, context);
}

void TGrSymbol::PaintSymbol(TCanvas& canvas, const TPaintContext& context) {
    if (!LayerShown() || !TimeAxis() || !PriceAxis())
        return;
    TtextPolyGone& frame = Frame();
    try {
        if (context.Mode != TPenMode::Copy)
            frame.PaintOutline(canvas, context, frame.Color, false);
        if (context.Mode != TPenMode::Copy && context.Mode != TPenMode::Erase)
            return;
        FitFrameToText(canvas);
        PaintBackground(canvas, context);
        const TFontDesc savedFont = canvas.Font();
        const TBrush savedBrush = canvas.Brush();
        SelectTextFont(canvas, context);
        const TSize size = canvas.TextExtent(Text);
        const double offset = AlignmentOffset(size.cx);
        const TPoint corner = frame.FirstCorner();
        if (size.cy <= frame.Height)
            canvas.TextOut(corner.x + int(RoundHalfEven(offset)), corner.y, Text);
        canvas.SetFont(savedFont);
        canvas.SetBrush(savedBrush);
    } catch (const EscaleException&) {
        // no scale yet: nothing to draw
    }
}

void TGrSymbol::PaintHandles(TCanvas& canvas, const TPaintContext& context) {
    if (!LayerShown() || !TimeAxis() || !PriceAxis())
        return;
    PaintFrameOutline(*this, canvas, context);
    if (auto* comment = dynamic_cast<TplainText*>(GetComment()))
        PaintFrameOutline(*comment, canvas, context);
}

TBg* TGrSymbol::HitTest(TPoint p) {
    if (!LayerShown())
        return nullptr;
    if (TBg* comment = GetComment())
        if (TBg* hit = comment->HitTest(p))
            return hit;
    return TplainText::HitTest(p);
}

TBg* TGrSymbol::HitTestRect(const TRect& rect, bool flag) {
    if (!LayerShown())
        return nullptr;
    if (TBg* comment = GetComment())
        if (TBg* hit = comment->HitTestRect(rect, flag))
            return hit;
    return TplainText::HitTestRect(rect, flag);
}

void TGrSymbol::AnchorComment() {
    auto* comment = dynamic_cast<TplainText*>(GetComment());
    if (!comment || !TimeAxis() || !PriceAxis())
        return;
    const auto own = Frame().OutlinePoints();
    TtextPolyGone& frame = comment->Frame();
    if (!frame.TimeAxis() || !frame.PriceAxis())
        return;
    const auto other = frame.OutlinePoints();
    const int column = own[0].x + (own[1].x - own[0].x) / 2 - (other[1].x - other[0].x) / 2;
    frame.AnchorX = frame.TimeAxis()->PixelToValue(column);
    frame.AnchorY = frame.PriceAxis()->PixelToValue(own[2].y);
}

TTSGrSymbol::TTSGrSymbol(const TChartObjectContext& context, double time, double price)
    : TGrSymbol(context, time, price) {}

TBg* TTSGrSymbol::HitTest(TPoint p) {
    return p.x >= HitRect.Left && p.x < HitRect.Right && p.y >= HitRect.Top && p.y < HitRect.Bottom ? this
                                                                                                    : nullptr;
}

void TTSGrSymbol::PaintSymbol(TCanvas& canvas, const TPaintContext& context) {
    const TFontDesc savedFont = canvas.Font();
    const TBrush savedBrush = canvas.Brush();
    DrawText(canvas, context);
    canvas.SetFont(savedFont);
    canvas.SetBrush(savedBrush);
}

void TTSGrSymbol::DrawText(TCanvas& canvas, const TPaintContext& context) {
    if (!LayerShown() || (context.Mode != TPenMode::Copy && context.Mode != TPenMode::Erase))
        return;
    // The frame was fitted when the symbol was made; the bar lays out where it is drawn.
    SelectTextFont(canvas, context);
    if (context.Mode == TPenMode::Copy && PrintsBlackAndWhite()) {
        TFontDesc font = canvas.Font(); // black whatever its colour, also on a faded layer
        font.Color = clBlack;
        canvas.SetFont(font);
    }
    HitRect = {DrawX, DrawY, DrawX + TextWidth, DrawY + TextHeight};
    canvas.TextOut(DrawX, DrawY, Text);
}

int CompareTSSymbols(const TTSGrSymbol& a, const TTSGrSymbol& b) {
    if (a.Below != b.Below)
        return a.Below < b.Below ? -1 : 1;
    if (const int keys = a.GroupKey.compare(b.GroupKey); keys != 0) {
        const int order = keys < 0 ? -1 : 1;
        return a.Below == 0 ? -order : order;
    }
    if (a.OutputIndex != b.OutputIndex)
        return a.OutputIndex < b.OutputIndex ? -1 : 1;
    return 0;
}

} // namespace korvane
