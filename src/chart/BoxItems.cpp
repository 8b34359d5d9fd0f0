#include "chart/BoxItems.h"

#include "chart/ChartPens.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/VGridDescr.h"
#include "script/DataContainers.h"

namespace korvane {

const TRenko* TGrRenko::Brick() const {
    return TimeAxis() && PriceAxis() ? dynamic_cast<const TRenko*>(Data()) : nullptr;
}

TRect TGrRenko::Box(const TRenko& brick) const {
    const double hw = brick.GetDrawWidth() / 2;
    return {X(brick.AxisTime - hw), Y(brick.High), X(brick.AxisTime + hw), Y(brick.Low)};
}

void TGrRenko::Paint(TCanvas& canvas, const TPaintContext& context) {
    const TRenko* brick = Brick();
    if (!brick || !LayerShown())
        return;
    const Tgroup* group = PaintGroup();
    const TColor color = PaintColor(!group           ? clBlack
                                    : brick->Falling ? group->GetRenkoDownColor()
                                                     : group->GetRenkoUpColor(),
                                    context);
    const TRect box = Box(*brick);
    canvas.SetPen(TPen{color, TPenStyle::Solid, 1, context.Mode});
    canvas.SetBrush(TBrush{color, TBrushStyle::Solid, {}});
    canvas.Rectangle({box.Left, box.Top, box.Right + 1, box.Bottom + 1});
}

TBg* TGrRenko::HitTest(TPoint p) {
    const TRenko* brick = Brick();
    if (!brick || !LayerOpen())
        return nullptr;
    try {
        const TRect box = Box(*brick);
        return p.x >= box.Left && p.x <= box.Right && p.y >= box.Top && p.y <= box.Bottom ? this : nullptr;
    } catch (const EscaleException&) {
        return nullptr;
    }
}

const TKagi* TGrKagi::Segment() const {
    return TimeAxis() && PriceAxis() ? dynamic_cast<const TKagi*>(Data()) : nullptr;
}

void TGrKagi::Paint(TCanvas& canvas, const TPaintContext& context) {
    const TKagi* seg = Segment();
    if (!seg || !LayerShown())
        return;
    const Tgroup* group = PaintGroup();
    const TColor color = PaintColor(group ? group->GetCandlGraphics() : clBlack, context);
    const int x = X(seg->AxisTime);
    const auto line = [&](int width, double from, double to) {
        canvas.SetPen(TPen{color, TPenStyle::Solid, width, context.Mode});
        canvas.MoveTo(x, Y(from));
        canvas.LineTo(x, Y(to));
    };
    if (seg->Thickness == 1) {
        line(2, seg->High, seg->SwitchPrice);
        line(1, seg->SwitchPrice, seg->Low);
    } else {
        line(seg->Thickness == 0 ? 2 : 1, seg->High, seg->Low);
    }
    if (const auto* prev = dynamic_cast<const TKagi*>(seg->Prev)) {
        // The turn: this segment starts where the one before ended.
        const double turn = seg->Rising ? seg->Low : seg->High;
        canvas.SetPen(TPen{color, TPenStyle::Solid, 1, context.Mode});
        canvas.MoveTo(X(prev->AxisTime), Y(turn));
        canvas.LineTo(x, Y(turn));
    }
}

TBg* TGrKagi::HitTest(TPoint p) {
    const TKagi* seg = Segment();
    if (!seg || !LayerOpen())
        return nullptr;
    try {
        const int x = X(seg->AxisTime);
        return std::abs(p.x - x) <= BoxHitTolerance && p.y >= Y(seg->High) - BoxHitTolerance &&
                       p.y <= Y(seg->Low) + BoxHitTolerance
                   ? this
                   : nullptr;
    } catch (const EscaleException&) {
        return nullptr;
    }
}

} // namespace korvane
