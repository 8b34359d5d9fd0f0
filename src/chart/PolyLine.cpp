#include "chart/PolyLine.h"

#include "chart/ChartPens.h"
#include "chart/ChartXML.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/ScreenConstants.h"
#include "chart/VGridDescr.h"
#include "core/DetailedLog.h"
#include "core/Rounding.h"
#include "core/XMLUtils.h"
#include "settings/DrawingGlobals.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

constexpr const char* TooFewVertices = "Polyline objects can not have less 2 vertex ";
constexpr const char* PolyLineBadFormat = "Bad Polyline format";

} // namespace

TPolyLine::TPolyLine(const TChartObjectContext& context, double time, double price)
    : TBgWithAlert(context), currentPoint_{time, price},
      subGroup_(std::make_unique<Tgroup>(TChartObjectContext{
          nullptr, nullptr, context.TimeAxis, context.PriceAxis, context.Layer, context.Layers})) {
    Vertices.Add(time, price);
    Vertices.Add(time, price);
}

TPolyLine::~TPolyLine() {
    // The attached objects are the pane's too, which frees them, except the tools freed here.
    for (TBg* attached : subGroup_->Members())
        if (attached->FreedByItsLine())
            delete attached;
    subGroup_->Clear(false);
}

std::unique_ptr<TPolyLine> TPolyLine::CreateWithAlert(const TChartObjectContext& context,
                                                      int32_t instrumentId, int32_t interval, TQuoteSide side,
                                                      double time, double price) {
    return NewToolWithAlert<TPolyLine>(context, instrumentId, interval, side, 1, time, price);
}

std::unique_ptr<TPolyLine> TPolyLine::CreateFromXML(const TChartObjectContext& context,
                                                    const pugi::xml_node& node) {
    auto line = NewChartObject<TPolyLine>(context, 0.0, 0.0);
    line->ReadPolyLineXML(context, node);
    return line;
}

void TPolyLine::ReadPolyLineXML(const TChartObjectContext& context, const pugi::xml_node& node) {
    try {
        ReadBaseXML(context, node);
        if (node.attribute("ray0"))
            Ray0 = ReadIntAttr(node, "ray0") != 0;
        if (node.attribute("ray1"))
            Ray1 = ReadIntAttr(node, "ray1") != 0;
        LoadProperties(node); // a shared look takes the rays of the options too
    } catch (const std::exception&) {
        throw EbadXMLobjectsFormat(PolyLineBadFormat);
    }
    inCreation_ = false;
    Vertices.Clear();
    times_.Clear();
    const pugi::xml_node set = node.child("VertexSet");
    if (std::distance(set.children("Vertex").begin(), set.children("Vertex").end()) < 2)
        throw EbadXMLobjectsFormat(TooFewVertices);
    try {
        for (pugi::xml_node v : set.children("Vertex")) {
            Vertices.Add(ReadFloatAttr(v, "x"), ReadFloatAttr(v, "y"));
            if (v.attribute("pointDT"))
                times_.Add(ReadFloatAttr(v, "pointDT"));
        }
    } catch (const std::exception&) {
        throw EbadXMLobjectsFormat(PolyLineBadFormat);
    }
    uint8_t mode = 0;
    try {
        LoadAlertAttributes(node);
        mode = AlertMode;
    } catch (const std::exception& e) {
        LogFailure("Reading a trend line's alert", e); // the line loads without its alert settings
    }
    const int32_t count = FixCount;
    CreateAlert(AlertInstrumentId, AlertSide, AlertInterval, count);
    SetAlertMode(mode);
}

void TPolyLine::ApplyDefaults() {
    Color = ChartObjectColors[ChartColorSlot::TrendLineColor];
    LineWidth = ChartObjectPenWidths[ChartIntSlot::TrendLineWidth];
    PenStyle = TPenStyle(std::clamp(ChartObjectPenWidths[ChartIntSlot::TrendLinePS], 0, 6));
    Ray0 = ChartObjectPenWidths[ChartIntSlot::TrendLineExtendBegin] != 0;
    Ray1 = ChartObjectPenWidths[ChartIntSlot::TrendLineExtendEnd] != 0;
}

