/*
 * Paints the overlays a chart pane draws over its models: view groups with their indicator levels,
 * indicator and system labels, the last-price line and the period high and low lines, their boxes
 * on the price scale, a tinted band between the two current rates, and high/low period zones.
 * Every setting is read from the pane's chart properties, or from the shared default tables when
 * the pane has none, and printing substitutes print colours. RefreshHighLowZones fills zones_ from
 * the period store and places each record's ends on the time axis. PaintZones, PaintPriceLines and
 * PaintPriceScaleBoxes then read that same zones_, which both period lines also hold as their
 * records. Failures while building zones, painting zones or drawing scale boxes are logged and go
 * no further.
 */
#include "chartwin/PaneOverlayPass.h"

#include "chart/CandleView.h"
#include "chart/GraphicsScreen.h"
#include "chart/GraphicsSet.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/SeriesItem.h"
#include "chart/SignalHolder.h"
#include "chart/SignalLabel.h"
#include "chart/VGridDescr.h"
#include "chartwin/PaneChartProperties.h"
#include "core/DetailedLog.h"
#include "core/FloatText.h"
#include "core/TextUtils.h"
#include "market/HiLowContainer.h"
#include "script/DataContainers.h"
#include "settings/ChartsPropertyHolder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace korvane {

namespace {

// Chart property slots the overlays read.
namespace color {
// Indices into the property tables, one namespace per table. The same number means different slots
// in different tables; 31, for example, is a colour here and an integer below.
constexpr int LstPayLineClr = 4, LstPayTxtBkClr = 5, BackColor = 17, SignalLabelsColor = 31,
              SignalLabelsTxtBkClr = 32, CombColor = 35, MaxLLineClr = 41, MaxLTxtBkClr = 42,
              MinLLineClr = 43, MinLTxtBkClr = 44, BackMColor = 66, LastPriceBoxBorder = 112,
              MaxPriceBoxBorder = 113, MinPriceBoxBorder = 114;
}
namespace integer {
constexpr int LastPayLineWidth = 1, SignalLabelsLineWidth = 14, LastPayLineLabelWidth = 15,
              MarketClarity = 16, MaxLLineWidth = 21, MaxLLineLabelWidth = 22, MinLLineWidth = 23,
              MinLLineLabelWidth = 24, MinLVisible = 25, MaxLVisible = 26, LpLabelKind = 31,
              LastPayLineStyle = 130, MinLLineStyle = 131, MaxLLineStyle = 132;
}
namespace font {
constexpr int LastPayFont = 1, SignalLabelsFont = 8, MaxLFont = 11, MinLFont = 12;
}

// Looks the slot up in the pane's properties when there are any, otherwise in the shared default
// colour table.
TColor Color(const TPaneOverlayContext& pane, int index) {
    const TColor color =
        pane.Properties ? pane.Properties->Colors[size_t(index)] : ChartObjectColors[size_t(index)];
    // A page takes the print options' colours, as the pane's own lookups give them.
    return pane.Printing ? PrintedChartColor(index, color) : color;
}

int Integer(const TPaneOverlayContext& pane, int index) {
    return pane.Properties ? pane.Properties->Integers[size_t(index)] : ChartObjectPenWidths[size_t(index)];
}

TFontDesc Font(const TPaneOverlayContext& pane, int index) {
    if (pane.Properties)
        return pane.Properties->Fonts[size_t(index)];
    // A default font slot may be empty; then a default-constructed font is used.
    const TFontDesc* font = ChartObjectFonts[size_t(index)];
    return font ? *font : TFontDesc{};
}

// Stored style codes are clamped to 0..6, so 9 becomes 6 and -1 becomes 0.
TPenStyle Style(int code) {
    return TPenStyle(std::clamp(code, 0, 6));
}

// Only views whose signal holder is a TSignalHolder count as indicator or trading-system views;
// for all others this gives null and the indicator paths are skipped.
TSignalHolder* InstanceOf(const TGraphicsView& view) {
    return dynamic_cast<TSignalHolder*>(view.SignalHolder());
}

// A missing layer, or a pane with no layer set, counts as shown. Only a layer that is found and
// hidden hides its content.
bool LayerShown(const TPaneOverlayContext& pane, const char* name) {
    const Tlayer* layer = pane.Layers ? pane.Layers->FindLayer(name) : nullptr;
    return !layer || layer->IsVisible();
}

// The visible bars of a price view, oldest first.
std::vector<const TData*> VisibleBars(TGraphicsView& view) {
    // Members that are not candles, and candles without data, are left out, so the list can be
    // shorter than the group.
    std::vector<const TData*> bars;
    for (TBg* member : view.PaintGroup().Members())
        if (member->Kind() == TChartObjectKind::Candle)
            if (const TData* data = static_cast<TcAncestor*>(member)->Data())
                bars.push_back(data);
    return bars;
}

} // namespace

