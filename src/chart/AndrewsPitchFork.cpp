/*
 * Draws an Andrews pitchfork: a pivot A at (EndX, EndY) and a median_ polyline whose two vertices
 * are the reaction points B and C, with their midpoint M cached in StartX and StartY. Paint
 * recomputes M, draws the A–M connector and, for each checked level, places TAFline objects in
 * lines_ slots 2i and 2i + 1 parallel to A–M, shifted by ±f·(M − B); hit tests and the price and
 * time extremes then read those placed lines, so they reflect the last Paint. Handles 0 and 1
 * belong to the median and 2 is A. SaveToXML and CreateFromXML store points, flags, levels,
 * colours and the median.
 */
#include "chart/AndrewsPitchFork.h"

#include "chart/ChartPens.h"
#include "chart/ChartXML.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/VGridDescr.h"
#include "core/DetailedLog.h"
#include "core/FloatText.h"
#include "core/NumberText.h"
#include "core/Rounding.h"
#include "core/XMLUtils.h"
#include "settings/DrawingGlobals.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

constexpr const char* PitchForkBadFormat = "Bad Andrews PitchFork format";
// Pixel tolerance shared by the body hit tests.
constexpr int Tolerance = 5;

// The rounded distance of P from the infinite line through U and V (U = V: from U).
int LineDistance(TPoint p, TPoint u, TPoint v) {
    // Worked example: P = (0, 3), U = (0, 0), V = (4, 0) gives |4·3 − 0·0| / 4 = 3.
    const double dx = v.x - u.x, dy = v.y - u.y, len = std::hypot(dx, dy);
    if (len == 0)
        return IntDistance(p, u);
    return int(RoundHalfEven(std::fabs(dx * (p.y - u.y) - dy * (p.x - u.x)) / len));
}

// P lies beyond `from` as seen from `origin`, the margin added toward `origin` (per axis; an
// axis without direction allows the tolerance either way).
bool Beyond(int p, int from, int origin, int margin) {
    // Example with margin −5, from = 100, origin = 150: only p ≤ 95 passes, so the point must lie
    // at least 5 pixels past `from` on the side away from origin; a positive margin widens
    // instead.
    if (from < origin)
        return p <= from + margin;
    if (from > origin)
        return p >= from - margin;
    // The margin is not used on this axis; only Tolerance applies.
    return std::abs(p - from) <= Tolerance;
}

} // namespace

TAndrewsPitchFork::TAndrewsPitchFork(const TChartObjectContext& context, double time, double price)
    : TBg(context), StartX(time), StartY(price), EndX(time), EndY(price) {
    // The level lines start empty at (0, 0) and get their vertices in Paint; the median starts as
    // one point at the creation point, where A and M also are.
    BuildLines();
    median_ = std::make_unique<TPolyLine>(LineContext(), time, price);
}

TAndrewsPitchFork::~TAndrewsPitchFork() = default;

TChartObjectContext TAndrewsPitchFork::LineContext() {
    // Level lines and the median share the fork's pens, brushes, axes and layer, so their pixels
    // agree with the fork's.
    return {&PenDepot(), &BrushDepot(), TimeAxis(), PriceAxis(), Layer(), nullptr};
}

void TAndrewsPitchFork::BuildLines() {
    for (auto& line : lines_)
        line = std::make_unique<TAFline>(LineContext(), 0.0, 0.0);
}

void TAndrewsPitchFork::ApplyDefaults() {
    Color = ChartObjectColors[109];
    highColor = ChartObjectColors[110];
    lowColor = ChartObjectColors[111];
    LineWidth = ChartObjectPenWidths[209];
    // A stored style outside 0..6 is clamped; the font is taken only when the table has one.
    PenStyle = TPenStyle(std::clamp(ChartObjectPenWidths[210], 0, 6));
    if (const TFontDesc* font = ChartObjectFonts[40])
        Font = *font;
    Levels.ApplyDefaults(215, 82);
    ExtendRight = ChartObjectPenWidths[211] != 0;
    ExtendLeft = ChartObjectPenWidths[212] != 0;
    ShowConnector = ChartObjectPenWidths[213] != 0;
    ShowPercent = ChartObjectPenWidths[214] != 0;
}

