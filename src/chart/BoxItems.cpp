/*
 * Paints, frames and hit-tests the items of box charts: a Renko brick as a filled box, and a Kagi
 * line as vertical strokes plus a horizontal join to the line before. Each method first fetches
 * its TRenko or TKagi with a dynamic_cast of Data(). That gives null, and so no painting and no
 * hit, when either axis is missing or the data is of another kind. Hit tests catch EscaleException
 * from the pixel conversions and report no hit.
 */
#include "chart/BoxItems.h"

#include "chart/ChartPens.h"
#include "chart/Geometry.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/ObjectGroup.h"
#include "chart/VGridDescr.h"
#include "script/DataContainers.h"

namespace korvane {

namespace {
// The item's draw width is two thirds of its time width.
constexpr double DrawWidthShare = 2.0 / 3.0;
} // namespace

const TRenko* TGrRenko::Brick() const {
    return TimeAxis() && PriceAxis() ? dynamic_cast<const TRenko*>(Data()) : nullptr;
}

TRect TGrRenko::BrickRect() const {
    const TRenko* brick = Brick();
    if (!brick)
        return {};
    // GetDrawWidth holds the two-thirds share, so dividing by DrawWidthShare gives back the full
    // time width before it is halved. A draw width of 40 gives half = 40 / 2 / (2/3) = 30, so the
    // brick spans AxisTime - 30 to AxisTime + 30.
    const double half = brick->GetDrawWidth() / 2 / DrawWidthShare;
    // min and max keep the smaller row on top, whichever of High and Low maps higher on screen.
    const int top = Y(brick->High), bottom = Y(brick->Low);
    return {X(brick->AxisTime - half), std::min(top, bottom), X(brick->AxisTime + half),
            std::max(top, bottom)};
}

void TGrRenko::Paint(TCanvas& canvas, const TPaintContext& context) {
    const TRenko* brick = Brick();
    if (!brick || !LayerShown())
        return;
    const Tgroup* group = PaintGroup();
    const TColor down = PaintColor(group ? group->GetRenkoDownColor() : clBlack, context);
    const TColor up = PaintColor(group ? group->GetRenkoUpColor() : clBlack, context);
    const TRect box = BrickRect();
    // The outline always takes the down colour; only the fill tells a falling brick from a rising
    // one.
    canvas.SetPen(TPen{down, TPenStyle::Solid, 1, context.Mode});
    canvas.SetBrush(TBrush{brick->Falling ? down : up, TBrushStyle::Solid, {}});
    // Right and Bottom grow by one pixel, so the painted box covers the inclusive edges that the
    // hit tests count as inside.
    canvas.Rectangle({box.Left, box.Top, box.Right + 1, box.Bottom + 1});
}

void TGrRenko::PaintHandles(TCanvas& canvas, const TPaintContext& context) {
    const TRenko* brick = Brick();
    if (!brick || !LayerShown())
        return;
    // One handle, at the brick's centre: its axis time and the price midway between low and high.
    FrameHandle(canvas, HandleSquare(X(brick->AxisTime), Y(brick->Low + (brick->High - brick->Low) / 2)));
    if (TBg* comment = GetComment())
        comment->PaintHandles(canvas, context);
}

// Needs an open layer rather than a shown one.
TBg* TGrRenko::HitTest(TPoint p) {
    if (!Brick() || !LayerOpen())
        return nullptr;
    try {
        const TRect box = BrickRect();
        return p.x >= box.Left && p.x <= box.Right && p.y >= box.Top && p.y <= box.Bottom ? this : nullptr;
    } catch (const EscaleException&) {
        return nullptr;
    }
}

TBg* TGrRenko::HitTestRect(const TRect& rect, bool) {
    if (!Brick() || !LayerOpen())
        return nullptr;
    try {
        const TRect box = BrickRect();
        // The selection may have been dragged either way, so its ends are ordered first. Any
        // overlap selects the brick; the whole flag is not used.
        const bool meets =
            box.Left <= std::max(rect.Left, rect.Right) && box.Right >= std::min(rect.Left, rect.Right) &&
            box.Top <= std::max(rect.Top, rect.Bottom) && box.Bottom >= std::min(rect.Top, rect.Bottom);
        return meets ? this : nullptr;
    } catch (const EscaleException&) {
        return nullptr;
    }
}

const TKagi* TGrKagi::Segment() const {
    return TimeAxis() && PriceAxis() ? dynamic_cast<const TKagi*>(Data()) : nullptr;
}

// Row and width depend on which end of this line the previous line meets. Thickness above 2 gives
// width 0. A falling line of Thickness 1 joins at its high, where Paint draws it thick, so the
// join is 2 pixels wide. A rising line of Thickness 1 joins at its low, the thin part, and gets 1.
std::optional<TGrKagi::TJoin> TGrKagi::Join(const TKagi& seg) const {
    const auto* prev = dynamic_cast<const TKagi*>(seg.Prev);
    if (!prev)
        return std::nullopt;
    // A falling line leaves the previous one on its high row, a rising one on its low row.
    const bool atHigh = !seg.Rising;
    const int row = Y(atHigh ? seg.High : seg.Low);
    const bool thick = atHigh ? seg.Thickness <= 1 : seg.Thickness == 0;
    const int width = seg.Thickness > 2 ? 0 : thick ? 2 : 1;
    return TJoin{{X(seg.AxisTime), row}, {X(prev->AxisTime), row}, width};
}

// Thickness 1 is split at SwitchPrice, thick above and thin below. Thickness 0 is thick all
// through, and any other value is thin.
void TGrKagi::Paint(TCanvas& canvas, const TPaintContext& context) {
    const TKagi* seg = Segment();
    if (!seg || !LayerShown())
        return;
    const TColor color = PaintColor(clBlack, context);
    const int x = X(seg->AxisTime);
    const auto line = [&](int width, TPoint from, TPoint to) {
        canvas.SetPen(TPen{color, TPenStyle::Solid, width, context.Mode});
        canvas.MoveTo(from.x, from.y);
        canvas.LineTo(to.x, to.y);
    };
    const TPoint high{x, Y(seg->High)}, low{x, Y(seg->Low)};
    if (seg->Thickness == 1) {
        const TPoint turn{x, Y(seg->SwitchPrice)};
        line(2, high, turn);
        line(1, turn, low);
    } else {
        line(seg->Thickness == 0 ? 2 : 1, high, low);
    }
    if (const std::optional<TJoin> join = Join(*seg))
        line(join->Width, join->From, join->To);
}

void TGrKagi::PaintHandles(TCanvas& canvas, const TPaintContext& context) {
    const TKagi* seg = Segment();
    if (!seg || !LayerShown())
        return;
    const int x = X(seg->AxisTime);
    FrameHandle(canvas, HandleSquare(x, Y(seg->High)));
    FrameHandle(canvas, HandleSquare(x, Y(seg->Low)));
    if (TBg* comment = GetComment())
        comment->PaintHandles(canvas, context);
}

// The comment takes the click before the line does. Only Thickness 0, 1 and 2 test the vertical
// stroke, with the widths Paint uses; the join is tested for every kind.
TBg* TGrKagi::HitTest(TPoint p) {
    const TKagi* seg = Segment();
    if (!seg || !LayerOpen())
        return nullptr;
    if (TBg* comment = GetComment())
        if (TBg* hit = comment->HitTest(p))
            return hit;
    try {
        const int x = X(seg->AxisTime);
        const TPoint high{x, Y(seg->High)}, low{x, Y(seg->Low)};
        bool near = false;
        if (seg->Thickness == 1) {
            const TPoint turn{x, Y(seg->SwitchPrice)};
            near = PointNearSegment(p, high, turn, 2) || PointNearSegment(p, turn, low, 1);
        } else if (seg->Thickness == 0 || seg->Thickness == 2) {
            near = PointNearSegment(p, high, low, seg->Thickness == 0 ? 2 : 1);
        }
        if (near)
            return this;
        const std::optional<TJoin> join = Join(*seg);
        return join && PointNearSegment(p, join->From, join->To, join->Width) ? this : nullptr;
    } catch (const EscaleException&) {
        return nullptr;
    }
}

// Unlike HitTest, this needs only a shown layer, skips the comment, and tests the vertical stroke
// whole whatever its Thickness.
TBg* TGrKagi::HitTestRect(const TRect& rect, bool) {
    const TKagi* seg = Segment();
    if (!seg || !LayerShown())
        return nullptr;
    try {
        const auto meets = [&](TPoint a, TPoint b) {
            return SegmentIntersectsRect({double(a.x), double(a.y)}, {double(b.x), double(b.y)}, rect);
        };
        const int x = X(seg->AxisTime);
        if (meets({x, Y(seg->High)}, {x, Y(seg->Low)}))
            return this;
        const std::optional<TJoin> join = Join(*seg);
        return join && meets(join->From, join->To) ? this : nullptr;
    } catch (const EscaleException&) {
        return nullptr;
    }
}

} // namespace korvane
