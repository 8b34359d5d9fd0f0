/*
 * Places, snaps and drags a two-vertex Gann line on the candles of the pane's price chart, keeps
 * its Run in bars, and reads and writes its XML form. FindCandleAtPixel is the core: ChartView
 * resolves the frame to the chart's active view, and the search picks the bar nearest a pixel
 * column and, when asked, the time Run bars away. PlaceAtCandle, SnapVertex and SnapToCandle leave
 * the vertices untouched when it finds nothing, and every snapping call swallows EscaleException.
 * Run ties the vertices together: SnapVertex recomputes it through RecalcRun, while placement and
 * SnapToCandle consume it. Defaults come from the option tables at the indexes Slots gives, which
 * derived tools override.
 */
#include "chart/GannLine.h"

#include "chart/CandleItem.h"
#include "chart/CandleView.h"
#include "chart/ChartXML.h"
#include "chart/GraphicsScreen.h"
#include "chart/GridDescriptor.h"
#include "chart/LogicalLayers.h"
#include "chart/VGridDescr.h"
#include "core/Rounding.h"
#include "core/XMLUtils.h"
#include "market/CandleIntervals.h"
#include "settings/DrawingGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace korvane {

namespace {

constexpr const char* GannBadFormat = "Bad gann line format";
// Two candles whose Time values differ by no more than this count as the same bar in DragByBars.
constexpr double OneMillisecond = 1.0 / 86400000.0;

// The pane kinds whose charts the tools snap to.
bool SearchedPaneKind(uint32_t kind) {
    // Only the low 16 bits of the kind are compared.
    switch (kind & 0xFFFF) {
    case 0:
    case 5:
    case 6:
    case 7:
    case 9:
    case 23:
    case 254:
    case 0xFFFA:
    case 0xFFFD:
    case 0xFFFF:
        return true;
    default:
        return false;
    }
}

// The price view whose bars the tools snap to: the one the frame's chart plots.
TGraphicsView* ChartView(const TGridFrame& frame) {
    // Each link may be missing; any null step, or a pane kind not searched, yields no view.
    const TLogicalLayerSet* contents = frame.Contents();
    const TGraphicsSet* set = contents ? contents->FirstGraphicsSet() : nullptr;
    const TGraphicsScreen* chart = set ? set->Owner() : nullptr;
    if (!chart || !SearchedPaneKind(frame.Kind()))
        return nullptr;
    return chart->ActiveView();
}

} // namespace

TGannLine::TGannLine(const TChartObjectContext& context, double time, double price)
    : TPolyLine(context, time, price) {}

std::unique_ptr<TGannLine> TGannLine::CreateFromXML(const TChartObjectContext& context,
                                                    const pugi::xml_node& node) {
    // Here node is the "GannLine" element itself, unlike TGannGrid::CreateFromXML, which looks for
    // it as a child.
    auto line = NewChartObject<TGannLine>(context, 0.0, 0.0);
    line->ReadGannLineXML(context, node);
    return line;
}

void TGannLine::ReadGannLineXML(const TChartObjectContext& context, const pugi::xml_node& node) {
    // Must come first: SetPriceRise places vertex 1 relative to vertex 0's price. Errors from this
    // read are outside the try and pass through unchanged.
    ReadPolyLineXML(context, node.child("PolyLine"));
    try {
        const double rise = ReadFloatAttr(node, "Rise");
        // A NaN or infinite rise ends in the same format error as any failing attribute read.
        if (!std::isfinite(rise))
            throw std::invalid_argument("rise");
        SetPriceRise(rise);
        Run = ReadIntAttr(node, "Run");
    } catch (const std::exception&) {
        throw EbadXMLobjectsFormat(GannBadFormat);
    }
}

const TGannSlots& TGannLine::Slots() const {
    // ExtendBegin is set here, so Ray0 comes from an option; Ray1 stays fixed at true.
    static const TGannSlots slots{12, 6, 36, 37, 38, 244, false, true};
    return slots;
}

