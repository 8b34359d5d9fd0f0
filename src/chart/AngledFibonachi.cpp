/*
 * Implements the angled Fibonacci tool, a base trend line plus level lines that are copies of it
 * shifted by percentages of the offset from S to E. The constructor and BuildLines create the
 * level lines, and UpdateLevels recomputes their vertices from the base line's two vertices and
 * S/E. Every edit calls UpdateLevels afterwards: handle moves, price shifts, time remaps and
 * loading. Painting copies the tool's colour, width, style, layer and rays onto the base line and
 * each level line before drawing them. Handles 0 and 1 go to the base line, after which
 * PlaceEndFromBase re-centres S and keeps E perpendicular to the base.
 */
#include "chart/AngledFibonachi.h"

#include "chart/ChartPens.h"
#include "chart/GridDescriptor.h"
#include "chart/VGridDescr.h"
#include "core/DetailedLog.h"
#include "core/Rounding.h"
#include "core/XMLUtils.h"
#include "settings/DrawingGlobals.h"

#include <algorithm>
#include <cmath>

namespace korvane {

TAngledFibonachi::TAngledFibonachi(const TChartObjectContext& context, double time, double price)
    : TBaseFibonachi(context, time, price), baseLine_(NewChartObject<TPolyLine>(LineContext(), time, price)) {
    BuildLines();
}

TAngledFibonachi::~TAngledFibonachi() = default;

std::unique_ptr<TAngledFibonachi> TAngledFibonachi::CreateWithAlert(const TChartObjectContext& context,
                                                                    int32_t instrumentId, int32_t interval,
                                                                    TQuoteSide side, double time,
                                                                    double price) {
    return NewToolWithAlert<TAngledFibonachi>(context, instrumentId, interval, side, LevelCount, time, price);
}

std::unique_ptr<TAngledFibonachi> TAngledFibonachi::CreateFromXML(const TChartObjectContext& context,
                                                                  const pugi::xml_node& node) {
    // The tool starts at (0, 0); everything it shows comes from the XML read next.
    auto tool = NewChartObject<TAngledFibonachi>(context, 0.0, 0.0);
    tool->ReadFibonacciXML(context, node);
    // A tool whose base line or alert cannot be read keeps an empty base line and no alert.
    try {
        tool->baseLine_ = TPolyLine::CreateFromXML(tool->LineContext(), node.child("PolyLine"));
        tool->LoadAlertAttributes(node);
        // The mode read from the XML is held across CreateAlert and set again afterwards, so the
        // tool ends with the stored mode.
        const uint8_t mode = tool->AlertMode;
        tool->CreateAlert(tool->AlertInstrumentId, tool->AlertSide, tool->AlertInterval, tool->FixCount);
        tool->SetAlertMode(mode);
    } catch (const std::exception& e) {
        LogFailure("Reading an angled Fibonacci tool's base line", e);
        tool->baseLine_ = NewChartObject<TPolyLine>(tool->LineContext(), 0.0, 0.0);
    }
    // Levels are rebuilt from whatever base line the tool now has; with fewer than two vertices
    // this does nothing.
    tool->UpdateLevels();
    return tool;
}

const TFibonacciSlots& TAngledFibonachi::Slots() const {
    // "fibAngled…": Color, Width, Style, Font, Checked0..15, Percent0..15, ExtRight, ExtLeft,
    // ShowConnector, the left label from ShowPercent, Alerts.
    static const TFibonacciSlots slots{87, 65,  68, 31, 101, 32, 121, 122, 125,
                                       -1, 128, -1, -1, -1,  -1, -1,  237};
    return slots;
}

void TAngledFibonachi::BuildLines() {
    for (int i = 0; i < LevelCount; ++i)
        SetLevelLine(i, NewChartObject<TAFline>(LineContext(), 0.0, 0.0));
}

std::unique_ptr<TBg> TAngledFibonachi::LoadLevelXML(const TChartObjectContext& context,
                                                    const pugi::xml_node& node) {
    return TAFline::CreateFromXML(context, node);
}

void TAngledFibonachi::UpdateLevels() {
    if (!baseLine_ || baseLine_->Vertices.Count() < 2)
        return;
    const TFPoint v0 = baseLine_->Vertices[0], v1 = baseLine_->Vertices[1];
    for (int i = 0; i < LevelCount; ++i) {
        TBg* object = GetLevelLine(i);
        if (!object)
            continue;
        TAFline& line = static_cast<TAFline&>(*object);
        // Example: a 61.8 level gives k = 0.618; with S = (10, 100) and E = (20, 110) each base
        // vertex moves by (6.18, 6.18), so (0, 95) becomes (6.18, 101.18).
        const double k = GetLevelValue(i) / 100;
        line.Vertices.Clear();
        line.Vertices.Add(v0.x + k * (EndX - StartX), v0.y + k * (EndY - StartY));
        line.Vertices.Add(v1.x + k * (EndX - StartX), v1.y + k * (EndY - StartY));
        line.Ray0 = ExtendLeft;
        line.Ray1 = ExtendRight;
    }
}

void TAngledFibonachi::UpdateAlertPrices() {
    // Levels are recomputed first so each alert price matches the current geometry; every level
    // gets a price whether checked or not.
    UpdateLevels();
    for (int i = 0; i < LevelCount; ++i) {
        const TAFline& line = LevelLine(i);
        SetLineAlertPrice(i, line.Vertices[0], line.Vertices[1], line.Ray0, line.Ray1);
    }
}

void TAngledFibonachi::PaintBody(TCanvas& canvas, const TPaintContext& context) {
    baseLine_->Color = GetColor();
    baseLine_->LineWidth = LineWidth;
    baseLine_->PenStyle = PenStyle;
    baseLine_->SetOwnLook(true);
    baseLine_->Ray1 = ExtendRight;
    baseLine_->Ray0 = ExtendLeft;
    baseLine_->SetLayer(Layer());
    baseLine_->Paint(canvas, context);
    // In NotXor mode the S–E connector is drawn even when ShowConnector is off.
    if (context.Mode == TPenMode::NotXor || ShowConnector) {
        canvas.MoveTo(X(StartX), Y(StartY));
        canvas.LineTo(X(EndX), Y(EndY));
    }
}

void TAngledFibonachi::PaintLevel(int i, TCanvas& canvas, const TPaintContext& context) {
    TAFline& line = LevelLine(i);
    // In NotXor mode a level lying exactly on the base line, such as 0 %, is skipped, since
    // drawing it twice with an XOR pen would erase it.
    if (context.Mode == TPenMode::NotXor && line.PixelOf(0) == baseLine_->PixelOf(0) &&
        line.PixelOf(1) == baseLine_->PixelOf(1))
        return;
    line.LineWidth = LineWidth;
    line.PenStyle = PenStyle;
    line.Color = GetColor();
    line.Font = Font;
    // Rays come from the base line, which PaintBody set from ExtendLeft and ExtendRight.
    line.Ray0 = baseLine_->Ray0;
    line.Ray1 = baseLine_->Ray1;
    line.SetLayer(Layer());
    line.Text = PercentLeft ? PercentText(GetLevelValue(i)) : std::string();
    line.Paint(canvas, context);
}

void TAngledFibonachi::PaintHandles(TCanvas& canvas, const TPaintContext& context) {
    if (!LayerShown() || !TimeAxis() || !PriceAxis())
        return;
    baseLine_->PaintHandles(canvas, context);
    try {
        // If E cannot be converted to pixels, its handle frame is skipped rather than aborting the
        // paint.
        FrameHandle(canvas, HandleSquare(X(EndX), Y(EndY)));
    } catch (const EscaleException&) {
    }
    if (TBg* comment = GetComment())
        comment->PaintHandles(canvas, context);
}

int TAngledFibonachi::HitTestHandle(TPoint p) {
    if (!TimeAxis() || !PriceAxis())
        return -1;
    // The base line's vertex handles take precedence over the end handle when they overlap.
    const int handle = baseLine_->HitTestHandle(p);
    if (handle == 0 || handle == 1)
        return handle;
    try {
        const TPoint e{X(EndX), Y(EndY)};
        // Handle 2 is a 12-pixel square around E, inclusive on the low side and exclusive on the
        // high side.
        if (p.x >= e.x - 6 && p.x < e.x + 6 && p.y >= e.y - 6 && p.y < e.y + 6)
            return 2;
    } catch (const EscaleException&) {
    }
    return -1;
}

TFPoint TAngledFibonachi::PixelF(double time, double price) const {
    return {TimeAxis()->ValueToPixelF(time), PriceAxis()->ValueToPixelF(price)};
}

TFPoint TAngledFibonachi::ValueOf(TFPoint pixel) const {
    return {TimeAxis()->PixelToValueF(pixel.x), PriceAxis()->PixelToValueF(pixel.y)};
}

void TAngledFibonachi::MoveHandle(int handle, TPoint p) {
    if (!TimeAxis() || !PriceAxis())
        return;
    if (handle == 0 || handle == 1) {
        baseLine_->MoveHandle(handle, p);
        PlaceEndFromBase();
    } else if (handle == 2) {
        const TFPoint s = PixelF(StartX, StartY), e = PixelF(EndX, EndY), m{double(p.x), double(p.y)};
        // The new E is computed in pixels from the mouse, S and the current S–E direction; when S
        // and E coincide there is no direction, so the mouse point is used as is.
        TFPoint moved = PointAlongLine(Distance(m, s), m, s, s, e);
        if (s == e) // no direction yet: toward the mouse
            moved = m;
        const TFPoint value = ValueOf(moved);
        EndX = value.x;
        EndY = value.y;
        UpdateLevels();
    }
}

void TAngledFibonachi::PlaceEndFromBase() {
    const TFPoint oldS = PixelF(StartX, StartY), oldE = PixelF(EndX, EndY);
    // The old S–E pixel length, rounded half-even, is kept as the new offset length.
    const double d = double(RoundHalfEven(Distance(oldS, oldE)));
    const TFPoint mid = baseLine_->Midpoint();
    StartX = mid.x;
    StartY = mid.y;
    const TFPoint s = PixelF(StartX, StartY);
    const TFPoint a = PixelF(baseLine_->Vertices[0].x, baseLine_->Vertices[0].y);
    const TFPoint b = PixelF(baseLine_->Vertices[1].x, baseLine_->Vertices[1].y);
    // A base line whose vertices share one pixel has no perpendicular, so E stays where it is and
    // only the levels are rebuilt.
    if (a == b) {
        UpdateLevels();
        return;
    }
    TFPoint e;
    // A horizontal base gets a vertical offset, on the same side of the base as the old E; a
    // vertical base gets a horizontal one.
    if (a.y == b.y) {
        e = {s.x, oldE.y > a.y ? s.y + d : s.y - d};
    } else if (a.x == b.x) {
        e = {oldE.x > a.x ? s.x + d : s.x - d, s.y};
    } else {
        // m is the perpendicular's slope and dx makes (dx, m·dx) have length d. Example: a base
        // slope of 1 gives m = −1, and d = 10 gives dx ≈ 7.07.
        const double m = -1 / ((b.y - a.y) / (b.x - a.x));
        const double dx = d / std::sqrt(m * m + 1);
        const TFPoint candidate{s.x + dx, s.y + m * dx};
        // A positive dot product with the old S→E vector keeps E on its old side; otherwise the
        // mirrored point is used.
        const double dot = (oldE.x - s.x) * (candidate.x - s.x) + (oldE.y - s.y) * (candidate.y - s.y);
        e = dot > 0 ? candidate : TFPoint{s.x - dx, s.y - m * dx};
    }
    const TFPoint value = ValueOf(e);
    EndX = value.x;
    EndY = value.y;
    UpdateLevels();
}

bool TAngledFibonachi::HitTestLevel(int i, TPoint p) {
    TAFline& line = LevelLine(i);
    line.Ray0 = baseLine_->Ray0;
    // Rays are copied so the hit test covers the same extent that was painted.
    line.Ray1 = baseLine_->Ray1;
    return line.HitTest(p) != nullptr;
}

TBg* TAngledFibonachi::HitTest(TPoint p) {
    if (TBg* hit = TBaseFibonachi::HitTest(p))
        return hit;
    // A hit on the base line selects the whole tool, and only while its layer is open.
    return LayerOpen() && baseLine_->HitTest(p) ? this : nullptr;
}

TBg* TAngledFibonachi::HitTestRect(const TRect& rect, bool flag) {
    if (TBg* hit = TBaseFibonachi::HitTestRect(rect, flag))
        return hit;
    return LayerOpen() && baseLine_->HitTestRect(rect, flag) ? this : nullptr;
}

void TAngledFibonachi::MoveByPixels(TFPoint from, TFPoint to) {
    // The base line moves before the base class moves the tool's own points.
    baseLine_->MoveByPixels(from, to);
    TBaseFibonachi::MoveByPixels(from, to);
}

void TAngledFibonachi::RemapTimes(IPrimitivProtertyCorrector* corrector) {
    TBaseFibonachi::RemapTimes(corrector);
    baseLine_->RemapTimes(corrector);
    UpdateLevels();
}

void TAngledFibonachi::ShiftPrices(double delta) {
    // Only E moves, so each level shifts by k·delta. For example, delta 2 moves the 50 % level by
    // 1 and leaves the 0 % level in place.
    EndY += delta;
    UpdateLevels();
}

void TAngledFibonachi::ShiftWithOwnerLine(double delta) {
    // The base line moves too, so that S stays its midpoint and the levels keep their place.
    baseLine_->ShiftPrices(delta);
    // S, E and the base line all move by delta, so the S–E offset and every level keep their
    // relative place.
    StartY += delta;
    EndY += delta;
    UpdateLevels();
}

void TAngledFibonachi::SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) {
    pugi::xml_node e = WriteFibonacciXML(parent, corrector);
    // The base line is written inside the tool's element after the Fibonacci data, followed by the
    // alert attributes.
    baseLine_->SaveToXML(e, corrector);
    SaveAlertAttributes(e);
}

} // namespace korvane
