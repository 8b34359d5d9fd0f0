/*
 * Torder shows one order-list model as a labelled horizontal line. It takes the side, the entry
 * flag, the stop/limit kind and the price from the model, and its look from the program options
 * chosen by the condition type. Paint takes the price from the model's current rate each time, so
 * the line follows rate changes without a new model. TlastPay reuses the line for the current
 * price, or for a step line through borrowed period records, with its look supplied from outside.
 */
#include "chart/OrderLines.h"

#include "chart/ChartPens.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/OrderLineOptions.h"
#include "chart/VGridDescr.h"
#include "core/DetailedLog.h"
#include "settings/DrawingGlobals.h"
#include "settings/PropException.h"

namespace korvane {

Torder::Torder(const TChartObjectContext& context, double time, double price)
    : TlabeledOrtLine(context, time, price) {}

// A null model leaves the bound side, flags and price as they were, but the defaults are still
// applied.
void Torder::SetModel(IOrderListModelPtr model) {
    model_ = std::move(model);
    if (model_)
        BindOrderValues(model_->Side(), model_->CondType(), model_->Rate());
    ApplyDefaultsIfShared();
}

void Torder::BindOrderValues(TTradeSide side, const std::string& type, double rate) {
    Buy = side == TTradeSide::Buy;
    // Any type other than "EL" or "ES" clears the flag, "S" and "L" included.
    EntryOrder = type == "EL" || type == "ES";
    // Types other than "S" and "L" keep the earlier StopLimitKind, which starts at 0.
    if (type == "S")
        StopLimitKind = 2;
    else if (type == "L")
        StopLimitKind = 1;
    // Calls the override, so PriceCopy1 and PriceCopy2 follow the rate too.
    SetLabelPrice(rate);
}

std::string Torder::GetOrderType() const {
    return model_ ? model_->CondType() : std::string();
}

bool Torder::IsStopOrLimit() const {
    const std::string type = GetOrderType();
    return type == "ES" || type == "EL" || type == "S" || type == "L";
}

// The silver baseline comes first, so a line whose options cannot be read still has a colour. The
// font is replaced only when that font slot is filled.
void Torder::ApplyDefaults() {
    Color = clSilver;
    LineWidth = 0;
    TextColor = clSilver;
    if (const TFontDesc* font = ChartObjectFonts[ChartFontSlot::PositionFont])
        Font = *font;
    if (model_)
        ApplyOrderTypeLook(model_->CondType());
}

void Torder::ApplyOrderTypeLook(const std::string& type) {
    try {
        // A one-letter type uses its own letter. Anything longer ("EL", "ES") or empty passes 'E',
        // which OrderLineKeys maps to the entry-order names.
        const TOrderLineLook look = ReadOrderLineLook(type.size() == 1 ? type[0] : 'E');
        Color = look.Color;
        LineWidth = look.Width;
        TextColor = look.LabelBackground;
        Font = look.Font;
        LabelColor = look.LabelColor;
    } catch (const EpropException& e) {
        LogFailure("Reading an order line's look", e);
    }
}

const TlabeledOrtLine* Torder::ConnectorTarget() const {
    // No target for a line without a stop/limit kind, for a line that is not linked, or when the
    // linked line's layer is missing or hidden.
    if (StopLimitKind == 0 || !LinkedLine || !LinkedLine->Layer() || !LinkedLine->Layer()->IsVisible())
        return nullptr;
    return LinkedLine;
}

void Torder::SetLabelPrice(double price) {
    TlabeledOrtLine::SetLabelPrice(price);
    PriceCopy1 = PriceCopy2 = price;
}

std::string Torder::GetListCaption() const {
    return model_ ? "order: " + model_->OrderId() : "order:";
}

std::string Torder::GetCaption() const {
    return model_ ? " " + model_->ChartLabel() + " " : std::string();
}

std::string Torder::GetModelId() const {
    // Without a model, and for any descendant, the answer is "#".
    return AnswersOrderId() && model_ ? model_->OrderId() : "#";
}

std::string Torder::GetInfoText() const {
    return model_ ? model_->ChartHint() : std::string();
}

void Torder::Paint(TCanvas& canvas, const TPaintContext& context) {
    // Draws only in copy pen mode, so it never takes part in inverted rubber-band drawing.
    if (!LayerShown() || context.Mode != TPenMode::Copy || !model_ || !PriceAxis())
        return;
    // The canvas's pen and brush from before this paint are passed to PaintAcross together with
    // the blended colour.
    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    // Both the label price and Price come from the model's current rate, before the look and the
    // pen are chosen.
    SetLabelPrice(model_->Rate());
    Price = model_->Rate();
    ApplyDefaultsIfShared();
    // The colour is blended through the layer only when the line has one.
    const TColor color = Layer() ? Layer()->BlendColor(GetColor()) : GetColor();
    canvas.SetPen(TPen{color, TPenStyle::Solid, LineWidth, context.Mode});
    canvas.SetBrush(TBrush{color, TBrushStyle::Solid, {}});
    SetLabelPrice(Price);
    PaintAcross(canvas, context, color, pen, brush);
}

// The comment is tested first, so a click on the comment wins over the line beneath it.
TBg* Torder::HitTest(TPoint p) {
    if (TBg* comment = GetComment())
        if (TBg* hit = comment->HitTest(p))
            return hit;
    if (!LayerOpen() || !PriceAxis())
        return nullptr;
    try {
        // A hit is a point within BoxHitTolerance pixels of the line's height; a scale error
        // counts as no hit.
        return std::abs(PriceAxis()->ValueToPixel(Price) - p.y) <= BoxHitTolerance ? this : nullptr;
    } catch (const EscaleException&) {
        return nullptr;
    }
}

// The two label boxes start 5 px from the left. With y 100 and a height of 14, points at 102–116
// hit box 1 below the line, points at 84–98 hit box 0 above it, and points at 99–101 hit neither.
std::optional<TLabelSelect> Torder::HitTestLabel(TPoint p) {
    if (!PriceAxis())
        return std::nullopt;
    const int y = PriceAxis()->ValueToPixel(Price);
    const int w = LabelBoxWidth, h = LabelBoxHeight;
    if (p.x < 5 || p.x > w + 5)
        return std::nullopt;
    if (p.y >= y + 2 && p.y <= y + h + 2)
        return TLabelSelect{this, 1};
    if (p.y >= y - h - 2 && p.y <= y - 2)
        return TLabelSelect{this, 0};
    return std::nullopt;
}

TlastPay::TlastPay(const TChartObjectContext& context, double time, double price)
    : Torder(context, time, price) {}

// Unlike Torder::Paint, this draws in any pen mode and ignores the model.
void TlastPay::Paint(TCanvas& canvas, const TPaintContext& context) {
    if (!LayerShown() || !PriceAxis() || !TimeAxis())
        return;
    const bool periods = Mode == TMode::Periods;
    // In periods mode with no records, nothing is drawn, not even the label.
    if (periods && (!Records || Records->Empty()))
        return;
    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    const TColor color = Layer() ? Layer()->BlendColor(LineColor) : LineColor;
    canvas.SetPen(TPen{color, LineStyle, LineWidthSetting, context.Mode});
    canvas.SetBrush(TBrush{clWhite, TBrushStyle::Clear, {}});
    try {
        const int right = canvas.ClipRect().Right;
        if (!periods) {
            // In current-price mode, Price is kept equal to the label price, so hit tests and
            // GetLabelY use the drawn height.
            Price = LabelPrice;
            const int y = PriceAxis()->ValueToPixel(LabelPrice);
            canvas.MoveTo(0, y);
            canvas.LineTo(right, y);
        } else {
            const TGrMinMaxContainer& records = *Records;
            for (int i = 0; i < records.Count(); ++i) {
                const TGrMinMaxModel& r = records.Items(i);
                const bool first = i == 0, last = i + 1 == records.Count();
                // The first segment always starts at the left edge and the last always ends at the
                // right edge. A record whose start or end was not found falls back to those edges
                // too.
                const int left = first ? 0 : r.StartFound ? TimeAxis()->ValueToPixel(r.StartX) : 0;
                const int end = last ? right : r.EndFound ? TimeAxis()->ValueToPixel(r.EndX) : right;
                const int y = PriceAxis()->ValueToPixel(Level(r));
                canvas.MoveTo(left, y);
                canvas.LineTo(end, y);
                // Every record but the last gets a vertical riser at its end, up or down to the
                // next record's level, which makes the step shape.
                if (!last) {
                    const int x = TimeAxis()->ValueToPixel(r.EndX);
                    canvas.MoveTo(x, y);
                    canvas.LineTo(x, PriceAxis()->ValueToPixel(Level(records.Items(i + 1))));
                }
            }
        }
        Label().Provider = Corrector();
        if (!LabelHidden)
            PaintLabel(canvas, context, color);
    } catch (const EscaleException&) {
        // no scale yet
    }
    // Restored after the try block, so a scale error still leaves the canvas's pen and brush as
    // they were.
    canvas.SetPen(pen);
    canvas.SetBrush(brush);
}

int TlastPay::GetLabelY(int side) const {
    // Without records, or with an empty container, the label sits at Price.
    if (!Records || Records->Empty())
        return PriceAxis()->ValueToPixel(Price);
    return PriceAxis()->ValueToPixel(Level(side == 1 ? Records->Last() : Records->First()));
}

// Null records give Price's height; an empty container gives 0.
int TlastPay::GetLineYAt(double time) const {
    if (!Records)
        return PriceAxis()->ValueToPixel(Price);
    const TGrMinMaxContainer& records = *Records;
    if (records.Empty())
        return 0;
    // Only the inner records are matched by their span, because the first and last stretch to the
    // edges. With three records, only index 1 is checked here.
    for (int i = 1; i + 1 < records.Count(); ++i)
        if (records.Items(i).StartX <= time && time <= records.Items(i).EndX)
            return PriceAxis()->ValueToPixel(Level(records.Items(i)));
    if (records.Count() == 1)
        return PriceAxis()->ValueToPixel(Level(records.First()));
    // Before the first record's end the first level is used, after the last record's start the
    // last level; a time in a gap between spans gives 0.
    if (time < records.First().EndX)
        return PriceAxis()->ValueToPixel(Level(records.First()));
    if (time > records.Last().StartX)
        return PriceAxis()->ValueToPixel(Level(records.Last()));
    return 0;
}

} // namespace korvane