void TGannLine::ApplyDefaults() {
    const TGannSlots& s = Slots();
    // at() throws std::out_of_range for an index past a table's end.
    Color = ChartObjectColors.at(size_t(s.Color));
    LineWidth = ChartObjectPenWidths.at(size_t(s.Width));
    // The style option is clamped into the pen styles 0..6 before the cast.
    PenStyle = TPenStyle(std::clamp(ChartObjectPenWidths.at(size_t(s.Style)), 0, 6));
    Run = ChartObjectPenWidths.at(size_t(s.Run));
    // With ExtendBegin −1 the start ray takes the slot's fixed flag; otherwise a nonzero option
    // turns it on.
    Ray0 = s.ExtendBegin >= 0 ? ChartObjectPenWidths.at(size_t(s.ExtendBegin)) != 0 : s.Ray0;
    Ray1 = s.Ray1;
}

uint8_t TGannLine::DefaultAlertMode() const {
    return uint8_t(std::clamp(ChartObjectPenWidths.at(size_t(Slots().Alert)), 0, 2));
}

TGannLine::TExtent TGannLine::Extent() const {
    const std::optional<TBounds> b = TPolyLine::GetBounds();
    // No polyline bounds leaves every side undefined.
    if (!b)
        return {};
    return {b->MinTime, b->MaxTime, b->MinPrice, b->MaxPrice};
}

std::optional<TBounds> TGannLine::GetBounds() const {
    // Extent is virtual, so for the fan and the grid these are their wider bounds; one undefined
    // side gives no bounds at all.
    const TExtent e = Extent();
    if (!e.MinTime || !e.MaxTime || !e.MinPrice || !e.MaxPrice)
        return std::nullopt;
    return TBounds{*e.MinTime, *e.MaxTime, *e.MinPrice, *e.MaxPrice};
}

void TGannLine::WriteGannLineXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) {
    pugi::xml_node e = parent.append_child("GannLine");
    TPolyLine::SaveToXML(e, corrector);
    WriteFloatAttr(e, "Rise", GetPriceRise());
    WriteIntAttr(e, "Run", Run);
}

void TGannLine::SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) {
    // A plain line has no wrapper: its "GannLine" element goes straight into parent.
    WriteGannLineXML(parent, corrector);
}

std::optional<TGannCandle> TGannLine::FindCandleAtPixel(int column, const TGridFrame& frame,
                                                        bool withRun) const {
    TGraphicsView* view = ChartView(frame);
    if (!view || !TimeAxis())
        return std::nullopt;
    // The series group holds the bars oldest first; the search walks them newest first, so
    // position k counts back from the newest bar and of two equally near bars the newer wins.
    const std::vector<TBg*>& bars = view->SeriesGroup().Members();
    const int count = int(bars.size());
    const auto candleAt = [&](int k) -> const Tcandle* {
        // k = 0 is the last member, the newest bar.
        const TBg* object = bars[size_t(count - 1 - k)];
        if (object->Kind() != TChartObjectKind::Candle)
            return nullptr;
        return dynamic_cast<const Tcandle*>(static_cast<const TGRcandle*>(object)->Data());
    };
    int found = -1;
    int nearest = 0;
    for (int k = 0; k < count; ++k) {
        const Tcandle* candle = candleAt(k);
        // Any member that is not a candle makes the whole search answer none.
        if (!candle)
            return std::nullopt;
        const int distance = std::abs(TimeAxis()->ValueToPixel(candle->AxisTime) - column);
        if (found < 0 || distance < nearest) {
            found = k;
            nearest = distance;
        }
    }
    // Reached only when there are no bars at all.
    if (found < 0)
        return std::nullopt;
    TGannCandle result{candleAt(found), 0};
    if (!withRun)
        return result;
    const double t = result.Candle->AxisTime;
    // Positive Run steps toward smaller k, the newer bars; long long keeps found − Run from
    // overflowing int. Example: found 3 and Run 2 give m = 1, two bars newer.
    const long long m = (long long)found - Run;
    if (m >= 0 && m < count) {
        result.RunTime = candleAt(int(m))->AxisTime;
    } else if (count == 1) {
        // One bar gives no spacing: the interval's length stands for it.
        result.RunTime = t + Run * GetIntervalLength(view->Interval());
    } else {
        // Spacing to the next older bar, or to the newer one when found is the oldest. Example: t
        // = 100, neighbour at 99, Run 5 give 105; a negative Run extrapolates back in time.
        const int neighbour = found + 1 < count ? found + 1 : found - 1;
        result.RunTime = t + std::fabs(t - candleAt(neighbour)->AxisTime) * Run;
    }
    return result;
}

