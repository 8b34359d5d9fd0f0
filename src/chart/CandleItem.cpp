/*
 * Paints, hit-tests and annotates the price bar of one candle in the view's chart type, using
 * Heikin-Ashi values in place of raw prices for that type. Painting goes through PaintRun, where
 * each item's Gather adds figures to one shared TFigureBatch. Bars narrower than a pixel that land
 * on the same column are merged by JoinColumn into one pending TColumn line, which FlushColumn
 * emits before any other figure and again at the end. The batch is painted once, then each item's
 * comment and trading-system symbols go on top. Hit tests try symbols, then the comment, then the
 * bar's shapes.
 */
#include "chart/CandleItem.h"

#include "chart/ChartPens.h"
#include "chart/ChartSymbols.h"
#include "chart/FigureBatch.h"
#include "chart/Geometry.h"
#include "chart/GridDescriptor.h"
#include "chart/VGridDescr.h"
#include "core/DateTime.h"
#include "core/Rounding.h"
#include "script/DataContainers.h"
#include "settings/DrawingGlobals.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

// Means no fill: GatherCandle gives it to a rising hollow body and tests for it before filling.
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor TickStillColor = 0x0000FF; // a step that did not move

// The distances to both ends add up to the segment's length only for points on it, so an excess of
// at most LineHitTolerance means near. For a=(0,0), b=(10,0), p=(5,0): 5 + 5 - 10 = 0.
bool OnSegment(TPoint p, TPoint a, TPoint b) {
    return IntDistance(p, a) + IntDistance(p, b) - IntDistance(a, b) <= LineHitTolerance;
}

bool Between(int v, int a, int b) {
    return v >= std::min(a, b) && v <= std::max(a, b);
}

} // namespace

TGRcandle::TGRcandle(const TChartObjectContext& context) : TcAncestor(context) {}

TChartGraphType TGRcandle::Type() const {
    return View() ? View()->ChartType() : TChartGraphType::FilledCandles;
}

// Equal open and close counts as rising. Either way, bodyTop is the higher of the two prices and
// bodyBottom the lower.
TGRcandle::TGeometry TGRcandle::Geometry(const Tcandle& c) const {
    TGeometry g{};
    g.x = c.AxisTime;
    g.halfWidth = c.GetDrawWidth() / 2;
    const bool ha = Type() == TChartGraphType::HeikinAshi;
    g.open = ha ? c.HAOpen : c.Open;
    g.close = ha ? c.HAClose() : c.Close;
    g.high = ha ? c.HAHigh() : c.High;
    g.low = ha ? c.HALow() : c.Low;
    const bool rising = g.close >= g.open;
    g.bodyTop = rising ? g.close : g.open;
    g.bodyBottom = rising ? g.open : g.close;
    return g;
}

std::optional<TGRcandle::TBarValues> TGRcandle::GetBarValues() const {
    const Tcandle* c = Candle();
    if (!c)
        return std::nullopt;
    const TGeometry g = Geometry(*c);
    return TBarValues{g.x, g.open, g.high, g.low, g.close};
}

// A single paint runs as a run of one, so it takes the same batch and column path as a grouped
// paint.
void TGRcandle::Paint(TCanvas& canvas, const TPaintContext& context) {
    TBg* self = this;
    PaintRun(canvas, context, std::span<TBg* const>(&self, 1));
}

// The key is an address, not a value: one function-local static gives every TGRcandle the same
// pointer.
const void* TGRcandle::PaintRunKey() const {
    static const char bars = 0; // every bar item paints with its neighbours
    return &bars;
}

void TGRcandle::PaintRun(TCanvas& canvas, const TPaintContext& context, std::span<TBg* const> items) {
    TFigureBatch batch;
    TColumn column;
    for (TBg* item : items)
        static_cast<const TGRcandle&>(*item).Gather(canvas, context, batch, column);
    // The last column is still pending after the loop; without this flush it would not be drawn.
    FlushColumn(batch, context, column);
    batch.Paint(canvas);
    // Saved after the batch is painted and restored after the comments and symbols, which may
    // change them.
    const TFontDesc font = canvas.Font();
    const TBrush brush = canvas.Brush();
    for (TBg* item : items) {
        if (TBg* comment = item->GetComment())
            comment->Paint(canvas, context);
        // Symbols show also when the bar's own layer is hidden.
        auto& bar = static_cast<TGRcandle&>(*item);
        if (bar.HasSymbols()) {
            bar.LayoutSymbols();
            bar.PaintSymbols(canvas, context);
        }
    }
    canvas.SetFont(font);
    canvas.SetBrush(brush);
}