// Only these intervals get high/low zones, period lines and their scale boxes. Any other value
// returns false.
bool IsHighLowInterval(int32_t interval) {
    switch (interval) {
    case 1:
    case 5:
    case 7:
    case 10:
    case 15:
    case 24:
    case 30:
    case 60:
    case 120:
    case 240:
        return true;
    default:
        return false;
    }
}

// A linear mix where clarity 255 keeps the pixel's channel and 0 gives the band's. For example,
// channel 200, band 100 and clarity 128 give 100 + 12800 / 255 = 100 + 50 = 150.
int SpreadBlend(int channel, int band, int clarity) {
    return band + clarity * (channel - band) / 255;
}

void BlendSpreadRow(uint32_t* pixels, int count, uint32_t band, int clarity) {
    // A row crosses long runs of one colour (the background, a line): a pixel like the one
    // before takes its result instead of three divisions again.
    uint32_t in = 0, out = 0;
    for (int x = 0; x < count; ++x) {
        // Testing x == 0 forces the first pixel through the blend. Otherwise a first pixel of 0
        // would match the initial value and keep out = 0 without being blended.
        if (x == 0 || pixels[x] != in) {
            in = pixels[x];
            // The top byte is copied from the source pixel; only the three lower bytes are mixed
            // with the band.
            out = in & 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8)
                out |= uint32_t(SpreadBlend(int((in >> shift) & 0xFF), int((band >> shift) & 0xFF), clarity) &
                                0xFF)
                       << shift;
        }
        pixels[x] = out;
    }
}

// Both period lines are built once at zero coordinates in period mode and read zones_ as their
// records. Only the max line is set to read highs.
TPaneOverlayPass::TPaneOverlayPass(const TChartObjectContext& lineContext)
    : maxLine_(std::make_unique<TlastPay>(lineContext, 0.0, 0.0)),
      minLine_(std::make_unique<TlastPay>(lineContext, 0.0, 0.0)) {
    for (TlastPay* line : {maxLine_.get(), minLine_.get()}) {
        line->Mode = TlastPay::TMode::Periods;
        line->Records = &zones_;
    }
    maxLine_->Highs = true;
}

TPaneOverlayPass::~TPaneOverlayPass() = default;

void TPaneOverlayPass::PaintViewGroups(TCanvas& canvas, const TPaneOverlayContext& pane) {
    if (!pane.Model)
        return;
    const TPaintContext base{TPenMode::Copy, 0, canvas.Surface(), Color(pane, color::BackColor)};
    // The drawing-property corrector is applied only while printing; on screen, members paint with
    // their own look.
    IDrawingPropertyProvider* provider = pane.Printing ? pane.Provider : nullptr;
    for (int i = 0; i < pane.Model->ViewCount(); ++i) {
        TGraphicsView& view = *pane.Model->View(i);
        if (!view.Active)
            continue;
        const TSignalHolder* instance = InstanceOf(view);
        // Indicator levels paint only for indicator or system views, and only while the Indicators
        // layer is shown. The corrector is cleared afterwards so it does not stay on the members.
        if (instance && LayerShown(pane, "Indicators")) {
            view.LevelGroup().SetCorrectorAll(provider);
            view.LevelGroup().PaintMembers(canvas, base);
            view.LevelGroup().SetCorrectorAll(nullptr);
        }
        Tgroup& items = view.PaintGroup();
        // While objects are being dragged, a hidden group is skipped whole and members paint one
        // by one instead of through PaintMembers.
        if (pane.DraggingObjects) {
            // The plain painter: selected members paint without their comments, which are
            // being dragged with them.
            if (items.Layer() && !items.Layer()->IsVisible())
                continue;
            for (TBg* member : items.Members()) {
                TBg* comment = member->GetComment();
                const bool dragged = comment && pane.Selection && pane.Selection->Contains(member);
                // The comment is detached only for this paint and restored right after, so the
                // member keeps it.
                if (dragged)
                    member->SetCommentRef(nullptr);
                member->Paint(canvas, base);
                if (dragged)
                    member->SetCommentRef(comment);
            }
            continue;
        }
        TPaintContext context = base;
        // Indicator and system views tell their members whether the matching layer is shown; other
        // views keep the base context's 0.
        if (instance)
            context.LayerCheck =
                LayerShown(pane, instance->IsTradingSystem() ? "TradingSystems" : "Indicators") ? 1 : 2;
        items.SetCorrectorAll(provider);
        items.PaintMembers(canvas, context);
        items.SetCorrectorAll(nullptr);
    }
}

