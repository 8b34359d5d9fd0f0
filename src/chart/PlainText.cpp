#include "chart/PlainText.h"

#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/TextHelpers.h"
#include "core/Rounding.h"
#include "settings/DrawingGlobals.h"

#include <cmath>

namespace korvane {

TplainText::TplainText(const TChartObjectContext& context, double time, double price)
    : TBg(context), frame_(std::make_unique<TtextPolyGone>(context, time, price)) {}

TtextPolyGone& TplainText::Frame() {
    // Owners move their comment between layers and axes; the frame follows.
    frame_->SetLayer(Layer());
    frame_->SetAxes(TimeAxis(), PriceAxis());
    return *frame_;
}

void TplainText::ApplyDefaults() {
    TextColor = ChartObjectColors[ChartColorSlot::CommentsTxtBkClr];
    if (const TFontDesc* font = ChartObjectFonts[ChartFontSlot::CommentsFont])
        Font = *font;
    Transparent = ChartObjectPenWidths[ChartIntSlot::CommentsIsTransparent] != 0;
    Alignment = std::clamp(ChartObjectPenWidths[ChartIntSlot::CommentsAligment], 0, 2);
}

void TplainText::PlaceByMouse(int action, double time, double price) {
    Frame().PlaceByMouse(action, time, price);
}

void TplainText::MoveHandle(int handle, TPoint p) {
    Frame().MoveHandle(handle, p);
}

int TplainText::HitTestHandle(TPoint p) {
    return Frame().HitTestHandle(p);
}

TBg* TplainText::HitTest(TPoint p) {
    return LayerShown() && Frame().HitTest(p) ? this : nullptr;
}

TBg* TplainText::HitTestRect(const TRect& rect, bool flag) {
    return LayerShown() && Frame().HitTestRect(rect, flag) ? this : nullptr;
}

void TplainText::MoveByPixels(TFPoint from, TFPoint to) {
    TBg::MoveByPixels(from, to);
    Frame().MoveByPixels(from, to);
}

void TplainText::ShiftPrices(double delta) {
    Frame().ShiftPrices(delta);
    ShiftCommentPrices(delta);
}

void TplainText::RemapTimes(IPrimitivProtertyCorrector* corrector) {
    if (!corrector || Dates.Count() == 0)
        return;
    Frame().StartX = corrector->TimeToAxis(Dates.Item(0));
    if (Dates.Count() > 1)
        Frame().AnchorX = corrector->TimeToAxis(Dates.Item(1));
}

TplainText::THandleCursor TplainText::HandleCursor(int handle) {
    if (handle >= 0 && handle <= 3)
        return THandleCursor::Rotate;
    if (handle == 4 || handle == 6)
        return THandleCursor::SizeNorthSouth;
    if (handle == 5 || handle == 7)
        return THandleCursor::SizeWestEast;
    return THandleCursor::HandPoint;
}

void TplainText::PaintFrameOutline(TplainText& comment, TCanvas& canvas, const TPaintContext& context) {
    TPaintContext c = context;
    c.Mode = TPenMode::NotXor;
    comment.Frame().PaintOutline(canvas, c, comment.Frame().Color, false);
}

void TplainText::PaintHandles(TCanvas& canvas, const TPaintContext& context) {
    if (!LayerShown() || !TimeAxis() || !PriceAxis())
        return;
    Frame().PaintHandles(canvas, context);
    PaintFrameOutline(*this, canvas, context);
}

void TplainText::FitFrameToText(TCanvas& canvas) {
    TtextPolyGone& frame = Frame();
    const TFontDesc saved = canvas.Font();
    canvas.SetFont(MakeLogFont());
    Lines.clear();
    WrapText(Text, canvas, int(RoundHalfEven(frame.Width)), Lines);
    int total = 0, widest = -10;
    for (const std::string& line : Lines) {
        const TSize size = canvas.TextExtent(line);
        total += size.cy;
        widest = std::max(widest, size.cx);
    }
    canvas.SetFont(saved);
    if (total > 0)
        frame.ResizeEdge(6, total);
    if (widest > 0)
        frame.ResizeEdge(5, widest);
}

void TplainText::PaintBackground(TCanvas& canvas, const TPaintContext& context) {
    if (!Transparent)
        Frame().PaintOutline(canvas, context, GetTextColor(), true);
    else if (CommentOwner())
        Frame().PaintOutline(canvas, context, GetFontColor(), false);
}

void TplainText::SelectTextFont(TCanvas& canvas, const TPaintContext& context) const {
    TFontDesc font = MakeLogFont();
    if (context.Mode == TPenMode::Copy) {
        font.Color = Layer() ? Layer()->BlendColor(GetFontColor()) : GetFontColor();
        canvas.SetBrush({clWhite, TBrushStyle::Clear, {}});
    } else {
        font.Color = context.Background;
        canvas.SetBrush({context.Background, TBrushStyle::Solid, {}});
    }
    canvas.SetFont(font);
}

double TplainText::AlignmentOffset(int textWidth) {
    const double spare = Frame().Width - textWidth;
    return Alignment == AlignRight ? spare : Alignment == AlignCentre ? spare / 2 : 0;
}

void TplainText::Paint(TCanvas& canvas, const TPaintContext& context) {
    if (!LayerShown() || !TimeAxis() || !PriceAxis())
        return;
    TtextPolyGone& frame = Frame();
    try {
        if (context.Mode != TPenMode::Copy)
            frame.PaintOutline(canvas, context, frame.Color, false);
        if (context.Mode == TPenMode::Copy) {
            ApplyDefaultsIfShared();
            FitFrameToText(canvas);
        }
        TPoint origin = frame.FirstCorner();
        const double angle = frame.Angle();
        const int tenths = frame.AngleTenths();
        if (CommentOwner())
            PaintConnector(canvas, context);
        if (context.Mode != TPenMode::Copy && context.Mode != TPenMode::Erase)
            return;
        PaintBackground(canvas, context);
        const TFontDesc savedFont = canvas.Font();
        const TBrush savedBrush = canvas.Brush();
        SelectTextFont(canvas, context);
        Lines.clear();
        WrapText(Text, canvas, int(RoundHalfEven(frame.Width)), Lines);
        const double c = std::cos(angle), s = std::sin(angle);
        int used = 0;
        for (const std::string& line : Lines) {
            const TSize size = canvas.TextExtent(line);
            const double offset = AlignmentOffset(size.cx);
            const int x = origin.x + int(RoundHalfEven(c * offset)),
                      y = origin.y + int(RoundHalfEven(s * offset));
            if (used + size.cy <= frame.Height) {
                // Frame angles turn clockwise on the screen, escapements the other way.
                if (tenths % 3600 == 0)
                    canvas.TextOut(x, y, line);
                else
                    canvas.TextOutTurned(x, y, line, -tenths);
            }
            origin.y += int(RoundHalfEven(size.cy * c));
            origin.x -= int(RoundHalfEven(size.cy * s));
            used += size.cy;
        }
        canvas.SetFont(savedFont);
        canvas.SetBrush(savedBrush);
    } catch (const EscaleException&) {
        // no scale yet: nothing to draw
    }
}

} // namespace korvane
