/*
 * Lays out, paints and moves the caption box that names an indicator instance on its chart pane.
 * The label belongs to a graphics view, which creates it on first use, and reaches its instance
 * through the view's SignalHolder to read the output count, the failed state and the hint text.
 * Its height is kept as a price (StoredPrice), so it follows the price axis when that axis
 * changes. Layout turns the price into pixels, while MoveBy and ShiftPrice update it. PaintLabel
 * draws in copy, erase or NotXor (drag) mode and then draws a line to the nearest defined
 * indicator point.
 */
#include "chart/SignalLabel.h"

#include "chart/CandleView.h"
#include "chart/ChartObject.h"
#include "chart/GrSignal.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/SignalHolder.h"
#include "chart/TextHelpers.h"
#include "chart/VGridDescr.h"
#include "settings/DrawingGlobals.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

// Null when there is no view or when its SignalHolder is not a TSignalHolder.
TSignalHolder* InstanceOf(const TGraphicsView* view) {
    return view ? dynamic_cast<TSignalHolder*>(view->SignalHolder()) : nullptr;
}

// The kind is checked before the static_cast, so any other chart item gives null.
TGrSignal* AsIndicatorPoint(TBg* item) {
    return item && item->Kind() == TChartObjectKind::IndicatorLine ? static_cast<TGrSignal*>(item) : nullptr;
}

// An output counts only when both arrays reach its index and its undefined flag is clear.
bool Assigned(const TSignalData& row, size_t output) {
    return output < row.Values.size() && output < row.UndefinedFlags.size() && !row.UndefinedFlags[output];
}

// One pixel larger on each side, to cover the frame PaintLabel draws just outside Rect.
TRect Grown(const TRect& r) {
    return {r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1};
}

TRect Moved(TRect r, int dx, int dy) {
    return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

// The stopped-instance mark at the label's top-right corner: a red disc with a white
// exclamation mark, grey in black-and-white printing.
void PaintFailedMark(TCanvas& canvas, TPoint at, bool greyed) {
    constexpr int Size = TsignalLabel::FailedMarkSize;
    const TColor disc = greyed ? TColor(0x808080) : TColor(0x0000D0);
    canvas.SetPen(TPen{disc, TPenStyle::Solid, 1, TPenMode::Copy});
    canvas.SetBrush(TBrush{disc, TBrushStyle::Solid, {}});
    canvas.Ellipse({at.x, at.y, at.x + Size, at.y + Size});
    canvas.SetBrush(TBrush{clWhite, TBrushStyle::Solid, {}});
    // mid is one pixel left of centre, so the 2-pixel-wide bar and dot straddle the disc's middle.
    const int mid = at.x + Size / 2 - 1;
    canvas.FillRect({mid, at.y + 3, mid + 2, at.y + Size - 6});
    canvas.FillRect({mid, at.y + Size - 5, mid + 2, at.y + Size - 3});
}

} // namespace

TsignalLabel& TGraphicsView::AddLabel(const std::string& text) {
    // Created once; later calls only replace the caption.
    if (!label_)
        label_.reset(new TsignalLabel(this));
    label_->Caption = text;
    return *label_;
}

void TGraphicsView::TLabelFree::operator()(TsignalLabel* label) const {
    delete label;
}

TsignalLabel::TsignalLabel(TGraphicsView* view) : view_(view) {
    Shown = true;
}

bool TsignalLabel::IsShown() const {
    // A label without a layer always counts as shown.
    return !Layer || Layer->IsVisible();
}

bool TsignalLabel::HasOutputs() const {
    try {
        const TSignalHolder* instance = InstanceOf(view_);
        return instance && instance->GetOutputCount() > 0;
    } catch (const std::exception& e) {
        // An error from the instance is logged and treated as having no outputs.
        LogViewFailure("TsignalLabel outputs: ", e);
        return false;
    }
}