void TPaneOverlayPass::PaintIndicatorLabels(TCanvas& canvas, const TPaneOverlayContext& pane, bool relayout) {
    if (!pane.Model)
        return;
    for (int i = 0; i < pane.Model->ViewCount(); ++i) {
        TGraphicsView& view = *pane.Model->View(i);
        TSignalHolder* instance = InstanceOf(view);
        TsignalLabel* label = view.Label();
        // The label being dragged is skipped, so it is not also painted at its old place.
        if (!view.Active || !instance || !label || label == pane.DraggedLabel)
            continue;
        const bool system = instance->IsTradingSystem();
        if (!LayerShown(pane, system ? "TradingSystems" : "Indicators"))
            continue;
        label->Layer = pane.Layers
                           ? pane.Layers->FindLayer(system ? "TradingSystemLabels" : "IndicatorLabels")
                           : nullptr;
        label->Provider = pane.Provider;
        label->Caption = instance->GetParamsText();
        label->Font = Font(pane, font::SignalLabelsFont);
        label->Font.Color = Color(pane, color::SignalLabelsColor);
        label->LineColor = Color(pane, color::SignalLabelsColor);
        label->Background = Color(pane, color::SignalLabelsTxtBkClr);
        label->FrameColor = Color(pane, color::SignalLabelsColor);
        label->LineWidth = Integer(pane, integer::SignalLabelsLineWidth);
        label->PaneBackground = Color(pane, color::BackColor);
        // Without relayout the label paints where its last layout put it.
        if (relayout)
            label->Layout(canvas, 0, 0, 0);
        label->PaintLabel(canvas, TPenMode::Copy, canvas.Surface(), label->PaneBackground);
    }
}

// Callers check pane.Model first; this reads it without a null check.
TGraphicsView* TPaneOverlayPass::PriceLineView(const TPaneOverlayContext& pane) {
    for (int i = 0; i < pane.Model->ViewCount(); ++i) {
        TGraphicsView* view = pane.Model->View(i);
        if (view->Active && view->ShowCurrentRateLine && view->CurrentRates())
            return view;
    }
    return nullptr;
}

// The period lines take the rate line's current axes and layer on every call. Each label reads the
// pane's high/low caption, a space, then the view's own high or low label text.
void TPaneOverlayPass::AttachPeriodLines(const TPaneOverlayContext& pane, TGraphicsView& view) {
    const TlastPay& last = view.CurrentRateLine();
    const auto period = [&](TlastPay& line, const TlastPay& source) {
        line.SetAxes(last.TimeAxis(), last.PriceAxis());
        line.SetLayer(last.Layer());
        line.Records = &zones_;
        line.LabelText = pane.HighLowCaption + " " + source.LabelText;
    };
    period(*maxLine_, view.HighLine());
    period(*minLine_, view.LowLine());
}

