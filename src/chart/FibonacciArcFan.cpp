/*
 * Draws, hit-tests and stores two two-point Fibonacci tools: arcs, which are half or full ellipses
 * centred on the second point, and fans, which are rays from the earlier point toward price levels
 * between the two points. Both keep their levels in a TFibLevelTable, filled either from option
 * slots or from the "FibonachiItems" list. Geometry is cached between calls. The arc recomputes
 * its pixel radii on paint, placement and handle moves. The fan recomputes its price lengths on
 * placement and handle moves, and reads them from XML on load; it stores its ray ends while
 * painting, and the next hit tests use them. Labels are drawn under a TLabelScope, so the canvas
 * font and brush come back afterwards.
 */
#include "chart/FibonacciArcFan.h"

#include "chart/BaseFibonachi.h"
#include "chart/ChartXML.h"
#include "chart/GridDescriptor.h"
#include "chart/VGridDescr.h"
#include "core/FloatText.h"
#include "core/Rounding.h"
#include "core/XMLUtils.h"
#include "settings/DrawingGlobals.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvane {

namespace {

// Option booleans live in the pen-width table: a slot reads as set when its value is non-zero, and
// at() throws on a slot past the table.
bool PenFlag(int slot) {
    return ChartObjectPenWidths.at(size_t(slot)) != 0;
}

// Colour, width, style and font of a tool from its option slots.
void ApplyLook(TBg& tool, int color, int width, int style, int font) {
    tool.Color = ChartObjectColors.at(size_t(color));
    tool.LineWidth = ChartObjectPenWidths.at(size_t(width));
    // The style also comes from the pen-width table and is clamped to 0..6 so it stays a TPenStyle
    // value; a null font slot leaves the tool's font unchanged.
    tool.PenStyle = TPenStyle(std::clamp(ChartObjectPenWidths.at(size_t(style)), 0, 6));
    if (const TFontDesc* f = ChartObjectFonts.at(size_t(font)))
        tool.Font = *f;
}

// Half an ellipse from its left to its right end, above the centre or below it.
std::vector<TPoint> HalfEllipse(int cx, int cy, int rx, int ry, bool upper) {
    // Forty-eight segments make 49 points, with t running from pi at the left end (cx - rx) to 0
    // at the right end (cx + rx). With rx 100 and ry 50, the middle point at t = pi/2 is (cx, cy -
    // 50) for the upper half, because screen y grows downward.
    constexpr int Steps = 48;
    constexpr double Pi = 3.14159265358979323846;
    std::vector<TPoint> points;
    points.reserve(Steps + 1);
    for (int k = 0; k <= Steps; ++k) {
        const double t = Pi - Pi * k / Steps;
        const double dy = ry * std::sin(t);
        points.push_back(
            {cx + int(RoundHalfEven(rx * std::cos(t))), cy + int(RoundHalfEven(upper ? -dy : dy))});
    }
    return points;
}

// True when any segment between consecutive points meets the rectangle; fewer than two points
// never meet it.
bool PolylineMeetsRect(const std::vector<TPoint>& points, const TRect& rect) {
    for (size_t k = 1; k < points.size(); ++k)
        if (SegmentIntersectsRect({double(points[k - 1].x), double(points[k - 1].y)},
                                  {double(points[k].x), double(points[k].y)}, rect))
            return true;
    return false;
}

// Labels and outlines drawn over the candles: transparent, in the tool's font.
class TLabelScope {
public:
    // Saves the canvas font and brush, then sets the tool's label font and a clear brush. The
    // destructor puts both back, and copying is deleted so they are restored only once.
    TLabelScope(TCanvas& canvas, const TBg& tool)
        : canvas_(canvas), font_(canvas.Font()), brush_(canvas.Brush()) {
        canvas.SetFont(LabelFont(tool));
        ClearBrush(canvas);
    }
    ~TLabelScope() {
        canvas_.SetFont(font_);
        canvas_.SetBrush(brush_);
    }
    TLabelScope(const TLabelScope&) = delete;
    TLabelScope& operator=(const TLabelScope&) = delete;

private:
    TCanvas& canvas_;
    TFontDesc font_;
    TBrush brush_;
};

} // namespace