int TsignalLabel::LabelsAlign() const {
    // The provider's setting when there is one, else the global default for the same slot.
    return Provider ? Provider->IntSetting(ChartIntSlot::LabelsAlign)
                    : ChartObjectPenWidths[ChartIntSlot::LabelsAlign];
}

TRect TsignalLabel::Area(const TCanvas& canvas) const {
    // The provider's chart area when it reports one, else the canvas clip.
    if (Provider)
        if (const std::optional<TRect> area = Provider->ChartAreaRect())
            return *area;
    return canvas.ClipRect();
}

int TsignalLabel::Layout(TCanvas& canvas, int, int, int) {
    canvas.SetFont(Font);
    const TSize extent = canvas.TextExtent(Caption);
    const int w = extent.cx, h = extent.cy;
    const bool outputs = HasOutputs();
    const TVGridDescr* prices = view_ ? view_->PaintGroup().PriceAxis() : nullptr;
    // Default place: 20 px in from the clip's right and bottom edges. With outputs it then snaps
    // to output 0 of the last visible indicator point (align 1, right edge at that bar) or of the
    // first (left edge 0). Example: w=60 and a bar at x=500 give Left 440 and Right 500.
    if (DefaultPosition) {
        const TRect c = canvas.ClipRect();
        Rect.Left = c.Right - w - 20;
        Rect.Bottom = c.Bottom - h - 20;
        Rect.Top = Rect.Bottom - h;
        Rect.Right = Rect.Left + w;
        const std::vector<TBg*>& visible = view_ ? view_->PaintGroup().Members() : std::vector<TBg*>{};
        if (outputs && !visible.empty()) {
            const bool atLast = LabelsAlign() == 1;
            TGrSignal* anchor = AsIndicatorPoint(atLast ? visible.back() : visible.front());
            if (anchor && anchor->Data() && Assigned(*anchor->Data(), 0) && anchor->PriceAxis() &&
                anchor->TimeAxis()) {
                Rect.Bottom = anchor->PriceAxis()->ValueToPixel(anchor->Data()->Values[0]);
                Rect.Top = Rect.Bottom - h;
                Rect.Left = atLast ? anchor->TimeAxis()->ValueToPixel(anchor->Data()->AxisTime) - w : 0;
                Rect.Right = Rect.Left + w;
            }
        }
        if (outputs && prices)
            StoredPrice = prices->PixelToValue(Rect.Bottom);
    } else if (outputs && prices) {
        const TRect r = Area(canvas);
        // The +1 here matches the -1 when the price is read back below, so clamping an unchanged
        // label does not drift it.
        Rect.Bottom = prices->ValueToPixel(StoredPrice) + 1;
        Rect.Top = Rect.Bottom - h;
        Rect.Right = Rect.Left + w + 5;
        // Clamping is skipped while the provider loads objects, so saved places are kept as they
        // are.
        if (!(Provider && Provider->LoadingObjects())) {
            if (Rect.Bottom > r.Bottom)
                Rect.Bottom = r.Bottom;
            if (Rect.Bottom - h < r.Top)
                Rect.Bottom = r.Top + h;
            Rect.Top = Rect.Bottom - h;
            StoredPrice = prices->PixelToValue(Rect.Bottom - 1);
            const int width = Rect.Right - Rect.Left;
            // The label is held inside the area sideways. Example: area 0..800, Left 780 and width
            // 65 move Left to 735; a label wider than the area keeps r.Left.
            if (Rect.Left < r.Left)
                Rect.Left = r.Left;
            else if (Rect.Right > r.Right)
                Rect.Left = std::max(r.Left, r.Right - width);
            Rect.Right = Rect.Left + width;
        }
    }
    return Rect.Right;
}