void TPaneOverlayPass::PaintPriceLines(TCanvas& canvas, const TPaneOverlayContext& pane) {
    if (!pane.Model || !pane.PricePane)
        return;
    TGraphicsView* view = PriceLineView(pane);
    if (!view)
        return;
    // Applies one line's style, colours, width, font and label width from the given slots, and
    // sets the pane's provider as its corrector.
    const auto look = [&](TlastPay& line, int style, int background, int lineColor, int width, int fontIndex,
                          int labelWidth) {
        line.LineStyle = Style(Integer(pane, style));
        line.TextColor = Color(pane, background);
        line.LineColor = Color(pane, lineColor);
        line.LabelColor = line.LineColor;
        line.LineWidthSetting = Integer(pane, width);
        line.Font = Font(pane, fontIndex);
        line.Label().LineWidth = Integer(pane, labelWidth);
        line.SetCorrector(pane.Provider);
    };
    TlastPay& last = view->CurrentRateLine();
    look(last, integer::LastPayLineStyle, color::LstPayTxtBkClr, color::LstPayLineClr,
         integer::LastPayLineWidth, font::LastPayFont, integer::LastPayLineLabelWidth);
    const bool shortInterval = IsHighLowInterval(pane.Interval);
    if (shortInterval) {
        AttachPeriodLines(pane, *view);
        look(*maxLine_, integer::MaxLLineStyle, color::MaxLTxtBkClr, color::MaxLLineClr,
             integer::MaxLLineWidth, font::MaxLFont, integer::MaxLLineLabelWidth);
        look(*minLine_, integer::MinLLineStyle, color::MinLTxtBkClr, color::MinLLineClr,
             integer::MinLLineWidth, font::MinLFont, integer::MinLLineLabelWidth);
    }
    // Labels of kind 0 sit on the price scale, which paints them.
    const bool onScale = Integer(pane, integer::LpLabelKind) == 0;
    const TPaintContext context{TPenMode::Copy, 0, canvas.Surface(), Color(pane, color::BackColor)};
    // When the labels sit on the price scale, the line's own label is hidden so it is not drawn
    // twice.
    last.LabelHidden = onScale;
    last.Paint(canvas, context);
    // The period lines paint only for the listed intervals and only when zones exist. Each also
    // needs its visible setting to be exactly 1.
    if (!shortInterval || zones_.Empty())
        return;
    if (Integer(pane, integer::MaxLVisible) == 1) {
        maxLine_->LabelHidden = onScale;
        maxLine_->Paint(canvas, context);
    }
    if (Integer(pane, integer::MinLVisible) == 1) {
        minLine_->LabelHidden = onScale;
        minLine_->Paint(canvas, context);
    }
}

TRect DrawPriceLabelBox(TCanvas& canvas, const TPriceLabelPlace& place, TColor fill, TColor border,
                        const TFontDesc& font, const std::string& text) {
    // The border is at least 1 pixel, and t is half a digit's height, rounded. For a digit 13
    // high, a border of 1 and row 100: t = 7 and shift = lround(0.6) = 1, so the box runs from row
    // 93 to row 108.
    const int w = std::max(1, place.BorderWidth);
    canvas.SetFont(font);
    const int t = int(std::lround(canvas.TextExtent("9").cy / 2.0));
    const int shift = int(std::lround(w / 2.0 + 0.1));
    const TRect r{int(std::lround(place.TickLength / 2.0)) + w / 2, place.Row - t - w / 2, place.Width,
                  shift + t + place.Row};
    canvas.SetPen(TPen{border, TPenStyle::Solid, w, TPenMode::Copy});
    canvas.SetBrush(TBrush{fill, TBrushStyle::Solid, {}});
    // A right edge of 65535 lies beyond any surface, so the box's right side is never drawn.
    canvas.Rectangle(TRect{r.Left, r.Top, 65535, r.Bottom}); // open to the right
    canvas.TextOut(r.Left + w, r.Top + shift, text);
    return r;
}

void TPaneOverlayPass::PaintPriceScaleBoxes(TCanvas& canvas, const TPaneOverlayContext& pane, int width,
                                            int tickLength) {
    // The boxes are reset on every call, so a pass that draws nothing leaves no old rectangles
    // behind.
    boxes_ = {};
    if (!pane.Model || !pane.PriceKind || Integer(pane, integer::LpLabelKind) != 0)
        return;
    TGraphicsView* view = PriceLineView(pane);
    if (!view)
        return;
    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    const TFontDesc savedFont = canvas.Font();
    const auto box = [&](int row, int borderIndex, int fillIndex, int fontIndex, int borderColorIndex,
                         const std::string& text) {
        TFontDesc font = Font(pane, fontIndex);
        TColor fill = Color(pane, fillIndex);
        // When printing with a provider whose print mode is 1, the box text is black.
        if (pane.Printing && pane.Provider && pane.Provider->PrintMode() == 1)
            font.Color = clBlack;
        return DrawPriceLabelBox(canvas, {row, tickLength, width, Integer(pane, borderIndex)}, fill,
                                 Color(pane, borderColorIndex), font, text);
    };
    const auto priceText = [&](double price) {
        // The price uses the rate line's decimal count and has its blanks trimmed.
        return TrimBlanks(FormatFixed(price, 15, view->CurrentRateLine().PriceDecimals));
    };
    try {
        if (IsHighLowInterval(pane.Interval) && !zones_.Empty()) {
            // The period lines get the view's current axes before GetLabelY reads their rows.
            AttachPeriodLines(pane, *view);
            if (Integer(pane, integer::MaxLVisible) == 1)
                boxes_.Highest =
                    box(maxLine_->GetLabelY(1), integer::MaxLLineLabelWidth, color::MaxLTxtBkClr,
                        font::MaxLFont, color::MaxPriceBoxBorder, priceText(view->HighLine().LabelPrice));
            if (Integer(pane, integer::MinLVisible) == 1)
                boxes_.Lowest =
                    box(minLine_->GetLabelY(1), integer::MinLLineLabelWidth, color::MinLTxtBkClr,
                        font::MinLFont, color::MinPriceBoxBorder, priceText(view->LowLine().LabelPrice));
        }
        const TlastPay& last = view->CurrentRateLine();
        // Without a price axis the last-price box sits at row 0.
        boxes_.Last = box(last.PriceAxis() ? last.PriceAxis()->ValueToPixel(last.LabelPrice) : 0,
                          integer::LastPayLineLabelWidth, color::LstPayTxtBkClr, font::LastPayFont,
                          color::LastPriceBoxBorder, last.LabelText);
    } catch (const std::exception& e) {
        LogFailure("Painting the price-scale boxes", e);
    }
    canvas.SetPen(pen);
    canvas.SetBrush(brush);
    canvas.SetFont(savedFont);
}