// --- level table ----------------------------------------------------------------------------

void TFibLevelTable::ApplyDefaults(int checked0Slot, int percent0Slot) {
    // Level i takes its checked flag from slot checked0Slot + i and its percent from
    // ChartObjectLevels at percent0Slot + i; the arc, for example, uses flags 137..152 and
    // percents 48..63.
    for (int i = 0; i < Count; ++i) {
        Checked[size_t(i)] = PenFlag(checked0Slot + i);
        Percent[size_t(i)] = ChartObjectLevels.at(size_t(percent0Slot + i));
    }
}

// Each item is read into locals, and its length is stored, before Checked and Percent change. When
// an item raises, the items before it keep their new values, while the failing item's flag and
// percent are left as they were.
void TFibLevelTable::Read(const pugi::xml_node& items, std::array<double, Count>* lengths) {
    if (!items)
        throw std::invalid_argument("no levels");
    int i = 0;
    for (pugi::xml_node item : items.children("Item")) {
        if (i >= Count)
            break;
        const bool checked = ReadIntAttr(item, "Checked") != 0;
        const double percent = ReadFloatAttr(item, "Percent");
        if (lengths)
            (*lengths)[size_t(i)] = ReadFloatAttr(item, "Length");
        Checked[size_t(i)] = checked;
        Percent[size_t(i)] = percent;
        ++i;
    }
}

// All sixteen items are always written in order, so Read finds them again by position; Length is
// written only when a lengths array is passed.
void TFibLevelTable::Write(pugi::xml_node parent, const std::array<double, Count>* lengths) const {
    pugi::xml_node items = parent.append_child("FibonachiItems");
    for (int i = 0; i < Count; ++i) {
        pugi::xml_node item = items.append_child("Item");
        WriteIntAttr(item, "Checked", Checked[size_t(i)] ? 1 : 0);
        WriteFloatAttr(item, "Percent", Percent[size_t(i)]);
        if (lengths)
            WriteFloatAttr(item, "Length", (*lengths)[size_t(i)]);
    }
}

bool TFibLevelTable::AnyChecked(const std::function<bool(int)>& hit) const {
    // The && makes hit run only for checked levels.
    return AnyPart(Count, [&](int i) { return Checked[size_t(i)] && hit(i); });
}

std::string TFibLevelTable::LabelText(double percent) {
    return FloatToStr(percent) + "%";
}

// --- arc ------------------------------------------------------------------------------------

TFibonacciArc::TFibonacciArc(const TChartObjectContext& context, double time, double price)
    : TPolyLine(context, time, price) {}

// ReadPolyLineXML runs outside the try, so its exceptions pass through unchanged; every
// std::exception from the attributes or levels becomes EbadXMLobjectsFormat.
std::unique_ptr<TFibonacciArc> TFibonacciArc::CreateFromXML(const TChartObjectContext& context,
                                                            const pugi::xml_node& node) {
    auto arc = NewChartObject<TFibonacciArc>(context, 0.0, 0.0);
    arc->ReadPolyLineXML(context, node.child("PolyLine"));
    try {
        arc->FullArc = ReadIntAttr(node, "FullArc") != 0;
        // Only FullArc is required; ShowConnector and ShowPercent keep their defaults (true) when
        // absent.
        if (node.attribute("ShowConnector"))
            arc->ShowConnector = ReadIntAttr(node, "ShowConnector") != 0;
        if (node.attribute("ShowPercent"))
            arc->ShowPercent = ReadIntAttr(node, "ShowPercent") != 0;
        arc->Levels.Read(node.child("FibonachiItems"), nullptr);
    } catch (const std::exception&) {
        throw EbadXMLobjectsFormat("Bad fibonacci arc format");
    }
    return arc;
}

void TFibonacciArc::ApplyDefaults() {
    // Look, levels and flags come from fixed option slots; the level flags take 137..152, so the
    // three arc flags follow at 153..155.
    ApplyLook(*this, 89, 135, 136, 34);
    Levels.ApplyDefaults(137, 48);
    FullArc = PenFlag(153);
    ShowConnector = PenFlag(154);
    ShowPercent = PenFlag(155);
}