void TGRcandle::SortSymbols() {
    if (!HasSymbols())
        return;
    auto& symbols = GetSymbols();
    // Stable, so symbols that compare equal keep the order they were added in.
    std::stable_sort(symbols.begin(), symbols.end(),
                     [](const auto& a, const auto& b) { return CompareTSSymbols(*a, *b) < 0; });
}

void TGRcandle::RemoveSymbolsOf(const std::string& systemName) {
    if (!HasSymbols())
        return;
    std::erase_if(GetSymbols(), [&](const auto& symbol) { return symbol->GroupKey == systemName; });
    SortSymbols();
}

TTSGrSymbol* TGRcandle::FindSymbolAt(TPoint p) {
    if (!HasSymbols())
        return nullptr;
    for (const auto& symbol : GetSymbols())
        if (symbol->HitTest(p))
            return symbol.get();
    return nullptr;
}

// Symbols before the first with a nonzero Below stack up from the bar's high; the loop walks back
// from that point, so the last of them sits nearest the bar. The rest stack down from the low.
// Each is centred on the bar's x, with 10 pixels before the first and 5 before each later one,
// plus TextHeight and SpareGap. With text 12 high and no spare gap, two upper symbols get DrawY =
// Y(high) - 22 and Y(high) - 39, and two lower ones get Y(low) + 10 and Y(low) + 27.
void TGRcandle::LayoutSymbols() {
    const std::optional<TBarValues> bar = GetBarValues();
    if (!HasSymbols() || !bar || !TimeAxis() || !PriceAxis())
        return;
    SortSymbols();
    auto& symbols = GetSymbols();
    const auto lowerStart = std::find_if(symbols.begin(), symbols.end(),
                                         [](const auto& symbol) { return symbol->Below != 0; });
    const int x = X(bar->X);
    const auto gapOf = [](int placed) { return placed == 0 ? 10 : 5; };
    int placed = 0, stacked = 0;
    for (auto it = std::make_reverse_iterator(lowerStart); it != symbols.rend(); ++it, ++placed) {
        TTSGrSymbol& symbol = **it;
        const int step = gapOf(placed) + symbol.TextHeight + symbol.SpareGap;
        symbol.DrawX = x - symbol.TextWidth / 2;
        symbol.DrawY = Y(bar->High) - stacked - step;
        stacked += step;
    }
    placed = stacked = 0;
    for (auto it = lowerStart; it != symbols.end(); ++it, ++placed) {
        TTSGrSymbol& symbol = **it;
        const int gap = gapOf(placed);
        symbol.DrawX = x - symbol.TextWidth / 2;
        symbol.DrawY = Y(bar->Low) + gap + stacked;
        stacked += gap + symbol.TextHeight + symbol.SpareGap;
    }
}

// Without a group the pen is black. Hollow candles use the graphics colour and the global candle
// width. Filled and Heikin-Ashi candles use the close-up or close-down colour by direction. All
// types but hollow use the group's CandleLineWidth.
TPen TGRcandle::BarPen(bool rising, const TPaintContext& context) const {
    const Tgroup* group = PaintGroup();
    const TChartGraphType type = Type();
    if (type == TChartGraphType::HollowCandles)
        return {PaintColor(group ? group->GetCandlGraphics() : clBlack, context), TPenStyle::Solid,
                ChartObjectPenWidths[ChartIntSlot::CandlLineWidth], context.Mode};
    TColor line = group ? group->GetCandlGraphics() : clBlack;
    if (type == TChartGraphType::FilledCandles || type == TChartGraphType::HeikinAshi)
        line = !group ? clBlack : rising ? group->GetCloseUp() : group->GetCloseDown();
    return {PaintColor(line, context), TPenStyle::Solid, group ? group->CandleLineWidth : 1, context.Mode};
}