void TPaneOverlayPass::PaintSpreadBand(TCanvas& canvas, const TPaneOverlayContext& pane) {
    TSurface* surface = canvas.Surface();
    if (!pane.Model || !surface)
        return;
    TGraphicsView* view = nullptr;
    // Unlike PriceLineView, this takes the first active view that shows the line even if it has no
    // rates; then no band is painted.
    for (int i = 0; i < pane.Model->ViewCount() && !view; ++i)
        if (TGraphicsView* candidate = pane.Model->View(i);
            candidate->Active && candidate->ShowCurrentRateLine)
            view = candidate;
    if (!view || !view->CurrentRates())
        return;
    const auto [bid, ask] = *view->CurrentRates();
    int top = 0, bottom = 0;
    try {
        top = pane.Model->PriceAxis().ValueToPixel(bid);
        bottom = pane.Model->PriceAxis().ValueToPixel(ask);
    } catch (const std::exception&) {
        return; // no price scale yet
    }
    // The rows are ordered and then clipped to the surface. A band wholly above or below the
    // surface ends with top > bottom, so no row is blended.
    if (top > bottom)
        std::swap(top, bottom);
    top = std::max(top, 0);
    bottom = std::min(bottom, surface->Height() - 1);
    const uint32_t band = ColorToPixel(Color(pane, color::CombColor));
    const int clarity = Integer(pane, integer::MarketClarity);
    // Each row from top to bottom, both ends included, is blended in place across the surface's
    // full width.
    for (int y = top; y <= bottom; ++y)
        BlendSpreadRow(surface->ScanLine(y), surface->Width(), band, clarity);
}

void TPaneOverlayPass::PaintZones(TCanvas& canvas, const TPaneOverlayContext& pane, const TRect& rect) {
    if (!pane.Model || !pane.PricePane || !IsHighLowInterval(pane.Interval) || !pane.Model->TimeAxis())
        return;
    try {
        zones_.Paint(canvas, rect, pane.Model->PriceAxis(), *pane.Model->TimeAxis(),
                     Color(pane, color::BackMColor));
    } catch (const std::exception& e) {
        LogFailure("Painting the high/low zones", e);
    }
}

// Each view rebuilds its visible objects for the range. A failure stops the remaining views and is
// logged.
void TPaneOverlayPass::RefreshVisibleItems(const TPaneOverlayContext& pane, double from, double to) {
    if (!pane.Model)
        return;
    try {
        for (int i = 0; i < pane.Model->ViewCount(); ++i)
            pane.Model->View(i)->CollectVisibleObjects(from, to);
    } catch (const std::exception& e) {
        LogFailure("Rebuilding the visible items of a pane", e);
    }
}

void TPaneOverlayPass::RefreshHighLowZones(const TPaneOverlayContext& pane, THiLowContainer& periods) {
    // Box-chart bodies, panes that are not price panes, models without an owner and other
    // intervals leave zones_ as it was.
    if (!pane.Model || !pane.PricePane || pane.BoxChartBody || !pane.Model->Owner() ||
        !IsHighLowInterval(pane.Interval))
        return;
    try {
        BuildHighLowZones(pane, periods);
    } catch (const std::exception& e) {
        // An invalid price view leaves the zones as they were; nothing reaches the user.
        LogFailure("Building the high/low zones", e);
    }
}