TPoint TAndrewsPitchFork::Pixel(TFPoint v) const {
    return {TimeAxis()->ValueToPixel(v.x), PriceAxis()->ValueToPixel(v.y)};
}

TFPoint TAndrewsPitchFork::Value(TPoint p) const {
    return {TimeAxis()->PixelToValue(p.x), PriceAxis()->PixelToValue(p.y)};
}

TFPoint TAndrewsPitchFork::FValue(TFPoint p) const {
    return {TimeAxis()->PixelToValueF(p.x), PriceAxis()->PixelToValueF(p.y)};
}

void TAndrewsPitchFork::CenterStart() {
    if (!TimeAxis() || !PriceAxis())
        return;
    try {
        // Midpoint can throw EscaleException; then the cached M keeps its old value.
        const TFPoint m = median_->Midpoint();
        StartX = m.x;
        StartY = m.y;
    } catch (const EscaleException&) {
    }
}

double TAndrewsPitchFork::WidestLevel() const {
    // 0 when no level is checked, which makes Paint draw the median and collapses the crossbar in
    // HitTestBody to M.
    double widest = 0;
    for (int i = 0; i < TFibLevelTable::Count; ++i)
        if (Levels.Checked[size_t(i)])
            widest = std::max(widest, Levels.Percent[size_t(i)]);
    return widest;
}

void TAndrewsPitchFork::PlaceLevel(int j, TFPoint from, TFPoint far, TFPoint shift, TColor color,
                                   const std::string& text, TCanvas& canvas, const TPaintContext& context) {
    TAFline& line = *lines_[size_t(j)];
    const TPoint p0 = Pixel({from.x + shift.x, from.y + shift.y});
    const TPoint p1 = Pixel({far.x + shift.x, far.y + shift.y});
    // The far end is pushed along p0→p1 to the last clip rectangle's edge, so the level line spans
    // the visible area; the vertices are written even when painting is skipped below, so hit tests
    // still find the line.
    line.Vertices[0] = Value(p0);
    line.Vertices[1] = Value(p0 == p1 ? p1 : RayEnd(p0, p1, lastClip_));
    // Drawing the median's exact segment a second time in an XOR-type mode would cancel it, since
    // such a mode drawn twice restores the pixels.
    if (context.Mode == TPenMode::NotXor && p0 == median_->PixelOf(0) && p1 == median_->PixelOf(1))
        return; // the median line's own segment
    line.SetOwnLook(true);
    line.Color = color;
    line.LineWidth = LineWidth;
    line.PenStyle = PenStyle;
    line.Font = Font;
    line.Ray0 = median_->Ray0;
    // Level lines take their rays from the median, which Paint sets from ExtendLeft and
    // ExtendRight.
    line.Ray1 = median_->Ray1;
    line.Text = text;
    line.Paint(canvas, context);
}