// Only bar types merge, and only bars narrower than one pixel: TimeScale is time per pixel, since
// PaintTicks divides Duration by it to count columns. With TimeScale 60 and halfWidth 20, 40 < 60,
// so the bar joins. A merged column keeps its first open, takes the latest close and widens high
// and low. A bar at another column, or of another view, group or layer, flushes the pending column
// and starts its own.
bool TGRcandle::JoinColumn(const TGeometry& g, TFigureBatch& batch, const TPaintContext& context,
                           TColumn& column) const {
    switch (Type()) {
    case TChartGraphType::FilledCandles:
    case TChartGraphType::HeikinAshi:
    case TChartGraphType::HollowCandles:
    case TChartGraphType::Bars:
    case TChartGraphType::BarsWithoutTicks:
        break;
    default:
        return false;
    }
    // A trading system's colour belongs to its own bar.
    if (OwnColorOn || 2 * g.halfWidth >= TimeAxis()->TimeScale())
        return false;
    const int x = X(g.x);
    const TGRcandle* last = column.last;
    // Only bars that would look alike share a column.
    if (last && column.x == x && last->View() == View() && last->PaintGroup() == PaintGroup() &&
        last->Layer() == Layer()) {
        column.close = g.close;
        column.high = std::max(column.high, g.high);
        column.low = std::min(column.low, g.low);
    } else {
        FlushColumn(batch, context, column);
        column = {this, x, g.open, g.close, g.high, g.low};
    }
    // The latest bar owns the column; FlushColumn uses its Y mapping and pen.
    column.last = this;
    return true;
}

// Draws the pending column as one vertical line, with the rising pen when the last close is at or
// above the first open. It then clears the column, so a second call does nothing.
void TGRcandle::FlushColumn(TFigureBatch& batch, const TPaintContext& context, TColumn& column) {
    const TGRcandle* bar = column.last;
    if (!bar)
        return;
    const int high = bar->Y(column.high), low = bar->Y(column.low);
    batch.Line(bar->BarPen(column.close >= column.open, context), {column.x, std::min(high, low)},
               {column.x, std::max(high, low) + 1});
    column.last = nullptr;
}

void TGRcandle::Gather(TCanvas& canvas, const TPaintContext& context, TFigureBatch& batch,
                       TColumn& column) const {
    const Tcandle* c = Candle();
    if (!c || !LayerShown() || !TimeAxis() || !PriceAxis())
        return;
    const TGeometry g = Geometry(*c);
    if (JoinColumn(g, batch, context, column))
        return;
    // A pending column is drawn before this bar's figures so the batch keeps item order.
    FlushColumn(batch, context, column);
    // Rising is fixed here, so bars and close lines use the group's graphics colour whatever their
    // direction.
    const TPen pen = BarPen(true, context);
    switch (Type()) {
    case TChartGraphType::FilledCandles:
    case TChartGraphType::HeikinAshi:
        GatherCandle(batch, context, g, false);
        break;
    case TChartGraphType::HollowCandles:
        GatherCandle(batch, context, g, true);
        break;
    case TChartGraphType::Bars:
    case TChartGraphType::BarsWithoutTicks: {
        const int x = X(g.x);
        batch.Line(pen, {x, Y(g.high)}, {x, Y(g.low)});
        if (Type() == TChartGraphType::Bars) {
            batch.Line(pen, {x, Y(g.open)}, {X(g.x - g.halfWidth), Y(g.open)});
            batch.Line(pen, {x, Y(g.close)}, {X(g.x + g.halfWidth), Y(g.close)});
        }
        break;
    }
    case TChartGraphType::CloseLine:
        // Each bar draws the stretch to the next candle's close, so the last candle draws none.
        if (const auto* next = dynamic_cast<const Tcandle*>(c->Next))
            batch.Line(pen, {X(g.x), Y(g.close)}, {X(next->AxisTime), Y(next->Close)});
        break;
    case TChartGraphType::Ticks:
        // Drawn straight onto the canvas, so ticks lie under the batch figures that PaintRun
        // paints afterwards.
        PaintTicks(canvas, context, *c);
        break;
    default:
        break; // drawn by the items of their own views
    }
}

