#include "chart/PointFigure.h"

#include "chart/ChartPens.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/VGridDescr.h"
#include "core/Rounding.h"
#include "script/DataContainers.h"

namespace korvane {

TPointFigure::TPointFigure(const TChartObjectContext& context) : TcAncestor(context) {}

const TBoxX0Column* TPointFigure::Column() const {
    const auto* column = dynamic_cast<const TBoxX0Column*>(Data());
    return column && !column->Stale && TimeAxis() && PriceAxis() ? column : nullptr;
}

void TPointFigure::Span(const TBoxX0Column& column, int& left, int& right) const {
    const double half = column.GetDrawWidth() / 2 / (2.0 / 3);
    left = X(column.AxisTime - half);
    right = X(column.AxisTime + half);
}

double TPointFigure::BoxPrice(const TBoxX0Column& column, int i) const {
    return column.Rising ? column.FirstPrice + i * column.BoxSize : column.FirstPrice - i * column.BoxSize;
}

TRect TPointFigure::Rect(const TBoxX0Column& column) const {
    int left = 0, right = 0;
    Span(column, left, right);
    const double s = column.BoxSize, p0 = column.FirstPrice;
    const int n = column.BoxCount;
    const int a = column.Rising ? Y(p0) : Y(p0 + s);
    const int b = column.Rising ? Y(p0 + n * s) : Y(p0 + s - n * s);
    return {std::min(left, right), std::min(a, b), std::max(left, right), std::max(a, b)};
}

void TPointFigure::Paint(TCanvas& canvas, const TPaintContext& context) {
    const TBoxX0Column* column = Column();
    if (!column || !LayerShown())
        return;
    const TPen savedPen = canvas.Pen();
    const TBrush savedBrush = canvas.Brush();
    const Tgroup* group = PaintGroup();
    const TColor color = !group ? clBlack : column->Rising ? group->GetPFUpColor() : group->GetPFDownColor();
    // Boxes ignore the bar's own colour: only erasing and the layer's clarity change them.
    const TColor painted =
        Layer() ? Layer()->BlendColor(context.Mode == TPenMode::Erase ? context.Background : color) : color;
    canvas.SetPen(TPen{painted, TPenStyle::Solid, group ? group->CandleLineWidth : 1, TPenMode::Copy});
    canvas.SetBrush(TBrush{clWhite, TBrushStyle::Clear, {}});
    int left = 0, right = 0;
    Span(*column, left, right);
    const double s = column->BoxSize;
    for (int i = 0; i < column->BoxCount; ++i) {
        const double p = BoxPrice(*column, i);
        if (column->Rising) {
            canvas.MoveTo(left, Y(p));
            canvas.LineTo(right, Y(p + s));
            canvas.MoveTo(left, Y(p + s));
            canvas.LineTo(right, Y(p));
        } else {
            canvas.Ellipse({left, Y(p + s), right, Y(p)});
        }
    }
    canvas.SetPen(savedPen);
    canvas.SetBrush(savedBrush);
}

void TPointFigure::PaintHandles(TCanvas& canvas, const TPaintContext&) {
    const TBoxX0Column* column = Column();
    if (!column || !LayerShown())
        return;
    int left = 0, right = 0;
    Span(*column, left, right);
    const int centre = left + (right - left) / 2;
    const double s = column->BoxSize;
    for (int i = 0; i < column->BoxCount; ++i) {
        const double p = BoxPrice(*column, i);
        if (column->Rising) {
            FrameHandle(canvas, HandleSquare(centre, int(RoundHalfEven((Y(p) + Y(p + s)) / 2.0))));
        } else {
            FrameHandle(canvas, HandleSquare(centre, Y(p + s)));
            if (i == column->BoxCount - 1)
                FrameHandle(canvas, HandleSquare(centre, Y(p)));
        }
    }
}

TBg* TPointFigure::HitTest(TPoint p) {
    const TBoxX0Column* column = Column();
    if (!column)
        return nullptr;
    try {
        const TRect r = Rect(*column);
        return p.x >= r.Left && p.x < r.Right && p.y >= r.Top && p.y < r.Bottom ? this : nullptr;
    } catch (const EscaleException&) {
        return nullptr;
    }
}

TBg* TPointFigure::HitTestRect(const TRect& rect, bool) {
    const TBoxX0Column* column = Column();
    if (!column)
        return nullptr;
    try {
        const TRect r = Rect(*column);
        const TRect s{std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom),
                      std::max(rect.Left, rect.Right), std::max(rect.Top, rect.Bottom)};
        return std::max(r.Left, s.Left) < std::min(r.Right, s.Right) &&
                       std::max(r.Top, s.Top) < std::min(r.Bottom, s.Bottom)
                   ? this
                   : nullptr;
    } catch (const EscaleException&) {
        return nullptr;
    }
}

} // namespace korvane
