/*
 * Draws and hit-tests the chart lines of open trades, of trade summaries, of consolidated
 * positions and of consolidated pending orders. Each position kind gives its rate through
 * ShownRate and its look through ApplyLook with its own option slots. TakeShownRate is the shared
 * gate: it moves Price and the label to that rate before anything is drawn, and Paint passes
 * through it twice, once in LineStroke and again in PaintLabelAndComment. Hit tests read the Price
 * left by the last paint instead of asking the model again. TPAMOrder instead binds its first
 * order's values and draws through the order base's PaintAcross.
 */
#include "chart/PositionLines.h"

#include "chart/ChartPens.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/VGridDescr.h"
#include "settings/DrawingGlobals.h"

#include <algorithm>
#include <cstdlib>

namespace korvane {

namespace {

// The right end of a position line's hit band: a fixed column, not the canvas width.
constexpr int HitBandRight = 4096;

} // namespace

// Every field is looked up by slot in the shared option tables; the slots come in TLookSlots
// order.
void TPosition::ApplyLook(const TLookSlots& s) {
    Color = ChartObjectColors[s.Color];
    LineWidth = ChartObjectPenWidths[s.Width];
    TextColor = ChartObjectColors[s.TextColor];
    // A slot with no font leaves the current font as it is.
    if (const TFontDesc* font = ChartObjectFonts[s.Font])
        Font = *font;
    LabelColor = ChartObjectColors[s.Label];
    LabelDownColor = ChartObjectColors[s.Down];
    LabelDownBkColor = ChartObjectColors[s.DownBk];
}

void TPosition::ApplyDefaults() {
    ApplyLook({27, 12, 28, 6, 67, 78, 79});
}

std::optional<double> TPosition::ShownRate() const {
    if (!position_)
        return std::nullopt;
    return position_->OpenRateValue;
}

int TPosition::StartColumn() const {
    // Without a start time or a time axis the line starts at column 0 and so spans the whole
    // width.
    if (StartTime == 0 || !TimeAxis())
        return 0;
    return TimeAxis()->ValueToPixel(StartTime);
}

// Nothing is taken when the layer is hidden, the mode is not copy, there is no price axis or the
// model gives no rate; otherwise the label price and Price both move to the rate before the shared
// look is applied.
bool TPosition::TakeShownRate(const TPaintContext& context) {
    if (!LayerShown() || context.Mode != TPenMode::Copy || !PriceAxis())
        return false;
    const std::optional<double> rate = ShownRate();
    if (!rate)
        return false;
    SetLabelPrice(*rate);
    Price = *rate;
    ApplyDefaultsIfShared();
    return true;
}

void TPosition::Paint(TCanvas& canvas, const TPaintContext& context) {
    PaintLine(canvas, context);
    PaintLabelAndComment(canvas, context);
}

void TPosition::PaintLine(TCanvas& canvas, const TPaintContext& context) {
    if (const std::optional<TStroke> stroke = LineStroke(canvas, context))
        DrawStroke(canvas, *stroke);
}

std::optional<TPosition::TStroke> TPosition::LineStroke(TCanvas& canvas, const TPaintContext& context) {
    if (!TakeShownRate(context))
        return std::nullopt;
    try {
        const int y = PriceAxis()->ValueToPixel(Price);
        const TRect clip = canvas.ClipRect();
        // The pen reaches half its width plus one pixel past y. For example, width 5 gives reach
        // 3, so a line at y = Top - 3 is still drawn while one at Top - 4 is dropped.
        const int reach = LineWidth / 2 + 1;
        if (y + reach < clip.Top || y - reach > clip.Bottom)
            return std::nullopt; // off the canvas
        // The stroke runs from the start column to the clip's right edge, in the layer's blend of
        // the colour when there is a layer.
        return TStroke{y, StartColumn(), clip.Right, LineWidth, Layer() ? Layer()->BlendColor(GetColor()) : GetColor()};
    } catch (const EscaleException&) {
        return std::nullopt; // no scale yet
    }
}

void TPosition::DrawStroke(TCanvas& canvas, const TStroke& stroke) {
    // Pen and brush are saved here and put back after the line, so the canvas keeps the caller's
    // state.
    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    canvas.SetPen(TPen{stroke.Color, TPenStyle::Solid, stroke.Width, TPenMode::Copy});
    canvas.MoveTo(stroke.From, stroke.Y);
    canvas.LineTo(stroke.To, stroke.Y);
    canvas.SetPen(pen);
    canvas.SetBrush(brush);
}

void TPosition::PaintLabelAndComment(TCanvas& canvas, const TPaintContext& context) {
    if (!TakeShownRate(context))
        return;
    // A label that cannot show is skipped, but the comment below is painted all the same.
    if (!Label().CannotShow(canvas)) {
        const TPen pen = canvas.Pen();
        const TBrush brush = canvas.Brush();
        const auto blend = [this](TColor c) { return Layer() ? Layer()->BlendColor(c) : c; };
        const TColor color = blend(GetColor());
        canvas.SetPen(TPen{color, TPenStyle::Solid, LineWidth, context.Mode});
        canvas.SetBrush(TBrush{color, TBrushStyle::Solid, {}});
        try {
            T_o_Label& label = Label();
            label.LossBackground = blend(GetLabelDownColor());
            label.LossFrame = blend(GetLabelDownBkColor());
            // The label takes the loss colours whenever IsInProfit is false.
            label.InLoss = !IsInProfit();
            PaintLabel(canvas, context, blend(color));
        } catch (const EscaleException&) {
            // no scale yet
        }
        // The pen and brush are restored after the try, so a missing scale still leaves the canvas
        // as it was.
        canvas.SetPen(pen);
        canvas.SetBrush(brush);
    }
    if (TBg* comment = GetComment())
        comment->Paint(canvas, context);
}

TBg* TPosition::HitTest(TPoint p) {
    // The comment is tested first, before the layer and axis checks, so it can still be hit while
    // the line is hidden.
    if (TBg* comment = GetComment())
        if (TBg* hit = comment->HitTest(p))
            return hit;
    if (!LayerShown() || !PriceAxis())
        return nullptr;
    try {
        const int y = PriceAxis()->ValueToPixel(Price);
        // Only points within BoxHitTolerance pixels of the line's row can hit it.
        if (std::abs(y - p.y) > BoxHitTolerance)
            return nullptr;
        // Points left of the start column miss the line.
        return StartTime == 0 || p.x >= StartColumn() ? this : nullptr;
    } catch (const EscaleException&) {
        return nullptr;
    }
}

TBg* TPosition::HitTestRect(const TRect& rect, bool flag) {
    // Without a start time the line spans the full width, so the order base's rectangle test is
    // used.
    if (StartTime == 0)
        return Torder::HitTestRect(rect, flag);
    if (TBg* comment = GetComment())
        if (TBg* hit = comment->HitTestRect(rect, flag))
            return hit;
    if (!LayerShown() || !PriceAxis() || !TimeAxis())
        return nullptr;
    try {
        const int y = PriceAxis()->ValueToPixel(Price);
        // The band is three pixels tall (y - 1 to y + 1) and runs from the start column to the
        // fixed right column.
        const TRect band{StartColumn(), y - 1, HitBandRight, y + 1};
        // The rectangle is normalised so one dragged in any direction works; Left 300 and Right
        // 100 become 100 to 300.
        const int l = std::min(rect.Left, rect.Right), r = std::max(rect.Left, rect.Right);
        const int t = std::min(rect.Top, rect.Bottom), b = std::max(rect.Top, rect.Bottom);
        // Closed-interval overlap on both axes: a rectangle that only touches the band's edge
        // still selects it.
        const bool meets = std::max(band.Left, l) <= std::min(band.Right, r) &&
                           std::max(band.Top, t) <= std::min(band.Bottom, b);
        return meets ? this : nullptr;
    } catch (const EscaleException&) {
        return nullptr;
    }
}

std::string TPosition::GetListCaption() const {
    return position_ ? "position: " + position_->TradeId : "position: ";
}

std::string TPosition::GetCaption() const {
    return position_ ? " " + position_->ChartLabel + " " : std::string();
}

std::string TPosition::GetInfoText() const {
    return position_ ? position_->ChartHint : std::string();
}

void TsummaryPosition::ApplyDefaults() {
    ApplyLook({93, 187, 94, 36, 95, 96, 97});
}

std::optional<double> TsummaryPosition::ShownRate() const {
    if (!summary_)
        return std::nullopt;
    return summary_->OpenRateValue;
}

std::string TsummaryPosition::GetCaption() const {
    return summary_ ? " " + summary_->ChartLabel + " " : std::string();
}

std::string TsummaryPosition::GetInfoText() const {
    return summary_ ? summary_->ChartHint : std::string();
}

void TPAMPosition::ApplyDefaults() {
    ApplyLook({102, 205, 103, 37, 104, 105, 106});
}

std::optional<double> TPAMPosition::ShownRate() const {
    if (!pam_ || !pam_->IsValid())
        return std::nullopt;
    return pam_->OpenRate();
}

bool TPAMPosition::IsInProfit() const {
    // With no model or no first trade the position counts as in profit, and unlike TPosition a
    // GrossPL of exactly 0 counts as profit here too.
    const TOpenPositionPtr first = pam_ ? pam_->FirstTrade() : nullptr;
    return !first || first->GrossPL >= 0;
}

std::string TPAMPosition::GetListCaption() const {
    return pam_ ? "Consolidated position: " + pam_->TradeId() : "Consolidated position: ";
}

std::string TPAMPosition::GetCaption() const {
    return pam_ ? " " + pam_->Label() + " " : std::string();
}

std::string TPAMPosition::GetInfoText() const {
    return pam_ ? pam_->Hint() : std::string();
}

void TPAMOrder::SetModel(TPAMOrderListPtr model) {
    pam_ = std::move(model);
    // Order values are bound only when there is a model; the shared look is applied either way.
    if (pam_)
        BindOrderValues(pam_->Side(), pam_->CondType(), pam_->Rate());
    ApplyDefaultsIfShared();
}

void TPAMOrder::ApplyDefaults() {
    Color = TextColor = clSilver;
    LineWidth = 0;
    if (const TFontDesc* font = ChartObjectFonts[ChartFontSlot::PositionFont])
        Font = *font;
    // The look for the order's type is applied over the silver defaults only when a model is set.
    if (pam_)
        ApplyOrderTypeLook(pam_->CondType());
}

void TPAMOrder::Paint(TCanvas& canvas, const TPaintContext& context) {
    if (!LayerShown() || context.Mode != TPenMode::Copy || !pam_ || !pam_->IsValid() || !PriceAxis())
        return;
    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    SetLabelPrice(pam_->Rate());
    // Price follows the label price as SetLabelPrice leaves it.
    Price = LabelPrice;
    ApplyDefaultsIfShared();
    const TColor color = Layer() ? Layer()->BlendColor(GetColor()) : GetColor();
    canvas.SetPen(TPen{color, TPenStyle::Solid, LineWidth, context.Mode});
    canvas.SetBrush(TBrush{color, TBrushStyle::Solid, {}});
    SetLabelPrice(Price);
    Label().InLoss = false;
    // The pen and brush saved above are passed on to PaintAcross rather than restored here.
    PaintAcross(canvas, context, color, pen, brush);
}

std::string TPAMOrder::GetCaption() const {
    return pam_ ? " " + pam_->Label() + " " : std::string();
}

std::string TPAMOrder::GetInfoText() const {
    return pam_ ? pam_->Hint() : std::string();
}

} // namespace korvane