// The frame grows by one at right and bottom, and the fill sits one pixel inside it, so the
// outline stays visible. A body whose open and close map to one row becomes a horizontal line.
// Without a group, filled candles are filled white.
void TGRcandle::GatherCandle(TFigureBatch& batch, const TPaintContext& context, const TGeometry& g,
                             bool hollow) const {
    const Tgroup* group = PaintGroup();
    const bool rising = g.close >= g.open;
    TColor fill;
    if (hollow)
        fill = rising ? clNone : group ? group->GetCandlGraphics() : clBlack;
    else
        fill = !group ? clWhite : rising ? group->GetCloseUpFill() : group->GetCloseDownFill();
    const TPen pen = BarPen(rising, context);
    const int x = X(g.x), left = X(g.x - g.halfWidth), right = X(g.x + g.halfWidth);
    const int top = Y(g.bodyTop), bottom = Y(g.bodyBottom);
    batch.Line(pen, {x, Y(g.high)}, {x, top});
    if (top != bottom) {
        batch.Frame(pen, {left, top, right + 1, bottom + 1});
        // A hollow candle fills only a falling body; a trading system's colour fills any body.
        if (hollow ? !rising : fill != clNone || OwnColorOn)
            batch.Fill(PaintColor(fill, context), {left + 1, top + 1, right, bottom});
    } else {
        batch.Line(pen, {left, bottom}, {right, bottom});
    }
    batch.Line(pen, {x, bottom}, {x, Y(g.low)});
}

void TGRcandle::PaintTicks(TCanvas& canvas, const TPaintContext& context, const Tcandle& c) const {
    // Each step gets one pixel column. A candle of Duration 300 at TimeScale 60 gives 5 columns
    // starting at the bar's x; a ratio of 2.5 rounds to 2.
    const int n = int(RoundHalfEven(c.Duration / TimeAxis()->TimeScale()));
    const std::unique_ptr<TDataList> steps = SplitCandleIntoSteps(c, n);
    const TColor color = PaintColor(ChartObjectColors[ChartColorSlot::CandlGraphics], context);
    canvas.SetPen(
        TPen{color, TPenStyle::Solid, ChartObjectPenWidths[ChartIntSlot::CandlLineWidth], context.Mode});
    const int x0 = X(c.AxisTime);
    for (int i = 0; i < steps->Count(); ++i) {
        const auto& step = static_cast<const TCloseOpenData&>(*steps->GetItem(i));
        const int x = x0 + i;
        if (step.Close != step.Open) {
            canvas.MoveTo(x, Y(step.Close));
            canvas.LineTo(x, Y(step.Open));
        } else {
            const TBrush brush = canvas.Brush();
            canvas.SetBrush(TBrush{TickStillColor, TBrushStyle::Solid, {}});
            canvas.FillRect({x, Y(step.Close), x + 1, Y(step.Close) + 1});
            canvas.SetBrush(brush);
        }
        // From the second step on, a connector runs from the previous step's close, one column
        // left, to this step's open.
        if (i > 0) {
            const auto& previous = static_cast<const TCloseOpenData&>(*steps->GetItem(i - 1));
            canvas.MoveTo(x - 1, Y(previous.Close));
            canvas.LineTo(x, Y(step.Open));
        }
    }
}

// Close-line and tick charts get one handle at the close. Other types get handles at low and high,
// or just one when both prices are equal.
void TGRcandle::PaintHandles(TCanvas& canvas, const TPaintContext& context) {
    const Tcandle* c = Candle();
    if (c && TimeAxis() && PriceAxis()) {
        const TGeometry g = Geometry(*c);
        const int x = X(g.x);
        if (Type() == TChartGraphType::CloseLine || Type() == TChartGraphType::Ticks) {
            FrameHandle(canvas, HandleSquare(x, Y(g.close)));
        } else {
            FrameHandle(canvas, HandleSquare(x, Y(g.low)));
            if (g.low != g.high)
                FrameHandle(canvas, HandleSquare(x, Y(g.high)));
        }
    }
    if (TBg* comment = GetComment())
        comment->PaintHandles(canvas, context);
}