std::optional<TsignalLabel::TNearest> TsignalLabel::FindNearestPoint() const {
    if (!view_)
        return std::nullopt;
    const std::vector<TBg*>& visible = view_->PaintGroup().Members();
    if (visible.empty() || !AsIndicatorPoint(visible.front()))
        return std::nullopt;
    // The corner measured from is the left-top corner when align is 1, else the right-top corner.
    const TPoint corner{LabelsAlign() == 1 ? Rect.Left : Rect.Right, Rect.Top};
    const auto distance = [&](TPoint p) {
        const double dx = p.x - corner.x, dy = p.y - corner.y;
        // Rounded straight-line distance in pixels.
        return std::lround(std::sqrt(dx * dx + dy * dy));
    };
    const auto inside = [&](TPoint p) {
        return p.x >= Rect.Left && p.x < Rect.Right && p.y >= Rect.Top && p.y < Rect.Bottom;
    };
    std::optional<TNearest> best;
    long bestDistance = 10000000;
    // Every assigned point of one item, offered to `take`.
    const auto visit = [](TGrSignal& item, auto take) {
        const TSignalData* row = item.Data();
        if (!row || !item.TimeAxis() || !item.PriceAxis())
            return;
        const int x = item.TimeAxis()->ValueToPixel(row->AxisTime);
        for (size_t o = 0; o < row->Values.size(); ++o)
            if (Assigned(*row, o))
                take(TPoint{x, item.PriceAxis()->ValueToPixel(row->Values[o])});
    };
    // Points of the first visible member are taken even when they lie inside the label; points of
    // other members count only when outside it and strictly closer.
    TGrSignal& first = *AsIndicatorPoint(visible.front());
    visit(first, [&](TPoint p) {
        if (const long d = distance(p); d < bestDistance) {
            bestDistance = d;
            best = TNearest{p, &first};
        }
    });
    for (TBg* member : visible)
        if (TGrSignal* item = AsIndicatorPoint(member))
            visit(*item, [&](TPoint p) {
                if (const long d = distance(p); d < bestDistance && !inside(p)) {
                    bestDistance = d;
                    best = TNearest{p, item};
                }
            });
    return best;
}

void TsignalLabel::PaintConnector(TCanvas& canvas, TPenMode mode) {
    const std::optional<TNearest> nearest = FindNearestPoint();
    if (!nearest)
        return;
    TPen pen{ApplyClarity(LineColor), TPenStyle::Solid, LineWidth, mode};
    // Erasing draws the connector in the pane background colour with a copy pen; in NotXor mode a
    // white line is drawn black instead.
    if (mode == TPenMode::Erase) {
        pen.Color = PaneBackground;
        pen.Mode = TPenMode::Copy;
    } else if (mode == TPenMode::NotXor && pen.Color == clWhite) {
        pen.Color = clBlack;
    }
    canvas.SetPen(pen);
    // The line starts at the left edge when align is nonzero, else at the right edge, and from the
    // bottom when the point lies below the label, else from the top.
    canvas.MoveTo(LabelsAlign() != 0 ? Rect.Left : Rect.Right,
                  nearest->Point.y > Rect.Bottom ? Rect.Bottom : Rect.Top);
    canvas.LineTo(nearest->Point.x, nearest->Point.y);
}

