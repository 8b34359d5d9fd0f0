/*
 * Paints a horizontal line across the pane at its price together with its label, hit-tests the
 * label and its marker before the line, and writes and reads the label's place with the line's XML
 * element. Paint saves the canvas pen and brush and sets the line's own, then PaintAcross draws
 * the line and label, restores the saved pen and brush on every path, and paints the comment last.
 * The alert and indicator-order lines are read through ReadModelLine: create at price 0, read
 * "modelID", read the labelled line, then apply the stored look. After that,
 * Seam<IStoredLineModels> reattaches each one to a live model when one is bound.
 */
#include "chart/LabeledLines.h"

#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/OrderLooks.h"
#include "chart/VGridDescr.h"
#include "core/FloatText.h"
#include "core/Seam.h"
#include "core/XMLUtils.h"
#include "settings/DrawingGlobals.h"
#include "settings/ProgramOptions.h"

namespace korvane {

namespace {

} // namespace

TlabeledOrtLine::TlabeledOrtLine(const TChartObjectContext& context, double time, double price)
    : TOrtLine(context, time, price), label_(std::make_unique<T_o_Label>(*this)) {
    // ReadLabeledXML sets this again after reading the line's part, so a read labelled line is
    // horizontal too.
    Orientation = TOrientation::Horizontal;
}

TlabeledOrtLine::~TlabeledOrtLine() = default;

// The row comes from LabelPrice, not Price, and the side is ignored; an axis without a range makes
// ValueToPixel raise EscaleException, which the stacking catches.
int TlabeledOrtLine::GetLabelY(int) const {
    return PriceAxis()->ValueToPixel(LabelPrice);
}

// A horizontal line has one row at every time, so the time is ignored.
int TlabeledOrtLine::GetLineYAt(double) const {
    return PriceAxis()->ValueToPixel(Price);
}

bool TlabeledOrtLine::ShowsNothing(TCanvas& canvas, int row) {
    const TRect clip = canvas.ClipRect();
    // The pen reaches half its width plus one pixel past the row: with LineWidth 3, reach is 2,
    // and row 10 counts as above a clip whose top is 13.
    const int reach = LineWidth / 2 + 1;
    const bool offCanvas = row + reach < clip.Top || row - reach > clip.Bottom;
    // The label's own test runs last and only for an off-canvas line without a comment.
    return offCanvas && !GetComment() && label_->CannotShow(canvas);
}

void TlabeledOrtLine::PaintLabel(TCanvas& canvas, const TPaintContext& context, TColor lineColor) {
    // Colours are blended toward the background only when the line sits on a layer.
    const auto blend = [this](TColor c) { return Layer() ? Layer()->BlendColor(c) : c; };
    label_->Provider = Corrector();
    label_->FrameColor = blend(GetLabelColor());
    label_->Background = blend(GetTextColor());
    label_->LineColor = lineColor;
    label_->LineWidth = 0;
    label_->BackgroundPixel = ProgramOptions() ? ProgramOptions()->BackgroundPixel : 0xFFFFFFFF;
    label_->Font = Font;
    label_->Paint(canvas, context);
}

void TlabeledOrtLine::Paint(TCanvas& canvas, const TPaintContext& context) {
    if (!LayerShown() || !PriceAxis())
        return;
    // Kept so that PaintAcross can hand the canvas back its own pen and brush.
    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    ApplyDefaultsIfShared();
    TColor color = Layer() ? Layer()->BlendColor(GetColor()) : GetColor();
    TPenMode mode = context.Mode;
    // Erasing paints over the line in the background colour with a plain copy pen.
    if (mode == TPenMode::Erase) {
        mode = TPenMode::Copy;
        color = context.Background;
    }
    canvas.SetPen(TPen{color, TPenStyle::Solid, LineWidth, mode});
    canvas.SetBrush(mode == TPenMode::NotXor ? TBrush{clWhite, TBrushStyle::Clear, {}}
                                             : TBrush{context.Background, TBrushStyle::Solid, {}});
    PaintAcross(canvas, context, color, pen, brush);
}

void TlabeledOrtLine::PaintAcross(TCanvas& canvas, const TPaintContext& context, TColor color,
                                  const TPen& pen, const TBrush& brush) {
    try {
        // May raise EscaleException; the catch below skips line and label, but the pen, brush and
        // comment still follow.
        const int y = PriceAxis()->ValueToPixel(Price);
        // Returning early skips the comment, which is harmless because ShowsNothing is only true
        // for a line without one.
        if (ShowsNothing(canvas, y)) {
            canvas.SetPen(pen);
            canvas.SetBrush(brush);
            return;
        }
        canvas.MoveTo(0, y);
        // Drawn from x 0 to the clip's right edge, whatever part the line covers.
        canvas.LineTo(canvas.ClipRect().Right, y);
        PaintLabel(canvas, context, color);
    } catch (const EscaleException&) {
        // no scale yet
    }
    canvas.SetPen(pen);
    canvas.SetBrush(brush);
    if (TBg* comment = GetComment())
        comment->Paint(canvas, context);
}

TBg* TlabeledOrtLine::HitTest(TPoint p) {
    // The label is tested first, so a click on its box finds the line even where the line's own
    // test would not.
    if (label_->HitTest(p))
        return this;
    return TOrtLine::HitTest(p);
}

TBg* TlabeledOrtLine::HitTestTag(TPoint p) {
    const TRect& r = label_->TagRect();
    // Half-open: the right and bottom edges of the marker's rectangle are outside.
    return p.x >= r.Left && p.x < r.Right && p.y >= r.Top && p.y < r.Bottom ? this : nullptr;
}

void TlabeledOrtLine::ReleaseCorrector() {
    // The label's provider is dropped before the base releases its own.
    label_->ReleaseCorrector();
    TBg::ReleaseCorrector();
}

void TlabeledOrtLine::WriteLabelPlace(pugi::xml_node element) const {
    // The model also carries the line's look (own look, colour, width, font), not only the label's
    // place.
    TOrderPropertyModel place;
    place.LabelRect = label_->Rect;
    place.LabelValue = label_->PriceValue;
    place.LabelShift = label_->PixelShift;
    place.DefaultRect = label_->DefaultPlace;
    place.OwnLook = GetOwnLook();
    place.LineColor = Color;
    place.LineWidth = LineWidth;
    place.Font = Font;
    place.SaveToXML(element);
}

void TlabeledOrtLine::ReadLabeledXML(const TChartObjectContext& context, const pugi::xml_node& node) {
    // Failures of the line's own part are outside the try and propagate unchanged.
    ReadOrtLineXML(context, node);
    Orientation = TOrientation::Horizontal;
    try {
        const pugi::xml_node stored = node.child("TOrderPropertyModel");
        if (!stored)
            throw EXMLError("TOrderPropertyModel");
        TOrderPropertyModel place;
        place.LoadFromXML(context, stored);
        label_->Rect = place.LabelRect;
        label_->PriceValue = place.LabelValue;
        label_->PixelShift = place.LabelShift;
        label_->DefaultPlace = place.DefaultRect;
    } catch (const std::exception&) {
        throw EbadXMLobjectsFormat("Bad Ortline format");
    }
}

void TlabeledOrtLine::SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) {
    pugi::xml_node e = parent.append_child(GetElementName().c_str());
    SaveProperties(e, corrector);
    WritePlace(e);
    WriteLabelPlace(e);
}