// Symbols are tried first, even without a candle or an open layer. Other types hit a band within
// BoxHitTolerance of the bar's x, from high to low. Filled, bar and hollow types also hit the open
// tick on the left and the close tick on the right, and the two candle types hit their body.
// Heikin-Ashi tests only the band.
TBg* TGRcandle::HitTest(TPoint point) {
    if (TBg* symbol = FindSymbolAt(point))
        return symbol;
    const Tcandle* c = Candle();
    if (!c || !LayerOpen() || !TimeAxis() || !PriceAxis())
        return nullptr;
    if (TBg* comment = GetComment())
        if (TBg* hit = comment->HitTest(point))
            return hit;
    try {
        const TPoint p = Snapped(point);
        if (Type() == TChartGraphType::CloseLine)
            return HitTestCloseLine(p, *c);
        if (Type() == TChartGraphType::Ticks)
            return HitTestTicks(p, *c);
        const TGeometry g = Geometry(*c);
        const int t = BoxHitTolerance, x = X(g.x);
        if (p.x >= x - t && p.x <= x + t && p.y >= Y(g.high) - t && p.y <= Y(g.low) + t)
            return this;
        const TChartGraphType type = Type();
        if (type == TChartGraphType::FilledCandles || type == TChartGraphType::Bars ||
            type == TChartGraphType::HollowCandles) {
            const int left = X(g.x - g.halfWidth), right = X(g.x + g.halfWidth);
            if (std::abs(p.y - Y(g.open)) <= t && p.x >= left - t && p.x <= x + t)
                return this;
            if (std::abs(p.y - Y(g.close)) <= t && p.x >= x - t && p.x <= right + t)
                return this;
            if (type != TChartGraphType::Bars && p.x >= left && p.x < right && p.y >= Y(g.bodyTop) &&
                p.y < Y(g.bodyBottom))
                return this;
        }
    } catch (const EscaleException&) {
        // no scale yet: nothing can be under the mouse
    }
    return nullptr;
}

TBg* TGRcandle::HitTestCloseLine(TPoint p, const Tcandle& c) {
    const TPoint a{X(c.AxisTime), Y(c.Close)};
    // The previous bar paints the segment from its close to this one, so a point on it goes to the
    // nearer end. It goes to this bar when equal or nearer here, otherwise to the group member
    // before, or to this bar when there is none.
    if (const auto* previous = dynamic_cast<const Tcandle*>(c.Prev)) {
        const TPoint b{X(previous->AxisTime), Y(previous->Close)};
        if (OnSegment(p, a, b)) {
            if (IntDistance(p, b) >= IntDistance(p, a))
                return this;
            TBg* before = OwnerGroup() ? OwnerGroup()->MemberBefore(this) : nullptr;
            return before ? before : this;
        }
    }
    return IntDistance(p, a) <= LineHitTolerance ? this : nullptr;
}

// The columns this bar paints, each a segment between its step's close and open.
TBg* TGRcandle::HitTestTicks(TPoint p, const Tcandle& c) {
    // Same column count and split as PaintTicks, so the tested columns match the painted ones.
    // Between keeps a hit within LineHitTolerance of its column, and the connectors never hit.
    const int n = int(RoundHalfEven(c.Duration / TimeAxis()->TimeScale()));
    const std::unique_ptr<TDataList> steps = SplitCandleIntoSteps(c, n);
    const int x0 = X(c.AxisTime);
    for (int i = 0; i < steps->Count(); ++i) {
        const auto& step = static_cast<const TCloseOpenData&>(*steps->GetItem(i));
        const TPoint top{x0 + i, Y(step.Close)}, bottom{x0 + i, Y(step.Open)};
        if (OnSegment(p, top, bottom) && Between(p.x, top.x - LineHitTolerance, top.x + LineHitTolerance))
            return this;
    }
    return nullptr;
}

std::string TGRcandle::GetCommentKey() const {
    const Tcandle* c = Candle();
    if (!c)
        return {};
    // Instrument id, interval code and the formatted candle time, joined with no separator.
    return std::to_string(c->InstrumentId) + std::to_string(c->IntervalCode) +
           FormatDateTime("yyyy.mm.dd_hh:nn:ss", c->Time);
}

} // namespace korvane