// The vertex distance is measured in scaled units, d = hypot(dx * st, dy / sp), and turned back
// into separate x and y pixel half-axes, so a level keeps its shape as the axis rates change. With
// both rates at 1 and the points 30 and 40 pixels apart, d is 50 and a 61.8% level gets rx = ry =
// 30.9. Non-finite results leave the previous radii in place. The three callers catch
// EscaleException from here.
void TFibonacciArc::ComputeRadii() {
    if (!TimeAxis() || !PriceAxis())
        return;
    const TPoint p0 = PixelOf(0), p1 = PixelOf(1);
    const double st = TimeAxis()->arcScalerate, sp = PriceAxis()->arcScalerate;
    const double d = std::hypot((p1.x - p0.x) * st, (p1.y - p0.y) / sp);
    if (!std::isfinite(d))
        return;
    const double unitX = d / st, unitY = d * sp;
    for (int i = 0; i < TFibLevelTable::Count; ++i) {
        const double rx = Levels.Percent[size_t(i)] * unitX / 100,
                     ry = Levels.Percent[size_t(i)] * unitY / 100;
        if (std::isfinite(rx))
            radiusX_[size_t(i)] = rx;
        if (std::isfinite(ry))
            radiusY_[size_t(i)] = ry;
    }
}

void TFibonacciArc::Paint(TCanvas& canvas, const TPaintContext& context) {
    if (!LayerShown() || !TimeAxis() || !PriceAxis())
        return;
    try {
        // Radii are refreshed on every paint so they follow zoom and scroll; with no scale yet,
        // nothing is drawn at all.
        ComputeRadii();
    } catch (const EscaleException&) {
        return; // no scale yet
    }
    // In NotXor mode the connector between the points is drawn whatever ShowConnector says.
    PaintLine(canvas, context, ShowConnector || context.Mode == TPenMode::NotXor); // the arcs in PaintExtras
}

void TFibonacciArc::PaintExtras(TCanvas& canvas, const TPaintContext& context) {
    const TLabelScope scope(canvas, *this);
    // Every level is centred on the second vertex's pixel and uses the radii from the last
    // ComputeRadii.
    const TPoint c = PixelOf(1);
    const bool upper = Upper();
    for (int i = 0; i < TFibLevelTable::Count; ++i) {
        if (!Levels.Checked[size_t(i)])
            continue;
        const int rx = int(RoundHalfEven(radiusX_[size_t(i)])), ry = int(RoundHalfEven(radiusY_[size_t(i)]));
        // The drawn half is the upper one when the first point is higher in price; FullArc adds
        // the other half.
        canvas.Polyline(HalfEllipse(c.x, c.y, rx, ry, IsFirstPointHigher()));
        if (FullArc)
            canvas.Polyline(HalfEllipse(c.x, c.y, rx, ry, !IsFirstPointHigher()));
        if (ShowPercent && context.Mode != TPenMode::NotXor) {
            const std::string text = TFibLevelTable::LabelText(Levels.Percent[size_t(i)]);
            const TSize size = canvas.TextExtent(text);
            // The label sits centred over the arc's top when Upper() holds (always so with
            // FullArc), and otherwise just under its bottom. With ry 40, a 12-pixel text and c.y
            // 200, it starts at y 148 and ends on the arc at 160.
            canvas.TextOut(c.x - size.cx / 2, upper ? c.y - ry - size.cy : c.y + ry, text);
        }
    }
}

void TFibonacciArc::PlaceByMouse(int action, double time, double price) {
    TPolyLine::PlaceByMouse(action, time, price);
    try {
        // Scale errors while placing are swallowed, and the radii keep their last values until the
        // next successful computation.
        ComputeRadii();
    } catch (const EscaleException&) {
    }
}

void TFibonacciArc::MoveHandle(int handle, TPoint p) {
    TPolyLine::MoveHandle(handle, p);
    try {
        ComputeRadii();
    } catch (const EscaleException&) {
    }
}

