/*
 * Lays out, moves and paints the text box that labels an order line (owner_), with the connector
 * that joins the box to the line. Layout measures the side caption and either puts the box at its
 * default place above the line's label y or places it again from the stored PriceValue and
 * PixelShift, kept inside the chart area. MoveBy and ShiftPrice move the box and store both values
 * again, so the next Layout keeps the box where it was left. Paint lays the box out first, then
 * draws the box and the connectors; HitTest uses the rectangle from the last layout.
 */
#include "chart/ChartPens.h"
#include "chart/GridDescriptor.h"
#include "chart/LabeledLines.h"
#include "chart/Layers.h"
#include "chart/TextHelpers.h"
#include "chart/VGridDescr.h"
#include "settings/DrawingGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace korvane {

namespace {

// tan(10 grads) and tan(15 grads): the connector's slant with and without its marker.
constexpr double MarkerSlant = 0.158384;
constexpr double PlainSlant = 0.240079;
// Half the side of the box the marker's ellipse fills around the connector's end, so the box is 6
// pixels wide.
constexpr int MarkerRadius = 3;

} // namespace

// Read from the provider's integer setting, or from the global defaults when there is no provider;
// 1 puts the box against the clip's right edge.
int T_o_Label::LabelsAlign() const {
    return Provider ? Provider->IntSetting(ChartIntSlot::LabelsAlign)
                    : ChartObjectPenWidths[ChartIntSlot::LabelsAlign];
}

// The top of a default-placed box: text height plus 2 pixels above the line's label y; for
// example, label y 200 and height 14 give 184.
int T_o_Label::Base() const {
    return owner_.GetLabelY(1) - TextHeight - 2;
}

// Returns the box's right edge. When the axis has neither a range nor a span, Rect stays as it
// was.
int T_o_Label::Layout(TCanvas& canvas) {
    const std::string text = owner_.GetSideCaption(1, false);
    canvas.SetFont(Font);
    const TSize size = canvas.TextExtent(text);
    TextWidth = size.cx;
    TextHeight = size.cy;
    const TRect clip = canvas.ClipRect();
    // For example, clip right 800, width 60, gap 6 and shift 0 give 734; left alignment starts at
    // StackShift.
    const int a = LabelsAlign() == 1 ? clip.Right - TextWidth - TextGap - StackShift : StackShift;
    TRect area = clip;
    if (Provider)
        if (const std::optional<TRect> r = Provider->ChartAreaRect())
            area = *r;
    const TVGridDescr* axis = owner_.PriceAxis();
    const int base = Base();
    if (DefaultPlace) {
        Rect = {a, base, a + TextWidth + TextGap, base + TextHeight + 1};
        // Stored as a price and as an offset from Base; the offset here is always -(TextHeight +
        // 1).
        PriceValue = axis->PixelToValue(Rect.Bottom);
        PixelShift = base - Rect.Bottom;
    } else if (axis->RangeSet() || axis->Span() > 0) {
        const int y = axis->ValueToPixel(PriceValue) + 1;
        int bottom = base - PixelShift;
        // Of the price's pixel and the stored offset, the one nearer Base wins: base 184 and shift
        // -15 give 199; a price pixel of 190 is nearer, so bottom becomes 190.
        if (std::abs(base - y) < std::abs(base - bottom))
            bottom = y;
        bool corrected = false;
        if (bottom > area.Bottom)
            bottom = area.Bottom, corrected = true;
        if (bottom - TextHeight < area.Top)
            bottom = area.Top + TextHeight, corrected = true;
        // Only a clamped box stores its position again, so an unclamped one keeps following its
        // price.
        if (corrected) {
            PixelShift = base - bottom;
            PriceValue = axis->PixelToValue(bottom);
        }
        Rect.Bottom = bottom;
        Rect.Top = bottom - TextHeight;
        Rect.Right = Rect.Left + TextWidth + TextGap;
        // The width is kept and the box slides inside the area; a box wider than the area ends up
        // with its left edge on the area's left.
        if (Rect.Right > area.Right) {
            Rect.Left -= Rect.Right - area.Right;
            Rect.Right = area.Right;
        }
        if (Rect.Left < area.Left) {
            Rect.Right += area.Left - Rect.Left;
            Rect.Left = area.Left;
        }
    }
    return Rect.Right;
}