void TPaneOverlayPass::BuildHighLowZones(const TPaneOverlayContext& pane, THiLowContainer& periods) {
    // A high/low interval of -1 empties the zones.
    if (pane.HighLowInterval == -1) {
        zones_.Clear();
        return;
    }
    const TGraphicsScreen& chart = *pane.Model->Owner();
    TGraphicsView* view = chart.ActiveView();
    if (!view)
        return;
    const std::vector<TBg*>& visible = view->PaintGroup().Members();
    // No bar in view (none loaded yet, or the time scale not yet moved onto them): nothing to
    // place the zones by, and nothing wrong.
    if (visible.empty())
        return;
    // Only the first visible member's kind is checked. A non-candle there throws, and
    // RefreshHighLowZones logs it.
    if (visible.front()->Kind() != TChartObjectKind::Candle)
        throw std::runtime_error("WARNING!! Invalid data in Candle graphics view");
    const std::vector<const TData*> bars = VisibleBars(*view);
    TDateTime first = bars.front()->Time, last = bars.back()->Time;
    // The swap makes first the earlier time, whatever order the group holds the bars in.
    if (first > last)
        std::swap(first, last);
    zones_.Clear();
    // Interval 7 gets one record from the view's own high and low label prices, without asking the
    // period store.
    if (pane.Interval == 7) {
        zones_.AddRecord(view->HighLine().LabelPrice, view->LowLine().LabelPrice);
        return;
    }
    const Tcandle* newest = view->GetLastElement();
    if (!newest)
        return;
    const TQuoteSide side = chart.Side();
    const THiLowModel* current = nullptr;
    // The store is asked with the chart's instrument and quote side, the high/low interval, the
    // newest candle's time and the visible range. It may also hand back the running period through
    // current.
    THiLowList list = periods.GetPeriods(chart.InstrumentId(), side, pane.HighLowInterval, newest->Time, last,
                                         first, &current);
    zones_.AddPeriods(list);

    // Records from the last to the first, candles from the second-last backwards, one index.
    int j = static_cast<int>(bars.size()) - 2;
    // Walks j back to the last candle strictly before t and interpolates between it and the next
    // candle. With a at time 10 and axis 100, b at time 20 and axis 140, and t = 15, this gives x
    // = 140 - 40 * 5 / 10 = 120.
    const auto place = [&](TDateTime t, double& x, bool& found) {
        while (j >= 0 && !(t > bars[size_t(j)]->Time))
            --j;
        // No candle before t: the record's position and found flag are left as they were.
        if (j < 0)
            return;
        const TData& a = *bars[size_t(j)];
        const TData& b = *bars[size_t(j) + 1];
        const double span = b.Time - a.Time;
        x = span > 0 ? b.AxisTime - (b.AxisTime - a.AxisTime) * (b.Time - t) / span : b.AxisTime;
        found = true;
    };
    // j only moves back, so a record whose time is later than a record already placed reuses the
    // same or an earlier candle pair. The loop stops once j goes below 0.
    for (int r = zones_.Count() - 1; r >= 0 && j >= 0; --r) {
        TGrMinMaxModel& record = zones_.Items(r);
        place(record.EndTime, record.EndX, record.EndFound);
        place(record.StartTime, record.StartX, record.StartFound);
    }
    if (!zones_.Empty()) {
        // The oldest record's start and the newest record's end are marked unplaced, whatever the
        // interpolation found.
        zones_.First().StartFound = false;
        zones_.Last().EndFound = false;
        if (zones_.Count() > 1)
            zones_.DropOffScreen();
    }
    // The current period also runs on from the last bar to the pane's right edge.
    if (current) {
        const TData& bar = *bars.back();
        // The running period starts right after the last bar, at its axis time plus its duration.
        // The newest record ends there, and a record from the store's current model is appended
        // starting at that point.
        const double start = bar.AxisTime + bar.Duration;
        if (!zones_.Empty()) {
            zones_.Last().EndFound = true;
            zones_.Last().EndX = start;
        }
        TGrMinMaxModel* record = zones_.Acquire();
        record->High = current->GetHigh();
        record->Low = current->GetLow();
        record->StartTime = current->StartTime;
        record->EndTime = current->EndTime;
        record->StartFound = true;
        record->StartX = start;
        zones_.Add(record);
    }
}

} // namespace korvane
