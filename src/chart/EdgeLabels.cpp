#include "chart/EdgeLabels.h"

#include "chart/ChartObject.h"
#include "chart/Layers.h"
#include "core/DateTime.h"
#include "core/TextUtils.h"

#include <array>

namespace korvane {

namespace {} // namespace

TColor TspravLabel::ApplyClarity(TColor color) const {
    return Layer ? Layer->BlendColor(color) : color;
}

TColor TspravLabel::PrintTextColor(TColor color) const {
    return Provider && Provider->PrintMode() == 1 && BlackOrWhitePrintOn() ? clBlack : color;
}

TspravLabel* TspravLabel::HitTest(TPoint p) {
    if (!IsShown() || !Shown)
        return nullptr;
    return p.x >= Rect.Left && p.x < Rect.Right && p.y >= Rect.Top && p.y < Rect.Bottom ? this : nullptr;
}

int TspravLabel::Layout(TCanvas& canvas, int x, int kind, int margin) {
    Kind = kind;
    canvas.SetFont(Font);
    std::string measured = Text;
    if (kind == DateLabel || kind == DateLabel2) {
        Text = TrimBlanks(FormatDateTime("dd,mm,yyyy hh:nn", Value));
        measured = Caption + Text;
    }
    const TSize extent = canvas.TextExtent(measured);
    const TRect c = canvas.ClipRect();
    switch (kind) {
    case BottomEdge:
        Rect = {x, c.Bottom - margin - extent.cy, x + extent.cx + ArrowWidth, c.Bottom - margin};
        return Rect.Right;
    case TopEdge:
        Rect = {x, c.Top + margin, x + extent.cx + ArrowWidth, c.Top + margin + extent.cy};
        return Rect.Right;
    case DateLabel:
        Rect = {x + c.Left, c.Top + margin, x + c.Left + extent.cx + ArrowWidth, c.Top + margin + extent.cy};
        return Rect.Right;
    default:
        return 0;
    }
}

void TspravLabel::Paint(TCanvas& canvas, TColor) {
    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    canvas.SetFont(Font);
    canvas.SetBrush(TBrush{Background, TBrushStyle::Solid, {}});
    canvas.FillRect(Rect);
    const bool date = Kind == DateLabel;
    canvas.TextOut(Rect.Left + ArrowWidth, Rect.Top, date ? Caption + Text : Text);
    const int l = Rect.Left, t = Rect.Top, b = Rect.Bottom;
    std::array<TPoint, 3> arrow;
    if (Kind == BottomEdge)
        arrow = {TPoint{l + 2, t + 1}, TPoint{l + 8, t + 1}, TPoint{l + 5, b - 1}};
    else if (Kind == TopEdge)
        arrow = {TPoint{l + 2, b - 1}, TPoint{l + 8, b - 1}, TPoint{l + 5, t + 1}};
    else if (date) // pointing left, to the earlier time
        arrow = {TPoint{l + 8, t + 2}, TPoint{l + 8, b - 2}, TPoint{l + 2, (t + b) / 2}};
    if (Kind == BottomEdge || Kind == TopEdge || date) {
        canvas.SetPen(TPen{Font.Color, TPenStyle::Solid, 0, TPenMode::Copy});
        canvas.SetBrush(TBrush{Font.Color, TBrushStyle::Solid, {}});
        canvas.Polygon(arrow);
    }
    canvas.SetPen(pen);
    canvas.SetBrush(brush);
}

TspravLabel& TspravLabelSet::Add(std::unique_ptr<TspravLabel> label) {
    labels_.push_back(std::move(label));
    return *labels_.back();
}

TspravLabel* TspravLabelSet::HitTest(TPoint p) const {
    for (const auto& label : labels_)
        if (TspravLabel* hit = label->HitTest(p))
            return hit;
    return nullptr;
}

void TspravLabelSet::ApplyStyle(TspravLabel& label) const {
    label.Background = Background;
    label.LineColor = LineColor;
    label.LineWidth = LineWidth;
    label.PaneBackground = PaneBackground;
    label.Font = Font;
}

void TspravLabelSet::ApplyStyle() {
    for (const auto& label : labels_)
        ApplyStyle(*label);
}

void TspravLabelSet::Layout(TCanvas& canvas, int x, int kind, int gap, int margin) {
    for (const auto& label : labels_)
        if (label->Shown)
            x = label->Layout(canvas, x, kind, margin) + gap;
}

void TspravLabelSet::Paint(TCanvas& canvas) {
    for (const auto& label : labels_)
        if (label->Shown) {
            ApplyStyle(*label);
            label->Paint(canvas, PaneBackground);
        }
}

} // namespace korvane