void TAndrewsPitchFork::Paint(TCanvas& canvas, const TPaintContext& context) {
    if (!LayerShown() || !TimeAxis() || !PriceAxis())
        return;
    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    ApplyDefaultsIfShared();
    SetLinePen(canvas, context);
    lastClip_ = canvas.ClipRect();
    try {
        median_->SetOwnLook(true);
        median_->Color = GetColor();
        median_->LineWidth = LineWidth;
        median_->PenStyle = PenStyle;
        median_->Ray1 = ExtendRight;
        median_->Ray0 = ExtendLeft;
        // M is recomputed on each paint and written back, so StartX and StartY follow any change
        // to B or C.
        const TFPoint m = median_->Midpoint();
        StartX = m.x;
        StartY = m.y;
        const TPoint a = Pixel({EndX, EndY}), mp = Pixel(m);
        // A fork not yet opened points straight up.
        const TPoint farPixel = a == mp ? TPoint{mp.x, lastClip_.Top} : RayEnd(a, mp, lastClip_);
        // far is where the ray from A through M leaves the clip rectangle, so every level line
        // runs to the edge of the visible area.
        const TFPoint far = Value(farPixel);
        // In NotXor mode the connector is always drawn, so it stays visible while the fork is
        // dragged.
        if (ShowConnector || context.Mode == TPenMode::NotXor) {
            canvas.MoveTo(a.x, a.y);
            canvas.LineTo(mp.x, mp.y);
        }
        const TFPoint b = median_->Vertices[0];
        // h = M − B in chart values. Worked example: the 100 % level has f = 1, and M + h is C
        // because M is the midpoint of B and C; the −h line passes through B.
        const TFPoint h{m.x - b.x, m.y - b.y};
        const auto blended = [&](TColor c) { return Layer() ? Layer()->BlendColor(c) : c; };
        for (int i = 0; i < TFibLevelTable::Count; ++i) {
            if (!Levels.Checked[size_t(i)])
                continue;
            // A 0 % level uses slot 2i only, passes through M and gets the main colour; a non-zero
            // level also fills slot 2i + 1.
            const double p = Levels.Percent[size_t(i)], f = p / 100;
            const std::string text = ShowPercent ? FloatToStr(p) : std::string();
            // Positive shifts (toward C) take lowColor and negative ones (toward B) highColor,
            // each blended through the layer when there is one.
            PlaceLevel(2 * i, m, far, {f * h.x, f * h.y},
                       blended(p != 0 ? GetLineColorFor(lowColor) : GetColor()), text, canvas, context);
            if (p != 0)
                PlaceLevel(2 * i + 1, m, far, {-f * h.x, -f * h.y}, blended(GetLineColorFor(highColor)), text,
                           canvas, context);
        }
        const double widest = WidestLevel() / 100;
        // Past 100 % the B–C median segment is replaced by a longer crossbar through M; with 161.8
        // % as the widest checked level it runs from M + 1.618h to M − 1.618h.
        if (widest > 1) {
            const TPoint p = Pixel({m.x + widest * h.x, m.y + widest * h.y});
            const TPoint q = Pixel({m.x - widest * h.x, m.y - widest * h.y});
            canvas.MoveTo(p.x, p.y);
            canvas.LineTo(q.x, q.y);
        } else {
            median_->Paint(canvas, context);
        }
    } catch (const EscaleException&) {
        // no scale yet: nothing to draw
    }
    PaintComment(canvas, context);
    canvas.SetPen(pen);
    canvas.SetBrush(brush);
}

void TAndrewsPitchFork::PaintHandles(TCanvas& canvas, const TPaintContext& context) {
    if (!LayerShown() || !TimeAxis() || !PriceAxis())
        return;
    // Reaction point handles first, then A; a scale error only skips A's square.
    median_->PaintHandles(canvas, context);
    try {
        const TPoint a = Pixel({EndX, EndY});
        FrameHandle(canvas, HandleSquare(a.x, a.y));
    } catch (const EscaleException&) {
    }
    if (TBg* comment = GetComment())
        comment->PaintHandles(canvas, context);
}

void TAndrewsPitchFork::PlaceByMouse(int, double time, double price) {
    // During creation only A follows the mouse; B, C and M stay at the starting point.
    EndX = time;
    EndY = price;
}

int TAndrewsPitchFork::HitTestHandle(TPoint p) {
    const int handle = median_->HitTestHandle(p);
    // The median's handles win over A when both lie under the point.
    if (handle == 0 || handle == 1)
        return handle;
    if (!TimeAxis() || !PriceAxis())
        return -1;
    try {
        const TPoint a = Pixel({EndX, EndY});
        // A's handle is a 12 × 12 square around A's pixel, from −6 inclusive to +6 exclusive on
        // each axis.
        if (p.x >= a.x - 6 && p.x < a.x + 6 && p.y >= a.y - 6 && p.y < a.y + 6)
            return 2;
    } catch (const EscaleException&) {
    }
    return -1;
}

void TAndrewsPitchFork::MoveHandle(int handle, TPoint p) {
    if (!TimeAxis() || !PriceAxis())
        return;
    try {
        if (handle == 0 || handle == 1) {
            median_->MoveHandle(handle, p);
            // Keeps StartX and StartY at the new midpoint.
            CenterStart();
        } else if (handle == 2) {
            const TPoint mp = Pixel(median_->Midpoint());
            const TFPoint m{double(mp.x), double(mp.y)};
            const TPoint ap = Pixel({EndX, EndY});
            const TFPoint a{double(ap.x), double(ap.y)}, mouse{double(p.x), double(p.y)};
            // A stays on the line through M and A, as far from M as the mouse is, on its side.
            const TFPoint moved = a == m ? mouse : PointAlongLine(Distance(mouse, m), mouse, m, m, a);
            // When A and M share a pixel there is no line to keep A on, so A goes to the mouse;
            // FValue converts the fractional pixel without rounding it first.
            const TFPoint v = FValue(moved);
            EndX = v.x;
            EndY = v.y;
        }
    } catch (const EscaleException&) {
    }
}