TBg* TFibonacciArc::HitTest(TPoint p) {
    return HitTestShape(
        p,
        [&] {
            const TPoint c = PixelOf(1);
            const bool upper = IsFirstPointHigher();
            // Without FullArc only the drawn half can hit: with the upper half drawn, a point
            // below the centre misses.
            if (!FullArc && (upper ? p.y > c.y : p.y < c.y))
                return false;
            // The tolerance e is half the pen width plus one, rounded half to even: widths 1, 2
            // and 3 give 1.5, 2 and 2.5, which all round to 2.
            const double e = double(RoundHalfEven((LineWidth + 2) / 2.0));
            const double dx = p.x - c.x, dy = p.y - c.y;
            // Inside requires both half-axes to be positive. When rx - e or ry - e is not
            // positive, the inner test fails and the whole ellipse counts: radii of 1 with e 2 hit
            // anywhere within the 3-pixel ellipse.
            const auto inside = [&](double a, double b) {
                return a > 0 && b > 0 && (dx * dx) / (a * a) + (dy * dy) / (b * b) <= 1.0;
            };
            return Levels.AnyChecked([&](int i) {
                const double rx = double(RoundHalfEven(radiusX_[size_t(i)]));
                const double ry = double(RoundHalfEven(radiusY_[size_t(i)]));
                return inside(rx + e, ry + e) && !inside(rx - e, ry - e);
            });
        },
        THitLayer::Ignored);
}

TBg* TFibonacciArc::HitTestRect(const TRect& rect, bool flag) {
    // Uses the same rounded radii and 48-segment halves as the paint, so a rectangle hits what is
    // drawn rather than the exact curve.
    return HitTestShapeRect(rect, flag, [&](const TRect& r) {
        const TPoint c = PixelOf(1);
        return Levels.AnyChecked([&](int i) {
            const int rx = int(RoundHalfEven(radiusX_[size_t(i)])),
                      ry = int(RoundHalfEven(radiusY_[size_t(i)]));
            return PolylineMeetsRect(HalfEllipse(c.x, c.y, rx, ry, IsFirstPointHigher()), r) ||
                   (FullArc && PolylineMeetsRect(HalfEllipse(c.x, c.y, rx, ry, !IsFirstPointHigher()), r));
        });
    });
}

// Starts from the vertices' earliest or latest time and widens it to each checked level's edge, at
// the centre column minus or plus rx. Both halves span the same width, so FullArc does not matter.
// Without axes, or after a scale error, the span found so far stands.
std::optional<double> TFibonacciArc::TimeExtent(int sign) const {
    double t = sign < 0 ? std::min(Vertices[0].x, Vertices[1].x) : std::max(Vertices[0].x, Vertices[1].x);
    if (!TimeAxis() || !PriceAxis())
        return t;
    try {
        const int cx = PixelOf(1).x;
        for (int i = 0; i < TFibLevelTable::Count; ++i)
            if (Levels.Checked[size_t(i)]) {
                const double edge =
                    TimeAxis()->PixelToValue(cx + sign * int(RoundHalfEven(radiusX_[size_t(i)])));
                t = sign < 0 ? std::min(t, edge) : std::max(t, edge);
            }
    } catch (const EscaleException&) {
    }
    return t;
}

std::optional<double> TFibonacciArc::GetMinTime() const {
    return TimeExtent(-1);
}

std::optional<double> TFibonacciArc::GetMaxTime() const {
    return TimeExtent(1);
}

std::optional<TBounds> TFibonacciArc::GetBounds() const {
    // Times include the arcs; prices come from the inherited GetMinPrice and GetMaxPrice.
    return TBounds{*GetMinTime(), *GetMaxTime(), *GetMinPrice(), *GetMaxPrice()};
}

void TFibonacciArc::SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) {
    // The polyline's own data goes inside the FibonacciArc element, followed by the flags and the
    // levels, without lengths.
    pugi::xml_node e = parent.append_child("FibonacciArc");
    TPolyLine::SaveToXML(e, corrector);
    WriteIntAttr(e, "FullArc", FullArc ? 1 : 0);
    WriteIntAttr(e, "ShowConnector", ShowConnector ? 1 : 0);
    WriteIntAttr(e, "ShowPercent", ShowPercent ? 1 : 0);
    Levels.Write(e, nullptr);
}

