/*
 * Derives the grid's lines in screen pixels from the two vertices of the inherited Gann line and
 * keeps them in lines_, which painting and alerts read. LinesIn does the geometry and gives none
 * for a line vertical or horizontal on screen. ComputeGridLines stores only a real result, so
 * earlier lines survive such a line. PaintExtras recomputes over the canvas clip before drawing.
 * UpdateAlertPrices recomputes over the last clip and falls back to the painted lines when the
 * scale throws. Hit tests and Extent work from LastClip, not from lines_.
 */
#include "chart/GannGrid.h"

#include "chart/GridDescriptor.h"
#include "chart/VGridDescr.h"
#include "core/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace korvane {

namespace {

// Far-off pixels are held where int arithmetic stays safe; such lines leave the pane anyway.
int PixelClamp(double v) {
    return int(std::clamp(v, -1e9, 1e9));
}

} // namespace

std::unique_ptr<TGannGrid> TGannGrid::CreateFromXML(const TChartObjectContext& context,
                                                    const pugi::xml_node& node) {
    // Vertices start at time and price zero; ReadGannLineXML then fills them from the stored
    // element.
    auto grid = NewChartObject<TGannGrid>(context, 0.0, 0.0);
    // The grid's element wraps the "GannLine" element that SaveToXML writes, so the line is read
    // from that child rather than from node itself.
    grid->ReadGannLineXML(context, node.child("GannLine"));
    return grid;
}

const TGannSlots& TGannGrid::Slots() const {
    // Indexes into the option tables read by ApplyDefaults; ExtendBegin −1 makes Ray0 take the
    // fixed true flag instead of an option.
    static const TGannSlots slots{14, 196, 197, 198, -1, 246, true, true};
    return slots;
}

std::optional<std::vector<TGannGridLine>> TGannGrid::LinesIn(const TRect& clip, bool withGannLine) const {
    const TPoint a = PixelOf(0), b = PixelOf(1);
    // The step between neighbouring lines of a family; the operands are widened before subtracting
    // so the difference cannot overflow int.
    const long long d = std::llabs((long long)a.x - b.x);
    // A zero step would never advance the loop, and equal rows would divide by zero in xAt.
    if (d == 0 || a.y == b.y)
        return std::nullopt;
    std::vector<TGannGridLine> lines;
    // The lines through p–q shifted by whole steps of d across the clip, from the first whose
    // farther end reaches the left edge to the last whose nearer end lies left of the right one.
    const auto family = [&](TPoint p, TPoint q, bool skipOwn) {
        const auto xAt = [&](int row) {
            const double x = double(row - p.y) / (q.y - p.y) * (q.x - p.x) + p.x;
            return RoundHalfEven(std::clamp(x, -1e15, 1e15));
        };
        // u and w are the line's columns at the top and bottom rows; each shifted copy keeps those
        // rows and adds j·d to both.
        const long long u = xAt(clip.Top), w = xAt(clip.Bottom);
        // Example: clip 0..100 by 0..50, a=(10,40), b=(30,20), d=20 give u=50, w=0; j starts at
        // (0−50)/20 = −2 (truncated), giving top/bottom columns (10,−40), (30,−20), (50,0),
        // (70,20), (90,40), (110,60), (130,80), and stops at j=5, where both ends reach 100.
        for (long long j = (clip.Left - std::max(u, w)) / d; u + j * d < clip.Right || w + j * d < clip.Right; ++j)
            if (!skipOwn || j != 0)
                lines.push_back({{PixelClamp(double(u + j * d)), clip.Top}, {PixelClamp(double(w + j * d)), clip.Bottom}});
    };
    // The line's own family; j = 0 is the line itself, left out unless withGannLine asks for it.
    family(a, b, !withGannLine);
    // The box's other diagonal, from (b.x, a.y) to (a.x, b.y), uses the same step and keeps its j
    // = 0 copy.
    family({b.x, a.y}, {a.x, b.y}, false);
    return lines;
}

