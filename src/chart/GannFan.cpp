#include "chart/GannFan.h"

#include "chart/GridDescriptor.h"
#include "chart/VGridDescr.h"

#include <algorithm>

namespace korvane {

namespace {

// Each ray's target as multiples of the line's time extent e and price extent l from vertex 0:
// the flat rays reach the second vertex's price later, the steep ones rise higher at its time.
struct TRayTarget {
    double Time, Price;
};
constexpr std::array<TRayTarget, TGannFan::RayCount> RayTargets = {
    {{8, 1}, {4, 1}, {3, 1}, {2, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 8}}};

} // namespace

std::unique_ptr<TGannFan> TGannFan::CreateFromXML(const TChartObjectContext& context,
                                                  const pugi::xml_node& node) {
    auto fan = NewChartObject<TGannFan>(context, 0.0, 0.0);
    fan->ReadGannLineXML(context, node.child("GannLine"));
    if (fan->FixCount != AlertSlots) {
        // The rays and the line need nine slots whatever the file says.
        const uint8_t mode = fan->AlertMode;
        fan->CreateAlert(fan->AlertInstrumentId, fan->AlertSide, fan->AlertInterval, AlertSlots);
        fan->SetAlertMode(mode);
    }
    return fan;
}

const TGannSlots& TGannFan::Slots() const {
    static const TGannSlots slots{13, 7, 39, 195, -1, 245, false, true};
    return slots;
}

std::array<TPoint, TGannFan::RayCount> TGannFan::RayEndsIn(const TRect& clip) const {
    const TFPoint v0 = Vertices[0], v1 = Vertices[1];
    const double e = v1.x - v0.x, l = v1.y - v0.y;
    const TPoint origin = PixelOf(0);
    std::array<TPoint, RayCount> ends{};
    for (int i = 0; i < RayCount; ++i) {
        const TRayTarget& k = RayTargets[size_t(i)];
        const TPoint target{TimeAxis()->ValueToPixel(v0.x + k.Time * e),
                            PriceAxis()->ValueToPixel(v0.y + k.Price * l)};
        ends[size_t(i)] = RayEnd(origin, target, clip);
    }
    return ends;
}

void TGannFan::ComputeRayEnds(const TRect& clip) {
    rayEnds_ = RayEndsIn(clip);
}

void TGannFan::PaintExtras(TCanvas& canvas, const TPaintContext&) {
    ComputeRayEnds(canvas.ClipRect());
    const TPoint origin = PixelOf(0);
    for (const TPoint& end : rayEnds_) {
        canvas.MoveTo(origin.x, origin.y);
        canvas.LineTo(end.x, end.y);
    }
}

TBg* TGannFan::HitTest(TPoint p) {
    if (TBg* hit = TGannLine::HitTest(p))
        return hit;
    return HitTestShape(p, [&] {
        const TPoint origin = PixelOf(0);
        return AnyPart(RayCount, [&](int i) { return PointNearSegment(p, origin, rayEnds_[size_t(i)], LineWidth); });
    });
}

TBg* TGannFan::HitTestRect(const TRect& rect, bool flag) {
    if (TBg* hit = TGannLine::HitTestRect(rect, flag))
        return hit;
    return HitTestShapeRect(rect, flag, [&](const TRect& r) {
        const TPoint o = PixelOf(0);
        return AnyPart(RayCount, [&](int i) {
            const TPoint end = rayEnds_[size_t(i)];
            return SegmentIntersectsRect({double(o.x), double(o.y)}, {double(end.x), double(end.y)}, r);
        });
    });
}

TGannLine::TExtent TGannFan::Extent() const {
    TBounds b{std::min(Vertices[0].x, Vertices[1].x), std::max(Vertices[0].x, Vertices[1].x),
              std::min(Vertices[0].y, Vertices[1].y), std::max(Vertices[0].y, Vertices[1].y)};
    if (TimeAxis() && PriceAxis())
        try {
            // From the geometry now, not the last paint: the extents hold before the first one too.
            const auto ends = RayEndsIn(LastClip());
            for (const TPoint& end : {ends.front(), ends.back()}) {
                const double t = TimeAxis()->PixelToValue(end.x), price = PriceAxis()->PixelToValue(end.y);
                b = {std::min(b.MinTime, t), std::max(b.MaxTime, t), std::min(b.MinPrice, price),
                     std::max(b.MaxPrice, price)};
            }
        } catch (const EscaleException&) {
            // no scale yet: the vertices alone
        }
    return {b.MinTime, b.MaxTime, b.MinPrice, b.MaxPrice};
}

void TGannFan::SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) {
    WriteGannLineXML(parent.append_child("GannFan"), corrector);
}

void TGannFan::UpdateAlertPrices() {
    if (!Alert() || !TimeAxis() || !PriceAxis())
        return;
    const TFPoint v0 = Vertices[0];
    SetLineAlertPrice(RayCount, v0, Vertices[1], Ray0, Ray1);
    try {
        const auto ends = RayEndsIn(LastClip());
        for (int i = 0; i < RayCount; ++i) {
            const TPoint end = ends[size_t(i)];
            SetLineAlertPrice(i, v0, {TimeAxis()->PixelToValue(end.x), PriceAxis()->PixelToValue(end.y)}, Ray0, Ray1);
        }
    } catch (const EscaleException&) {
        // no scale yet: the rays' slots keep their prices until the next refresh
    }
}

} // namespace korvane