uint8_t TPolyLine::DefaultAlertMode() const {
    return uint8_t(std::clamp(ChartObjectPenWidths[ChartIntSlot::AlertTrendLine], 0, 2));
}

void TPolyLine::UpdateAlertPrices() {
    if (Vertices.Count() >= 2)
        UpdateLineAlertPrices(Vertices[0], Vertices[1], Ray0, Ray1);
}

TPoint TPolyLine::PixelOf(int index) const {
    const TFPoint& v = Vertices[index];
    return {TimeAxis()->ValueToPixel(v.x), PriceAxis()->ValueToPixel(v.y)};
}

std::pair<TPoint, TPoint> TPolyLine::DrawnEnds() const {
    const TPoint p1 = PixelOf(0), p2 = PixelOf(1);
    if (p1 == p2)
        return {p1, p2};
    const TPoint end = Ray1 ? RayEnd(p1, p2, lastClip_) : p2;
    const TPoint start = Ray0 ? RayEnd(p2, p1, lastClip_) : p1;
    return {start, end};
}

void TPolyLine::Paint(TCanvas& canvas, const TPaintContext& context) {
    PaintLine(canvas, context, true);
}

void TPolyLine::PaintLine(TCanvas& canvas, const TPaintContext& context, bool withLine) {
    if (!LayerShown() || !TimeAxis() || !PriceAxis())
        return;
    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    ApplyDefaultsIfShared();
    SetLinePen(canvas, context);
    lastClip_ = canvas.ClipRect();
    try {
        if (Vertices.Count() >= 2) {
            if (withLine) {
                const TPoint p1 = PixelOf(0), p2 = PixelOf(1);
                const auto [start, end] = DrawnEnds();
                canvas.MoveTo(p1.x, p1.y);
                canvas.LineTo(p2.x, p2.y);
                if (Ray1 && end != p2)
                    canvas.LineTo(end.x, end.y);
                if (Ray0 && start != p1) {
                    canvas.MoveTo(p1.x, p1.y);
                    canvas.LineTo(start.x, start.y);
                }
            }
            PaintExtras(canvas, context);
        }
    } catch (const EscaleException&) {
        // no scale yet: nothing to draw
    }
    PaintComment(canvas, context);
    canvas.SetPen(pen);
    canvas.SetBrush(brush);
}

void TPolyLine::PaintHandles(TCanvas& canvas, const TPaintContext& context) {
    if (!LayerShown() || !TimeAxis() || !PriceAxis())
        return;
    try {
        std::optional<TPoint> previous;
        for (int i = 0; i < Vertices.Count(); ++i) {
            const TPoint p = PixelOf(i);
            if (previous && *previous == p)
                continue;
            FrameHandle(canvas, HandleSquare(p.x, p.y));
            previous = p;
        }
    } catch (const EscaleException&) {
        // no scale yet: no handles
    }
    if (TBg* comment = GetComment())
        comment->PaintHandles(canvas, context);
}

void TPolyLine::PlaceByMouse(int action, double time, double price) {
    const int last = Vertices.Count() - 1;
    switch (action) {
    case 1:
        currentPoint_ = Vertices[last];
        Vertices.Add(Vertices[last].x, Vertices[last].y);
        break;
    case 2:
        Vertices[last] = {time, price};
        break;
    case 3:
        inCreation_ = false;
        break;
    default:
        break;
    }
}