// --- fan ------------------------------------------------------------------------------------

TFibFans::TFibFans(const TChartObjectContext& context, double time, double price)
    : TPolyLine(context, time, price) {}

std::unique_ptr<TFibFans> TFibFans::CreateAt(const TChartObjectContext& context, int32_t instrumentId,
                                             int32_t interval, TQuoteSide side, double time, double price) {
    // One alert slot per level, sixteen in all.
    return NewToolWithAlert<TFibFans>(context, instrumentId, interval, side, TFibLevelTable::Count, time,
                                      price);
}

std::unique_ptr<TFibFans> TFibFans::CreateFromXML(const TChartObjectContext& context,
                                                  const pugi::xml_node& node) {
    // All three flags are required here. The stored lengths are read back into lengths_ rather
    // than recomputed from the vertices, so they stand until the next placement or handle move.
    // The alert is refreshed only once everything has been read.
    auto fan = NewChartObject<TFibFans>(context, 0.0, 0.0);
    fan->ReadPolyLineXML(context, node.child("PolyLine"));
    try {
        fan->ExtendRight = ReadIntAttr(node, "ExtendRight") != 0;
        fan->ShowConnector = ReadIntAttr(node, "ShowConnector") != 0;
        fan->ShowPercent = ReadIntAttr(node, "ShowPercent") != 0;
        fan->Levels.Read(node.child("FibonachiItems"), &fan->lengths_);
    } catch (const std::exception&) {
        throw EbadXMLobjectsFormat("Bad fibonacci fan format");
    }
    fan->RefreshAlert();
    return fan;
}

void TFibFans::ApplyDefaults() {
    ApplyLook(*this, 90, 156, 157, 35);
    Levels.ApplyDefaults(158, 64);
    ExtendRight = PenFlag(174);
    ShowConnector = PenFlag(175);
    ShowPercent = PenFlag(176);
}

uint8_t TFibFans::DefaultAlertMode() const {
    // The default alert mode comes from pen-width slot 239, clamped to 0..2.
    return uint8_t(std::clamp(ChartObjectPenWidths[239], 0, 2));
}

void TFibFans::ComputeLengths() {
    // Each length is the level's percent of the absolute price range between the points: prices
    // 100 and 120 give 7.64 for 38.2%.
    const double range = std::fabs(Vertices[0].y - Vertices[1].y);
    for (int i = 0; i < TFibLevelTable::Count; ++i)
        lengths_[size_t(i)] = Levels.Percent[size_t(i)] * range / 100;
}

double TFibFans::LevelPrice(int i) const {
    // Levels always run from the later point's price toward the earlier one's; the sign flips
    // exactly when later-ness and higher-ness name different vertices. With the earlier point at
    // 100 and the later at 120, 38.2% gives 120 - 7.64 = 112.36, 100% gives 100 and 0% gives 120.
    // Equal times make vertex 0 the later one.
    const double base = Later().y;
    return IsSecondPointLater() != IsFirstPointHigher() ? base - lengths_.at(size_t(i))
                                                        : base + lengths_.at(size_t(i));
}

void TFibFans::UpdateAlertPrices() {
    // Every slot watches the ray from the origin toward its level under the later point.
    for (int i = 0; i < TFibLevelTable::Count; ++i)
        SetLineAlertPrice(i, Origin(), {Later().x, LevelPrice(i)}, false, ExtendRight);
}

void TFibFans::Paint(TCanvas& canvas, const TPaintContext& context) {
    PaintLine(canvas, context, ShowConnector || context.Mode == TPenMode::NotXor); // the rays in PaintExtras
}