// A drag leaves the default place. The price is read again only on vertical moves, so a sideways
// drag keeps it exact.
void T_o_Label::MoveBy(TPoint to, TPoint from) {
    if (to == from)
        return;
    Rect.Left += to.x - from.x;
    Rect.Right += to.x - from.x;
    Rect.Top += to.y - from.y;
    Rect.Bottom += to.y - from.y;
    DefaultPlace = false;
    PixelShift = Base() - Rect.Bottom;
    if (to.y != from.y && owner_.PriceAxis())
        PriceValue = owner_.PriceAxis()->PixelToValue(Rect.Bottom);
}

void T_o_Label::ShiftPrice(int direction, double delta) {
    const TVGridDescr* axis = owner_.PriceAxis();
    if (!axis)
        return;
    // The pixel height of delta at the line's label price; abs drops the axis's direction, and
    // direction then picks the sign (0 adds, any other value subtracts).
    const int pixels =
        std::abs(axis->ValueToPixel(owner_.LabelPrice + delta) - axis->ValueToPixel(owner_.LabelPrice));
    const int dy = direction == 0 ? pixels : -pixels;
    Rect.Top += dy;
    Rect.Bottom += dy;
    PixelShift = Base() - Rect.Bottom;
    PriceValue = axis->PixelToValue(Rect.Bottom);
}

TPoint T_o_Label::ConnectorEnd(const TlabeledOrtLine& line) const {
    // The box's left edge for any alignment but 0, which uses the right edge.
    return {LabelsAlign() != 0 ? Rect.Left : Rect.Right, line.GetLabelY(1)};
}

int T_o_Label::ConnectorEndX(const TlabeledOrtLine& line, bool withMarker, const TRect& clip) const {
    const TPoint end = ConnectorEnd(line);
    try {
        const int startY = Rect.Bottom < end.y ? Rect.Bottom : Rect.Top;
        const int d = std::abs(startY - end.y);
        // The run is the vertical gap times the slant: a 50-pixel gap with the marker gives
        // lround(7.92) = 8.
        const int dx = int(std::lround(d * (withMarker ? MarkerSlant : PlainSlant)));
        int x = LabelsAlign() == 1 ? end.x - dx : end.x + dx;
        if (LabelsAlign() == 0)
            x = std::min(x, clip.Right);
        else
            x = std::max(x, 0);
        // The end never lies left of the pixel where the line starts, if the line has a start
        // time.
        if (const double start = line.LineStartTime(); start != 0 && line.TimeAxis())
            x = std::max(x, line.TimeAxis()->ValueToPixel(start));
        return x;
    } catch (const EscaleException&) {
        // Without a scale the connector ends straight at the box's edge.
        return end.x;
    }
}

void T_o_Label::PaintConnector(TCanvas& canvas, const TPaintContext& context, const TlabeledOrtLine& target,
                               bool withMarker) {
    const TPoint end = ConnectorEnd(target);
    const int x = ConnectorEndX(target, withMarker, canvas.ClipRect());
    // Starts from the box's edge that faces the line: the bottom when the box is above it.
    const int startY = Rect.Bottom < end.y ? Rect.Bottom : Rect.Top;
    const auto blend = [this](TColor c) { return owner_.Layer() ? owner_.Layer()->BlendColor(c) : c; };
    TColor color = blend(LineColor);
    TPenMode mode = context.Mode;
    if (mode == TPenMode::Erase) {
        mode = TPenMode::Copy;
        color = context.Background;
    } else if (mode == TPenMode::NotXor && color == clWhite) {
        color = clBlack;
    }
    canvas.SetPen(TPen{color, TPenStyle::Solid, LineWidth, mode});
    canvas.MoveTo(LabelsAlign() == 1 ? Rect.Left : Rect.Right, startY);
    canvas.LineTo(x, end.y);
    if (!withMarker)
        return;
    // The marker's rectangle is stored even when the line does not draw the marker.
    Marker = {x - MarkerRadius, end.y - MarkerRadius, x + MarkerRadius, end.y + MarkerRadius};
    if (!owner_.DrawsMarker())
        return;
    if (context.Mode == TPenMode::NotXor) {
        canvas.SetPen(TPen{color, TPenStyle::Solid, 0, TPenMode::NotXor});
        canvas.SetBrush(TBrush{color, TBrushStyle::Clear, {}});
    } else {
        canvas.SetBrush(TBrush{color, TBrushStyle::Solid, {}});
    }
    canvas.Ellipse(Marker);
}