bool TAndrewsPitchFork::HitTestBody(TPoint p) const {
    const TPoint a = Pixel({EndX, EndY}), m = Pixel(median_->Midpoint());
    const TPoint b = median_->PixelOf(0), c = median_->PixelOf(1);
    // First test, the connector through A and M: within Tolerance of the infinite line and not
    // behind A on either axis.
    if (a != m && LineDistance(p, a, m) < Tolerance) {
        // not behind A: on M's side of A (within the tolerance) on each axis
        const bool x = a.x < m.x   ? p.x >= a.x - Tolerance
                       : a.x > m.x ? p.x <= a.x + Tolerance
                                   : std::abs(p.x - a.x) <= Tolerance;
        const bool y = a.y < m.y   ? p.y >= a.y - Tolerance
                       : a.y > m.y ? p.y <= a.y + Tolerance
                                   : std::abs(p.y - a.y) <= Tolerance;
        if (x && y)
            return true;
    }
    for (TPoint reaction : {b, c}) {
        // pivot is A moved by the reaction point's offset from M, so pivot→reaction is parallel to
        // A–M; a prong counts only at least Tolerance past its reaction point, so clicks near B or
        // C go to the median and its handles.
        const TPoint pivot{a.x + reaction.x - m.x, a.y + reaction.y - m.y};
        if (pivot != reaction && LineDistance(p, pivot, reaction) < Tolerance &&
            Beyond(p.x, reaction.x, pivot.x, -Tolerance) && Beyond(p.y, reaction.y, pivot.y, -Tolerance))
            return true;
    }
    const double widest = WidestLevel() / 100;
    const int hx = m.x - b.x, hy = m.y - b.y;
    const TPoint pp{m.x + int(RoundHalfEven(widest * hx)), m.y + int(RoundHalfEven(widest * hy))};
    const TPoint qq{m.x - int(RoundHalfEven(widest * hx)), m.y - int(RoundHalfEven(widest * hy))};
    // For a horizontal or vertical crossbar the line distance is taken as 0 and the box test alone
    // decides; with no checked level pp and qq are both M, so a point within Tolerance of M hits.
    const int d = pp.x != qq.x && pp.y != qq.y ? LineDistance(p, pp, qq) : 0;
    return d < Tolerance && p.x >= std::min(pp.x, qq.x) - Tolerance &&
           p.x <= std::max(pp.x, qq.x) + Tolerance && p.y >= std::min(pp.y, qq.y) - Tolerance &&
           p.y <= std::max(pp.y, qq.y) + Tolerance;
}

TBg* TAndrewsPitchFork::HitTest(TPoint p) {
    return HitTestShape(p, [&] {
        // Slot 2i + 1 is tested only for non-zero levels, matching what Paint places; then the
        // body, then the median.
        return Levels.AnyChecked([&](int i) {
            return lines_[size_t(2 * i)]->HitTest(p) ||
                   (Levels.Percent[size_t(i)] != 0 && lines_[size_t(2 * i + 1)]->HitTest(p));
        }) || HitTestBody(p) ||
               median_->HitTest(p);
    });
}

TBg* TAndrewsPitchFork::HitTestRect(const TRect& rect, bool flag) {
    return HitTestShapeRect(rect, flag, [&](const TRect& r) {
        return Levels.AnyChecked([&](int i) {
            // Here both slots of every checked level are tested, whatever its percent.
            return lines_[size_t(2 * i)]->HitTestRect(r, flag) ||
                   lines_[size_t(2 * i + 1)]->HitTestRect(r, flag);
        }) || median_->HitTestRect(r, flag);
    });
}