void TPolyLine::MoveHandleWithKeys(int handle, uint8_t keys, TFPoint p) {
    if (handle < 0 || handle >= Vertices.Count() || !TimeAxis() || !PriceAxis())
        return;
    if (keys == 7 && handle <= 1 && Vertices.Count() >= 2) {
        const TFPoint fixed = Vertices[handle == 0 ? 1 : 0];
        const TFPoint mouse{TimeAxis()->PixelToValueF(p.x), PriceAxis()->PixelToValueF(p.y)};
        Vertices[handle] = PointAlongLine(Distance(fixed, mouse), mouse, fixed, Vertices[0], Vertices[1]);
        return;
    }
    Vertices[handle] = {TimeAxis()->PixelToValue(int(RoundHalfEven(p.x))),
                        PriceAxis()->PixelToValue(int(RoundHalfEven(p.y)))};
}

int TPolyLine::HitTestHandle(TPoint p) {
    if (!TimeAxis() || !PriceAxis())
        return -1;
    try {
        for (int i = 0; i < Vertices.Count(); ++i)
            if (InHandleBox(p, PixelOf(i)))
                return i;
    } catch (const EscaleException&) {
    }
    return -1;
}

TBg* TPolyLine::HitTest(TPoint p) {
    return HitTestShape(p, [&] {
        if (Vertices.Count() < 2)
            return false;
        const TPoint p1 = PixelOf(0), p2 = PixelOf(1);
        if (p1 == p2)
            return HitTestHandle(p) != -1;
        const TPoint start = Ray0 ? RayEnd(p2, p1, lastClip_) : p1;
        const TPoint end = Ray1 ? RayEnd(p1, p2, lastClip_) : p2;
        // Every hit lies within the segment's box widened by the tolerance.
        const int r = LineWidth + ScrnConst().HitTolerance + 1;
        if (p.x < std::min(start.x, end.x) - r || p.x > std::max(start.x, end.x) + r ||
            p.y < std::min(start.y, end.y) - r || p.y > std::max(start.y, end.y) + r)
            return false;
        return PointNearSegment(p, start, end, LineWidth);
    });
}

TBg* TPolyLine::HitTestRect(const TRect& rect, bool flag) {
    return HitTestShapeRect(rect, flag, [&](const TRect& r) {
        if (Vertices.Count() < 2)
            return false;
        const auto [start, end] = DrawnEnds();
        return SegmentIntersectsRect({double(start.x), double(start.y)}, {double(end.x), double(end.y)}, r);
    });
}

std::unique_ptr<TPolyLine> TPolyLine::HitTestSegments(TPoint p) {
    if (!TimeAxis() || !PriceAxis())
        return nullptr;
    try {
        for (int i = 0; i + 1 < Vertices.Count(); ++i) {
            const TPoint a = PixelOf(i), b = PixelOf(i + 1);
            if (std::abs(IntDistance(p, a) + IntDistance(p, b) - IntDistance(a, b)) <=
                ScrnConst().SegmentTolerance) {
                TChartObjectContext c{&PenDepot(), &BrushDepot(), TimeAxis(), PriceAxis(), Layer(), nullptr};
                auto line = std::make_unique<TPolyLine>(c, Vertices[i].x, Vertices[i].y);
                line->Vertices[1] = Vertices[i + 1];
                return line;
            }
        }
    } catch (const EscaleException&) {
    }
    return nullptr;
}

void TPolyLine::MoveByPixels(TFPoint from, TFPoint to) {
    TBg::MoveByPixels(from, to);
    const TFPoint d = ValueShift(from, to);
    for (int i = 0; i < Vertices.Count(); ++i)
        Vertices[i] = {Vertices[i].x + d.x, Vertices[i].y + d.y};
}

std::optional<TBounds> TPolyLine::GetBounds() const {
    if (Vertices.Count() == 0)
        return std::nullopt;
    TBounds b{Vertices[0].x, Vertices[0].x, Vertices[0].y, Vertices[0].y};
    for (const TFPoint& v : Vertices.Points()) {
        b.MinTime = std::min(b.MinTime, v.x);
        b.MaxTime = std::max(b.MaxTime, v.x);
        b.MinPrice = std::min(b.MinPrice, v.y);
        b.MaxPrice = std::max(b.MaxPrice, v.y);
    }
    return b;
}