void TsignalLabel::PaintLabel(TCanvas& canvas, TPenMode mode, TSurface* surface, TColor background) {
    // While dragged, the label draws only in NotXor mode, which gives the moving outline.
    if (!IsShown() || (Dragged && mode != TPenMode::NotXor))
        return;
    // The caller's pen and brush are restored at the end.
    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    TFontDesc font = Font;
    font.Color = PrintTextColor(ApplyClarity(Font.Color));
    canvas.SetFont(font);
    if (mode == TPenMode::Copy) {
        if (surface)
            PaintLabelShadow(*surface, Rect, Provider);
        canvas.SetBrush(TBrush{ApplyClarity(Background), TBrushStyle::Solid, {}});
        canvas.FillRect(Rect);
        canvas.TextOut(Rect.Left, Rect.Top, Caption);
        const bool blackAndWhite = Provider && Provider->PrintMode() == 1 && BlackOrWhitePrintOn();
        canvas.SetPen(
            TPen{blackAndWhite ? clBlack : ApplyClarity(FrameColor), TPenStyle::Solid, 1, TPenMode::Copy});
        // The frame runs one pixel outside the fill on the left and top and closes back at its
        // start.
        const std::array<TPoint, 5> frame{TPoint{Rect.Left - 1, Rect.Top - 1},
                                          TPoint{Rect.Right, Rect.Top - 1}, TPoint{Rect.Right, Rect.Bottom},
                                          TPoint{Rect.Left - 1, Rect.Bottom},
                                          TPoint{Rect.Left - 1, Rect.Top - 1}};
        canvas.Polyline(frame);
        if (const TSignalHolder* instance = InstanceOf(view_); instance && instance->Failed())
            PaintFailedMark(canvas, {Rect.Right, Rect.Top}, blackAndWhite);
    } else if (mode == TPenMode::Erase) {
        canvas.SetPen(TPen{background, TPenStyle::Solid, 1, TPenMode::Copy});
        canvas.SetBrush(TBrush{background, TBrushStyle::Solid, {}});
        const TRect grown = Grown(Rect);
        // The shadow's offset box and the grown box are both cleared.
        canvas.FillRect(Moved(grown, ShadowOffset, ShadowOffset));
        canvas.FillRect(grown);
    } else {
        // Drawing the same NotXor rectangle twice gives the original pixels back, so a drag
        // outline erases itself.
        const TColor inverse = ~background & 0xFFFFFF;
        canvas.SetPen(TPen{inverse, TPenStyle::Solid, 0, TPenMode::NotXor});
        canvas.SetBrush(TBrush{inverse, TBrushStyle::Solid, {}});
        canvas.Rectangle(Grown(Rect));
    }
    PaintConnector(canvas, mode);
    canvas.SetPen(pen);
    canvas.SetBrush(brush);
}

void TsignalLabel::MoveBy(int newX, int newY, int oldX, int oldY) {
    // The stored price moves by the price difference between the old and new y, while the box
    // moves by the pixel difference.
    if (view_)
        if (const TVGridDescr* prices = view_->PaintGroup().PriceAxis())
            StoredPrice = StoredPrice - prices->PixelToValue(oldY) + prices->PixelToValue(newY);
    Rect = Moved(Rect, newX - oldX, newY - oldY);
}

bool TsignalLabel::FitsX(const TRect& q, int newX, int oldX) const {
    const int d = newX - oldX;
    // True when the box, moved by the x change, stays within q on both sides.
    return !(Rect.Right + d > q.Right || Rect.Left + d < q.Left);
}

bool TsignalLabel::FitsY(const TRect& q, int newY, int oldY) const {
    const int d = newY - oldY;
    return !(Rect.Top + d < q.Top || Rect.Bottom + d > q.Bottom);
}

void TsignalLabel::ShiftPrice(int, double delta) {
    if (!view_)
        return;
    StoredPrice += delta;
    if (const TVGridDescr* prices = view_->PaintGroup().PriceAxis()) {
        const int height = Rect.Bottom - Rect.Top;
        // Uses the same +1 as Layout and keeps the box's height.
        Rect.Bottom = prices->ValueToPixel(StoredPrice) + 1;
        Rect.Top = Rect.Bottom - height;
    }
}

std::string TsignalLabel::GetHintText() const {
    try {
        TSignalHolder* instance = InstanceOf(view_);
        if (!instance)
            return {};
        // The instance's hint texts are refreshed before ParamsText is read.
        instance->UpdateHintTexts();
        return instance->ParamsText;
    } catch (const std::exception& e) {
        LogViewFailure("TsignalLabel hint: ", e);
        return {};
    }
}

} // namespace korvane