void TAndrewsPitchFork::MoveByPixels(TFPoint from, TFPoint to) {
    median_->MoveByPixels(from, to);
    TBg::MoveByPixels(from, to);
    for (auto& line : lines_)
        line->MoveByPixels(from, to);
    // The pixel move becomes a time and price delta that moves A and the cached M by the same
    // amount as the lines.
    const TFPoint d = ValueShift(from, to);
    StartX += d.x;
    EndX += d.x;
    StartY += d.y;
    EndY += d.y;
}

template <class Get, class Better>
std::optional<double> TAndrewsPitchFork::Extreme(Get get, Better better) const {
    std::optional<double> result;
    // No layer, a hidden layer or no checked level gives an empty result.
    if (!Layer() || !LayerShown())
        return result;
    for (int i = 0; i < TFibLevelTable::Count; ++i) {
        if (!Levels.Checked[size_t(i)])
            continue;
        // A level at 0 % has one line; its second slot is never placed.
        for (int j = 2 * i; j <= 2 * i + (Levels.Percent[size_t(i)] != 0 ? 1 : 0); ++j) {
            const std::optional<double> v = get(*lines_[size_t(j)]);
            if (v && (!result || better(*v, *result)))
                result = v;
        }
    }
    return result;
}

// Extremes come from the placed level lines only, not from A, B or C directly.
std::optional<double> TAndrewsPitchFork::GetMinPrice() const {
    return Extreme([](const TAFline& l) { return l.GetMinPrice(); }, std::less<double>());
}

std::optional<double> TAndrewsPitchFork::GetMaxPrice() const {
    return Extreme([](const TAFline& l) { return l.GetMaxPrice(); }, std::greater<double>());
}

std::optional<double> TAndrewsPitchFork::GetMinTime() const {
    return Extreme([](const TAFline& l) { return l.GetMinTime(); }, std::less<double>());
}

std::optional<double> TAndrewsPitchFork::GetMaxTime() const {
    return Extreme([](const TAFline& l) { return l.GetMaxTime(); }, std::greater<double>());
}

void TAndrewsPitchFork::SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) {
    pugi::xml_node e = parent.append_child("AndrewsPitchFork");
    SaveProperties(e, corrector);
    // An unset id (below 0) is taken from the corrector and kept on the object as well as written.
    if (InstrumentId < 0 && corrector)
        InstrumentId = corrector->GetInstrumentId();
    WriteIntAttr(e, "InstrumentId", InstrumentId);
    WriteFloatAttr(e, "StartX", StartX);
    WriteFloatAttr(e, "StartY", StartY);
    WriteFloatAttr(e, "EndX", EndX);
    WriteFloatAttr(e, "EndY", EndY);
    const std::pair<const char*, bool> flags[] = {
        {"ExtendLeft", ExtendLeft},   {"ExtendRight", ExtendRight}, {"ShowConnector", ShowConnector},
        {"ShowPercent", ShowPercent}, {"ShowPrice", ShowPrice},     {"PercentRight", PercentRight},
        {"ExtPercent", ExtPercent}};
    for (auto [name, flag] : flags)
        WriteIntAttr(e, name, flag ? 1 : 0);
    // Stored as times so that RemapTimes can map them back to axis positions after loading,
    // through times_.
    if (corrector) {
        WriteFloatAttr(e, "StartDT", corrector->AxisToTime(StartX));
        WriteFloatAttr(e, "EndDT", corrector->AxisToTime(EndX));
    }
    pugi::xml_node items = e.append_child("FibonachiItems");
    for (int i = 0; i < TFibLevelTable::Count; ++i) {
        // One Item per level in table order, holding its check, its percent and the line in slot
        // i.
        pugi::xml_node item = items.append_child("Item");
        WriteIntAttr(item, "Checked", Levels.Checked[size_t(i)] ? 1 : 0);
        WriteFloatAttr(item, "Percent", Levels.Percent[size_t(i)]);
        lines_[size_t(i)]->SaveToXML(item, corrector);
    }
    WriteIntAttr(e, "lowColor", int32_t(lowColor));
    WriteIntAttr(e, "highColor", int32_t(highColor));
    median_->SaveToXML(e, corrector);
}