void TGannLine::PlaceAtCandle(int column, const TGridFrame& frame) {
    if (!PriceAxis())
        return;
    try {
        const std::optional<TGannCandle> found = FindCandleAtPixel(column, frame, true);
        if (!found)
            return;
        const double t = found->Candle->AxisTime;
        // Pixel width from vertex 0's bar to the run's bar; vertex 1 is raised by as many rows,
        // which gives 45 degrees on screen.
        const int dx = std::abs(TimeAxis()->ValueToPixel(found->RunTime) - TimeAxis()->ValueToPixel(t));
        Vertices[0].x = t;
        // Rows grow downward, so subtracting dx moves up: vertex 0 at row 200 with dx 30 puts
        // vertex 1 at row 170, its price read back through the axis.
        Vertices[1] = {found->RunTime,
                       PriceAxis()->PixelToValue(PriceAxis()->ValueToPixel(Vertices[0].y) - dx)};
    } catch (const EscaleException&) {
        // no scale yet: the line stays where it was created
    }
}

void TGannLine::SnapVertex(int index, int column, int row, const TGridFrame& frame) {
    // Only the two vertices snap; any other index or a missing price axis does nothing.
    if ((index != 0 && index != 1) || !PriceAxis())
        return;
    try {
        const std::optional<TGannCandle> found = FindCandleAtPixel(column, frame, false);
        if (!found)
            return;
        Vertices[index] = {found->Candle->AxisTime, PriceAxis()->PixelToValue(row)};
        // Run is recomputed from the new vertex times so later snaps keep the dragged distance.
        RecalcRun(found->Candle);
    } catch (const EscaleException&) {
    }
}

bool TGannLine::DragByBars(const TGridFrame& frame, double fromX, double fromY, double toX, double toY) {
    if (!PriceAxis())
        return false;
    try {
        const double rise = PriceAxis()->PixelToValue(int(RoundHalfEven(toY))) -
                            PriceAxis()->PixelToValue(int(RoundHalfEven(fromY)));
        // Prices move before the candle lookup, so they follow the drag even when the answer is
        // false.
        Vertices[0].y += rise;
        Vertices[1].y += rise;
        const auto from = FindCandleAtPixel(int(RoundHalfEven(fromX)), frame, false);
        const auto to = FindCandleAtPixel(int(RoundHalfEven(toX)), frame, false);
        // No candle at either column, or both columns on one bar, leaves the times as they are.
        if (!from || !to || std::fabs(from->Candle->Time - to->Candle->Time) <= OneMillisecond)
            return false;
        // Both vertices move by the same axis-time difference, so the time between them is
        // unchanged.
        const double shift = to->Candle->AxisTime - from->Candle->AxisTime;
        Vertices[0].x += shift;
        Vertices[1].x += shift;
        return true;
    } catch (const EscaleException&) {
        return false;
    }
}

void TGannLine::SnapToCandle(const TGridFrame& frame) {
    if (!TimeAxis())
        return;
    try {
        const std::optional<TGannCandle> found =
            FindCandleAtPixel(TimeAxis()->ValueToPixel(Vertices[0].x), frame, true);
        if (!found)
            return;
        Vertices[0].x = found->Candle->AxisTime;
        Vertices[1].x = found->RunTime;
    } catch (const EscaleException&) {
    }
}

void TGannLine::RecalcRun(const TData* candle) {
    // Set before the null check, so the look is kept even without a candle.
    SetOwnLook(true);
    if (!candle)
        return;
    // The next bar gives the spacing, or the previous one for the last bar; no neighbour gives 0
    // and Run 0.
    const TData* neighbour = candle->Next ? candle->Next : candle->Prev;
    const double spacing = neighbour ? std::fabs(candle->AxisTime - neighbour->AxisTime) : 0;
    if (spacing == 0) {
        Run = 0;
        return;
    }
    // Example: a time distance of 5 with spacing 2 gives 2.5 bars, rounded half to even to Run 2;
    // the result is negative when vertex 1 lies before vertex 0.
    const double bars = (Vertices[1].x - Vertices[0].x) / spacing;
    // Non-finite results give 0; the clamp keeps the value inside int32_t before the cast.
    Run = std::isfinite(bars) ? int32_t(RoundHalfEven(std::clamp(bars, -1e9, 1e9))) : 0;
}

} // namespace korvane