void TFibFans::PaintExtras(TCanvas& canvas, const TPaintContext& context) {
    const TLabelScope scope(canvas, *this);
    // Rays start at the earlier vertex's pixel and aim at each level's row under the later vertex;
    // RayEnd carries that direction on to the last clip rectangle.
    const TPoint origin{TimeAxis()->ValueToPixel(Origin().x), PriceAxis()->ValueToPixel(Origin().y)};
    const int farX = TimeAxis()->ValueToPixel(Later().x);
    for (int i = 0; i < TFibLevelTable::Count; ++i) {
        if (!Levels.Checked[size_t(i)])
            continue;
        const int ly = PriceAxis()->ValueToPixel(LevelPrice(i));
        const TPoint end = ExtendRight ? RayEnd(origin, {farX, ly}, LastClip()) : TPoint{farX, ly};
        // The end is cached for HitTest and HitTestRect, which use it until the next paint;
        // unchecked levels keep stale ends that AnyChecked never reads.
        ends_[size_t(i)] = end;
        canvas.MoveTo(origin.x, origin.y);
        canvas.LineTo(end.x, end.y);
        if (ShowPercent && context.Mode != TPenMode::NotXor) {
            const std::string text = TFibLevelTable::LabelText(Levels.Percent[size_t(i)]);
            // The label stays at the later point's column, centred on the level's row, even when
            // the ray runs on to the edge.
            canvas.TextOut(farX, ly - canvas.TextExtent(text).cy / 2, text);
        }
    }
}

void TFibFans::PlaceByMouse(int action, double time, double price) {
    TPolyLine::PlaceByMouse(action, time, price);
    // Lengths depend only on the vertices' prices and the percents, so they are rebuilt whenever a
    // vertex moves.
    ComputeLengths();
}

void TFibFans::MoveHandle(int handle, TPoint p) {
    TPolyLine::MoveHandle(handle, p);
    ComputeLengths();
}

TBg* TFibFans::HitTest(TPoint p) {
    return HitTestShape(p, [&] {
        // The origin comes from the current vertices and the ends from the last paint; LineWidth
        // serves as the distance tolerance.
        const TPoint origin{TimeAxis()->ValueToPixel(Origin().x), PriceAxis()->ValueToPixel(Origin().y)};
        return Levels.AnyChecked(
            [&](int i) { return PointNearSegment(p, origin, ends_[size_t(i)], LineWidth); });
    });
}

TBg* TFibFans::HitTestRect(const TRect& rect, bool flag) {
    return HitTestShapeRect(rect, flag, [&](const TRect& r) {
        const TFPoint origin{double(TimeAxis()->ValueToPixel(Origin().x)),
                             double(PriceAxis()->ValueToPixel(Origin().y))};
        return Levels.AnyChecked([&](int i) {
            return SegmentIntersectsRect(origin, {double(ends_[size_t(i)].x), double(ends_[size_t(i)].y)}, r);
        });
    });
}

std::optional<double> TFibFans::GetMaxPrice() const {
    // Empty when no level is checked, which also makes GetBounds empty.
    std::optional<double> result;
    for (int i = 0; i < TFibLevelTable::Count; ++i)
        if (Levels.Checked[size_t(i)])
            result = std::max(result.value_or(-HUGE_VAL), Later().y + lengths_[size_t(i)]);
    return result;
}

std::optional<double> TFibFans::GetMinPrice() const {
    std::optional<double> result;
    for (int i = 0; i < TFibLevelTable::Count; ++i)
        if (Levels.Checked[size_t(i)])
            result = std::min(result.value_or(HUGE_VAL), Later().y - lengths_[size_t(i)]);
    return result;
}

std::optional<TBounds> TFibFans::GetBounds() const {
    // The inherited bounds give the time span, and the price span is replaced by the levels'; the
    // result is empty if either is missing.
    std::optional<TBounds> b = TPolyLine::GetBounds();
    const auto low = GetMinPrice(), high = GetMaxPrice();
    if (!b || !low || !high)
        return std::nullopt;
    b->MinPrice = *low;
    b->MaxPrice = *high;
    return b;
}

void TFibFans::SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) {
    // Lengths are written with the levels so CreateFromXML can restore them.
    pugi::xml_node e = parent.append_child("FibonacciFan");
    TPolyLine::SaveToXML(e, corrector);
    WriteIntAttr(e, "ExtendRight", ExtendRight ? 1 : 0);
    WriteIntAttr(e, "ShowConnector", ShowConnector ? 1 : 0);
    WriteIntAttr(e, "ShowPercent", ShowPercent ? 1 : 0);
    Levels.Write(e, &lengths_);
}

} // namespace korvane