std::unique_ptr<TAndrewsPitchFork> TAndrewsPitchFork::CreateFromXML(const TChartObjectContext& context,
                                                                    const pugi::xml_node& node) {
    auto fork = NewChartObject<TAndrewsPitchFork>(context, 0.0, 0.0);
    TAndrewsPitchFork& f = *fork;
    try {
        f.ReadBaseXML(context, node);
        f.LoadProperties(node);
        f.StartX = ReadFloatAttr(node, "StartX");
        f.StartY = ReadFloatAttr(node, "StartY");
        f.EndX = ReadFloatAttr(node, "EndX");
        f.EndY = ReadFloatAttr(node, "EndY");
        f.ExtendLeft = ReadIntAttr(node, "ExtendLeft") != 0;
        f.ExtendRight = ReadIntAttr(node, "ExtendRight") != 0;
        // Missing ShowConnector and ShowPercent default to on and the later optional flags to off;
        // ExtendLeft and ExtendRight are read without a default.
        f.ShowConnector = ReadIntAttrDef(node, "ShowConnector", 1) != 0;
        f.ShowPercent = ReadIntAttrDef(node, "ShowPercent", 1) != 0;
        f.ShowPrice = ReadIntAttrDef(node, "ShowPrice", 0) != 0;
        f.PercentRight = ReadIntAttrDef(node, "PercentRight", 0) != 0;
        f.ExtPercent = ReadIntAttrDef(node, "ExtPercent", 0) != 0;
        // times_ receives whichever of StartDT and EndDT exist, in that order, for RemapTimes.
        for (const char* name : {"StartDT", "EndDT"})
            if (node.attribute(name))
                f.times_.Add(ReadFloatAttr(node, name));
        const pugi::xml_node items = node.child("FibonachiItems");
        // A missing FibonachiItems element, or any std::exception thrown while reading this block,
        // ends as EbadXMLobjectsFormat.
        if (!items)
            throw EbadXMLobjectsFormat(PitchForkBadFormat);
        int i = 0;
        for (pugi::xml_node item : items.children("Item")) {
            // Items past TFibLevelTable::Count are ignored; with fewer items the remaining levels
            // keep their earlier values.
            if (i >= TFibLevelTable::Count)
                break;
            f.Levels.Checked[size_t(i)] = ReadIntAttr(item, "Checked") != 0;
            f.Levels.Percent[size_t(i)] = ReadFloatAttr(item, "Percent");
            // The line is read from the Item's first element child; an Item without one keeps the
            // empty line made by BuildLines.
            if (pugi::xml_node line =
                    item.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; }))
                f.lines_[size_t(i)] = TAFline::CreateFromXML(f.LineContext(), line);
            ++i;
        }
    } catch (const std::exception&) {
        throw EbadXMLobjectsFormat(PitchForkBadFormat);
    }
    try {
        f.median_ = TPolyLine::CreateFromXML(f.LineContext(), node.child("PolyLine"));
    } catch (const std::exception& e) {
        LogFailure("Reading a pitchfork's median line", e); // both reaction points at (0, 0)
        f.median_ = std::make_unique<TPolyLine>(f.LineContext(), 0.0, 0.0);
    }
    int32_t low = 0, high = 0;
    // Both colours must parse, otherwise both take the fixed values below.
    if (TryParseInt(node.attribute("lowColor").as_string(), low) &&
        TryParseInt(node.attribute("highColor").as_string(), high)) {
        f.lowColor = TColor(low);
        f.highColor = TColor(high);
    } else {
        f.lowColor = 255;
        f.highColor = 16711680;
    }
    return fork;
}

void TAndrewsPitchFork::RemapTimes(IPrimitivProtertyCorrector* corrector) {
    if (!corrector)
        return;
    // times_ item 0 maps to StartX and item 1 to EndX.
    if (times_.Count() >= 1)
        StartX = corrector->TimeToAxis(times_.Item(0));
    if (times_.Count() >= 2)
        EndX = corrector->TimeToAxis(times_.Item(1));
    for (auto& line : lines_)
        line->RemapTimes(corrector);
    median_->RemapTimes(corrector);
}

void TAndrewsPitchFork::ShiftPrices(double delta) {
    // Only A, M and the median move; Paint places the level lines anew from them.
    EndY += delta;
    StartY += delta;
    median_->ShiftPrices(delta);
}

} // namespace korvane