void TGannGrid::ComputeGridLines(const TRect& clip) {
    if (auto lines = LinesIn(clip, false))
        lines_ = std::move(*lines);
}

void TGannGrid::PaintExtras(TCanvas& canvas, const TPaintContext&) {
    // Recomputed before each paint, so the drawn lines follow moves of the vertices and of the
    // clip.
    ComputeGridLines(canvas.ClipRect());
    for (const TGannGridLine& line : lines_) {
        canvas.MoveTo(line.Upper.x, line.Upper.y);
        canvas.LineTo(line.Lower.x, line.Lower.y);
    }
}

TBg* TGannGrid::HitTest(TPoint p) {
    return HitTestShape(
        p,
        [&] {
            // Computed afresh over the last clip with the line's own full-height copy included;
            // none becomes an empty list.
            const auto lines = LinesIn(LastClip(), true).value_or(std::vector<TGannGridLine>{});
            // The line's own segment too: it stays selectable while it makes no grid.
            return PointNearSegment(p, PixelOf(0), PixelOf(1), LineWidth) ||
                   std::any_of(lines.begin(), lines.end(), [&](const TGannGridLine& line) {
                       return PointNearSegment(p, line.Upper, line.Lower, LineWidth);
                   });
        },
        THitLayer::Ignored);
}

TBg* TGannGrid::HitTestRect(const TRect& rect, bool flag) {
    return HitTestShapeRect(
        rect, flag,
        [&](const TRect& r) {
            const auto meets = [&](TPoint u, TPoint v) {
                return SegmentIntersectsRect({double(u.x), double(u.y)}, {double(v.x), double(v.y)}, r);
            };
            const auto lines = LinesIn(LastClip(), true).value_or(std::vector<TGannGridLine>{});
            return meets(PixelOf(0), PixelOf(1)) ||
                   std::any_of(lines.begin(), lines.end(),
                               [&](const TGannGridLine& line) { return meets(line.Upper, line.Lower); });
        },
        THitLayer::Ignored);
}

TGannLine::TExtent TGannGrid::Extent() const {
    const auto at = [](const TGridDescriptor* axis, int pixel) -> std::optional<double> {
        // A missing axis yields NaN, so it ends as an undefined side just like an unconvertible
        // pixel.
        const double v = axis ? axis->PixelToValue(pixel) : NAN;
        return std::isfinite(v) ? std::optional(v) : std::nullopt;
    };
    const TRect& clip = LastClip();
    // Left and right columns give the time range, bottom and top rows the price range.
    return {at(TimeAxis(), clip.Left), at(TimeAxis(), clip.Right), at(PriceAxis(), clip.Bottom),
            at(PriceAxis(), clip.Top)};
}

void TGannGrid::SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) {
    WriteGannLineXML(parent.append_child("GannGrid"), corrector);
}

void TGannGrid::UpdateAlertPrices() {
    if (!Alert() || !TimeAxis() || !PriceAxis())
        return;
    try {
        // Refreshed over the last clip so the alert follows vertices moved since the last paint.
        ComputeGridLines(LastClip());
    } catch (const EscaleException&) {
        // no scale yet: the lines of the last paint
    }
    // The alert's price count follows the number of lines, which changes with the clip and the
    // step.
    FixCount = int32_t(lines_.size());
    MutableAlert()->SetPriceCount(FixCount);
    for (int i = 0; i < FixCount; ++i) {
        const TGannGridLine& line = lines_[size_t(i)];
        // Each line becomes a segment from its top end to its bottom end in time and price.
        SetLineAlertPrice(i, {TimeAxis()->PixelToValue(line.Upper.x), PriceAxis()->PixelToValue(line.Upper.y)},
                          {TimeAxis()->PixelToValue(line.Lower.x), PriceAxis()->PixelToValue(line.Lower.y)}, true,
                          true);
    }
}

} // namespace korvane