bool T_o_Label::CannotShow(TCanvas& canvas) {
    // A label the stacking pushed past the surface's width, or off it, cannot show, whatever its
    // text; nor can a click find it.
    const TSurface* surface = canvas.Surface();
    // Only a default-placed label that is not being dragged is checked; without a surface the
    // label shows.
    if (!surface || !DefaultPlace || Dragged || StackShift < surface->Width())
        return false;
    Rect = {};
    return true;
}

void T_o_Label::Paint(TCanvas& canvas, const TPaintContext& context) {
    // While dragged, the box paints only its NotXor outline.
    if (!owner_.PriceAxis() || (Dragged && context.Mode != TPenMode::NotXor))
        return;
    if (CannotShow(canvas))
        return;
    const std::string text = owner_.GetSideCaption(1, false);
    if (text.empty())
        return;
    Layout(canvas);
    const auto blend = [this](TColor c) { return owner_.Layer() ? owner_.Layer()->BlendColor(c) : c; };
    const TColor frame = InLoss ? LossFrame : FrameColor;
    const TColor fill = InLoss ? LossBackground : Background;
    const TRect box{Rect.Left - 1, Rect.Top - 1, Rect.Right + 2, Rect.Bottom + 2};
    switch (context.Mode) {
    case TPenMode::NotXor:
        canvas.SetPen(TPen{clBlack, TPenStyle::Solid, 0, TPenMode::NotXor});
        canvas.SetBrush(TBrush{clWhite, TBrushStyle::Clear, {}});
        canvas.Rectangle(box);
        break;
    case TPenMode::Erase: {
        canvas.SetPen(TPen{context.Background, TPenStyle::Solid, 1, TPenMode::Copy});
        canvas.SetBrush(TBrush{context.Background, TBrushStyle::Solid, {}});
        // Also clears the same box shifted 5 pixels right and down.
        canvas.FillRect({box.Left + 5, box.Top + 5, box.Right + 5, box.Bottom + 5});
        canvas.FillRect(box);
        break;
    }
    default: {
        if (context.Surface) {
            // The box covers its own part of the shadow, where the canvas paints.
            const TRect clip = canvas.ClipRect();
            const TRect covered{std::max(Rect.Left - 1, clip.Left), std::max(Rect.Top - 1, clip.Top),
                                std::min(Rect.Right + 1, clip.Right), std::min(Rect.Bottom + 1, clip.Bottom)};
            PaintLabelShadow(*context.Surface, Rect, Provider, covered);
        }
        // Black-and-white prints keep a loss label readable: white text on its dark fill.
        TFontDesc font = Font;
        if (Provider && Provider->PrintMode() == 1 && BlackOrWhitePrintOn())
            font.Color = InLoss ? clWhite : clBlack;
        font.Color = blend(font.Color);
        canvas.SetFont(font);
        canvas.TextBox(Rect, fill, blend(frame), {Rect.Left + 2, Rect.Top}, text);
        break;
    }
    }
    // The second connector runs to the line's connector target, without a marker.
    try {
        PaintConnector(canvas, context, owner_, true);
        if (const TlabeledOrtLine* target = owner_.ConnectorTarget())
            PaintConnector(canvas, context, *target, false);
    } catch (const EscaleException&) {
        // no scale yet
    }
}

bool T_o_Label::HitTest(TPoint p) const {
    // Half-open bounds, so the empty Rect that CannotShow leaves is never hit.
    return p.x >= Rect.Left && p.x < Rect.Right && p.y >= Rect.Top && p.y < Rect.Bottom;
}

} // namespace korvane
