/*
 * Turns each attached trading system's output rows into marks on the price pane's visible bars,
 * and paints the trend bands. BuildTradingSystemSymbols first clears the bars' own colours and
 * then walks every group. For each group, BuildGroup matches rows to bars by start time, brings
 * symbols up to date, colours bars and collects trend runs into zones, and each group with a trend
 * output moves the shared band row on by one. Symbols are stored on their candle and zones on
 * their group, so PaintTradingSystemMarks only reads what the last build left.
 * TradingSystemSymbolAt searches the same visible bars for a symbol under a point.
 */
#include "chartwin/PaneTradingSymbols.h"

#include "chart/CandleItem.h"
#include "chart/CandleView.h"
#include "chart/ChartSymbols.h"
#include "chart/GraphicsSet.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/TextHelpers.h"
#include "chart/TrendZones.h"
#include "chart/VGridDescr.h"
#include "chart/ui/QtCanvas.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartTradingSystems.h"
#include "core/Seam.h"
#include "script/DataContainers.h"
#include "settings/DrawingGlobals.h"

#include <algorithm>

namespace korvane {

namespace {

using TOutputMarks = IChartTradingSystems::TOutputMarks;

// Layer that holds the symbols; whether it is shown also decides whether any trading-system marks
// are painted.
constexpr const char* TradingSystemsLayer = "TradingSystems";
constexpr int SymbolGap = 10; // between a bar and its nearest symbol

// An output has an event on a row when the row has a value at k, that value is not flagged
// undefined (a missing flag counts as defined), and the value is not zero. Example: Values {1, 0,
// 2} with UndefinedFlags {false, false} gives k=0 yes, k=1 no (zero), k=2 yes (no flag), k=3 no
// (out of range).
bool HasEvent(const TSignalData& row, size_t k) {
    return k < row.Values.size() && (k >= row.UndefinedFlags.size() || !row.UndefinedFlags[k]) &&
           row.Values[k] != 0;
}

// A trend output's run over the rows of one build.
struct TTrendRun {
    // startsAtFirst means the run began on the first row and endsAtLast means it was still open
    // when the rows ran out; both become the zone's OpenStart and OpenEnd. open means a run is in
    // progress.
    bool startsAtFirst = false, endsAtLast = false, open = false;
    // Time-axis values of the band's edges, taken from the bars' symbol spans.
    double start = 0, end = 0;
};

// The first visible bar from `index` on with the row's start time; its place is written back.
// The system computes on its own gap-free axis, so rows and bars meet by their start times.
TGRcandle* FindCandleForEvent(const std::vector<TBg*>& visible, const TSignalData& row, size_t& index) {
    // The search resumes from the last matched bar, not from 0, which relies on each row being no
    // earlier than the one before it. A row with no matching bar leaves index unchanged.
    for (size_t i = index; i < visible.size(); ++i) {
        auto* candle = dynamic_cast<TGRcandle*>(visible[i]);
        TDateTime time = 0;
        // Items that are not candles, or that have no time, are skipped; they do not end the
        // search.
        if (!candle || !candle->GetCandleTimeValue(time))
            continue;
        if (time > row.Time)
            break; // bars are in time order
        if (time == row.Time) {
            index = i;
            return candle;
        }
    }
    return nullptr;
}

// Every visible bar loses its own colour before a build, so PaintBar, which leaves an already
// coloured bar alone, sees only this build's colours.
void ClearPaintBars(const std::vector<TBg*>& visible) {
    for (TBg* item : visible)
        if (auto* bar = dynamic_cast<TcAncestor*>(item))
            bar->OwnColorOn = false;
}

// What a build shares: the layers its marks go on and the trend row.
struct TBuild {
    // symbols places marks on the TradingSystems layer and zones on the Comments layer, as
    // BuildTradingSystemSymbols sets them up.
    TChartObjectContext symbols, zones;
    // Grows only for systems with a trend output, so systems without trends take no band row.
    int row = 0; // of the trend pane
};

// Centres the symbol on the bar. Its anchor sits half the text width left of the bar's x. Its y is
// half the text height plus SymbolGap past the low when SymbolPosition is non-zero, and the same
// distance the other way past the high otherwise. Example: low at pixel 300 and text 14 px tall
// give y = 300 + 7 + 10 = 317.
void CreateTradingSystemSymbol(TBuild& build, size_t k, TGRcandle& candle, const TOutputMarks& d,
                               const std::string& instanceId) {
    const std::optional<TGRcandle::TBarValues> bar = candle.GetBarValues();
    TGridDescriptor* time = build.symbols.TimeAxis;
    TVGridDescr* price = build.symbols.PriceAxis;
    // Without bar values or either axis there is nowhere to place the symbol, so none is made.
    if (!bar || !time || !price)
        return;
    const int x = time->ValueToPixel(bar->X);
    // Symbols are made once per event and kept: the text is measured only then.
    WithMeasuringCanvas([&](TCanvas& canvas) {
        TFontDesc font = canvas.Font();
        font.Name = SymbolFontName;
        font.Size = TGrSymbol::SizeToFontSize(d.Size);
        const TSize size = MeasureText(canvas, font, d.Graphic);
        const int y = d.SymbolPosition != 0 ? price->ValueToPixel(bar->Low) + size.cy / 2 + SymbolGap
                                            : price->ValueToPixel(bar->High) - size.cy / 2 - SymbolGap;

        auto symbol = NewChartObject<TTSGrSymbol>(build.symbols, time->PixelToValue(x - size.cx / 2),
                                                  price->PixelToValue(y));
        symbol->Below = d.SymbolPosition;
        symbol->Candle = &candle;
        symbol->Text = d.Graphic;
        symbol->GroupKey = instanceId;
        symbol->OutputName = d.VarName;
        symbol->OutputIndex = static_cast<int32_t>(k);
        symbol->PlaceByMouse(3, time->PixelToValue(x), price->PixelToValue(y));
        symbol->SetSizeClass(d.Size);
        symbol->Font.Color = d.Color;
        TtextPolyGone& frame = symbol->Frame();
        // A frame with no size yet is sized to the text in the symbol's own font before
        // FitFrameToText runs.
        if (frame.IsDegenerate()) {
            const TSize text = MeasureText(canvas, symbol->MakeLogFont(), symbol->Text);
            frame.Width = text.cx;
            frame.Height = text.cy;
            frame.NormaliseVertices();
        }
        symbol->FitFrameToText(canvas);
        // TextWidth and TextHeight keep the first measure, taken with SymbolFontName at the size
        // class's font size.
        symbol->TextWidth = size.cx;
        symbol->TextHeight = size.cy;
        // From here the candle owns the symbol; SyncSymbols later finds it by GroupKey and
        // OutputIndex.
        candle.GetSymbols().push_back(std::move(symbol));
    });
}

// The candle's symbols of the instance follow the row's events: the ones whose event is gone go,
// the missing ones are made.
void SyncSymbols(TBuild& build, TGRcandle& candle, const TSignalData& row,
                 const std::vector<TOutputMarks>& outputs, const std::string& instanceId) {
    // kept[k] marks outputs that still have a symbol on this candle, so the loop below makes only
    // the missing ones and never a second symbol for the same output.
    std::vector<bool> kept(outputs.size(), false);
    std::erase_if(candle.GetSymbols(), [&](const std::unique_ptr<TTSGrSymbol>& symbol) {
        // Symbols of other instances on the same bar are left untouched.
        if (symbol->GroupKey != instanceId)
            return false;
        const auto k = static_cast<size_t>(symbol->OutputIndex);
        // A symbol goes when its output index is past the current outputs, when its event is no
        // longer on the row, or when its output no longer draws graphics.
        const bool stays = k < outputs.size() && HasEvent(row, k) && outputs[k].GraphicEnabled;
        if (stays)
            kept[k] = true;
        return !stays;
    });
    for (size_t k = 0; k < outputs.size(); ++k)
        if (!kept[k] && HasEvent(row, k) && outputs[k].GraphicEnabled)
            CreateTradingSystemSymbol(build, k, candle, outputs[k], instanceId);
}

void PaintBar(TcAncestor& candle, const TSignalData& row, const std::vector<TOutputMarks>& outputs) {
    if (candle.OwnColorOn)
        return; // an earlier output or system has coloured it
    // The first output in index order that has paint-bar enabled and an event sets the colour;
    // later outputs do not recolour the bar.
    for (size_t k = 0; k < outputs.size(); ++k)
        if (outputs[k].paintBarEnabled && HasEvent(row, k)) {
            candle.OwnColorOn = true;
            candle.OwnColor = outputs[k].paintBarColor;
            return;
        }
}

// The band covers the run's time values and its system's row: TopRow = row × TrendRowHeight. If
// TrendRowHeight were 12, the third trend system (row 2) would get 24 to 36.
void CreateTrendZone(TBuild& build, TTSsymbolGroup& group, size_t k, TSignalData& row, const TOutputMarks& d,
                     const TTrendRun& run) {
    auto zone = NewChartObject<TTrendZone>(build.zones);
    zone->GroupKey = group.InstanceUniqueID;
    zone->OutputName = d.VarName;
    zone->OutputIndex = static_cast<int32_t>(k);
    // The zone holds a raw pointer to the row, not a copy.
    zone->Data = &row;
    zone->StartX = run.start;
    zone->EndX = run.end;
    zone->OpenStart = run.startsAtFirst;
    zone->OpenEnd = run.endsAtLast;
    zone->TopRow = build.row * TrendRowHeight;
    zone->BottomRow = zone->TopRow + TrendRowHeight;
    // PaintTrendZoneLines draws vertical lines at the band ends only when StyleValue is non-zero.
    zone->StyleValue = d.TrendShowVerLines ? 1 : 0;
    zone->ZoneColor = d.TrendBackgroundColor;
    zone->FillStyle = static_cast<uint8_t>(d.TrendPattern);
    zone->Label = d.TrendLabel;
    zone->LabelColor = d.TrendLabelColor;
    group.AddZone(std::move(zone));
}

// Walks the rows once and keeps one run per trend output. An event with no open run opens one from
// the bar's span start (b − h) to its end (b + h). Each further event moves the end to the new
// bar's b + h. The first matched row without an event closes the run at that bar's b − h and makes
// the zone. Example: events on rows 3, 4 and 5 and none on 6 give a band from bar 3's b − h to bar
// 6's b − h.
void BuildGroup(TBuild& build, TTSsymbolGroup& group, const std::vector<TBg*>& visible,
                const IChartTradingSystems::TResults& results) {
    const std::vector<TOutputMarks>& outputs = results.Outputs;
    std::vector<TTrendRun> runs(outputs.size());
    size_t candleIndex = 0;
    TGRcandle* lastCandle = nullptr;
    TSignalData* lastRow = nullptr;
    for (size_t i = 0; i < results.Rows.size(); ++i) {
        TSignalData& row = *results.Rows[i];
        lastRow = &row;
        lastCandle = FindCandleForEvent(visible, row, candleIndex);
        // Rows with no visible bar neither open, extend nor close a run, but they still become
        // lastRow.
        if (!lastCandle)
            continue;
        SyncSymbols(build, *lastCandle, row, outputs, group.InstanceUniqueID);
        PaintBar(*lastCandle, row, outputs);
        double b = 0, h = 0;
        lastCandle->GetSymbolSpan(b, h);
        for (size_t k = 0; k < outputs.size(); ++k) {
            if (!outputs[k].trendEnabled)
                continue;
            TTrendRun& run = runs[k];
            const bool event = HasEvent(row, k);
            if (!run.open && event) {
                // A run opened on row 0 is marked as starting at the first row, so its zone is
                // open at the start.
                run = {i == 0, false, true, b - h, b + h};
            } else if (run.open && event) {
                run.end = b + h;
            } else if (run.open) {
                run.end = b - h;
                run.endsAtLast = false;
                CreateTrendZone(build, group, k, row, outputs[k], run);
                run.open = false;
            }
        }
    }
    if (!lastCandle)
        return; // open runs without a bar at the end are dropped
    // Runs still open close at the last row's bar end (b + h), are marked open at the end, and
    // take the last row as their data.
    double b = 0, h = 0;
    lastCandle->GetSymbolSpan(b, h);
    for (size_t k = 0; k < outputs.size(); ++k)
        if (TTrendRun& run = runs[k]; outputs[k].trendEnabled && run.open) {
            run.end = b + h;
            run.endsAtLast = true;
            CreateTrendZone(build, group, k, *lastRow, outputs[k], run);
            run.open = false;
        }
}

// Decides whether a system takes a band row; a system with trend outputs but no events still takes
// one.
bool ShowsTrends(const std::vector<TOutputMarks>& outputs) {
    return std::any_of(outputs.begin(), outputs.end(), [](const TOutputMarks& d) { return d.trendEnabled; });
}

// Both contexts share the pane's time axis and the given price axis. A missing layer set or layer
// leaves the layer pointer null instead of failing.
TChartObjectContext OnLayer(const TGrFrame& pane, TVGridDescr* priceAxis, const char* layer) {
    TLayerSet* layers = pane.Layers();
    return {nullptr, nullptr, pane.TimeAxis(), priceAxis, layers ? layers->FindLayer(layer) : nullptr,
            layers};
}

bool TradingSystemsShown(const TGrFrame& pane) {
    const Tlayer* layer = pane.Layers() ? pane.Layers()->FindLayer(TradingSystemsLayer) : nullptr;
    return layer && layer->IsVisible();
}

// Gives one row to each group with zones, in group order, and closes it with a horizontal line at
// its bottom; pen and brush are restored after each group.
void PaintTrendRows(TGrFrame& trendPane, const TGrFrame& pricePane, TCanvas& canvas, int width) {
    TPaintContext context;
    context.Background = trendPane.GetChartColor(ChartColorSlot::BackColor);
    context.Surface = canvas.Surface();
    int row = 0;
    for (const auto& group : pricePane.TradingSystems().Groups()) {
        if (!group->HasZones())
            continue;
        const TPen pen = canvas.Pen();
        const TBrush brush = canvas.Brush();
        // The separator colour is the background with its RGB bits inverted; for example white
        // 0xFFFFFF gives black 0.
        canvas.SetPen({~context.Background & 0xFFFFFF, TPenStyle::Solid, 0, TPenMode::Copy});
        for (const auto& zone : group->Zones()) {
            // Zones map their time values through the trend pane, not through the price pane they
            // were built on.
            zone->SetCorrector(&trendPane);
            zone->Paint(canvas, context);
        }
        canvas.MoveTo(0, TrendRowHeight + row);
        canvas.LineTo(width, TrendRowHeight + row);
        row += TrendRowHeight;
        canvas.SetPen(pen);
        canvas.SetBrush(brush);
    }
}

void PaintTrendZoneLines(TGrFrame& pane, const TGrFrame& pricePane, TCanvas& canvas, int height) {
    TGridDescriptor* time = pane.TimeAxis();
    const Tlayer* layer = pane.Layers() ? pane.Layers()->FindLayer(TradingSystemsLayer) : nullptr;
    if (!time || !layer)
        return;
    // When printing in black and white the lines are black; otherwise the layer blends the zone
    // colour.
    const bool blackAndWhite = pane.Printing() && pane.GetChartInt(ChartIntSlot::BlackOrWhitePrint) == 1;
    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    for (const auto& group : pricePane.TradingSystems().Groups())
        for (const auto& zone : group->Zones()) {
            if (zone->StyleValue == 0)
                continue;
            canvas.SetPen({blackAndWhite ? clBlack : layer->BlendColor(zone->ZoneColor), TPenStyle::Solid, 0,
                           TPenMode::Copy});
            // The break leaves only the current group's remaining zones; the outer loop goes on
            // with the next group, and the pen is still restored afterwards.
            try {
                for (const double x : {zone->StartX, zone->EndX}) {
                    const int column = time->ValueToPixel(x);
                    canvas.MoveTo(column, 0);
                    canvas.LineTo(column, height);
                }
            } catch (const EscaleException&) {
                break; // no time scale yet
            }
        }
    canvas.SetPen(pen);
    canvas.SetBrush(brush);
}

} // namespace

// Needs a bound trading-systems service, a price pane, a graphics view and a graphics set; if any
// is missing nothing is built.
void BuildTradingSystemSymbols(TGrFrame& pricePane) {
    IChartTradingSystems* systems = Seam<IChartTradingSystems>();
    TGraphicsView* view = pricePane.GetGraphicsView();
    TGraphicsSet* set = pricePane.FirstGraphicsSet();
    if (!systems || (pricePane.Kind() & 0xFFFF) != panekind::Price || !view || !set)
        return;
    const std::vector<TBg*>& visible = view->PaintGroup().Members();
    if (visible.empty())
        return;
    // The first and last visible items give the time range asked of every system; the swap below
    // keeps from ≤ to even when the bars are listed newest first.
    const auto* first = dynamic_cast<const TcAncestor*>(visible.front());
    const auto* last = dynamic_cast<const TcAncestor*>(visible.back());
    TDateTime from = 0, to = 0;
    if (!first || !last || !first->GetCandleTimeValue(from) || !last->GetCandleTimeValue(to))
        return;
    if (from > to)
        std::swap(from, to);

    // Colours are cleared once for all groups, so within a build a colour set by an earlier system
    // is kept over later ones.
    ClearPaintBars(visible);
    TBuild build{OnLayer(pricePane, &set->PriceAxis(), TradingSystemsLayer),
                 OnLayer(pricePane, &set->PriceAxis(), "Comments")};
    for (const auto& group : pricePane.TradingSystems().Groups()) {
        // Each group is cleared before its results are fetched, so a group whose instance is gone
        // stays cleared.
        group->Clear();
        const std::optional<IChartTradingSystems::TResults> results =
            systems->GetResults(group->InstanceUniqueID, to, from);
        if (!results)
            continue; // the instance is gone: no bands and no row
        BuildGroup(build, *group, visible, *results);
        if (ShowsTrends(results->Outputs))
            ++build.row;
    }
    // Symbols are sorted once per bar, after every group has added its own.
    for (TBg* item : visible)
        if (auto* candle = dynamic_cast<TGRcandle*>(item))
            candle->SortSymbols();
}

// Returns when there is no price pane or the layer is hidden on this pane. Trend rows are painted
// only on the trading-system pane; the vertical lines on any pane once the chart has a trend pane.
void PaintTradingSystemMarks(TGrFrame& pane, TCanvas& canvas, int width, int height) {
    TGrFrameSet* body = pane.Body();
    const TGrFrame* pricePane = body ? body->GetPricePane() : nullptr;
    if (!pricePane || !TradingSystemsShown(pane))
        return;
    if ((pane.Kind() & 0xFFFF) == panekind::TradingSystem)
        PaintTrendRows(pane, *pricePane, canvas, width);
    if (body->HasTradingSystemPane())
        PaintTrendZoneLines(pane, *pricePane, canvas, height);
}

// Returns the first hit in the visible bars' order.
std::string TradingSystemSymbolAt(const TGrFrame& pane, TPoint p) {
    TGraphicsView* view = pane.GetGraphicsView();
    if (!view)
        return {};
    for (TBg* item : view->PaintGroup().Members())
        if (auto* candle = dynamic_cast<TGRcandle*>(item))
            if (const TTSGrSymbol* symbol = candle->FindSymbolAt(p))
                return symbol->GroupKey;
    return {};
}

} // namespace korvane