void TlabeledOrtLine::SaveWithModelId(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) {
    pugi::xml_node e = parent.append_child(GetElementName().c_str());
    // The corrector's instrument is taken only when the line has none, and it stays on the line
    // after saving.
    if (InstrumentId < 0 && corrector)
        InstrumentId = corrector->GetInstrumentId();
    WriteIntAttr(e, "InstrumentId", InstrumentId);
    SaveProperties(e, corrector);
    WritePlace(e);
    WriteLabelPlace(e);
    // Written last, after the place and the label's place.
    WriteAttr(e, "modelID", GetModelId());
}

void TGrAlert::ApplyDefaults() {
    Color = ChartObjectColors[ChartColorSlot::AlertColor];
    LineWidth = ChartObjectPenWidths[ChartIntSlot::AlertLineWidth];
    TextColor = ChartObjectColors[ChartColorSlot::AlertTxtBkClr];
    // The font changes only when its slot holds one; the other slots are always applied.
    if (const TFontDesc* font = ChartObjectFonts[ChartFontSlot::AlertFont])
        Font = *font;
    LabelColor = ChartObjectColors[ChartColorSlot::AlertLBcolor];
}

std::string TGrAlert::GetCaption() const {
    // Width 20 with the alert's decimals; without an alert, only the prefix shows.
    return alert_ ? "Alert: " + FormatFixed(alert_->Price(), 20, alert_->Decimals()) : "Alert: ";
}

namespace {
// "modelID" first, then the labelled line, then its look again over the defaults.
template <class Line>
std::unique_ptr<Line> ReadModelLine(const TChartObjectContext& context, const pugi::xml_node& node) {
    auto line = NewChartObject<Line>(context, 0.0, 0.0);
    // A missing attribute leaves ModelId empty.
    ReadAttrDef(node, "modelID", "", line->ModelId);
    line->ReadLabeledXML(context, node);
    line->LoadProperties(node);
    return line;
}
} // namespace

std::unique_ptr<TGrAlert> TGrAlert::CreateFromXML(const TChartObjectContext& context,
                                                  const pugi::xml_node& node) {
    auto line = ReadModelLine<TGrAlert>(context, node);
    // With no model source bound, no model is attached, and GetModelId answers the stored ModelId.
    if (IStoredLineModels* models = Seam<IStoredLineModels>())
        line->SetAlert(models->PriceAlert(line->InstrumentId, line->ModelId));
    return line;
}

void TGrAlert::SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) {
    // Same element as the indicator order's: instrument, look, place, label and "modelID".
    SaveWithModelId(parent, corrector);
}

void TGrIndicatorOrder::ApplyDefaults() {
    Color = ChartObjectColors[ChartColorSlot::IndicatorsColor];
    LineWidth = ChartObjectPenWidths[ChartIntSlot::IndicatorsLineWidth];
    TextColor = ChartObjectColors[ChartColorSlot::IndicatorsTxtBkClr];
    if (const TFontDesc* font = ChartObjectFonts[ChartFontSlot::IndicatorsFont])
        Font = *font;
    LabelColor = ChartObjectColors[ChartColorSlot::IndicatorsLBcolor];
}

std::unique_ptr<TGrIndicatorOrder> TGrIndicatorOrder::CreateFromXML(const TChartObjectContext& context,
                                                                    const pugi::xml_node& node) {
    auto line = ReadModelLine<TGrIndicatorOrder>(context, node);
    // As for alerts: unbound, the line keeps only its stored id, and its caption is empty.
    if (IStoredLineModels* models = Seam<IStoredLineModels>())
        line->SetEvent(models->IndicatorEvent(line->InstrumentId, line->ModelId));
    return line;
}

void TGrIndicatorOrder::SaveToXML(pugi::xml_node parent, IPrimitivProtertyCorrector* corrector) {
    SaveWithModelId(parent, corrector);
}

} // namespace korvane