std::optional<double> TPolyLine::GetMinPrice() const {
    const auto b = TPolyLine::GetBounds(); // its own vertices, whatever a derived tool adds
    return b ? std::optional(b->MinPrice) : std::nullopt;
}

std::optional<double> TPolyLine::GetMaxPrice() const {
    const auto b = TPolyLine::GetBounds(); // its own vertices, whatever a derived tool adds
    return b ? std::optional(b->MaxPrice) : std::nullopt;
}

std::optional<double> TPolyLine::GetMinTime() const {
    const auto b = TPolyLine::GetBounds(); // its own vertices, whatever a derived tool adds
    return b ? std::optional(b->MinTime) : std::nullopt;
}

std::optional<double> TPolyLine::GetMaxTime() const {
    const auto b = TPolyLine::GetBounds(); // its own vertices, whatever a derived tool adds
    return b ? std::optional(b->MaxTime) : std::nullopt;
}

pugi::xml_node TPolyLine::WritePolyLineXML(pugi::xml_node parent, const char* element,
                                           IPrimitivProtertyCorrector* corrector) {
    pugi::xml_node e = parent.append_child(element);
    SaveAlertAttributes(e);
    WriteIntAttr(e, "ray0", Ray0 ? 1 : 0);
    WriteIntAttr(e, "ray1", Ray1 ? 1 : 0);
    if (InstrumentId < 0 && corrector)
        InstrumentId = corrector->GetInstrumentId(); // a new line belongs to the chart it is saved with
    WriteIntAttr(e, "InstrumentId", InstrumentId);
    SaveProperties(e, corrector);
    WriteVertexSet(e, corrector);
    return e;
}

void TPolyLine::WriteVertexSet(pugi::xml_node element, IPrimitivProtertyCorrector* corrector) const {
    pugi::xml_node set = element.append_child("VertexSet");
    for (const TFPoint& v : Vertices.Points()) {
        pugi::xml_node vertex = set.append_child("Vertex");
        WriteFloatAttr(vertex, "x", v.x);
        if (corrector)
            WriteFloatAttr(vertex, "pointDT", corrector->AxisToTime(v.x));
        WriteFloatAttr(vertex, "y", v.y);
    }
}

void TPolyLine::SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) {
    WritePolyLineXML(parent, "PolyLine", corrector);
}

void TPolyLine::RemapTimes(IPrimitivProtertyCorrector* corrector) {
    if (!corrector)
        return;
    for (int i = 0; i < std::min(times_.Count(), Vertices.Count()); ++i)
        Vertices[i].x = corrector->TimeToAxis(times_.Item(i));
}

void TPolyLine::ShiftPrices(double delta) {
    for (int i = 0; i < Vertices.Count(); ++i)
        Vertices[i].y += delta;
    for (TBg* attached : subGroup_->Members())
        if (auto* follower = dynamic_cast<ILineFollower*>(attached))
            follower->ShiftWithOwnerLine(delta);
}

void TPolyLine::ReleaseCorrector() {
    TBg::ReleaseCorrector();
    subGroup_->ReleaseCorrector();
}

TFPoint TPolyLine::Midpoint() const {
    const double x0 = TimeAxis()->ValueToPixelF(Vertices[0].x), x1 = TimeAxis()->ValueToPixelF(Vertices[1].x);
    const double y0 = PriceAxis()->ValueToPixelF(Vertices[0].y),
                 y1 = PriceAxis()->ValueToPixelF(Vertices[1].y);
    const double x = double(RoundHalfEven(x0) + RoundHalfEven((x1 - x0) / 2));
    const double y = double(RoundHalfEven(y0) + RoundHalfEven((y1 - y0) / 2));
    return {TimeAxis()->PixelToValueF(x), PriceAxis()->PixelToValueF(y)};
}

} // namespace korvane
