/*
 * Draws a two-point polyline with an optional text turned to run along it. Paint orders the two
 * end pixels left to right, draws the segment, asks PlaceText where the text goes and draws any
 * rays, saving and restoring the canvas pen, brush and font around it.
 */
#include "chart/AFline.h"

#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "core/Rounding.h"

#include <cmath>
#include <numbers>

namespace korvane {

std::unique_ptr<TAFline> TAFline::CreateFromXML(const TChartObjectContext& context,
                                                const pugi::xml_node& node) {
    // The starting point is a placeholder; ReadPolyLineXML replaces the vertices.
    auto line = NewChartObject<TAFline>(context, 0.0, 0.0);
    line->ReadPolyLineXML(context, node);
    return line;
}

TAFline::TTextPlace TAFline::PlaceText(TPoint left, TPoint right, TSize text) {
    const TFPoint l{double(left.x), double(left.y)}, r{double(right.x), double(right.y)};
    const double a = VectorAngle(l, r); // clockwise on the screen, in (0, 2π]
    const double w = text.cx, h = text.cy;
    TFPoint base = left == right ? l : PointAlongLine(Distance(l, r) + w, l, r, l, r);
    int sx, sy;
    if (left == right) {
        sx = 1;
        sy = 1;
    } else if (left.x == right.x) {
        sx = right.y < left.y ? -1 : 1;
        sy = 0;
    } else if (left.y == right.y) {
        sx = 0;
        sy = -1;
    } else {
        sx = right.y < left.y ? -1 : 1;
        sy = -1;
    }
    // The base is shifted by half the text's width and height, scaled by the angle, with signs
    // chosen per case above; for a horizontal segment the x shift is zero and the corner moves up
    // by half the text height.
    base.x += std::fabs(std::sin(a)) * w / 2 * sx;
    base.y += std::fabs(std::cos(a)) * h / 2 * sy;
    // The escapement is the angle in tenths of a degree, negated because the angle runs clockwise;
    // a = π/2 gives −900.
    return {{int(RoundHalfEven(base.x)), int(RoundHalfEven(base.y))},
            -int(RoundHalfEven(a * 1800 / std::numbers::pi))};
}

void TAFline::Paint(TCanvas& canvas, const TPaintContext& context) {
    if (!TimeAxis() || !PriceAxis() || Vertices.Count() < 2)
        return;
    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    const TFontDesc font = canvas.Font();
    SetLinePen(canvas, context);
    SetLastClip(canvas.ClipRect());
    try {
        TPoint l = PixelOf(0), r = PixelOf(1);
        // PlaceText needs left.x <= right.x.
        if (r.x < l.x)
            std::swap(l, r);
        canvas.MoveTo(l.x, l.y);
        canvas.LineTo(r.x, r.y);
        // Text is drawn only in Copy mode, not while the line is drawn in NotXor mode.
        if (context.Mode == TPenMode::Copy && !Text.empty()) {
            TFontDesc f = Font;
            f.Color = Layer() ? Layer()->BlendColor(GetFontColor()) : GetFontColor();
            canvas.SetFont(f);
            const TTextPlace place = PlaceText(l, r, canvas.TextExtent(Text));
            canvas.TextOutTurned(place.Corner.x, place.Corner.y, Text, place.Escapement);
        }
        const auto [start, end] = DrawnEnds();
        const TPoint p1 = PixelOf(0), p2 = PixelOf(1);
        // A ray is drawn only when its clipped end differs from its vertex's pixel.
        if (Ray1 && end != p2) {
            canvas.MoveTo(p2.x, p2.y);
            canvas.LineTo(end.x, end.y);
        }
        if (Ray0 && start != p1) {
            canvas.MoveTo(p1.x, p1.y);
            canvas.LineTo(start.x, start.y);
        }
    } catch (const EscaleException&) {
        // no scale yet: nothing to draw
    }
    PaintComment(canvas, context);
    canvas.SetFont(font);
    canvas.SetPen(pen);
    canvas.SetBrush(brush);
}

} // namespace korvane
