/*
 * TOrtLine is a vertical or horizontal chart line at one time or one price. It can carry an alert,
 * three handles and a comment, and has hit tests, moves and XML save and load. The orientation
 * decides everywhere whether Time and the time axis or Price and the price axis are used. Paint
 * and PaintHandles store the clip in lastClip_, which HitTestHandle tests against, so handle hits
 * follow the last painted size. Saving also writes the real time through the corrector as
 * "pointDT", and RemapTimes later turns that time back into an axis value for the chart it is
 * shown on.
 */
#include "chart/OrtLine.h"

#include "chart/ChartPens.h"
#include "chart/ChartXML.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/VGridDescr.h"
#include "core/Rounding.h"
#include "core/XMLUtils.h"
#include "settings/DrawingGlobals.h"

#include <cmath>

namespace korvane {

TOrtLine::TOrtLine(const TChartObjectContext& context, double time, double price)
    : TBgWithAlert(context), Time(time), Price(price) {}

std::unique_ptr<TOrtLine> TOrtLine::CreateFromXML(const TChartObjectContext& context,
                                                  const pugi::xml_node& node) {
    // Built at 0, 0 and then filled from the node.
    auto line = NewChartObject<TOrtLine>(context, 0.0, 0.0);
    line->ReadOrtLineXML(context, node);
    return line;
}

void TOrtLine::ReadOrtLineXML(const TChartObjectContext& context, const pugi::xml_node& node) {
    // EbadXMLobjectsFormat passes through as it is; any other exception becomes one with "Bad
    // Ortline format".
    try {
        ReadBaseXML(context, node);
        LoadAlertAttributes(node);
        const int orient = ReadIntAttr(node, "orient");
        // Only 0 and 1 are accepted as orientations.
        if (orient != 0 && orient != 1)
            throw EXMLError("orient");
        Orientation = TOrientation(orient);
        LoadProperties(node); // the defaults depend on the orientation
        Time = ReadFloatAttr(node, "x");
        Price = ReadFloatAttr(node, "y");
        // Cleared before reading, so a line read again does not keep an earlier real time; one is
        // added only when "pointDT" is present.
        times_.Clear();
        if (node.attribute("pointDT"))
            times_.Add(ReadFloatAttr(node, "pointDT"));
    } catch (const EbadXMLobjectsFormat&) {
        throw;
    } catch (const std::exception&) {
        throw EbadXMLobjectsFormat("Bad Ortline format");
    }
}

void TOrtLine::WritePlace(pugi::xml_node e) const {
    WriteIntAttr(e, "orient", int(Orientation));
    WriteFloatAttr(e, "x", Time);
    WriteFloatAttr(e, "y", Price);
}

void TOrtLine::ApplyDefaults() {
    if (Vertical()) {
        Color = ChartObjectColors[ChartColorSlot::OrtLineColor];
        LineWidth = ChartObjectPenWidths[ChartIntSlot::OrtLineWidth];
        // The stored style is clamped to 0–6 before the cast, so for example 9 becomes style 6.
        PenStyle = TPenStyle(std::clamp(ChartObjectPenWidths[ChartIntSlot::OrtLinePS], 0, 6));
    } else {
        Color = ChartObjectColors[ChartColorSlot::HorLineColor];
        LineWidth = ChartObjectPenWidths[ChartIntSlot::HorLineWidth];
        PenStyle = TPenStyle(std::clamp(ChartObjectPenWidths[ChartIntSlot::HorLinePS], 0, 6));
    }
}

void TOrtLine::UpdateAlertPrices() {
    TToolAlert* alert = MutableAlert();
    // A vertical line has no price to alert on; otherwise every alert price is set to the line's
    // price.
    if (!alert || Vertical())
        return;
    for (int i = 0; i < alert->Count; ++i)
        alert->SetPrice(i, Price, true);
}

uint8_t TOrtLine::DefaultAlertMode() const {
    // The option is clamped to the modes 0–2.
    return uint8_t(std::clamp(ChartObjectPenWidths[ChartIntSlot::AlertHorLine], 0, 2));
}

void TOrtLine::Paint(TCanvas& canvas, const TPaintContext& context) {
    // A vertical line needs no price scale: a chart's own lines cross panes of any scale.
    if (!ShownHere() || !LayerShown() || !HasAxes())
        return;
    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    ApplyDefaultsIfShared();
    SetLinePen(canvas, context);
    // Kept for HitTestHandle, which has no canvas.
    lastClip_ = canvas.ClipRect();
    DrawAcross(canvas);
    canvas.SetPen(pen);
    canvas.SetBrush(brush);
    PaintComment(canvas, context);
}

void TOrtLine::DrawAcross(TCanvas& canvas) const {
    const TRect clip = canvas.ClipRect();
    // Without a scale, nothing is drawn and Paint goes on.
    try {
        if (Vertical()) {
            const int x = TimeAxis()->ValueToPixel(Time);
            canvas.MoveTo(x, 0);
            canvas.LineTo(x, clip.Bottom);
        } else {
            const int y = PriceAxis()->ValueToPixel(Price);
            canvas.MoveTo(0, y);
            canvas.LineTo(clip.Right, y);
        }
    } catch (const EscaleException&) {
        // no scale yet: nothing to draw
    }
}

// Two handles sit 3 px in from each end and one in the middle, rounded half to even. For example,
// a clip right edge of 101 puts the middle at 50.5, which rounds to 50; a bottom edge of 200 gives
// a vertical line handles at 3, 197 and 100.
std::array<TPoint, 3> TOrtLine::HandlePoints(const TRect& clip) const {
    if (Vertical()) {
        const int x = TimeAxis()->ValueToPixel(Time);
        return {TPoint{x, 3}, {x, clip.Bottom - 3}, {x, int(RoundHalfEven(clip.Bottom / 2.0))}};
    }
    const int y = PriceAxis()->ValueToPixel(Price);
    return {TPoint{3, y}, {clip.Right - 3, y}, {int(RoundHalfEven(clip.Right / 2.0)), y}};
}

void TOrtLine::PaintHandles(TCanvas& canvas, const TPaintContext& context) {
    if (!ShownHere() || !LayerShown() || !HasAxes())
        return;
    lastClip_ = canvas.ClipRect();
    for (TPoint p : HandlePoints(lastClip_))
        FrameHandle(canvas, HandleSquare(p.x, p.y));
    if (TBg* comment = GetComment())
        comment->PaintHandles(canvas, context);
}

void TOrtLine::PlaceByMouse(int, double time, double price) {
    Time = time;
    Price = price;
}

// The handle index is ignored, since moving any handle moves the whole line to the pointer.
void TOrtLine::MoveHandle(int, TPoint p) {
    if (Vertical())
        Time = TimeAxis()->PixelToValue(p.x);
    else
        Price = PriceAxis()->PixelToValue(p.y);
}

int TOrtLine::HitTestHandle(TPoint p) {
    if (!ShownHere() || !HasAxes())
        return -1;
    // Any of the three handles answers 0.
    for (TPoint h : HandlePoints(lastClip_)) {
        const TRect r = HandleRect(h);
        if (p.x >= r.Left && p.x <= r.Right && p.y >= r.Top && p.y <= r.Bottom)
            return 0;
    }
    return -1;
}

TBg* TOrtLine::HitTest(TPoint p) {
    if (!ShownHere() || !HasAxes())
        return nullptr;
    if (TBg* comment = GetComment())
        if (TBg* hit = comment->HitTest(p))
            return hit;
    if (!LayerOpen())
        return nullptr;
    try {
        if (Vertical())
            return std::abs(TimeAxis()->ValueToPixel(Time) - p.x) <= BoxHitTolerance ? this : nullptr;
        return std::abs(PriceAxis()->ValueToPixel(Price) - p.y) <= BoxHitTolerance ? this : nullptr;
    } catch (const EscaleException&) {
        return nullptr;
    }
}

TBg* TOrtLine::HitTestRect(const TRect& rect, bool flag) {
    if (!ShownHere() || !HasAxes())
        return nullptr;
    if (TBg* comment = GetComment())
        if (TBg* hit = comment->HitTestRect(rect, flag))
            return hit;
    if (!LayerOpen())
        return nullptr;
    try {
        TRect band;
        if (Vertical()) {
            const int x = TimeAxis()->ValueToPixel(Time);
            // The band is 2 px thick and 4096 px long.
            band = {x - 1, 0, x + 1, 4096};
        } else {
            const int y = PriceAxis()->ValueToPixel(Price);
            band = {0, y - 1, 4096, y + 1};
        }
        // The rectangle is normalised first, so it can be dragged in any direction.
        const int l = std::min(rect.Left, rect.Right), r = std::max(rect.Left, rect.Right);
        const int t = std::min(rect.Top, rect.Bottom), b = std::max(rect.Top, rect.Bottom);
        // The overlap must be strict. With a band of 49–51, a rectangle from 51 to 60 gives max 51
        // < min 51, which is false, so just touching an edge is no hit.
        return std::max(band.Left, l) < std::min(band.Right, r) &&
                       std::max(band.Top, t) < std::min(band.Bottom, b)
                   ? this
                   : nullptr;
    } catch (const EscaleException&) {
        return nullptr;
    }
}

// Adds the difference of the two pixel positions converted to values, so the line keeps its offset
// from the pointer instead of jumping to it.
void TOrtLine::MoveByPixels(TFPoint from, TFPoint to) {
    TBg::MoveByPixels(from, to);
    if (Vertical())
        Time += TimeAxis()->PixelToValueF(to.x) - TimeAxis()->PixelToValueF(from.x);
    else
        Price += PriceAxis()->PixelToValueF(to.y) - PriceAxis()->PixelToValueF(from.y);
}

void TOrtLine::SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) {
    pugi::xml_node e = parent.append_child(Vertical() ? "OrtLineVert" : "OrtLineHorz");
    SaveAlertAttributes(e);
    SaveProperties(e, corrector);
    if (InstrumentId < 0 && corrector)
        InstrumentId = corrector->GetInstrumentId(); // a new line belongs to the chart it is saved with
    WriteIntAttr(e, "InstrumentId", InstrumentId);
    WritePlace(e);
    // "pointDT" is written only when a corrector can convert the axis value into a time.
    if (corrector)
        WriteFloatAttr(e, "pointDT", corrector->AxisToTime(Time));
}

void TOrtLine::RemapTimes(IPrimitivProtertyCorrector* corrector) {
    // Without a corrector nothing changes. With one, Time is recomputed only when a real time was
    // read.
    if (!corrector)
        return;
    ShownInstrument = corrector->GetInstrumentId();
    if (times_.Count() > 0)
        Time = corrector->TimeToAxis(times_.Item(0));
}

void TOrtLine::ShiftPrices(double delta) {
    // A vertical line has no price, so it ignores the shift.
    if (!Vertical())
        Price += delta;
}

} // namespace korvane
